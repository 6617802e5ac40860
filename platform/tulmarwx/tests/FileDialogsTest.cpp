#include "WxFixture.h"

#include "tulmarwx/FileDialogs.h"

#include <stdexcept>

using namespace Tulmar;
using namespace Tulmar::Wx;

using FileDialogsTest = WxFixture;

namespace {

const Stack<Io::FileFilter> CURVES{Io::FileFilter{u"Photoshop curve files", {u"acv"}}};

} // namespace

TEST_F(FileDialogsTest, SingleFileDialogsAnswerTheScriptedPathOrNothing) {
    struct Case {
        const char* name;
        Function<Io::Path()> open;
    };
    const Case dialogs[] = {
        {"open", [] { return filenameOpenDlg(nullptr, u"Select file", CURVES, u""); }},
        {"save", [] { return filenameSaveDlg(nullptr, u"Save as", CURVES, SAVE_CONFIRM_OVERWRITE, u""); }},
        {"directory", [] { return dirSelectDlg(nullptr, u"Select folder", u"/tmp/"); }},
    };
    for (const Case& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        DialogScript::push(DialogAnswer::path(u"/tmp/chosen"));
        EXPECT_EQ(dialog.open(), Io::Path(u"/tmp/chosen"));
        DialogScript::push(DialogAnswer::cancel());
        EXPECT_TRUE(dialog.open().isEmpty());
        DialogScript::push(DialogAnswer::paths({u"/tmp/a", u"/tmp/b"}));
        EXPECT_THROW(dialog.open(), std::logic_error);
        DialogScript::push(DialogAnswer::button(1));
        EXPECT_THROW(dialog.open(), std::logic_error);
        EXPECT_THROW(dialog.open(), std::logic_error) << "no answer left";
    }
}

TEST_F(FileDialogsTest, MultipleFileDialogKeepsTheOrderOfTheChosenFiles) {
    const Stack<Io::Path> chosen{u"/r/b.vdb", u"/r/a.vdb", u"/r/c.vdb"};
    DialogScript::push(DialogAnswer::paths(chosen));
    EXPECT_EQ(multiFilenameOpenDlg(nullptr, u"Select", {}, u""), chosen);
    DialogScript::push(DialogAnswer::cancel());
    EXPECT_TRUE(multiFilenameOpenDlg(nullptr, u"Select", {}, u"").empty());
}

TEST_F(FileDialogsTest, RecordsTitleFiltersInitialPathAndFlags) {
    DialogScript::push(DialogAnswer::cancel());
    filenameSaveDlg(nullptr, u"Save as", CURVES, SAVE_CONFIRM_OVERWRITE, u"/home/u/Postprocess.conf");
    DialogScript::push(DialogAnswer::cancel());
    filenameOpenDlg(nullptr, u"Select a LUT file to use", {Io::FileFilter::LUT_FILES}, u"/luts/");

    const Stack<DialogRecord> shown = DialogScript::shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, DialogKind::SAVE_FILE);
    EXPECT_EQ(shown[0].title, String(u"Save as"));
    EXPECT_EQ(shown[0].filters, CURVES);
    EXPECT_EQ(shown[0].initialPath, Io::Path(u"/home/u/Postprocess.conf"));
    EXPECT_EQ(shown[0].flags, SAVE_CONFIRM_OVERWRITE);
    EXPECT_EQ(shown[1].kind, DialogKind::OPEN_FILE);
    EXPECT_EQ(shown[1].filters, (Stack<Io::FileFilter>{Io::FileFilter::LUT_FILES}));
}
