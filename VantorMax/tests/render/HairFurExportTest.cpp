/*
 * Runs the hair conversion against a fake hair plug-in and checks the geometry, materials, log
 * messages and modifier flags that come out. The fixture builds three nodes that carry a fake
 * modifier each, and exportHair calls the parser's conversion on the first of them without a scene
 * parse. The fake exporter serves the text in its strands member and records the call, from which
 * scratchFile recovers the path. The later tests need no scene: one fills geometry from a
 * hand-made strand set, the others evaluate the two strand maps through a settable shade context.
 */
#include "VantorMax/tests/render/ParserFixture.h"
#include "VantorMax/tests/support/TestScenes.h"

#include "VantorMax/parsers/HairFurExport.h"
#include "VantorMax/parsers/HairFurStrandMaps.h"

#include "maxsdk/ForeignPluginFakes.h"
#include "maxsdk/StdMtls.h"

#include "tulmar/io/Path.h"
#include "vantor/scene/SettableShadeContext.h"

#include <filesystem>

namespace Tulmar::Vantor {

namespace {

const Class_ID HAIR_OBJECT_CLASS_ID(0x3b206c9c, 0x6edf4fa0);

// Evaluates to itself, so a modifier stack has a base object and EvalWorldState has something to
// hand to the conversion.
class HairObject final : public GeomObject {
public:
    Class_ID ClassID() override { return HAIR_OBJECT_CLASS_ID; }
    ObjectState Eval(TimeValue) override { return ObjectState(this); }
};

/// Counts the change messages of the modifier it watches.
class ChangeListener final : public SingleRefMaker {
public:
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, const RefMessage message, BOOL) override {
        // The comparison adds one for REFMSG_CHANGE and zero for other messages, so the tests can
        // expect exact counts.
        changes += message == REFMSG_CHANGE;
        return REF_SUCCEED;
    }
    // FALSE marks the reference as weak in the host's sense: being watched does not count as a use
    // of the modifier.
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    i32 changes = 0;
};

/// Two strands, one mapping channel: a straight one of three points and one of two.
const char* const TWO_STRANDS = "hairfur 1\n"
                                "channels 1\n"
                                "strand 3 0 0 0 1 1 1 0.5 0.2 0.1 2 1\n"
                                "uvw 0.1 0.2 0.3\n"
                                "point 0 0 0\npoint 0 0 1\npoint 0 0 2\n"
                                "strand 2 1 0 0 0 1 0 0.5 0.3 0.1 4 2\n"
                                "uvw 0.4 0.5 0.6\n"
                                "point 1 0 0\npoint 1 0 1\n";

// The three nodes play fixed parts: the first is exported, the second has an enabled modifier that
// the export must switch off and on again, and the third is already off and must be left alone.
class HairFurExportTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        // Nothing here hands the exporter to the parser. Its existence has to be enough for the
        // conversion to find it, so it is made before any export.
        exporter = std::make_unique<MaxStandIn::FakeHairExporter>();
        exporter->strands = TWO_STRANDS;
        hairNode = hairNodeNamed(L"Hair", modifier);
        otherNode = hairNodeNamed(L"Other", otherModifier);
        disabledNode = hairNodeNamed(L"Disabled", disabledModifier);
        // Flag 0x20 is the one these tests read as "modifier disabled".
        disabledModifier->SetAFlag(0x20);
        otherListener.SetRef(otherModifier);
        disabledListener.SetRef(disabledModifier);
    }
    void TearDown() override {
        // The listeners are members and outlive TearDown, so they let go of the modifiers before
        // the base fixture takes the scene apart.
        otherListener.SetRef(nullptr);
        disabledListener.SetRef(nullptr);
        exporter.reset();
        ParserFixture::TearDown();
    }
    // Builds the stack from the bottom up, base object first and modifier on top, and hands the
    // modifier back through mod so that a test can change its flags and parameters later.
    INode* hairNodeNamed(const wchar_t* name, MaxStandIn::FakeHairModifier*& mod) {
        IDerivedObject* const stack = CreateDerivedObject(new HairObject());
        mod = new MaxStandIn::FakeHairModifier();
        stack->AddModifier(mod);
        return addNode(name, stack);
    }
    /// Exports the hair node; the calls the plug-in saw.
    void exportHair() {
        // The 5 comes back as the seed of the geometry group.
        ParsedNode entry(hairNode, 5);
        // The override is what the instance's transform is compared with, so the node's own matrix
        // does not matter here.
        entry.transformOverride = AnimatedType<AffineTm>(AffineTm::identity());
        // The conversion is taken from the parser's table by node kind, so filters and scene
        // traversal play no part in these tests.
        mParser->conversions()[NodeKind::HAIR_AND_FUR](*mParser, entry, hairNode->EvalWorldState(0).obj);
    }
    Stack<SharedPtr<IGeometryGroup>> groups() { return mParser->scene().geometryGroups(); }
    /// The scratch file the plug-in was asked to write.
    std::filesystem::path scratchFile() const {
        // Only the first recorded call is read, and at() throws if the plug-in was never called.
        const std::wstring call = exporter->calls().at(0);
        // The prefix has 13 characters. In "WriteStrands /tmp/a.tmp 0 1" the suffix starts at 23,
        // and 23 - 13 = 10 is the length of the path. The search runs from the end, so a path that
        // itself contains " 0 1" is not cut short.
        const std::wstring path = call.substr(std::wstring(L"WriteStrands ").size(), call.rfind(L" 0 1") - 13);
        // Narrows character by character, which is exact only for ASCII paths.
        return std::filesystem::path(std::string(path.begin(), path.end()));
    }

    std::unique_ptr<MaxStandIn::FakeHairExporter> exporter;
    MaxStandIn::FakeHairModifier* modifier = nullptr;
    MaxStandIn::FakeHairModifier* otherModifier = nullptr;
    MaxStandIn::FakeHairModifier* disabledModifier = nullptr;
    INode* hairNode = nullptr;
    INode* otherNode = nullptr;
    INode* disabledNode = nullptr;
    ChangeListener otherListener;
    ChangeListener disabledListener;
};

TEST_F(HairFurExportTest, TheStrandsBecomeOneHairGeometryWithItsInstance) {
    exportHair();
    ASSERT_EQ(exporter->calls().size(), 1u);
    EXPECT_TRUE(exporter->calls()[0].ends_with(L".tmp 0 1"));
    // The recorded path is still known after the export, but the file itself must be gone once the
    // conversion returns.
    EXPECT_FALSE(std::filesystem::exists(scratchFile()));

    ASSERT_EQ(groups().size(), 1);
    const IGeometryGroup& group = *groups()[0];
    EXPECT_EQ(group.seed(), 5);
    ASSERT_EQ(group.hair().size(), 1);
    const HairGeometry& hair = *group.hair()[0];
    ASSERT_EQ(hair.strandCount(), 2);
    EXPECT_EQ(hair.strandPoints(0).size(), 3);
    // Radius from root to tip along the strand.
    EXPECT_EQ(hair.strandRadii(0), (Stack<f32>{2.f, 1.5f, 1.f}));
    // The last two numbers of a strand line are its root and tip radius, blended by point index
    // over point count minus one: 2 and 1 over three points give 2, 1.5, 1, and 4 and 2 over two
    // points give just the ends.
    EXPECT_EQ(hair.strandRadii(1), (Stack<f32>{4.f, 2.f}));
    // The strands' coordinates with the position along them added to w, from each strand's start index.
    EXPECT_EQ(hair.uvwStart(0, 0), 0);
    // The second strand starts behind the three points of the first, and the buffer holds 3 + 2 =
    // 5 entries.
    EXPECT_EQ(hair.uvwStart(0, 1), 3);
    const Stack<Pos>& uvw = *hair.uvwBuffer(0);
    ASSERT_EQ(uvw.size(), 5);
    // Entry 1 is the middle of the first strand, so w is 0.3 + 0.5. Entry 4 is the tip of the
    // second, so w is 0.6 + 1.
    EXPECT_EQ(uvw[1], Pos(0.1f, 0.2f, 0.8f));
    EXPECT_EQ(uvw[4], Pos(0.4f, 0.5f, 1.6f));

    ASSERT_EQ(group.instances().size(), 1);
    const IInstance& instance = *group.instances()[0];
    EXPECT_EQ(instance.node().get<INode>(), hairNode);
    EXPECT_EQ(instance.transform(), AnimatedType<AffineTm>(AffineTm::identity()));
    ASSERT_EQ(instance.materials().size(), 1);
    // The modifier names no material of its own here, so the export has to build a hair material
    // from the strand values.
    const auto* material = dynamic_cast<const HairMtlHandle*>(instance.materials()[0].get());
    ASSERT_NE(material, nullptr);
    const HairMtlData& data = material->data();
    // The equal first values are a constant, the others a strand map each.
    EXPECT_EQ(data.get(data.glossiness), MaterialMapSlot::scalar(0.5f));
    // The strands share 0.5 but differ in 0.2 against 0.3 and in their colours, so one value for
    // the whole geometry would not do.
    EXPECT_NE(dynamic_cast<HairFurStrandDataMap*>(data.get(data.softness).map.get()), nullptr);
    EXPECT_NE(dynamic_cast<HairFurStrandColorMap*>(data.get(data.diffuse).map.get()), nullptr);
}

TEST_F(HairFurExportTest, StrandsWithoutMappingGetThePositionAlongThemAlone) {
    // With zero channels announced, no uvw line follows the strand line.
    exporter->strands = "hairfur 1\nchannels 0\nstrand 2 0 0 0 1 1 1 0.5 0.2 0.1 2 1\npoint 0 0 0\npoint 0 0 1\n";
    exportHair();
    const HairGeometry& hair = *groups()[0]->hair()[0];
    // Channel 0 exists all the same: u and v stay 0, and w runs from 0 at the root to 1 at the
    // tip.
    EXPECT_EQ(*hair.uvwBuffer(0), (Stack<Pos>{Pos(0.f, 0.f, 0.f), Pos(0.f, 0.f, 1.f)}));
}

TEST_F(HairFurExportTest, OtherHairIsDisabledOnlyWhileTheNodeExports) {
    bool otherDisabledMeanwhile = false;
    // The hook runs while the plug-in writes, which is when the temporary state can be seen; after
    // the export the flag is back.
    exporter->duringWrite = [&] { otherDisabledMeanwhile = otherModifier->TestAFlag(0x20); };
    exportHair();
    EXPECT_TRUE(otherDisabledMeanwhile);
    EXPECT_FALSE(otherModifier->TestAFlag(0x20));
    // One message for switching the modifier off and one for switching it on again.
    EXPECT_EQ(otherListener.changes, 2);
    EXPECT_FALSE(modifier->TestAFlag(0x20));
    // An already disabled modifier is neither touched nor told.
    EXPECT_TRUE(disabledModifier->TestAFlag(0x20));
    EXPECT_EQ(disabledListener.changes, 0);
}

TEST_F(HairFurExportTest, EveryWayOutRestoresTheModifiersAndRemovesTheScratchFile) {
    struct Case {
        const char* name;
        std::string strands;
        bool throws;
        bool message;
    };
    // Text that cannot be parsed gives a message, a valid header without strands gives nothing at
    // all, and a throwing plug-in passes its exception on to the caller. None of the three may
    // leave a group behind.
    const Case cases[] = {{"unreadable file", "not hair", false, true},
                          {"no strands", "hairfur 1\nchannels 0\n", false, false},
                          {"exception", TWO_STRANDS, true, false}};
    for (const Case& c : cases) {
        // Each round starts empty, because findMessage and scratchFile would otherwise pick up the
        // message or the first call of an earlier case.
        Ui::getErrorWindow().clear();
        exporter->clear();
        exporter->strands = c.strands;
        exporter->duringWrite = [&] {
            if (c.throws) {
                throw std::runtime_error("plug-in failed");
            }
        };
        otherListener.changes = 0;
        if (c.throws) {
            EXPECT_THROW(exportHair(), std::runtime_error) << c.name;
        } else {
            exportHair();
        }
        // Reading the path here relies on the call having been recorded even when the hook threw.
        EXPECT_FALSE(std::filesystem::exists(scratchFile())) << c.name;
        EXPECT_FALSE(otherModifier->TestAFlag(0x20)) << c.name;
        EXPECT_EQ(otherListener.changes, 2) << c.name;
        EXPECT_TRUE(groups().empty()) << c.name;
        const LogMessage* const message = findMessage(3);
        // Compares presence with expectation, so an unexpected message fails as well as a missing
        // one.
        ASSERT_EQ(message != nullptr, c.message) << c.name;
        if (message != nullptr) {
            const std::string path = scratchFile().string();
            EXPECT_EQ(message->text.asUtf8(), "Loading Hair & Fur scratch file failed. Please contact Vantor "
                                              "support.\nOriginal path: " +
                                                  path + "\nShort path: " + path);
        }
    }
}

TEST_F(HairFurExportTest, OnlyTheNoneExportModeExportsAndTheModifiersOwnMaterialIsUsed) {
    // In this mode the conversion leaves before it calls the plug-in, hence neither a call nor a
    // group.
    modifier->block()->SetValue(HairAndFur::PARAM_EXPORT_MODE, 0, L"Geometry");
    exportHair();
    EXPECT_TRUE(exporter->calls().empty());
    EXPECT_TRUE(groups().empty());

    // The same fixture carries on, so the single group found below comes from this second export.
    modifier->block()->SetValue(HairAndFur::PARAM_EXPORT_MODE, 0, L"None");
    Mtl* const own = TestSupport::newHostMaterial(DMTL_CLASS_ID);
    ASSERT_NE(own, nullptr);
    modifier->block()->SetValue(HairAndFur::PARAM_USE_OWN_MTL, 0, 1);
    modifier->block()->SetValue(HairAndFur::PARAM_MTL, 0, own);
    exportHair();
    ASSERT_EQ(groups().size(), 1);
    const IInstance& instance = *groups()[0]->instances()[0];
    ASSERT_EQ(instance.materials().size(), 1);
    // A null cast shows that the generated hair material was not used; what the own material
    // became is not checked.
    EXPECT_EQ(dynamic_cast<const HairMtlHandle*>(instance.materials()[0].get()), nullptr);
}

/// A hair set a test fills directly, for strands the bridge itself would refuse.
class StrandsOf final : public HairFur::IHairSet {
public:
    // One half-open range of point indices per strand: {1, 3} means points 1 and 2. The strand
    // count is taken from here, so radii need an entry for each range.
    std::vector<std::pair<i32, i32>> ranges;
    HairFur::RadiusRecord radii;
    HairFur::UvwRecord uvws;
    i32 points = 0;

    i32 getStrandCount() const override { return i32(ranges.size()); }
    Rgb getTipColor(i32) const override { return {}; }
    Rgb getRootColor(i32) const override { return {}; }
    f32 getScalarA(i32) const override { return 0.f; }
    f32 getScalarB(i32) const override { return 0.f; }
    f32 getScalarC(i32) const override { return 0.f; }
    const HairFur::RadiusRecord& getRadii() const override { return radii; }
    i32 getPointCount() const override { return points; }
    Pos getPoint(const i32 point) const override { return Pos(f32(point), 0.f, 0.f); }
    const HairFur::UvwRecord& getUvws() const override { return uvws; }
    std::pair<i32, i32> getPointRange(const i32 strand) const override { return ranges[size_t(strand)]; }
};

TEST(HairStrandsTest, AOnePointStrandTakesItsRootValues) {
    StrandsOf hair;
    hair.ranges = {{0, 1}, {1, 3}};
    hair.points = 3;
    hair.radii.root = {3.f, 1.f};
    hair.radii.tip = {9.f, 2.f};
    HairGeometry geometry(0, 2, false);
    fillHairStrands(hair, geometry);
    // With one point, index over count minus one would be 0 / 0. The strand has to take its root
    // radius 3, not the tip's 9, and position 0 along itself, while its two-point neighbour blends
    // as usual.
    EXPECT_EQ(geometry.strandRadii(0), Stack<f32>{3.f});
    EXPECT_EQ((*geometry.uvwBuffer(0))[0], Pos(0.f, 0.f, 0.f));
    EXPECT_EQ(geometry.strandRadii(1), (Stack<f32>{1.f, 2.f}));
}

TEST(HairStrandMapsTest, TheColourMapBlendsRootToTipAndMarksWhatItCannotAnswer) {
    const SharedPtr<HairFurStrandColorMap> map = makeShared<HairFurStrandColorMap>();
    const f32 inf = std::numeric_limits<f32>::infinity();
    map->data().set(map->data().strandColors,
                    Stack<HairFurStrandColorMap::StrandColor>{{Rgb(1.f, 0.f, 0.f), Rgb(0.f, 0.f, 1.f)},
                                                              {Rgb(inf, 0.f, 0.f), Rgb(0.f, 0.f, 0.f)}});
    Vantor::SettableShadeContext context;
    struct Case {
        i32 strand;
        f32 w;
        Rgb expected;
    };
    const Rgb red(1.f, 0.f, 0.f, 1.f);
    // Strand 0 at w 0.25 is three quarters red and one quarter blue. Strands 2 and -1 lie outside
    // the two entries and strand 1 has an infinite root colour; these three answer opaque red
    // instead of failing.
    const Case cases[] = {{0, 0.25f, Rgb(0.75f, 0.f, 0.25f, 1.f)}, {0, 1.f, Rgb(0.f, 0.f, 1.f, 1.f)},
                          {2, 0.f, red}, {-1, 0.f, red}, {1, 0.5f, red}};
    for (const Case& c : cases) {
        context.primitive = c.strand;
        context.channels[0].uvw = Pos(0.f, 0.f, c.w);
        const RgbAlpha colour = map->evalColorImpl(context, nullptr);
        EXPECT_EQ(colour.color, c.expected) << c.strand << " " << c.w;
        EXPECT_EQ(colour.alpha, 1.f);
    }
    // The context still holds the last case, strand 1 at 0.5; the colour map's mono answer is 0
    // with full alpha.
    EXPECT_EQ(map->evalMonoImpl(context, nullptr), (MonoAlpha{0.f, 1.f}));
    // Caught by hand rather than with EXPECT_THROW, because the text carried by the exception is
    // checked too.
    try {
        map->evalBumpImpl(context, nullptr);
        FAIL() << "bump evaluation answered";
    } catch (const StopException& stop) {
        EXPECT_NE(String::fromUtf8(stop.what()).asUtf8().find("TintLib\\maps\\internal\\HairFurMap:49"),
                  std::string::npos);
    }
}

TEST(HairStrandMapsTest, TheDataMapAnswersEachStrandsValue) {
    const SharedPtr<HairFurStrandDataMap> map = makeShared<HairFurStrandDataMap>();
    map->data().set(map->data().strandData, Stack<f32>{0.25f, std::numeric_limits<f32>::quiet_NaN()});
    Vantor::SettableShadeContext context;
    struct Case {
        i32 strand;
        Rgb colour;
        f32 mono;
    };
    // A stored number becomes a grey and the same mono value. The NaN of strand 1 and the missing
    // strand 5 both give red as a colour but 0 as mono, so a mono reader gets a finite number.
    const Case cases[] = {{0, Rgb(0.25f, 0.25f, 0.25f, 1.f), 0.25f},
                          {1, Rgb(1.f, 0.f, 0.f, 1.f), 0.f},
                          {5, Rgb(1.f, 0.f, 0.f, 1.f), 0.f}};
    for (const Case& c : cases) {
        context.primitive = c.strand;
        EXPECT_EQ(map->evalColorImpl(context, nullptr).color, c.colour) << c.strand;
        EXPECT_EQ(map->evalMonoImpl(context, nullptr), (MonoAlpha{c.mono, 1.f})) << c.strand;
    }
    EXPECT_THROW(map->evalBumpImpl(context, nullptr), StopException);
    // Both maps are known to the entity registry by their own class.
    EXPECT_FALSE(map->className().isEmpty());
    EXPECT_TRUE(Entity::create(map->className()));
}

} // namespace

} // namespace Tulmar::Vantor
