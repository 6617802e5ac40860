#include "UiTestSupport.h"

#include "VantorMaxShared/FilePathButton.h"

#include "tulmar/io/ExternalRequests.h"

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

} // namespace
