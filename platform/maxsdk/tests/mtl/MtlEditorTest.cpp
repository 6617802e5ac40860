#include "MtlFixture.h"

#include <maxsdk/Bitmap.h>
#include <maxsdk/BitmapManager.h>
#include <maxsdk/BrowserFilter.h>
#include <maxsdk/CoreInterfaces.h>
#include <maxsdk/DllDir.h>
#include <maxsdk/MtlEditor.h>
#include <maxsdk/TexDisplay.h>
#include <maxsdk/TexmapFake.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <unistd.h>
#include <string>

using namespace MtlTest;

namespace {

class MtlEditorTest : public MtlFixture {};

TEST_F(MtlEditorTest, MaterialLibrariesRoundTripThroughTheirFileAndFindByName) {
    MtlBaseLib lib;
    Mtl* red = mtl(DMTL_CLASS_ID);
    red->SetName(L"Red");
    red->SetDiffuse(Color(1.f, 0.f, 0.f), 0);
    Mtl* blend = mtl(MIXMAT_CLASS_ID);
    blend->SetName(L"Mix");
    EXPECT_EQ(lib.Add(red), 0);
    EXPECT_EQ(lib.Add(blend), 1);
    // Adding a material that is already in the library returns its present index, 0, and makes no
    // second entry; the loaded library below therefore counts 2.
    EXPECT_EQ(lib.Add(red), 0);
    EXPECT_EQ(lib.FindMtlByName(MSTR(L"Mix")), 1);
    EXPECT_EQ(lib.FindMtlByName(MSTR(L"None")), -1);

    // The process ID in the name keeps test processes that run at the same time from writing to
    // one another's file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("mtl-editor-test-" + std::to_string(::getpid()) + ".mat");
    ASSERT_EQ(MaxStandIn::saveMaterialLib(path.wstring().c_str(), lib), L"");
    // Loading has to create objects from the class IDs in the file, so the directory must know the
    // area's classes before the load starts.
    ClassDirectory classes;
    for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
        classes.addClass(cd);
    }
    MtlBaseLib loaded;
    ASSERT_EQ(MaxStandIn::loadMaterialLib(path.wstring().c_str(), loaded, classes), L"");
    std::filesystem::remove(path);
    ASSERT_EQ(loaded.Count(), 2);
    // Looked up by name, so the test does not depend on the order in which the entries come back.
    const int at = loaded.FindMtlByName(MSTR(L"Red"));
    ASSERT_GE(at, 0);
    auto* back = dynamic_cast<Mtl*>(loaded[at]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetDiffuse(), Color(1.f, 0.f, 0.f));
    EXPECT_NE(MaxStandIn::loadMaterialLib(L"/nonexistent/lib.mat", loaded, classes), L"");
    // The load from a path that does not exist must leave the two entries from the earlier load in
    // place.
    EXPECT_EQ(loaded.Count(), 2);

    lib.Remove(blend);
    EXPECT_EQ(lib.Count(), 1);
    EXPECT_EQ(lib.FindMtl(blend), -1);
    // Both libraries are emptied while the fixture's materials still exist, since the fixture's
    // destructor runs after the test body. The loaded materials were never passed to keep, so the
    // fixture does not know them.
    lib.DeleteAll();
    loaded.DeleteAll();
}

TEST_F(MtlEditorTest, TheBrowserAnswersFromItsScriptAndRecordsTheFlags) {
    MaxStandIn::MtlBrowser browser;
    Texmap* checker = map(CHECKER_CLASS_ID);
    browser.script(checker, false);
    browser.script(nullptr);
    // Both flags start as TRUE so that the FALSE values expected after the first call can come
    // only from browse itself.
    BOOL newMat = TRUE;
    BOOL cancel = TRUE;
    EXPECT_EQ(browser.browse(MaxStandIn::MtlBrowser::BROWSE_MAPSONLY, newMat, cancel), checker);
    EXPECT_FALSE(newMat);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(browser.browse(MaxStandIn::MtlBrowser::BROWSE_MATSONLY, newMat, cancel), nullptr);
    EXPECT_TRUE(cancel);
    // Two answers were scripted and this is the third call. With the script used up, it behaves
    // like the scripted null: no object, and cancel set.
    EXPECT_EQ(browser.browse(MaxStandIn::MtlBrowser::BROWSE_MATSONLY, newMat, cancel), nullptr);
    EXPECT_TRUE(cancel);
    // The unscripted call is recorded as well: 14 from the maps-only call, then 13 from each of
    // the two materials-only calls.
    EXPECT_EQ(browser.browseFlags(), (std::vector<DWORD>{14, 13, 13}));
}

/// Includes everything but one class; counts its registrations.
class OneClassOut : public IMtlBrowserFilter {
public:
    explicit OneClassOut(const Class_ID out)
        : mOut(out) {}
    const MCHAR* FilterName() override { return L"OneClassOut"; }
    bool Enabled() override { return enabled; }
    void Enable(const bool on) override { enabled = on; }
    // Goes up and down with the manager's calls, so 1 means registered once and 0 means that each
    // registration was matched by a removal.
    void Registered() override { ++registered; }
    void Unregistered() override { --registered; }
    // Existing objects pass whatever their class; the exclusion applies to the overload that takes
    // a class description.
    BOOL Include(MtlBase&, DWORD) override { return TRUE; }
    BOOL Include(ClassDesc& cd, DWORD) override { return cd.ClassID() == mOut ? FALSE : TRUE; }
    bool enabled = true;
    int registered = 0;

private:
    Class_ID mOut;
};

TEST_F(MtlEditorTest, BrowserFiltersAreAddedOnceAndDecideWhileEnabled) {
    MaxStandIn::registerMtlCoreInterfaces();
    auto* manager = static_cast<IMtlBrowserFilter_Manager*>(GetCOREInterface(IMTLBROWSERFILTER_MANAGER_INTERFACE_ID));
    ASSERT_EQ(manager, &MaxStandIn::browserFilterManager());
    OneClassOut filter(CHECKER_CLASS_ID);
    ClassDesc* checker = findClass(TEXMAP_CLASS_ID, CHECKER_CLASS_ID);
    ClassDesc* noise = findClass(TEXMAP_CLASS_ID, NOISE_CLASS_ID);
    EXPECT_TRUE(manager->AddFilter(filter));
    // The refused second AddFilter must not call Registered again, which the count of 1 confirms.
    EXPECT_FALSE(manager->AddFilter(filter));
    EXPECT_EQ(filter.registered, 1);
    EXPECT_FALSE(manager->Include(*checker, 0));
    EXPECT_TRUE(manager->Include(*noise, 0));
    // The manager consults the filter object itself and holds no copy, so this takes effect
    // without adding the filter again. While disabled, the filter no longer excludes the checker.
    filter.Enable(false);
    EXPECT_TRUE(manager->Include(*checker, 0));
    // The filter is a local variable that the manager refers to, so it has to be removed before
    // the test ends.
    EXPECT_TRUE(manager->RemoveFilter(filter));
    EXPECT_FALSE(manager->RemoveFilter(filter));
    EXPECT_EQ(filter.registered, 0);
    EXPECT_EQ(manager->GetFilter(0), nullptr);
}

TEST_F(MtlEditorTest, TextureMakerKeepsReadablePixelsAndCountsLiveHandles) {
    BitmapInfo bi;
    bi.SetWidth(2);
    bi.SetHeight(2);
    bi.SetType(BMM_FLOAT_RGBA_32);
    Bitmap* image = TheManager->Create(&bi);
    ASSERT_NE(image, nullptr);
    const BMM_Color_fl top[2] = {{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}};
    // Writes the top row alone, red on the left and green on the right. The checks further down
    // read just the red corner.
    image->PutPixels(0, 0, 2, top);
    MaxStandIn::RecordingTexHandleMaker maker(4);
    // Handles are counted relative to this value, so any that are already alive do not affect the
    // result.
    const int before = MaxStandIn::liveTexHandles();
    TexHandle* handle = maker.CreateHandle(image);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(MaxStandIn::liveTexHandles(), before + 1);
    EXPECT_EQ(handle->GetHandle(), 1u);
    ASSERT_EQ(maker.textures.size(), 1u);
    const auto& texture = maker.textures[0];
    // The maker's size of 4 decides the texture's dimensions, so the 2 by 2 image is enlarged to 4
    // by 4.
    EXPECT_EQ(texture.width, 4);
    EXPECT_EQ(texture.height, 4);
    // The last DIB row is the top of the image: red on the left (blue, green, red, alpha).
    const size_t topLeft = size_t(3 * 4) * 4;
    EXPECT_EQ(texture.pixels[topLeft + 2], 255);
    EXPECT_EQ(texture.pixels[topLeft + 1], 0);
    handle->DeleteThis();
    EXPECT_EQ(MaxStandIn::liveTexHandles(), before);
    BITMAPINFO* own = maker.BitmapToDIB(image, 0, 0, TRUE, TRUE);
    ASSERT_NE(own, nullptr);
    // This DIB keeps the image's own width of 2 and is not enlarged to the maker's 4.
    EXPECT_EQ(own->bmiHeader.biWidth, 2);
    // The caller owns the DIB. It is one block of bytes, so it is freed as a BYTE array and not as
    // a BITMAPINFO.
    delete[] reinterpret_cast<BYTE*>(own);
    image->DeleteThis();
}

TEST_F(MtlEditorTest, ShaderManagersAreMadeThroughTheCoreCreator) {
    MaxStandIn::registerMtlCoreInterfaces();
    auto* creator =
        static_cast<MaxSDK::Graphics::IShaderManagerCreator*>(GetCOREInterface(ISHADER_MANAGER_CREATOR_INTERFACE_ID));
    ASSERT_NE(creator, nullptr);
    Texmap* checker = map(CHECKER_CLASS_ID);
    MaxSDK::Graphics::IShaderManager* manager = creator->CreateShaderManager(0, L"max_Bitmap_Phen", L"", checker);
    ASSERT_NE(manager, nullptr);
    EXPECT_STREQ(manager->GetShaderClassName(), L"max_Bitmap_Phen");
    EXPECT_EQ(manager->GetOwner(), checker);
    EXPECT_EQ(manager->GetID(), ISHADER_MANAGER_INTERFACE_ID);
    // The manager goes back to the creator that made it; the test does not delete it directly.
    creator->DeleteShaderManager(manager);
}

TEST_F(MtlEditorTest, AutoDialogsForwardToTheirAddedDialogsAndDeleteThem) {
    struct Dialog : ParamDlg {
        explicit Dialog(int& deleted)
            : deleted(deleted) {}
        Class_ID ClassID() override { return Class_ID(1, 2); }
        void SetThing(ReferenceTarget* m) override { thing = m; }
        ReferenceTarget* GetThing() override { return thing; }
        void DeleteThis() override {
            ++deleted;
            delete this;
        }
        ReferenceTarget* thing = nullptr;
        int& deleted;
    };
    int deleted = 0;
    Texmap* checker = map(CHECKER_CLASS_ID);
    IAutoMParamDlg* dlg = MaxStandIn::CreateAutoMParamDlg(checker, CHECKER_CLASS_ID);
    // Must come from new, because DeleteThis ends in delete this.
    auto* added = new Dialog(deleted);
    dlg->AddDlg(added);
    EXPECT_EQ(dlg->GetDlg(0), added);
    EXPECT_EQ(dlg->GetDlg(1), nullptr);
    Texmap* noise = map(NOISE_CLASS_ID);
    dlg->SetThing(noise);
    EXPECT_EQ(added->thing, noise);
    EXPECT_EQ(dlg->GetThing(), noise);
    // Deletes the added dialog too, so the pointer added must not be used past this point; only
    // the counter is read.
    dlg->DeleteThis();
    EXPECT_EQ(deleted, 1);
    MaxStandIn::RecordingMtlParams params;
    params.MtlChanged();
    EXPECT_EQ(params.changes, 1);
}

TEST_F(MtlEditorTest, ThreadSafetyMarksAreKeptPerKind) {
    Texmap* checker = map(CHECKER_CLASS_ID);
    auto* marks = static_cast<MaxSDK::TexmapThreadSafe*>(checker->GetInterface(TEXMAP_THREAD_SAFE_INTERFACE));
    ASSERT_NE(marks, nullptr);
    // Asking again yields the same object, so marks set through one pointer are seen by whoever
    // asks next.
    EXPECT_EQ(marks, checker->GetInterface(TEXMAP_THREAD_SAFE_INTERFACE));
    EXPECT_FALSE(marks->IsThreadSafe(2));
    marks->SetThreadSafe(2, true);
    marks->SetThreadSafe(1, true);
    EXPECT_TRUE(marks->IsThreadSafe(1));
    EXPECT_TRUE(marks->IsThreadSafe(2));
    // Kinds 1 and 2 were set separately, and 3, which was not, must stay unmarked.
    EXPECT_FALSE(marks->IsThreadSafe(3));
}

TEST_F(MtlEditorTest, AFakeMapPassesNonFiniteValuesThroughAStandardMap) {
    auto* fake = new MaxStandIn::FakeTexmap();
    keep(fake);
    fake->color = AColor(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.f, 1.f);
    Texmap* mix = map(MIX_CLASS_ID);
    mix->GetParamBlock(0)->SetValue(StdMapParams::mix_map1, 0, fake);
    Texmap* held = nullptr;
    Interval valid = FOREVER;
    ASSERT_TRUE(mix->GetParamBlock(0)->GetValue(StdMapParams::mix_map1, 0, held, valid));
    EXPECT_EQ(held, fake);
    MaxStandIn::PointShadeContext sc;
    const AColor c = mix->EvalColor(sc);
    EXPECT_TRUE(std::isnan(c.r));
    // Infinity times zero is NaN, so this would fail if the mix passed the fake's green through a
    // zero weight.
    EXPECT_TRUE(std::isinf(c.g));
    // One evaluation of the mix reaches the fake exactly once.
    EXPECT_EQ(fake->colorEvals, 1);
    // A map is no material: reading it as one fails.
    Mtl* asMtl = nullptr;
    EXPECT_FALSE(mix->GetParamBlock(0)->GetValue(StdMapParams::mix_map1, 0, asMtl, valid));
}

} // namespace
