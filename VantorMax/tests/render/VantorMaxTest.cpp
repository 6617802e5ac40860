/*
 * Exercises the renderer plug-in through the calls 3ds Max makes on it: construction and cloning,
 * its parameter block, saving and loading, requirements, the parameter dialog and the listing of
 * used files. The installed renderer is the active one, and several tests create a second renderer
 * beside it to show what is shared and what is not. Settings are written through the settings
 * store or straight into the parameter block beneath it. Chunk and scene data are written to
 * memory and read back from there, and the file listing is gathered by a recording callback.
 */
#include "VantorMax/tests/render/RenderFixture.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/VantorMaxClassDesc.h"
#include "VantorMax/tests/support/TestFolder.h"

#include "tulmar/core/Exception.h"

#include <gmock/gmock.h>

namespace Tulmar::Vantor {
namespace {

using testing::ElementsAre;

// Adds one for each log entry that contains the text. The log is shared by all renderers, so the
// count shows whether a second renderer or a clone wrote the line again.
i32 startupLines() {
    i32 count = 0;
    for (const LogSys::Entry& entry : GetCOREInterface()->Log()->entries()) {
        count += std::wstring(entry.text.data()).find(L"VANTOR: Vantor is up and running.") != std::wstring::npos;
    }
    return count;
}

class VantorMaxTest : public RenderFixture {};

TEST_F(VantorMaxTest, EachRendererHasItsOwnCoresNamedByConsecutiveCountsAndLogsTheStartOnce) {
    // Read before the first renderer is made, because other tests in the same process may already
    // have raised the count. If it is 4, the cores here are numbered 4 and 5, and the clone's 6.
    const i32 first = VantorMax::getConstructedCount();
    VantorMax& a = installRenderer();
    auto* const b = new VantorMax();
    const String n = String::fromInt(first);
    const String m = String::fromInt(first + 1);
    EXPECT_EQ(a.getCore()->getName(), u"Main" + n);
    EXPECT_EQ(a.getMtlEditorCore()->getName(), u"MtlEditor" + n);
    EXPECT_EQ(b->getCore()->getName(), u"Main" + m);
    EXPECT_EQ(b->getMtlEditorCore()->getName(), u"MtlEditor" + m);
    EXPECT_EQ(startupLines(), 1);

    // A clone has cores of its own and writes no second start-up line.
    RemapDir remap;
    auto* const clone = dynamic_cast<VantorMax*>(a.Clone(remap));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getCore()->getName(), u"Main" + String::fromInt(first + 2));
    EXPECT_NE(clone->getCore(), a.getCore());
    // A shared block would let a change in the clone alter the original's settings.
    EXPECT_NE(clone->GetParamBlock(0), a.GetParamBlock(0));
    EXPECT_EQ(startupLines(), 1);
    // The clone and `b` were created by this test and are deleted by it; `a` came from
    // installRenderer and is left alone.
    clone->DeleteThis();
    b->DeleteThis();
}

TEST_F(VantorMaxTest, AnswersOneParameterBlockWhateverTheIndex) {
    VantorMax& renderer = installRenderer();
    IParamBlock2* const block = renderer.GetParamBlock(0);
    ASSERT_NE(block, nullptr);
    // With one reference, index 5 is out of range, yet the same block is returned. Callers cannot
    // use a null answer to find the end and must go by NumRefs.
    EXPECT_EQ(renderer.GetReference(5), block);
    EXPECT_EQ(renderer.SubAnim(3), block);
    EXPECT_EQ(std::wstring(renderer.SubAnimName(7).data()), L"Pblock");
    EXPECT_EQ(renderer.NumRefs(), 1);
    EXPECT_EQ(renderer.getSettings().getParamBlock(), block);
}

TEST_F(VantorMaxTest, SaveWritesChunk5000AndLoadFindsItAndResetsTheRuntimeValues) {
    VantorMax& renderer = installRenderer();
    MaxStandIn::ChunkWriter writer;
    ASSERT_EQ(renderer.Save(&writer), IO_OK);

    MaxStandIn::ChunkReader reader(writer.bytes());
    ASSERT_EQ(reader.OpenChunk(), IO_OK);
    EXPECT_EQ(reader.CurChunkID(), 5000);
    reader.CloseChunk();
    // The renderer writes exactly one chunk of its own, so nothing may follow it.
    EXPECT_EQ(reader.OpenChunk(), IO_END);

    // A file with another chunk first: the loader goes on to chunk 5000.
    MaxStandIn::ChunkWriter other;
    other.BeginChunk(17);
    other.EndChunk();
    // Save appends to the writer, so the bytes now hold chunk 17 followed by chunk 5000.
    renderer.Save(&other);
    MaxSettings& settings = renderer.getSettings();
    // Sets one value that loading must clear and one that it must keep, so a reset that wiped
    // everything would fail too.
    const auto markRuntimeValues = [&settings] {
        settings.setProperty(SettingId::IS_RESUMED, true);
        settings.setProperty(SettingId::IS_BAKING, true);
    };
    markRuntimeValues();
    MaxStandIn::ChunkReader load(other.bytes());
    EXPECT_EQ(renderer.Load(&load), IO_OK);
    // The checks come after the post-load callbacks, because the load is complete only once they
    // have run.
    load.runPostLoadCallbacks();
    EXPECT_FALSE(settings.getProperty(SettingId::IS_RESUMED).asBool());
    EXPECT_TRUE(settings.getProperty(SettingId::IS_BAKING).asBool());

    // Without chunk 5000 the runtime values are reset all the same.
    MaxStandIn::ChunkWriter none;
    none.BeginChunk(17);
    none.EndChunk();
    // The first load already cleared IS_RESUMED. Without setting it again, the check below would
    // pass even if this load reset nothing.
    markRuntimeValues();
    MaxStandIn::ChunkReader missing(none.bytes());
    // The load reports a failure, but its post-load work must still take place.
    EXPECT_NE(renderer.Load(&missing), IO_OK);
    missing.runPostLoadCallbacks();
    EXPECT_FALSE(settings.getProperty(SettingId::IS_RESUMED).asBool());
    EXPECT_TRUE(settings.getProperty(SettingId::IS_BAKING).asBool());
}

TEST_F(VantorMaxTest, SceneSaveAndLoadBringTheBlockValuesBack) {
    VantorMax& renderer = installRenderer();
    renderer.GetParamBlock(0)->SetValue(SettingId::PARAM_LUT_PATH, 0, L"grades/film.cube", 0);
    MaxStandIn::Scene saved;
    saved.add(&renderer);
    const MaxStandIn::SceneSaveResult file = saved.save();
    ASSERT_EQ(file.error, L"");

    ClassDirectory classes;
    // The loader creates objects through the class directory, so the renderer's descriptor has to
    // be registered before the load.
    classes.addClass(vantorMaxClassDesc());
    MaxStandIn::Scene loaded;
    ASSERT_EQ(loaded.load(file.bytes, classes), L"");
    EXPECT_TRUE(loaded.loadWarnings().empty());
    ASSERT_EQ(loaded.roots().size(), 1u);
    auto* const copy = dynamic_cast<VantorMax*>(loaded.roots()[0]);
    ASSERT_NE(copy, nullptr);
    // The following checks mean something only if the loaded renderer is a new object and not the
    // one that was saved.
    ASSERT_NE(copy, &renderer);
    IParamBlock2* const block = copy->GetParamBlock(0);
    ASSERT_NE(block, nullptr);
    EXPECT_NE(block, renderer.GetParamBlock(0));
    // The loaded block, not the one the new renderer made for itself, sits under the settings store.
    EXPECT_EQ(copy->getSettings().getParamBlock(), block);
    const MCHAR* lut = nullptr;
    Interval validity = FOREVER;
    ASSERT_TRUE(block->GetValue(SettingId::PARAM_LUT_PATH, 0, lut, validity, 0));
    ASSERT_NE(lut, nullptr);
    // The pointer belongs to the block, so the text is compared while the loaded scene is still
    // alive.
    EXPECT_EQ(std::wstring(lut), L"grades/film.cube");
}

TEST_F(VantorMaxTest, RequirementsAnswerTheKnownOnesAndStopPastThem) {
    VantorMax& renderer = installRenderer();
    auto* const requirements =
        dynamic_cast<IRendererRequirements*>(renderer.GetInterface(Interface_ID(0x27C85C29, 0x0FAB6EE0)));
    ASSERT_NE(requirements, nullptr);
    EXPECT_EQ(requirements->GetID(), Interface_ID(0x27C85C29, 0x0FAB6EE0));
    // Indexed by the numeric value of the requirement, so the order of the entries matters.
    const bool expected[] = {true, true, false, true, false, true};
    for (int r = 0; r <= 5; ++r) {
        EXPECT_EQ(requirements->HasRequirement(Renderer::Requirement(r)), expected[r]) << r;
    }
    renderer.getSettings().setProperty(SettingId::SCENE_EXPORT_PATH, String(u"scene.vdo"));
    EXPECT_TRUE(requirements->HasRequirement(Renderer::kRequirement_DontSaveRenderOutput));
    // 6 is the first value past the table. It raises an exception instead of answering false, so a
    // requirement added by the host would not be quietly denied.
    EXPECT_THROW(requirements->HasRequirement(Renderer::Requirement(6)), StopException);
    EXPECT_NE(renderer.GetInterface(ULONG(0xCAFEFACE)), nullptr);
}

TEST_F(VantorMaxTest, CreateParamDialogKeepsTheNonProgressiveDialog) {
    VantorMax& renderer = installRenderer();
    RendParamDlg* const first = renderer.CreateParamDialog(nullptr, FALSE);
    // The second call returns the existing dialog, not a new one.
    EXPECT_EQ(renderer.CreateParamDialog(nullptr, FALSE), first);
    RendParamDlg* const progressive = renderer.CreateParamDialog(nullptr, TRUE);
    EXPECT_NE(progressive, first);
    // The progressive dialog is handed to the caller but not remembered, so the stored one is
    // unchanged.
    EXPECT_EQ(renderer.getParamDialog(), first);
    progressive->DeleteThis();
    // Deleted once, although CreateParamDialog returned it twice.
    first->DeleteThis();
}

/// Records the files handed to the asset enumeration, and the accessors declared to it ("declared <file> as <type>").
class AssetRecorder final : public IEnumAuxAssetsCallback {
public:
    void RecordAsset(const MaxSDK::AssetManagement::AssetUser& asset) override {
        files.push_back(std::wstring(asset.GetFileName().data()));
    }
    // The prefix and the type number keep declared accessors apart from recorded files, so a case
    // can tell which of the two routes was taken.
    void DeclareAsset(MaxSDK::AssetManagement::IAssetAccessor& accessor) override {
        files.push_back(L"declared " + std::wstring(accessor.GetAsset().GetFileName().data()) + L" as " +
                        std::to_wstring(accessor.GetAssetType()));
    }
    void DeclareGroup(MaxSDK::AssetManagement::IAssetAccessor&) override {}
    void EndGroup() override {}
    std::vector<std::wstring> files;
};

TEST_F(VantorMaxTest, EnumAuxFilesFollowsTheFlagTable) {
    VantorMax& renderer = installRenderer();
    IParamBlock2* const block = renderer.GetParamBlock(0);
    // Set once for all cases. Whether this file is listed then depends only on the GI modes and
    // the flags.
    block->SetValue(SettingId::PARAM_GI_CACHE_FILE, 0, L"cache.gi", 0);
    IMaxSettings& settings = renderer.getSettings();
    TestFolder folder;
    folder.write("present.cube", "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n");
    const std::wstring present = folder.path("present.cube").nativeStr().toWide();
    /// The GI modes that decide whether the cache file is used.
    struct Gi {
        i32 primary;
        i32 secondary;
        i32 precomputation;
    };
    // Modes 4 and 5 use the cache, on the primary or the secondary side. Here both modes are 0, so
    // the file stays out even though precomputation is on.
    constexpr Gi noCache{0, 0, 1};
    constexpr Gi primaryCache{4, 0, 1};
    struct Case {
        DWORD flags;
        bool lut;
        Gi gi;
        std::vector<std::wstring> expected;
        // The default lets most cases leave out the path; only those about an existing file or no
        // file give their own.
        std::wstring lutPath = L"grade.cube";
    };
    constexpr DWORD accessors = FILE_ENUM_RENDER | FILE_ENUM_ACCESSOR_INTERFACE;
    // Files are compared in order, the LUT before the cache. Without FILE_ENUM_RENDER nothing is
    // listed, even when both files are in use.
    const Case cases[] = {
        {FILE_ENUM_RENDER, true, noCache, {L"grade.cube"}},
        {FILE_ENUM_RENDER, false, noCache, {}},
        // Inactive files asked for: the unused accessor too, unless only the current renderer's files are asked.
        {FILE_ENUM_RENDER | FILE_ENUM_INACTIVE, false, noCache, {L"grade.cube", L"cache.gi"}},
        {FILE_ENUM_RENDER | FILE_ENUM_INACTIVE | FILE_ENUM_CURRENTRENDERER, false, noCache, {}},
        {FILE_ENUM_RENDER, false, primaryCache, {L"cache.gi"}},
        {FILE_ENUM_RENDER, false, {0, 4, 1}, {L"cache.gi"}},
        {FILE_ENUM_RENDER, false, {5, 0, 1}, {L"cache.gi"}},
        {FILE_ENUM_RENDER, false, {0, 5, 1}, {L"cache.gi"}},
        // Without precomputation no cache file is read or written.
        {FILE_ENUM_RENDER, false, {4, 0, 0}, {}},
        {0, true, primaryCache, {}},
        // Missing files only: the file does not exist here, so it is listed; an existing one is not.
        {FILE_ENUM_RENDER | FILE_ENUM_MISSING_ONLY, true, noCache, {L"grade.cube"}},
        {FILE_ENUM_RENDER | FILE_ENUM_MISSING_ONLY, true, noCache, {}, present},
        // With the accessor interface the accessor is declared instead of the file recorded, and only for a file.
        {accessors, true, noCache, {L"declared grade.cube as 3"}},
        {accessors, true, noCache, {}, L""},
    };
    for (const Case& c : cases) {
        // Every setting that a case depends on is written anew, so no case relies on the one
        // before it.
        block->SetValue(SettingId::PARAM_LUT_PATH, 0, c.lutPath.c_str(), 0);
        settings.setProperty(SettingId::LUT_ENABLE, c.lut);
        settings.setProperty(SettingId::GI_PRIMARY_MODE, c.gi.primary);
        settings.setProperty(SettingId::GI_SECONDARY_MODE, c.gi.secondary);
        settings.setProperty(SettingId::GI_CACHE_PRECOMPUTATION, c.gi.precomputation);
        AssetRecorder recorder;
        renderer.EnumAuxFiles(recorder, c.flags);
        EXPECT_EQ(recorder.files, c.expected) << c.flags << " " << c.lutPath;
    }
    // The last case left another path behind. With this one restored and the LUT still enabled,
    // the empty list below can only come from the visited flag.
    block->SetValue(SettingId::PARAM_LUT_PATH, 0, L"grade.cube", 0);

    // An enumeration that skips objects already visited.
    renderer.SetAFlag(A_WORK1);
    AssetRecorder visited;
    renderer.EnumAuxFiles(visited, FILE_ENUM_RENDER | FILE_ENUM_CHECK_AWORK1);
    EXPECT_TRUE(visited.files.empty());
    // The flag stays on the object until cleared and would hide this renderer from any later
    // enumeration that checks it.
    renderer.ClearAFlag(A_WORK1);

    // A renderer that is not the active production renderer enumerates nothing.
    auto* const other = new VantorMax();
    // The LUT is enabled and has a path, so this renderer would have a file to list if it were the
    // active one.
    other->getSettings().setProperty(SettingId::LUT_ENABLE, true);
    other->GetParamBlock(0)->SetValue(SettingId::PARAM_LUT_PATH, 0, L"other.cube", 0);
    AssetRecorder recorder;
    // Asking for inactive files does not help: that flag covers unused files of the active
    // renderer, not other renderers.
    other->EnumAuxFiles(recorder, FILE_ENUM_RENDER | FILE_ENUM_INACTIVE);
    EXPECT_TRUE(recorder.files.empty());
    other->DeleteThis();
}

} // namespace
} // namespace Tulmar::Vantor
