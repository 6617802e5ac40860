/*
 * Checks that requests to open a browser, file or folder, or to post over HTTP, are only noted in
 * a shared list.
 */
#include "tulmar/io/ExternalRequests.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using Kind = ExternalRequest::Kind;

TEST(ExternalRequests, AreRecordedInOrderAndNothingIsSent) {
    // The list is shared by the whole program, so it is emptied before and after use.
    clearRecordedExternalRequests();
    openInBrowser(u"https://example.invalid/help");
    openFileUi(Io::Path(u"C:\\maps\\wood.png"));
    openFileInFolder(Io::Path(u"/luts/film.cube"));
    openFolderUi(Io::Path(u"/config/vantor/"));
    // The post still yields an Expected, holding an error that names the address.
    const Expected<String> answer =
        httpPost(u"https://example.invalid/api/stats/ping", {{u"pingTest", u"1"}, {u"v", u"a b"}}, 60);
    chFileAdd(u"3dsmax.exe");

    ASSERT_FALSE(answer);
    EXPECT_TRUE(answer.error().contains(u"/api/stats/ping"));
    // Five entries for six calls: chFileAdd adds none. Backslashes become slashes, and post
    // parameters become unencoded name=value lines.
    EXPECT_EQ(
        getRecordedExternalRequests(),
        (Stack<ExternalRequest>{{Kind::OPEN_IN_BROWSER, u"https://example.invalid/help", {}},
                                {Kind::OPEN_FILE, u"C:/maps/wood.png", {}},
                                {Kind::OPEN_FILE_IN_FOLDER, u"/luts/film.cube", {}},
                                {Kind::OPEN_FOLDER, u"/config/vantor/", {}},
                                {Kind::HTTP_POST, u"https://example.invalid/api/stats/ping", u"pingTest=1\nv=a b"}}));
    clearRecordedExternalRequests();
    EXPECT_TRUE(getRecordedExternalRequests().empty());
}
