// The bitmap map: its block's linked parameters and upgrade, the texture map it builds from the file it names, the
// texts that say what the load found, and the mirror of its mapping into the 3ds Max UVW generator.

#include "VantorMaxUtils/BitmapTex/BitmapTex.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "maxsdk/Assets.h"
#include "maxsdk/MaxScript.h"
#include "maxsdk/TexDisplay.h"
#include "maxsdk/UVGen.h"

#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace BitmapTexParams;
namespace fs = std::filesystem;
// The SDK's own bitmap map has the same name.
using VantorBitmapTex = Tulmar::Vantor::BitmapTex;

constexpr float PI = std::numbers::pi_v<float>;

/// Writes a w x h image with OpenImageIO (8-bit for png, float for exr): mid grey, or with `gradient` black in the
/// top row to white in the bottom row.
void writeImage(const fs::path& path, const int w, const int h, const bool gradient = false) {
    auto out = OIIO::ImageOutput::create(path.string());
    ASSERT_TRUE(out);
    // The file type decides the pixel format, and with it the gamma the tests expect after
    // loading: 2.2 for the 8-bit png and 1 for the float exr.
    const bool isFloat = path.extension() == ".exr";
    OIIO::ImageSpec spec(w, h, 3, isFloat ? OIIO::TypeDesc::FLOAT : OIIO::TypeDesc::UINT8);
    ASSERT_TRUE(out->open(path.string(), spec));
    std::vector<float> pixels(size_t(w * h * 3), 0.5f);
    // One row holds 3 * w floats, so i / (3 * w) is the row number. With 1000 rows, row 0 gets 0 /
    // 999 = 0 and row 999 gets 1. A gradient needs at least two rows, as the divisor is h - 1.
    // Without gradient the condition ends the loop at once.
    for (size_t i = 0; gradient && i < pixels.size(); ++i) {
        pixels[i] = float(i / size_t(3 * w)) / float(h - 1);
    }
    // The buffer is float for both formats; OpenImageIO converts it to the file's own type.
    ASSERT_TRUE(out->write_image(OIIO::TypeDesc::FLOAT, pixels.data()));
    out->close();
}

// Gives each test an empty scene, a temporary folder and one map without a file. Tests set values
// on the map's block, build, and compare the result and the texts; maps they create beyond mMap
// are theirs to release.
class BitmapTexTest : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        mFolder = fs::temp_directory_path() / ("bitmapTex-" + std::to_string(::getpid()));
        fs::create_directories(mFolder);
        mMap = static_cast<VantorBitmapTex*>(bitmapTexClassDesc().Create());
    }
    void TearDown() override {
        mMap->DeleteThis();
        // The search folders belong to a global manager. Left in place, they could let a bare file
        // name resolve in a later test.
        IFileResolutionManager::GetInstance()->ClearSearchFolders();
        fs::remove_all(mFolder);
        MaxStandIn::resetScene();
    }
    IParamBlock2* block() const { return mMap->GetParamBlock(0); }

    // Writes into the test's folder and returns the full path; a name used before is overwritten.
    fs::path image(const char* name, const int w = 4, const int h = 2, const bool gradient = false) {
        const fs::path path = mFolder / name;
        writeImage(path, w, h, gradient);
        return path;
    }
    void setFile(const std::wstring& name) { block()->SetValue(FILENAME, 0, name.c_str()); }

    /// The texture map the renderer's converter gets; null for none.
    SharedPtr<TextureMap> build(VantorBitmapTex* map = nullptr) {
        // Converter and context are new for each call, so whatever a later build reuses was kept
        // by the map itself.
        TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
        ConversionContext context(&converter, nullptr, {}, false);
        const SharedPtr<IMap> result = static_cast<IMapHolder*>(map ? map : mMap)->getMap(0, context);
        // The cast gives null for no map and also for a map of another type, such as a texture
        // wrapped by its output. A test that has to tell the two apart calls getMap itself.
        return SharedPtr<TextureMap>(result, dynamic_cast<TextureMap*>(result.get()));
    }
    std::u16string info() const { return mMap->infoText().units(); }

    fs::path mFolder;
    VantorBitmapTex* mMap = nullptr;
};

TEST_F(BitmapTexTest, TheAccessorKeepsLinkedParametersInStep) {
    // Real-world scale inverts the scale each way; a zero stays.
    block()->SetValue(UVW_SCALE, 0, Point3(2.f, 4.f, 0.f));
    // Switching on turns 2 into 1 / 2 and 4 into 1 / 4, and switching off inverts them back. The
    // zero has no reciprocal and is kept as it is.
    block()->SetValue(REAL_WORLD_SCALE, 0, 1);
    EXPECT_EQ(block()->GetPoint3(UVW_SCALE), Point3(0.5f, 0.25f, 0.f));
    block()->SetValue(REAL_WORLD_SCALE, 0, 0);
    EXPECT_EQ(block()->GetPoint3(UVW_SCALE), Point3(2.f, 4.f, 0.f));

    struct Clip {
        ParamID first;
        float firstValue;
        ParamID second;
        float secondValue;
        ParamID adjusted;
        float expected;
    };
    // Offset plus size may not exceed 1, and the value set last wins. In the first row the width
    // is 0.5 and U becomes 0.7; the sum would be 1.2, so the width is cut to 0.3. In the second U
    // is 0.3 and the width becomes 0.9, so U moves back to 0.1.
    for (const Clip c : {Clip{CLIPPING_WIDTH, 0.5f, CLIPPING_U, 0.7f, CLIPPING_WIDTH, 0.3f},
                         Clip{CLIPPING_U, 0.3f, CLIPPING_WIDTH, 0.9f, CLIPPING_U, 0.1f},
                         Clip{CLIPPING_HEIGHT, 0.5f, CLIPPING_V, 0.7f, CLIPPING_HEIGHT, 0.3f},
                         Clip{CLIPPING_V, 0.3f, CLIPPING_HEIGHT, 0.9f, CLIPPING_V, 0.1f}}) {
        SCOPED_TRACE(c.second);
        // The offsets go back to zero so that what the previous row left does not limit this row's
        // first value.
        block()->SetValue(CLIPPING_U, 0, 0.f);
        block()->SetValue(CLIPPING_V, 0, 0.f);
        block()->SetValue(c.first, 0, c.firstValue);
        block()->SetValue(c.second, 0, c.secondValue);
        EXPECT_NEAR(block()->GetFloat(c.adjusted), c.expected, 1e-6f);
    }

    // A full turn is an offset of 1: 0.25 gives 2π / 4 = π / 2, and in the other direction an
    // angle of π gives 0.5.
    block()->SetValue(UVW_OFFSET, 0, Point3(0.25f, 0.f, 0.f));
    EXPECT_NEAR(block()->GetFloat(U_ANGLE), PI / 2.f, 1e-6f);
    block()->SetValue(U_ANGLE, 0, PI);
    EXPECT_NEAR(block()->GetPoint3(UVW_OFFSET).x, 0.5f, 1e-6f);
}

TEST_F(BitmapTexTest, OldBlocksAreUpgradedAfterLoading) {
    struct Case {
        int version;
        bool newOutput;
        float wAngle;
    };
    for (const Case c :
         {Case{47345, true, 0.5f}, Case{47346, false, 0.5f}, Case{47348, false, 0.f}, Case{47449, true, 0.5f}}) {
        SCOPED_TRACE(c.version);
        // A stand-alone descriptor writes a block of the old version that holds nothing but the
        // removed parameter, whose z of 0.5 is what W_ANGLE receives.
        ParamBlockDesc2 older(0, L"BitmapTex", 0, nullptr, P_VERSION);
        older.SetVersion(DWORD(c.version));
        older.AddParam(REMOVED_PARAM, L"removedParam", TYPE_POINT3, P_ANIMATABLE, 0).Default(Point3(0.f, 0.f, 0.5f));
        IParamBlock2* const saved = CreateParameterBlock2(&older, nullptr);
        MaxStandIn::ChunkWriter writer;
        ASSERT_EQ(saved->Save(&writer), IO_OK);
        saved->DeleteThis();

        auto* const loaded = static_cast<VantorBitmapTex*>(bitmapTexClassDesc().Create());
        // Remembered before loading, so that a replaced output shows as a different pointer.
        ReferenceTarget* const output = loaded->GetParamBlock(0)->GetReferenceTarget(OUTPUT);
        // The map's own chunk is empty but has to be loaded first, since the post-load callbacks
        // are run from this reader. The block comes through a second reader.
        MaxStandIn::ChunkReader mapChunks(std::vector<std::uint8_t>{});
        ASSERT_EQ(loaded->Load(&mapChunks), IO_OK);
        MaxStandIn::ChunkReader blockChunks(writer.bytes());
        ASSERT_EQ(loaded->GetParamBlock(0)->Load(&blockChunks), IO_OK);
        // The upgrade has to wait until the block is loaded, so the results are read after the
        // callbacks have run.
        mapChunks.runPostLoadCallbacks();
        ReferenceTarget* const after = loaded->GetParamBlock(0)->GetReferenceTarget(OUTPUT);
        EXPECT_NE(after, nullptr);
        EXPECT_EQ(after != output, c.newOutput);
        EXPECT_FLOAT_EQ(loaded->GetParamBlock(0)->GetFloat(W_ANGLE), c.wAngle);
        loaded->DeleteThis();
    }
}

TEST_F(BitmapTexTest, TheInformationTextSaysWhatTheLoadFound) {
    // A map without a file gives no texture map, and its loaded gamma reads 0.
    EXPECT_EQ(build(), nullptr);
    EXPECT_EQ(info(), u"No file selected");
    EXPECT_EQ(mMap->getLoadedGamma(), 0.f);

    mMap->requestReload();
    setFile(L"{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(build(), nullptr);
    EXPECT_EQ(info(), u"No file selected");

    setFile((mFolder / "missing.png").wstring());
    EXPECT_EQ(build(), nullptr);
    EXPECT_EQ(info(), u"No such file!");

    const fs::path damaged = mFolder / "damaged.png";
    // The file exists but cannot be decoded, which must give a different text from a missing one.
    std::ofstream(damaged) << "not an image";
    setFile(damaged.wstring());
    EXPECT_EQ(build(), nullptr);
    const std::u16string expected =
        u"Could not load texture file: " + String(damaged.wstring().c_str()).units() + u"\r\nReason: ";
    EXPECT_EQ(info().substr(0, expected.size()), expected);
    // The wording of the reason is left open; the check is that something follows the prefix.
    EXPECT_GT(info().size(), expected.size());

    const fs::path png = image("a.png");
    setFile(png.wstring());
    ASSERT_NE(build(), nullptr);
    // The name was set with its full path, so the text shows the bare file name and no separate
    // path line.
    EXPECT_EQ(info(), u"Loaded: a.png\r\nResolution: 4 * 2");
    EXPECT_NEAR(mMap->getLoadedGamma(), 2.2f, 1e-6f);

    // A name that resolves in a search folder shows where it was found.
    IFileResolutionManager::GetInstance()->AddSearchFolder(mFolder.wstring().c_str());
    image("b.exr", 8, 3);
    setFile(L"b.exr");
    ASSERT_NE(build(), nullptr);
    EXPECT_EQ(info(), u"Loaded: b.exr\r\nFull path: \r\n" + String((mFolder / "b.exr").wstring().c_str()).units() +
                          u"\r\nResolution: 8 * 3");
    EXPECT_NEAR(mMap->getLoadedGamma(), 1.f, 1e-6f);
    EXPECT_EQ(mMap->getFullFilePath(0), String((mFolder / "b.exr").wstring().c_str()));
}

TEST_F(BitmapTexTest, TheFullNameShowsTheLoadedFile) {
    mMap->SetName(L"Map #1");
    EXPECT_EQ(std::wstring(mMap->GetFullName().data()), L"Map #1 ( VantorBitmap )");
    setFile(image("a.png").wstring());
    // Called for its side effect: the full name shows the file once it has been loaded, and the
    // class name before that.
    build();
    EXPECT_EQ(std::wstring(mMap->GetFullName().data()), L"Map #1 ( a.png )");
}

TEST_F(BitmapTexTest, LaterBuildsReuseTheLoadedImage) {
    setFile(image("a.png").wstring());
    const SharedPtr<TextureMap> first = build();
    ASSERT_NE(first, nullptr);
    const SharedPtr<const ImageTexture> texture = first->getTexture();

    // A changed parameter makes the next build produce a new texture map, yet the image behind it
    // must be the same object, not a second load.
    block()->SetValue(TILING_U, 0, 2);
    const SharedPtr<TextureMap> second = build();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getTexture(), texture);

    // A clone shares the image and the texts.
    RemapDir remap;
    auto* const clone = static_cast<VantorBitmapTex*>(mMap->Clone(remap));
    EXPECT_EQ(clone->infoText(), mMap->infoText());
    // True before the clone has been built, so the loaded state came with the cloning.
    EXPECT_TRUE(clone->isLoaded());
    const SharedPtr<TextureMap> cloned = build(clone);
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getTexture(), texture);
    clone->DeleteThis();

    // A reload that finds no file, a missing or an unreadable one gives no map, and drops the earlier image: a later
    // build never shows it behind the text.
    const fs::path damaged = mFolder / "damaged.png";
    std::ofstream(damaged) << "not an image";
    for (const std::wstring& name : {std::wstring(), (mFolder / "missing.png").wstring(), damaged.wstring()}) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        // Each round begins with a good image, as otherwise there would be no earlier image that
        // could wrongly reappear.
        setFile(image("a.png").wstring());
        ASSERT_NE(build(), nullptr);
        setFile(name);
        EXPECT_EQ(build(), nullptr);
        // Changes a parameter other than the file name, so the map is built again without a new
        // file to load. This is the build that could bring back the old image.
        block()->SetValue(TILING_V, 0, 3);
        EXPECT_EQ(build(), nullptr);
        // Restores the value so that setting 3 is a real change in the next round as well.
        block()->SetValue(TILING_V, 0, 1);
        EXPECT_FALSE(mMap->isLoaded());
    }
}

/// Counts the messages of one kind its target sends.
class MessageCounter : public ReferenceMaker {
public:
    // Makes a real reference to the target through ReplaceReference, which stores it by way of
    // SetReference; messages are sent to an object's references.
    MessageCounter(ReferenceTarget* target, const RefMessage counted)
        : mCounted(counted) {
        ReplaceReference(0, target);
    }
    // The reference has to be dropped here, while this class's NumRefs and SetReference are still
    // the ones called; in the base destructor they no longer would be.
    ~MessageCounter() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mTarget; }
    void SetReference(int, RefTargetHandle target) override { mTarget = target; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, const RefMessage message, BOOL) override {
        // Other messages pass uncounted, and REF_SUCCEED lets the notification go on to further
        // dependents.
        count += message == mCounted ? 1 : 0;
        return REF_SUCCEED;
    }
    int count = 0;

private:
    RefMessage mCounted;
    RefTargetHandle mTarget = nullptr;
};

TEST_F(BitmapTexTest, AReloadMakesTheCachedValidityAndTheViewportTextureStale) {
    // A map of its own, which goes with the counter's reference to it.
    auto* const map = static_cast<VantorBitmapTex*>(bitmapTexClassDesc().Create());
    MessageCounter updates(map, REFMSG_MTL_UPDATED);
    map->GetParamBlock(0)->SetValue(FILENAME, 0, image("a.png").wstring().c_str());
    MaxStandIn::RecordingTexHandleMaker maker(64);
    // The first call creates the viewport texture, and the repeated one must return the same
    // handle.
    const DWORD_PTR first = map->GetActiveTexHandle(0, maker);
    ASSERT_NE(first, DWORD_PTR(0));
    EXPECT_EQ(map->GetActiveTexHandle(0, maker), first) << "kept while it holds";
    // Setting the file name and making the texture may already have sent updates, so the checks
    // compare with this count and not with zero.
    const int counted = updates.count;
    map->Validity(0);
    EXPECT_EQ(updates.count, counted) << "the cached validity holds";

    // The same name may now hold another image.
    map->requestReload();
    // The first Validity after a reload request must send exactly one update, where the call
    // before the request sent none.
    map->Validity(0);
    EXPECT_EQ(updates.count, counted + 1) << "the validity is worked out again";
    EXPECT_NE(map->GetActiveTexHandle(0, maker), first);
    // Two textures in all: one before the reload and one after it, none for the repeated call in
    // between.
    EXPECT_EQ(maker.textures.size(), 2u);
}

TEST_F(BitmapTexTest, AMaterialEditorConverterLimitsTheMappingChannel) {
    setFile(image("a.png").wstring());
    block()->SetValue(UVW_CHANNEL, 0, 3);
    // Same map and same block for both rounds; the converter's option alone turns channel 3 into
    // channel 1.
    for (const bool inMaterialEditor : {false, true}) {
        TexmapToIMapConverter::Options options;
        options.inMaterialEditor = inMaterialEditor;
        TexmapToIMapConverter converter(options);
        ConversionContext context(&converter, nullptr, {}, false);
        // Calls getMap directly because build() makes a converter with default options.
        const SharedPtr<IMap> result = static_cast<IMapHolder*>(mMap)->getMap(0, context);
        auto* map = dynamic_cast<TextureMap*>(result.get());
        ASSERT_NE(map, nullptr);
        const UvMapper::UvMapperData& uv = map->data().get(map->data().uvMapper)->data();
        EXPECT_EQ(uv.get(uv.uvwMapChannel), inMaterialEditor ? 1 : 3);
    }
}

TEST_F(BitmapTexTest, TheTextureMapTakesTheBlocksSettings) {
    // Offset and size add up to 0.75 in both directions, so the accessor that keeps a clip within
    // 1 leaves these final values alone.
    block()->SetValue(CLIPPING_U, 0, 0.25f);
    block()->SetValue(CLIPPING_V, 0, 0.5f);
    block()->SetValue(CLIPPING_WIDTH, 0, 0.5f);
    block()->SetValue(CLIPPING_HEIGHT, 0, 0.25f);
    block()->SetValue(CLIPPING_ON, 0, 1);
    block()->SetValue(CLIPPING_MODE, 0, 1);
    // A stored 7 is expected to come out as BILINEAR below.
    block()->SetValue(INTERPOLATION, 0, 7);
    setFile(image("a.png").wstring());
    SharedPtr<TextureMap> map = build();
    ASSERT_NE(map, nullptr);
    const TextureMap::TextureMapData& data = map->data();
    // The block measures V from the top of the image, the texture map from the bottom. V 0.5 with
    // height 0.25 therefore has its lower edge at 1 - 0.5 - 0.25 = 0.25 and its upper edge at 1 -
    // 0.5 = 0.5. U needs no flip and runs from 0.25 to 0.25 + 0.5 = 0.75.
    EXPECT_EQ(data.get(data.transformationLowerLeft), Vector2(0.25f, 0.25f));
    EXPECT_EQ(data.get(data.transformationUpperRight), Vector2(0.75f, 0.5f));
    EXPECT_TRUE(data.get(data.transformationEnabled));
    EXPECT_EQ(data.get(data.transformationMode), TextureMap::Transformation::PLACEMENT);
    EXPECT_EQ(data.get(data.interpolation), TextureMap::InterpolationMode::BILINEAR);
    EXPECT_EQ(data.get(data.alphaSource), TextureMap::AlphaSource::NONE);
    EXPECT_FLOAT_EQ(data.get(data.bumpStrength), 0.01f);
    // Until the user sets a gamma the optional stays empty, which leaves the choice to the
    // texture; a stored 2.2 is passed on as it is.
    EXPECT_FALSE(data.get(data.gamma).has_value());

    block()->SetValue(GAMMA, 0, 2.2f);
    map = build();
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->data().get(map->data().gamma).value(), 2.2f);
}

TEST_F(BitmapTexTest, TheMappersTransformTilesTheImageAndTheOutputWrapsTheMap) {
    setFile(image("a.png").wstring());
    // In the first row 200 / 200 and 100 / 100 both give 1. In the second, U is (0.75 - 0.5) * 2 +
    // 0.5 = 1, while V lies on the pivot and stays at 0.5.
    const struct {
        bool realWorld;
        Point3 scale;
        Pos in;
        Pos out;
    } cases[] = {
        // A real-world size of 200 × 100 is one tile over that size, scaled about the origin.
        {true, Point3(200.f, 100.f, 1.f), Pos(200.f, 100.f, 0.f), Pos(1.f, 1.f, 0.f)},
        // A plain tiling scales about the pivot in the middle of the tile.
        {false, Point3(2.f, 4.f, 1.f), Pos(0.75f, 0.5f, 0.5f), Pos(1.f, 0.5f, 0.5f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.realWorld);
        // The switch is set before the scale because changing it inverts the stored scale; the
        // other way round the case's scale would be altered.
        block()->SetValue(REAL_WORLD_SCALE, 0, c.realWorld ? 1 : 0);
        block()->SetValue(UVW_SCALE, 0, c.scale);
        const SharedPtr<TextureMap> map = build();
        ASSERT_NE(map, nullptr);
        const UvMapper::UvMapperData& mapper = map->data().get(map->data().uvMapper)->data();
        const Pos got = mapper.get(mapper.uvTransform).transform(c.in);
        EXPECT_NEAR(got.x, c.out.x, 1e-5f);
        EXPECT_NEAR(got.y, c.out.y, 1e-5f);
        EXPECT_NEAR(got.z, c.out.z, 1e-5f);
    }

    // A texture output at its defaults leaves the texture map as it is; an inverted one wraps it.
    auto* const output = static_cast<StdTexoutGen*>(block()->GetReferenceTarget(OUTPUT));
    ASSERT_NE(output, nullptr);
    output->SetInvert(TRUE);
    TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
    ConversionContext context(&converter, nullptr, {}, false);
    // build() would return null for a wrapped map, so the result is fetched as a plain IMap and
    // checked to be there before its type is tested.
    const SharedPtr<IMap> wrapped = static_cast<IMapHolder*>(mMap)->getMap(0, context);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(dynamic_cast<TextureMap*>(wrapped.get()), nullptr);
}

TEST_F(BitmapTexTest, TheUvwGeneratorMirrorsTheMapping) {
    struct Case {
        int tilingU;
        int tilingV;
        bool realWorld;
        int tiling;
    };
    // Tiling 1 sets the wrap flag and 2 the mirror flag of its own axis; 0 and 3 set neither. The
    // last row mixes the two and shows that the axes are independent.
    for (const Case c : {Case{1, 1, false, U_WRAP | V_WRAP}, Case{2, 2, false, U_MIRROR | V_MIRROR},
                         Case{0, 3, false, 0}, Case{1, 2, true, U_WRAP | V_MIRROR}}) {
        SCOPED_TRACE(c.tiling);
        auto* const map = static_cast<VantorBitmapTex*>(bitmapTexClassDesc().Create());
        IParamBlock2* const b = map->GetParamBlock(0);
        // Comes before the scale, since switching it afterwards would invert the values just
        // stored.
        b->SetValue(REAL_WORLD_SCALE, 0, c.realWorld ? 1 : 0);
        // A real-world size tiles with its reciprocal.
        b->SetValue(UVW_SCALE, 0, c.realWorld ? Point3(0.25f, 0.125f, 1.f) : Point3(4.f, 8.f, 1.f));
        b->SetValue(TILING_U, 0, c.tilingU);
        b->SetValue(TILING_V, 0, c.tilingV);
        b->SetValue(UVW_OFFSET, 0, Point3(0.1f, 0.2f, 0.f));
        b->SetValue(W_ANGLE, 0, 0.3f);
        // The generator's setters are kept out of the macro recorder, which is enabled again afterwards.
        const int disabledBefore = macroRecorder->timesDisabled();
        b->SetValue(UVW_CHANNEL, 0, 3);
        EXPECT_EQ(macroRecorder->timesDisabled(), disabledBefore + 1);
        EXPECT_TRUE(macroRecorder->Enabled());
        auto* const uvGen = static_cast<StdUVGen*>(map->GetTheUVGen());
        ASSERT_NE(uvGen, nullptr);
        EXPECT_EQ(map->GetTextureTiling(), c.tiling);
        EXPECT_FLOAT_EQ(uvGen->GetUScl(0), 4.f);
        EXPECT_FLOAT_EQ(uvGen->GetVScl(0), 8.f);
        EXPECT_FLOAT_EQ(uvGen->GetUOffs(0), 0.1f);
        EXPECT_FLOAT_EQ(uvGen->GetVOffs(0), 0.2f);
        EXPECT_FLOAT_EQ(uvGen->GetWAng(0), 0.3f);
        EXPECT_EQ(map->GetMapChannel(), 3);
        EXPECT_EQ(uvGen->GetUseRealWorldScale() != 0, c.realWorld);
        map->DeleteThis();
    }
}

/// Keeps the file names an enumeration reports, and the accessors' assets.
class AssetCollector : public IEnumAuxAssetsCallback {
public:
    // The enumeration reports a file either here or, when asked for accessors, through
    // DeclareAsset; both go into the same list.
    void RecordAsset(const MaxSDK::AssetManagement::AssetUser& asset) override {
        names.push_back(asset.GetFileName().data());
    }
    void DeclareAsset(MaxSDK::AssetManagement::IAssetAccessor& accessor) override {
        // The name is kept before the asset is replaced, so a repathing run still reports the old
        // file.
        names.push_back(accessor.GetAsset().GetFileName().data());
        if (repath) {
            EXPECT_TRUE(accessor.SetAsset(
                MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(repath, accessor.GetAssetType())));
        }
    }
    void DeclareGroup(MaxSDK::AssetManagement::IAssetAccessor&) override {}
    void EndGroup() override {}

    std::vector<std::wstring> names;
    const wchar_t* repath = nullptr;
};

TEST_F(BitmapTexTest, TheFileIsReportedToAssetTracking) {
    // Runs one enumeration with a new collector and returns the names; a non-null repath also
    // replaces the asset met.
    const auto enumerate = [&](const DWORD flags, const wchar_t* repath = nullptr) {
        AssetCollector collector;
        collector.repath = repath;
        // A set flag marks the map as already visited. Clearing it makes each run start as a new
        // enumeration.
        mMap->ClearAFlag(A_WORK1);
        mMap->EnumAuxFiles(collector, flags);
        return collector.names;
    };
    EXPECT_TRUE(enumerate(FILE_ENUM_ALL).empty());

    const fs::path png = image("a.png");
    setFile(png.wstring());
    ASSERT_NE(build(), nullptr);
    EXPECT_EQ(enumerate(FILE_ENUM_ALL), std::vector<std::wstring>{png.wstring()});
    // The file is on disk, so a search for missing files reports nothing; once it is removed
    // below, the same flags report it.
    EXPECT_TRUE(enumerate(FILE_ENUM_ALL | FILE_ENUM_MISSING_ONLY).empty());
    // A map already visited in this enumeration is skipped.
    AssetCollector visited;
    // Set by hand to stand for an earlier visit; together with FILE_ENUM_CHECK_AWORK1 it must make
    // the map skip itself.
    mMap->SetAFlag(A_WORK1);
    mMap->EnumAuxFiles(visited, FILE_ENUM_ALL | FILE_ENUM_CHECK_AWORK1);
    EXPECT_TRUE(visited.names.empty());

    fs::remove(png);
    EXPECT_EQ(enumerate(FILE_ENUM_ALL | FILE_ENUM_MISSING_ONLY), std::vector<std::wstring>{png.wstring()});

    // Repathing through the accessor stores the new name, and the map loads it.
    const fs::path moved = image("moved.png", 8, 4);
    // The list holds the old path, since the collector notes it first, while the block already
    // holds the new one.
    EXPECT_EQ(enumerate(FILE_ENUM_ALL | FILE_ENUM_ACCESSOR_INTERFACE, moved.wstring().c_str()),
              std::vector<std::wstring>{png.wstring()});
    EXPECT_EQ(std::wstring(block()->GetStr(FILENAME)), moved.wstring());
    ASSERT_NE(build(), nullptr);
    EXPECT_EQ(info(), u"Loaded: moved.png\r\nResolution: 8 * 4");
}

TEST_F(BitmapTexTest, TheViewportReadsTheStandardBitmapsParameterNames) {
    auto* const translator =
        static_cast<MaxSDK::Graphics::IParameterTranslator*>(mMap->GetInterface(IPARAMETER_TRANSLATOR_INTERFACE_ID));
    ASSERT_NE(translator, nullptr);
    auto* const shader =
        static_cast<MaxSDK::Graphics::IShaderManager*>(mMap->GetInterface(ISHADER_MANAGER_INTERFACE_ID));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(std::wstring(shader->GetShaderClassName()), L"max_Bitmap_Phen");
    EXPECT_EQ(shader->GetOwner(), mMap);
    // Asking again must return the same object, so the pointer can be compared and kept while the
    // map lives.
    EXPECT_EQ(mMap->GetInterface(ISHADER_MANAGER_INTERFACE_ID), shader);
    // Returns an empty value when the translator does not know the name, which keeps an unknown
    // parameter apart from one that is 0.
    const auto read = [&](const wchar_t* name) -> Optional<float> {
        FPValue value;
        if (!translator->GetParameterValue(0, name, value, MaxSDK::Graphics::ShaderParamTypeFloat)) {
            return {};
        }
        return value.f;
    };
    struct EnvCase {
        int enviroMapping;
        float envType;
    };
    for (const EnvCase c :
         {EnvCase{0, 1.f}, EnvCase{1, 4.f}, EnvCase{2, 1.f}, EnvCase{3, 1.f}, EnvCase{4, 3.f}, EnvCase{9, 1.f}}) {
        SCOPED_TRACE(c.enviroMapping);
        block()->SetValue(ENVIRO_MAPPING, 0, c.enviroMapping);
        EXPECT_EQ(read(L"EnvType"), c.envType);
    }
    struct WrapCase {
        int tilingU;
        int tilingV;
        float uWrap, vWrap, uMirror, vMirror;
    };
    for (const WrapCase c :
         {WrapCase{1, 1, 1.f, 1.f, 0.f, 0.f}, WrapCase{2, 0, 0.f, 0.f, 1.f, 0.f}, WrapCase{3, 2, 0.f, 0.f, 0.f, 1.f}}) {
        SCOPED_TRACE(c.tilingU);
        block()->SetValue(TILING_U, 0, c.tilingU);
        block()->SetValue(TILING_V, 0, c.tilingV);
        EXPECT_EQ(read(L"UWrap"), c.uWrap);
        // The odd spellings are deliberate test input: names have to be found whatever their case.
        EXPECT_EQ(read(L"vwrap"), c.vWrap);
        EXPECT_EQ(read(L"UMIRROR"), c.uMirror);
        EXPECT_EQ(read(L"VMirror"), c.vMirror);
    }
    block()->SetValue(CLIPPING_MODE, 0, 1);
    block()->SetValue(CLIPPING_U, 0, 0.25f);
    EXPECT_EQ(read(L"CropPlace"), 1.f);
    EXPECT_EQ(read(L"ClipU"), 0.25f);
    EXPECT_EQ(read(L"PreMultAlpha"), 1.f);
    EXPECT_EQ(read(L"NoSuchParameter"), Optional<float>());

    setFile(image("a.png").wstring());
    FPValue path;
    // The file is read as a string, so it bypasses read(), which asks for floats. The path is
    // available although the map has not been built in this test.
    ASSERT_TRUE(translator->GetParameterValue(0, L"bitmap", path, MaxSDK::Graphics::ShaderParamTypeString));
    EXPECT_EQ(std::wstring(path.s), (mFolder / "a.png").wstring());
}

TEST_F(BitmapTexTest, ThePreviewShowsTheImageAtTheViewportsSize) {
    // No bitmap for a map whose file did not load.
    MaxStandIn::RecordingTexHandleMaker maker(512);
    Interval valid;
    EXPECT_EQ(mMap->GetVPDisplayDIB(0, maker, valid, FALSE, TRUE, TRUE), nullptr);

    setFile(image("wide.png", 2048, 1024).wstring());
    BITMAPINFO* const dib = mMap->GetVPDisplayDIB(0, maker, valid, FALSE, TRUE, TRUE);
    ASSERT_NE(dib, nullptr);
    // The shorter side gets the maker's 512 and the 2:1 shape is kept, hence 1024 × 512 from 2048
    // × 1024.
    EXPECT_EQ(dib->bmiHeader.biWidth, 1024);
    EXPECT_EQ(dib->bmiHeader.biHeight, 512);
    // The caller owns the bitmap, which is one byte array with the header at its start, so it is
    // released as such.
    delete[] reinterpret_cast<BYTE*>(dib);

    // A Clip of half the width makes the preview twice as high as wide; View Image shows the whole image.
    setFile(image("square.png", 1000, 1000, true).wstring());
    block()->SetValue(CLIPPING_WIDTH, 0, 0.5f);
    block()->SetValue(CLIPPING_ON, 0, 1);
    // The clip leaves 500 × 1000 of the image. Its shorter side is scaled to the requested 1024,
    // which makes the height 2048.
    Bitmap* const clipped = mMap->renderPreviewBitmap(0, valid, 1024, false);
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(clipped->Width(), 1024);
    EXPECT_EQ(clipped->Height(), 2048);
    clipped->DeleteThis();
    // Size 0 asks for the image's own size and true for the whole image, so the clip that is still
    // switched on must have no effect.
    Bitmap* const whole = mMap->renderPreviewBitmap(0, valid, 0, true);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Width(), 1000);
    EXPECT_EQ(whole->Height(), 1000);
    // The bitmap's top line is the image's top row.
    BMM_Color_64 top;
    BMM_Color_64 bottom;
    // Reads one pixel in the middle of the first and of the last line. The channels have 16 bits,
    // so the gradient's black is near 0 and its white near 65535; swapped values would mean the
    // image is upside down.
    whole->GetPixels(500, 0, 1, &top);
    whole->GetPixels(500, 999, 1, &bottom);
    EXPECT_LT(top.r, 100);
    EXPECT_GT(bottom.r, 65000);
    whole->DeleteThis();
}

TEST_F(BitmapTexTest, TheMapIsRegisteredByName) {
    ClassDesc* const desc = &bitmapTexClassDesc();
    EXPECT_EQ(std::wstring(desc->ClassName()), L"VantorBitmap");
    EXPECT_EQ(desc->ClassID(), VANTOR_BITMAP_MAP_CLASS_ID);
    // The gamma check reaches the map through this interface, so the test calls it the same way.
    BitmapMapGammaSource* const gamma = mMap;
    setFile(image("a.png").wstring());
    // No build comes before this: the full path must be found from the stored name alone.
    EXPECT_EQ(gamma->gammaCheckFileName(0), String((mFolder / "a.png").wstring().c_str()));
}

} // namespace
