/*
 * Runs trimAndOpenLogFile() and openLogFile() against files in a fresh TestFolder and compares
 * what is left on disk and which name was opened. Trimming is checked by content: an oversized
 * file loses its older part up to a line boundary, and new text follows the rest. Opening is
 * checked by occupying names beforehand, so that the search has to move on through the numbered
 * names or fail.
 */
#include "VantorMax/core/LogFiles.h"

#include "VantorMax/tests/support/TestFolder.h"

#include <sys/stat.h>

namespace Tulmar::Vantor {
namespace {

constexpr size_t MIB = 1024 * 1024;

TEST(LogFilesTest, OversizedFileIsCutAfterTheLastLineFeedBeforeItsMiddle) {
    TestFolder folder;
    // Lines of 100 bytes; the middle byte falls inside a line, so the cut follows the line feed before it.
    std::string content;
    while (content.size() < 3 * MIB) {
        // The letter changes from line to line, so a cut one line too early or too late shows up
        // in the comparison.
        content += std::string(99, 'a' + char(content.size() / 100 % 26)) + "\n";
    }
    folder.write("log.txt", content);
    const size_t middle = content.size() / 2;
    // The loop ends after 31458 lines, at 3145800 bytes, so the middle is 1572900; the line feed
    // found is at 1572899 and the cut at 1572900.
    const size_t cut = content.rfind('\n', middle) + 1;

    Io::TextOutputStream stream;
    ASSERT_TRUE(trimAndOpenLogFile(stream, folder.path("log.txt")));
    stream.write(u"appended\n");
    stream.close();
    EXPECT_EQ(folder.read("log.txt"), content.substr(cut) + "appended\n");
}

TEST(LogFilesTest, FileWithoutLineFeedInItsFirstHalfStaysWhole) {
    TestFolder folder;
    // The line feed sits at byte 1572874, five bytes past the middle at 1572869, so a search
    // backwards from the middle finds none.
    const std::string content = std::string(3 * MIB / 2 + 10, 'x') + "\n" + std::string(3 * MIB / 2, 'y');
    folder.write("log.txt", content);
    Io::TextOutputStream stream;
    ASSERT_TRUE(trimAndOpenLogFile(stream, folder.path("log.txt")));
    stream.close();
    EXPECT_EQ(folder.read("log.txt"), content);
}

TEST(LogFilesTest, FileOfOneMebibyteIsNotCut) {
    TestFolder folder;
    const std::string content = std::string(MIB - 1, 'x') + "\n";
    folder.write("log.txt", content);
    Io::TextOutputStream stream;
    ASSERT_TRUE(trimAndOpenLogFile(stream, folder.path("log.txt")));
    stream.close();
    EXPECT_EQ(folder.read("log.txt").size(), MIB);
}

TEST(LogFilesTest, TakenNameFallsBackToNumberedNames) {
    TestFolder folder;
    // A folder in the file's place stands for a file held by another process.
    std::filesystem::create_directory(folder.root() / "VantorMax2015_log.txt");
    std::filesystem::create_directory(folder.root() / "VantorMax2015_log (1).txt");
    Io::TextOutputStream stream;
    const Expected<Io::Path> opened = openLogFile(stream, folder.path(), u"VantorMax2015_log", u".txt");
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, folder.path("VantorMax2015_log (2).txt"));
    EXPECT_TRUE(stream.isOpen());
}

TEST(LogFilesTest, APipeAtTheNameIsPassedOverWithoutWaiting) {
    // Opened for writing, a pipe without a reader would hold the plug-in's start for ever.
    TestFolder folder;
    ASSERT_EQ(::mkfifo((folder.root() / "VantorMax2015_log.txt").c_str(), 0600), 0);
    Io::TextOutputStream stream;
    const Expected<Io::Path> opened = openLogFile(stream, folder.path(), u"VantorMax2015_log", u".txt");
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, folder.path("VantorMax2015_log (1).txt"));
    // Passing over a name must neither remove nor replace what holds it.
    EXPECT_TRUE(std::filesystem::is_fifo(folder.root() / "VantorMax2015_log.txt"));
}

TEST(LogFilesTest, NoNameLeftIsAnErrorWithTheStreamClosed) {
    TestFolder folder;
    std::filesystem::create_directory(folder.root() / "base.txt");
    // With the plain name these are ten taken names; the search ends at number 9 instead of going
    // on.
    for (int i = 1; i <= 9; ++i) {
        std::filesystem::create_directory(folder.root() / ("base (" + std::to_string(i) + ").txt"));
    }
    Io::TextOutputStream stream;
    const Expected<Io::Path> opened = openLogFile(stream, folder.path(), u"base", u".txt");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), String(u"No logfile can be opened"));
    EXPECT_FALSE(stream.isOpen());
}

} // namespace
} // namespace Tulmar::Vantor
