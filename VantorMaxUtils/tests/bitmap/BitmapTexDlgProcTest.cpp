// The bitmap map's rollout in the dialog model: the scripted file dialog, dropped files, the "Load map" menu, the
// dome controls and the labels of the real-world switch.

#include "VantorMaxUtils/BitmapTex/BitmapTexDlgProc.h"
#include "VantorMaxUtils/BitmapTex/BitmapTex.h"

#include "maxsdk/BitmapManager.h"
#include "maxsdk/MtlEditor.h"
#include "maxsdk/TexOutput.h"

#include "tulmar/io/ExternalRequests.h"
#include "winapi/UiStandIn.h"

#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace BitmapTexParams;
namespace fs = std::filesystem;
using VantorBitmapTex = Tulmar::Vantor::BitmapTex;

// Gives each test an empty scene, a temporary folder and one new bitmap map. The dialog procedure
// is a shared object reached through bitmapTexDlgProc(), so a rollout opened by a test is closed
// again in TearDown.
class BitmapTexDlgProcTest : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        TheManager->resetRecords();
        clearRecordedExternalRequests();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        mFolder = fs::temp_directory_path() / ("bitmapDlg-" + std::to_string(::getpid()));
        fs::create_directories(mFolder);
        mMap = static_cast<VantorBitmapTex*>(bitmapTexClassDesc().Create());
    }
    void TearDown() override {
        // Not every test opens a rollout, and one closes its own and clears the pointer. The
        // rollout goes before the map because it edits the map's block.
        if (mParamMap) {
            DestroyCPParamMap2(mParamMap);
        }
        mMap->DeleteThis();
        // Also undoes the quiet mode of a test that an assertion ended early, since the interface
        // outlives the test.
        GetCOREInterface()->SetQuietMode(FALSE);
        TheManager->resetRecords();
        fs::remove_all(mFolder);
        MaxStandIn::resetScene();
    }
    IParamBlock2* block() const { return mMap->GetParamBlock(0); }
    HWND openRollout() {
        // The rollout gets the shared dialog procedure, so the tests can query the same object
        // that handles the window's messages.
        mParamMap = CreateCPParamMap2(block(), GetCOREInterface(), moduleInstance, MAKEINTRESOURCEW(5996),
                                      L"Vantor Bitmap", 0, &bitmapTexDlgProc());
        EXPECT_NE(mParamMap, nullptr);
        return mParamMap->GetHWnd();
    }
    std::wstring text(const HWND hwnd, const int id) {
        wchar_t buffer[256] = {};
        GetWindowTextW(GetDlgItem(hwnd, id), buffer, 256);
        return buffer;
    }
    // Creates a file that exists but holds no image, which is enough where just the name matters.
    fs::path touch(const char* name) {
        const fs::path path = mFolder / name;
        std::ofstream(path) << "x";
        return path;
    }

    fs::path mFolder;
    VantorBitmapTex* mMap = nullptr;
    IParamMap2* mParamMap = nullptr;
};

TEST_F(BitmapTexDlgProcTest, ANewMapAsksForItsFileOnceWhenFirstShown) {
    const fs::path file = touch("a.png");
    TheManager->scriptFileDialog(file.wstring(), 2.2f);
    EXPECT_TRUE(mMap->SupportTexDisplay());
    // The second call must not ask again: one title is recorded for the two calls.
    EXPECT_TRUE(mMap->SupportTexDisplay());
    EXPECT_EQ(TheManager->fileDialogTitles().size(), 1u);
    EXPECT_EQ(std::wstring(block()->GetStr(FILENAME)), file.wstring());
    EXPECT_FLOAT_EQ(block()->GetFloat(GAMMA), 2.2f);

    // The automatic gamma is stored as -1.
    TheManager->scriptFileDialog(file.wstring());
    // Opens the dialog directly, although the map already has a file. This is the second recorded
    // title, which the quiet-mode check below counts on.
    browseForBitmapFile(*mMap);
    EXPECT_FLOAT_EQ(block()->GetFloat(GAMMA), -1.f);

    // Quiet mode never shows it.
    auto* const quiet = static_cast<VantorBitmapTex*>(bitmapTexClassDesc().Create());
    GetCOREInterface()->SetQuietMode(TRUE);
    EXPECT_TRUE(quiet->SupportTexDisplay());
    EXPECT_EQ(TheManager->fileDialogTitles().size(), 2u);
    quiet->DeleteThis();
}

TEST_F(BitmapTexDlgProcTest, TheFirstDroppedFileIsStored) {
    const HWND hwnd = openRollout();
    const fs::path first = touch("first.png");
    // The third name has no file on disk. Storing the first one shows that the rest of the drop is
    // ignored, and the last check that the drop has been closed.
    ASSERT_TRUE(WinApiStandIn_dropFiles(hwnd, {first.wstring(), touch("second.png").wstring(), L"third.png"}, {5, 5}));
    EXPECT_EQ(std::wstring(block()->GetStr(FILENAME)), first.wstring());
    EXPECT_EQ(WinApiStandIn_openDrops(), 0);
}

TEST_F(BitmapTexDlgProcTest, OnlyImagesAreOfferedToOpen) {
    struct Case {
        const char* name;
        bool open;
    };
    // The files all contain the same text, so the choice goes by the extension, and b.EXR shows
    // that its case does not matter.
    for (const Case c : {Case{"a.png", true}, Case{"b.EXR", true}, Case{"c.bat", false}, Case{"d.exe", false}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = touch(c.name);
        block()->SetValue(FILENAME, 0, file.wstring().c_str());
        Stack<PopupMenuItem> items = loadMapMenuItems(*mMap, 0);
        // An image has the open item first and the reveal item last; for other files the reveal
        // item is the whole menu. So items[0] opens a.png but reveals c.bat in its folder.
        ASSERT_EQ(items.size(), c.open ? 2 : 1);
        EXPECT_EQ(items[items.size() - 1].text, String(u"Reveal location in Explorer"));
        clearRecordedExternalRequests();
        items[0].action();
        const Stack<ExternalRequest> requests = getRecordedExternalRequests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].kind,
                  c.open ? ExternalRequest::Kind::OPEN_FILE : ExternalRequest::Kind::OPEN_FILE_IN_FOLDER);
    }
    // Without a file both items do nothing.
    block()->SetValue(FILENAME, 0, L"");
    clearRecordedExternalRequests();
    for (const PopupMenuItem& item : loadMapMenuItems(*mMap, 0)) {
        item.action();
    }
    EXPECT_EQ(getRecordedExternalRequests().size(), 0);
}

TEST_F(BitmapTexDlgProcTest, ViewImageShowsTheWholeImageAndTheFrameStoresTheRectangle) {
    const fs::path file = mFolder / "v.png";
    {
        // The writer is not closed by hand: it is destroyed at the end of this block, which
        // finishes the file before the map reads it.
        auto out = OIIO::ImageOutput::create(file.string());
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->open(file.string(), OIIO::ImageSpec(40, 20, 3, OIIO::TypeDesc::UINT8)));
        std::vector<unsigned char> pixels(40 * 20 * 3, 128);
        ASSERT_TRUE(out->write_image(OIIO::TypeDesc::UINT8, pixels.data()));
    }
    block()->SetValue(FILENAME, 0, file.wstring().c_str());
    block()->SetValue(CLIPPING_ON, 0, 1);
    // Were the clip applied, a quarter of the 40 pixels, 10, would be shown; the full 40 × 20 is
    // expected.
    block()->SetValue(CLIPPING_WIDTH, 0, 0.25f);
    const HWND hwnd = openRollout();
    // Sends what a click on button 5881 would send to the rollout.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(5881, BN_CLICKED), LPARAM(GetDlgItem(hwnd, 5881)));
    Bitmap* const shown = bitmapTexDlgProc().viewImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 40);
    EXPECT_EQ(shown->Height(), 20);
    EXPECT_TRUE(shown->IsDisplayed());
    EXPECT_EQ(std::wstring(shown->DisplayTitle()), L"Crop/Place");

    // Taken as CropCallback, the interface through which the image window's crop frame reads and
    // stores its rectangle.
    CropCallback& frame = bitmapTexDlgProc();
    EXPECT_FLOAT_EQ(frame.GetInitW(), 0.25f);
    EXPECT_FALSE(frame.GetInitMode());
    // The arguments are left, top, width, height and mode. The frame now covers the right half of
    // the image, and TRUE is stored as clipping mode 1.
    frame.SetValues(0.5f, 0.f, 0.5f, 1.f, TRUE);
    EXPECT_FLOAT_EQ(block()->GetFloat(CLIPPING_U), 0.5f);
    EXPECT_FLOAT_EQ(block()->GetFloat(CLIPPING_WIDTH), 0.5f);
    EXPECT_EQ(block()->GetInt(CLIPPING_MODE), 1);
}

TEST_F(BitmapTexDlgProcTest, TheRolloutFollowsTheMapping) {
    const HWND hwnd = openRollout();
    // Painting refreshes which controls are enabled, while Update further down refreshes the
    // labels, so each change of the block is followed by the call that shows it.
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(text(hwnd, 6004), L"");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, 6276)));
    // Mapping 2 turns on the five dome spinners, of which 6276 was checked as disabled before.
    block()->SetValue(ENVIRO_MAPPING, 0, 2);
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    for (const int spinner : {6269, 6272, 6274, 6276, 6278}) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hwnd, spinner))) << spinner;
    }

    bitmapTexDlgProc().Update(0);
    EXPECT_EQ(text(hwnd, 5880), L"Tiling:");
    EXPECT_EQ(text(hwnd, 5878), L"U:");
    block()->SetValue(REAL_WORLD_SCALE, 0, 1);
    bitmapTexDlgProc().Update(0);
    EXPECT_EQ(text(hwnd, 5880), L"Size:");
    EXPECT_EQ(text(hwnd, 5878), L"Width:");
    EXPECT_EQ(text(hwnd, 5879), L"Height:");
}

TEST_F(BitmapTexDlgProcTest, SwitchingToAnotherMapShowsItsBlockAndLabels) {
    const HWND hwnd = openRollout();
    bitmapTexDlgProc().Update(0);
    EXPECT_EQ(text(hwnd, 5880), L"Tiling:");
    auto* const other = static_cast<VantorBitmapTex*>(bitmapTexClassDesc().Create());
    other->GetParamBlock(0)->SetValue(REAL_WORLD_SCALE, 0, 1);
    // No Update follows: SetThing itself must refresh the labels from the new block.
    bitmapTexDlgProc().SetThing(other);
    EXPECT_EQ(mParamMap->GetParamBlock(), other->GetParamBlock(0));
    EXPECT_EQ(text(hwnd, 5880), L"Size:");
    EXPECT_EQ(text(hwnd, 5878), L"Width:");
    // Something else than a bitmap map leaves the rollout as it is.
    bitmapTexDlgProc().SetThing(nullptr);
    EXPECT_EQ(mParamMap->GetParamBlock(), other->GetParamBlock(0));
    // Goes back to the fixture's map before the other one is deleted, so that the rollout is not
    // left on a deleted map's block.
    bitmapTexDlgProc().SetThing(mMap);
    EXPECT_EQ(text(hwnd, 5880), L"Tiling:");
    other->DeleteThis();
}

TEST_F(BitmapTexDlgProcTest, TheOutputRolloutEditsTheTextureOutputOfTheMapShown) {
    // Looks the output up anew at each use, because resetOutput replaces the object and a kept
    // pointer would be the old one.
    const auto output = [](VantorBitmapTex* map) { return map->GetParamBlock(0)->GetReferenceTarget(OUTPUT, 0); };
    openRollout();
    // The map keeps the address of these parameters, as the check on materialEditorParams shows,
    // so they have to outlive the dialog.
    MaxStandIn::RecordingMtlParams params;
    auto* const dlg = dynamic_cast<IAutoMParamDlg*>(mMap->CreateParamDlg(nullptr, &params));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(mMap->materialEditorParams(), &params);
    // The Output rollout is the one secondary dialog; the bitmap rollout itself is not counted.
    ASSERT_EQ(dlg->NumDlgs(), 1);
    ParamDlg* const outputDlg = dlg->GetDlg(0);
    EXPECT_EQ(outputDlg->ClassID(), STDTEXOUT_CLASS_ID);
    EXPECT_EQ(outputDlg->GetThing(), output(mMap));

    // A new output replaces the one the rollout edited.
    ReferenceTarget* const before = output(mMap);
    mMap->resetOutput();
    EXPECT_NE(output(mMap), before);
    EXPECT_EQ(outputDlg->GetThing(), output(mMap));

    // The editor shows another bitmap map in the same dialog: the Output rollout follows to that map's output.
    auto* const other = static_cast<VantorBitmapTex*>(bitmapTexClassDesc().Create());
    dlg->SetThing(other);
    EXPECT_EQ(outputDlg->GetThing(), output(other));
    // SetDlgThing answers 0 for a dialog it does not take over, here none at all and then the
    // map's main dialog.
    EXPECT_EQ(other->SetDlgThing(nullptr), 0);
    EXPECT_EQ(other->SetDlgThing(dlg), 0) << "the map's own dialog is no Output rollout";
    dlg->SetThing(mMap);
    EXPECT_EQ(outputDlg->GetThing(), output(mMap));

    // Closed rollouts: a later new output touches no dialog.
    DestroyCPParamMap2(mParamMap);
    // Keeps TearDown from destroying the parameter map a second time.
    mParamMap = nullptr;
    dlg->DeleteThis();
    mMap->resetOutput();
    EXPECT_NE(output(mMap), nullptr);
    other->DeleteThis();
}

} // namespace
