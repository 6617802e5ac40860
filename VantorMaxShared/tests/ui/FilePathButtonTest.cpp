#include "UiTestSupport.h"

#include "VantorMaxShared/FilePathButton.h"

#include "tulmar/io/ExternalRequests.h"
#include "tulmarwx/DialogScript.h"

#include <filesystem>
#include <fstream>

using namespace UiTest;

namespace {

enum : int { DIALOG = 700, BUTTON = 5001 };
enum : ParamID { pFile = 0 };

class FilePathButtonTest : public UiTestBase {
protected:
    void SetUp() override {
        UiTestBase::SetUp();
        Tulmar::clearRecordedExternalRequests();
        addDialog(DIALOG, {control(BUTTON, CUSTBUTTONWINDOWCLASS)});
        dialog = CreateDialogParamW(
            module(), MAKEINTRESOURCEW(DIALOG), MaxStandIn::commandPanelRollup()->GetHwnd(),
            [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; }, 0);
        ASSERT_NE(dialog, nullptr);
        desc = std::make_unique<ParamBlockDesc2>(0, L"file", 0, nullptr, P_AUTO_CONSTRUCT);
        desc->AddParam(pFile, L"file", TYPE_FILENAME, 0, 0).Default(L"/tmp/maps/wood.png");
        pb = makeBlock(*desc);
        button = {GetICustButton(GetDlgItem(dialog, BUTTON)), pFile};
        button.button->SetText(L"wood.png");
    }
    void TearDown() override {
        ReleaseICustButton(button.button);
        UiTestBase::TearDown();
    }

    HWND dialog = nullptr;
    std::unique_ptr<ParamBlockDesc2> desc;
    IParamBlock2* pb = nullptr;
    Tulmar::Vantor::FilePathButton button;
};

TEST_F(FilePathButtonTest, TheMenuShowsTheFileOrClearsIt) {
    WinApiStandIn_queuePopupMenuChoice(L"Open in folder...");
    Tulmar::Vantor::showFilePopupMenu(button, pb, 0);
    const Tulmar::Stack<Tulmar::ExternalRequest> requests = Tulmar::getRecordedExternalRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, Tulmar::ExternalRequest::Kind::OPEN_FILE_IN_FOLDER);
    EXPECT_TRUE(requests[0].target.endsWith(u"wood.png"));
    ASSERT_EQ(WinApiStandIn_shownMenus().size(), 1u);
    EXPECT_EQ(WinApiStandIn_shownMenus()[0].items, (std::vector<std::wstring>{L"Open in folder...", L"Clear"}));

    WinApiStandIn_queuePopupMenuChoice(L"Clear");
    Tulmar::Vantor::showFilePopupMenu(button, pb, 0);
    EXPECT_STREQ(pb->GetStr(pFile), L"");
    MSTR text;
    button.button->GetText(text);
    EXPECT_EQ(text, MSTR(L"None"));

    Tulmar::Vantor::showFilePopupMenu(button, pb, 0);
    EXPECT_EQ(text, MSTR(L"None")) << "a dismissed menu changes nothing";
    EXPECT_EQ(Tulmar::getRecordedExternalRequests().size(), 1);
}

TEST_F(FilePathButtonTest, BrowsingStoresAChosenFileThatExists) {
    using Tulmar::Wx::DialogAnswer;
    using Tulmar::Wx::DialogScript;
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("vantor-browse-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "oak.png") << "x";
    const Tulmar::Io::Path oak = Tulmar::Io::Path::fromNative((folder / "oak.png").string());
    const Tulmar::Io::Path defaultFolder = Tulmar::Io::Path::fromNative(folder.string());
    const Tulmar::Stack<Tulmar::Io::FileFilter> filters{Tulmar::Io::FileFilter::ANY};
    const auto browse = [&] {
        return Tulmar::Vantor::browseForFile(button, pb, 0, dialog, u"Select a map", filters, defaultFolder);
    };
    const auto buttonText = [&] {
        MSTR text;
        button.button->GetText(text);
        return text;
    };

    // Cancelled, or a file that is not there: nothing changes.
    const std::size_t shownBefore = DialogScript::shown().size();
    DialogScript::push(DialogAnswer::cancel());
    EXPECT_TRUE(browse().isEmpty());
    DialogScript::push(DialogAnswer::path(defaultFolder / Tulmar::Io::Path(u"missing.png")));
    EXPECT_TRUE(browse().isEmpty());
    EXPECT_STREQ(pb->GetStr(pFile), L"/tmp/maps/wood.png");
    EXPECT_EQ(buttonText(), MSTR(L"wood.png"));
    // The dialog starts at the parameter's file.
    ASSERT_GE(DialogScript::shown().size(), shownBefore + 2);
    EXPECT_EQ(DialogScript::shown().back().initialPath, Tulmar::Io::Path(u"/tmp/maps/wood.png"));
    EXPECT_EQ(DialogScript::shown().back().title, Tulmar::String(u"Select a map"));

    DialogScript::push(DialogAnswer::path(oak));
    EXPECT_EQ(browse(), oak);
    const std::wstring stored = oak.nativeStr().toWide();
    EXPECT_EQ(std::wstring(pb->GetStr(pFile)), stored);
    EXPECT_EQ(buttonText(), MSTR(stored.c_str()));

    // An empty parameter starts the dialog at the default folder.
    pb->SetValue(pFile, 0, L"");
    DialogScript::push(DialogAnswer::cancel());
    browse();
    EXPECT_EQ(DialogScript::shown().back().initialPath, defaultFolder);
    fs::remove_all(folder);
}

} // namespace
