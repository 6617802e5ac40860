/*
 * Runs the enumerations that open and close a render over objects, bitmap maps and asset
 * accessors, and checks what they leave behind in each. A walk goes through begin,
 * EnumRefHierarchy on the nodes or maps, and end; the asset tests call the declaring methods
 * directly. Whether the process acts as a rendering slave depends on two process-wide settings,
 * the net server flag and an environment variable, which the fixture puts back after each test.
 * Files a slave lacks show up as pending transfers of the core's slave object.
 */
#include "HandlingFixture.h"

#include "VantorMax/maxApi/RenderBeginEnum.h"

#include "tulmar/win/Environment.h"

#include <cstdio>

#include <gmock/gmock.h>

namespace Tulmar::Vantor::HandlingTest {

namespace {

using ::testing::ElementsAre;

class RenderBeginEnumTest : public HandlingFixture {
protected:
    // Cleans up here rather than in the tests, so it also happens when an ASSERT leaves a test
    // early. Maps go before the images they show. The net server flag and the variable are
    // process-wide and would otherwise turn later tests into slaves.
    ~RenderBeginEnumTest() override {
        for (MtlBase* map : mMaps) {
            map->DeleteAllRefs();
            map->DeleteThis();
        }
        for (Bitmap* bitmap : mBitmaps) {
            bitmap->DeleteThis();
        }
        GetCOREInterface()->SetNetServer(FALSE);
        WinApi::setEnvironmentVariable(u"VantorDrSlave", NONE);
    }

    /// 3ds Max's bitmap map over an image that has (or lacks) an alpha channel.
    Texmap* bitmapMap(const bool imageHasAlpha, const int alphaSource) {
        Texmap* map = nullptr;
        for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
            if (cd->SuperClassID() == TEXMAP_CLASS_ID && cd->ClassID() == BMTEX_CLASS_ID) {
                map = static_cast<Texmap*>(cd->Create(FALSE));
            }
        }
        EXPECT_NE(map, nullptr);
        mMaps.push_back(map);
        BitmapInfo info;
        info.SetWidth(2);
        info.SetHeight(2);
        // The format and the flag below have to agree: the image with alpha gets a four-channel
        // format and MAP_HAS_ALPHA, the other a 24-bit colour format and no flag.
        info.SetType(imageHasAlpha ? BMM_FLOAT_RGBA_32 : BMM_TRUE_24);
        if (imageHasAlpha) {
            info.SetFlags(MAP_HAS_ALPHA);
        }
        Bitmap* const image = TheManager->Create(&info);
        // Kept so that the destructor can delete the image once the map using it is gone.
        mBitmaps.push_back(image);
        dynamic_cast<BitmapTex&>(*map).SetBitmap(image);
        map->GetParamBlock(0)->SetValue(StdMapParams::bm_alphaSource, 0, alphaSource);
        return map;
    }

    std::vector<MtlBase*> mMaps;
    std::vector<Bitmap*> mBitmaps;
};

struct AlphaCase {
    const char* name;
    bool imageHasAlpha;
    int alphaSource;
    // The alpha source read back from the map's parameter block after the walk, which edits the
    // block in place.
    int expected;
};

class BitmapAlphaTest : public RenderBeginEnumTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(BitmapAlphaTest, AnImageWithoutAlphaRendersOpaque) {
    const AlphaCase& c = GetParam();
    Texmap* const map = bitmapMap(c.imageHasAlpha, c.alphaSource);
    BeginEnum enumeration(*mHost.core, false);
    enumeration.begin(0);
    map->EnumRefHierarchy(enumeration);
    enumeration.end();
    EXPECT_EQ(map->GetParamBlock(0)->GetInt(StdMapParams::bm_alphaSource, 0), c.expected);
}

// Only the combination of source 0 and an image without alpha is rewritten, to 2. Source 0 stays
// when the image has alpha, and source 1 stays even though the image has none.
INSTANTIATE_TEST_SUITE_P(Cases, BitmapAlphaTest,
                         ::testing::Values(AlphaCase{"imageAlphaMissing", false, 0, 2},
                                           AlphaCase{"imageAlphaPresent", true, 0, 0},
                                           AlphaCase{"otherSourceKept", false, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FlagsCase {
    const char* name;
    bool netServer;
    // Null leaves the variable unset, which is different from setting it to some other text.
    const char16_t* slaveVariable;
    bool inMaterialEditor;
    DWORD enumFlags;
    ULONG renderBeginFlags;
};

class EnumerationFlagsTest : public RenderBeginEnumTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(EnumerationFlagsTest, EachMakerIsVisitedOnceWithTheRenderFlags) {
    const FlagsCase& c = GetParam();
    GetCOREInterface()->SetNetServer(c.netServer ? TRUE : FALSE);
    WinApi::setEnvironmentVariable(u"VantorDrSlave",
                                   c.slaveVariable ? Optional<String>(String(c.slaveVariable)) : Optional<String>());
    // Two nodes instance one object.
    auto* const shared = new TestObject();
    INode* const first = addNode(shared);
    // A second node on the same object, so walking both nodes reaches the object twice.
    INode* const second = GetCOREInterface()->CreateObjectNode(shared);

    BeginEnum enumeration(*mHost.core, c.inMaterialEditor);
    enumeration.begin(160);
    EXPECT_EQ(enumeration.time, 160);
    first->EnumRefHierarchy(enumeration);
    second->EnumRefHierarchy(enumeration);
    // ElementsAre with one value checks the flags and the number of visits together: a second
    // visit would add a second element.
    EXPECT_THAT(shared->enumFlags, ElementsAre(c.enumFlags));
    EXPECT_THAT(shared->renderBeginFlags, ElementsAre(c.renderBeginFlags));
    enumeration.end();
    // The time is valid only between begin and end; afterwards it is back at a value no real frame
    // has.
    EXPECT_EQ(enumeration.time, TIME_NegInfinity);

    // The closing walk must skip repeats as well, so that each object gets one RenderEnd for its
    // one RenderBegin.
    EndEnum ending;
    ending.begin(160);
    first->EnumRefHierarchy(ending);
    second->EnumRefHierarchy(ending);
    ending.end();
    EXPECT_EQ(shared->renderEnds, 1);
}

// Slave mode needs both the net server flag and the variable reading "SlaveMode", with blanks
// around it ignored; it adds 0x4000 to the file flags, turning 0x2704 into 0x6704. The material
// editor leaves those alone and changes only the RenderBegin flags, from 0 to 1.
INSTANTIATE_TEST_SUITE_P(Cases, EnumerationFlagsTest,
                         ::testing::Values(FlagsCase{"workstation", false, nullptr, false, 0x2704, 0},
                                           FlagsCase{"netServerWithoutSlaveMode", true, u"Other", false, 0x2704, 0},
                                           FlagsCase{"slave", true, u"  SlaveMode ", false, 0x6704, 0},
                                           FlagsCase{"materialEditor", false, nullptr, true, 0x2704, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

/// One asset of an object, which the enumeration may point elsewhere.
class TestAccessor final : public MaxSDK::AssetManagement::IAssetAccessor {
public:
    explicit TestAccessor(MaxSDK::AssetManagement::AssetUser asset)
        : mAsset(std::move(asset)) {}
    MaxSDK::AssetManagement::AssetType GetAssetType() const override { return mAsset.GetType(); }
    MaxSDK::AssetManagement::AssetUser GetAsset() const override { return mAsset; }
    // Lets the enumeration redirect the asset; the tests read the new path back through GetAsset.
    bool SetAsset(const MaxSDK::AssetManagement::AssetUser& asset) override {
        mAsset = asset;
        return true;
    }

private:
    MaxSDK::AssetManagement::AssetUser mAsset;
};

TEST_F(RenderBeginEnumTest, ASlaveFetchesOnlyTheAssetsItLacks) {
    using namespace MaxSDK::AssetManagement;
    IDrSlave& slave = *mHost.core->getSlave();
    // The slave belongs to the core, so transfers left from earlier use are dropped before
    // counting.
    slave.reset();
    slave.setCacheFolder(Io::Path(String::fromUtf8(::testing::TempDir())) / u"handling-dr-cache");
    IAssetManager& assets = *IAssetManager::GetInstance();
    const std::string present = ::testing::TempDir() + "handling-present.png";
    // An empty file is enough, as only its existence matters.
    std::fclose(std::fopen(present.c_str(), "w"));
    TestAccessor local(assets.GetAsset(MSTR(String::fromUtf8(present).toWide().c_str()), kBitmapAsset));
    TestAccessor missing(assets.GetAsset(MSTR(L"/master/only/wood.png"), kBitmapAsset));
    BeginEnum enumeration(*mHost.core, false);

    // Outside slave mode nothing is fetched.
    enumeration.DeclareAsset(missing);
    EXPECT_TRUE(slave.getPendingTransfers().empty());

    // Slave mode is turned on after the enumeration was constructed and still takes effect, so it
    // is looked up when an asset is declared.
    GetCOREInterface()->SetNetServer(TRUE);
    WinApi::setEnvironmentVariable(u"VantorDrSlave", String(u"SlaveMode"));
    enumeration.DeclareAsset(local);
    EXPECT_TRUE(slave.getPendingTransfers().empty());
    enumeration.DeclareAsset(missing);
    const Stack<AssetTransfer> transfers = slave.getPendingTransfers();
    ASSERT_EQ(transfers.size(), 1);
    EXPECT_EQ(transfers[0].source, Io::Path(u"/master/only/wood.png"));
    // The asset already points to the local path while the transfer is still pending, so the scene
    // will look where the file is going to arrive.
    EXPECT_EQ(String(missing.GetAsset().GetFileName().data()), transfers[0].localPath.nativeStr());
    EXPECT_EQ(slave.getFilesChangedCount(), 0);
    std::remove(present.c_str());
    slave.reset();
}

TEST_F(RenderBeginEnumTest, ASlaveUsesItsOwnHairFrameAndFetchesOnlyImageListGroups) {
    using namespace MaxSDK::AssetManagement;
    IDrSlave& slave = *mHost.core->getSlave();
    slave.reset();
    slave.setCacheFolder(Io::Path(String::fromUtf8(::testing::TempDir())) / u"handling-dr-cache");
    IAssetManager& assets = *IAssetManager::GetInstance();
    // Without a job the slave renders frame 0, whose numbered hair file is there.
    const std::string frameFile = ::testing::TempDir() + "handling-hair0000.stat";
    std::fclose(std::fopen(frameFile.c_str(), "w"));
    // For frame 0 this name leads to handling-hair0000.stat: the frame number, padded to four
    // digits, goes before the extension.
    const String hair = String::fromUtf8(::testing::TempDir() + "handling-hair.STAT");
    TestAccessor hairAsset(assets.GetAsset(MSTR(hair.toWide().c_str()), kAnimationAsset));
    TestAccessor image(assets.GetAsset(MSTR(L"/master/only/wood.png"), kBitmapAsset));
    // The upper-case extension checks that image lists are recognised whatever the case of their
    // ending.
    TestAccessor imageList(assets.GetAsset(MSTR(L"/master/only/sequence.IFL"), kBitmapAsset));
    BeginEnum enumeration(*mHost.core, false);
    GetCOREInterface()->SetNetServer(TRUE);
    WinApi::setEnvironmentVariable(u"VantorDrSlave", String(u"SlaveMode"));

    enumeration.DeclareAsset(hairAsset);
    enumeration.DeclareGroup(image);
    // Covers both calls above: the hair file was found under its frame name, and a group that is a
    // plain image is not fetched although the file is absent.
    EXPECT_TRUE(slave.getPendingTransfers().empty());
    enumeration.DeclareGroup(imageList);
    const Stack<AssetTransfer> transfers = slave.getPendingTransfers();
    ASSERT_EQ(transfers.size(), 1);
    EXPECT_EQ(transfers[0].source, Io::Path(u"/master/only/sequence.IFL"));
    std::remove(frameFile.c_str());
    slave.reset();
}

// Three assets are recorded but two are kept, because an empty one is skipped. The container is
// ordered by file name, so a.ies comes first though it was recorded after b.png.
TEST_F(RenderBeginEnumTest, RecordedAssetsAreKeptByNameUntilTheEnumerationEnds) {
    using namespace MaxSDK::AssetManagement;
    BeginEnum enumeration(*mHost.core, false);
    enumeration.begin(0);
    IAssetManager& assets = *IAssetManager::GetInstance();
    enumeration.RecordAsset(assets.GetAsset(MSTR(L"b.png"), kBitmapAsset));
    enumeration.RecordAsset(assets.GetAsset(MSTR(L"a.ies"), kPhotometricAsset));
    enumeration.RecordAsset(AssetUser());
    ASSERT_EQ(enumeration.missingAssets.size(), 2u);
    EXPECT_EQ(std::wstring(enumeration.missingAssets.begin()->first.data()), L"a.ies");
    enumeration.end();
    EXPECT_TRUE(enumeration.missingAssets.empty());
}

} // namespace

} // namespace Tulmar::Vantor::HandlingTest
