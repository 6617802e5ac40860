/*
 * Checks a host shade context as render-core maps see it, and how a texmap keeps and evaluates
 * such a map. The first group puts a reverse context over a settable host point, then over a
 * SurfaceShadeContext filled from a known point, and compares the answers. The second group
 * chooses the map that HolderTexmap hands out, calls Update to have it converted, and only then
 * evaluates. That order matters, because evaluation uses what the last Update kept.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxShared/maps/IMapTexmapMixin.h"
#include "VantorMaxShared/maps/contexts/MaxToVantorShadeContext.h"
#include "VantorMaxShared/maps/contexts/SurfaceShadeContext.h"

#include "maxsdk/ShadeContextPoint.h"

#include "tulmar/core/DebugLogger.h"
#include "vantor/scene/MapCache.h"
#include "vantor/scene/SettableShadeContext.h"

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

class ReverseContextTest : public MapsFixture {
protected:
    // Reverse contexts are built over this object and read it when asked, so a test can change a
    // field afterwards and see the new answer.
    MaxStandIn::PointShadeContext sc;
};

TEST_F(ReverseContextTest, WithoutARenderTheResolutionIs640By480) {
    const MaxToVantorShadeContext reverse(sc);
    EXPECT_EQ(reverse.resolution(), (StaticArray<i32, 2>{640, 480}));
    RenderGlobalContext global;
    global.devWidth = 1920;
    global.devHeight = 1080;
    // The reverse context already exists here, so the size must be looked up on each call and not
    // stored when it is built.
    sc.globContext = &global;
    EXPECT_EQ(reverse.resolution(), (StaticArray<i32, 2>{1920, 1080}));
}

TEST_F(ReverseContextTest, TheRayRunsFromTheCameraAlongTheView) {
    sc.camera = Point3(1.f, 2.f, 3.f);
    sc.view = Point3(0.f, 0.f, -2.f);
    const MaxToVantorShadeContext reverse(sc);
    // The view of length 2 comes back with length 1, and the origin is the camera position, not
    // the shading point.
    EXPECT_EQ(reverse.ray(), (ShadingRay{Pos(1.f, 2.f, 3.f), Dir(0.f, 0.f, -1.f)}));
    // A zero vector cannot be normalised, so a fixed direction along +z is expected in its place.
    sc.view = Point3(0.f, 0.f, 0.f);
    EXPECT_EQ(reverse.ray().direction, Dir(0.f, 0.f, 1.f)) << "a zero view";
    EXPECT_EQ(reverse.rayKind(), 3) << "a camera ray at ray level 0";
    EXPECT_EQ(reverse.rayDepth(), 0);
    // The depth is the ray level itself, while the kind changes from 3 at level 0 to 0 at level 2.
    sc.rayLevel = 2;
    EXPECT_EQ(reverse.rayKind(), 0);
    EXPECT_EQ(reverse.rayDepth(), 2);
}

TEST_F(ReverseContextTest, FixedAnswersAndStops) {
    sc.backFace = TRUE;
    sc.mtlNum = 4;
    sc.inMtlEditor = TRUE;
    const MaxToVantorShadeContext reverse(sc);
    EXPECT_EQ(reverse.kind(), IShadeContext::SURFACE);
    EXPECT_EQ(reverse.kindCode(), 38);
    EXPECT_TRUE(reverse.backFace());
    EXPECT_TRUE(reverse.inMaterialEditor());
    // Stays false although the point above is marked as being in the material editor.
    EXPECT_FALSE(reverse.isSystemPreview()) << "the host's own context";
    EXPECT_EQ(reverse.materialIndex(), 4);
    EXPECT_EQ(reverse.pathThroughput(), Rgb(1.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(reverse.sceneBox(), (AxisBox{Pos(-100.f), Pos(100.f)}));
    EXPECT_EQ(reverse.findAttribute(0, 1), nullptr);
    EXPECT_EQ(reverse.nodeHandle(), OpaqueHandle::of(static_cast<INode*>(nullptr)));
    // Normals 0 to 2 have answers, and 3 is the first index past them. expectStop compares both
    // the name and the number carried by the exception, so 98 and 284 must match what the context
    // reports.
    expectStop([&] { reverse.normal(3); }, u"MaxToVantorShadeContext", 98);
    expectStop([&] { reverse.lightResponse(Dir(0.f, 0.f, 1.f), 1.f); }, u"MaxToVantorShadeContext", 284);
}

TEST_F(ReverseContextTest, ASurfaceContextOverAShadingPointGivesThePointBack) {
    // The fields get distinct values, so an answer taken from the wrong field shows up in the
    // comparisons below.
    SettableShadeContext point;
    point.positionValue = Pos(4.f, 5.f, 6.f);
    point.shadingNormal = Dir(0.f, 0.f, 1.f);
    point.geometricNormal = Dir(0.f, 1.f, 0.f);
    point.barycentricValue = Dir(0.2f, 0.3f, 0.5f);
    point.face = 3;
    point.iorValue = 1.4f;
    point.boxRelative = Pos(0.1f, 0.2f, 0.3f);
    point.footprintValue = 0.02f;
    point.filteringValue = false;
    point.resolutionValue = {800, 600};
    point.imagePositionValue = Vector2(200.f, 150.f);
    point.materialIndexValue = 5;
    point.objectToWorld = AffineTm::translation(Dir(1.f, 0.f, 0.f));
    point.worldToCamera = AffineTm::translation(Dir(0.f, 2.f, 0.f));
    point.objectBoxValue = AxisBox{Pos(-1.f), Pos(2.f)};
    // Channel 2 is filled, not channel 0 or 1, so an answer that ignores the channel index fails.
    // The three parts are read back below as coordinates, derivative and tangent frame.
    point.channels[2] = {
        Pos(0.25f, 0.75f, 0.f), Dir(0.5f, 1.5f, 0.f), {Dir(1.f, 0.f, 0.f), Dir(0.f, 1.f, 0.f), Dir(0.f, 0.f, 1.f)}};
    RenderGlobalContext global;
    global.devWidth = 800;
    global.devHeight = 600;
    TexmapToIMapConverter::ShadeContextSettings settings;
    // The global context repeats the 800 by 600 of the point, so both sources of the render size
    // agree.
    settings.globalContext = &global;
    MapCache cache;
    SurfaceShadeContext surface(point, &cache, settings, 0, false);
    const MaxToVantorShadeContext reverse(surface);

    EXPECT_EQ(reverse.position(), point.positionValue);
    EXPECT_EQ(reverse.normal(0), point.shadingNormal);
    // Normals 0 and 1 both give the shading normal, and only 2 gives the geometric one, which
    // points along y here to tell them apart.
    EXPECT_EQ(reverse.normal(1), point.shadingNormal);
    EXPECT_EQ(reverse.normal(2), point.geometricNormal);
    EXPECT_EQ(reverse.barycentrics(), point.barycentricValue);
    EXPECT_EQ(reverse.faceIndex(), 3);
    EXPECT_FLOAT_EQ(reverse.ior(), 1.4f);
    EXPECT_EQ(reverse.boxRelativePosition(), point.boxRelative);
    EXPECT_EQ(reverse.uvw(2), point.channels[2].uvw);
    const Dir derivative = reverse.uvwDerivative(2);
    EXPECT_FLOAT_EQ(derivative.x, 0.5f);
    EXPECT_FLOAT_EQ(derivative.y, 1.5f);
    EXPECT_FLOAT_EQ(reverse.footprint(), 0.02f);
    EXPECT_EQ(reverse.tangentFrame(2)[1], Dir(0.f, 1.f, 0.f));
    EXPECT_EQ(reverse.resolution(), (StaticArray<i32, 2>{800, 600}));
    EXPECT_EQ(reverse.imagePosition(), Vector2(200.f, 150.f));
    EXPECT_FALSE(reverse.filtering());
    EXPECT_EQ(reverse.materialIndex(), 5);
    EXPECT_EQ(reverse.objectBox(), point.objectBoxValue);
    // The object is moved by +1 in x, so the world origin lies at x = -1 in object space. The
    // camera pair below works the same way with a shift of 2 in y, each direction being the
    // inverse of the other.
    EXPECT_EQ(reverse.toObject().transform(Pos(0.f)), Pos(-1.f, 0.f, 0.f));
    EXPECT_EQ(reverse.fromObject().transform(Pos(0.f)), Pos(1.f, 0.f, 0.f));
    EXPECT_EQ(reverse.toCamera().transform(Pos(0.f)), Pos(0.f, 2.f, 0.f));
    EXPECT_EQ(reverse.fromCamera().transform(Pos(0.f)), Pos(0.f, -2.f, 0.f));
    EXPECT_FALSE(reverse.isSystemPreview());
}

// A map of the system that hands out a render-core map of its choosing.
class HolderTexmap;

// Needs only the forward declaration above: HolderTexmap derives from a template that takes these
// traits, so it cannot be complete before them.
struct HolderTexmapTraits {
    using Class = HolderTexmap;
    using Base = Texmap;
    static constexpr SClass_ID SUPER_CLASS_ID = TEXMAP_CLASS_ID;
};

/// Answers the point's channel 1 coordinates as colour, their mean as mono and the normal as bump,
/// and keeps the last point it was evaluated at.
class UvwMap : public IMap {
public:
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache*) const override {
        last = &context;
        const Pos uvw = context.uvw(1);
        // The alpha of 0.5 differs from an opaque 1, so a test can tell that the map's own alpha
        // arrives.
        return RgbAlpha{Rgb(uvw.x, uvw.y, uvw.z, 1.f), 0.5f};
    }
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache*) const override {
        // Takes the x coordinate alone: coordinates (0.3, 0.4, 0) give 0.3.
        return MonoAlpha{context.uvw(1).x, 1.f};
    }
    Dir evalBumpImpl(const IShadeContext& context, MapCache*) const override { return context.normal(0); }
    void prepareForRendering() const override { ++preparations; }

    // Mutable, as is the counter below, because the evaluation and preparation methods are const.
    // One test compares this address with that of its own point.
    mutable const IShadeContext* last = nullptr;
    mutable int preparations = 0;
};

/// A map that reports a constant value.
class ConstantMap : public UvwMap {
public:
    // With a value reported here, Update keeps the constants and no map, so the evaluation methods
    // inherited from UvwMap are not used.
    Optional<PreparedColorOrMap> getConstantValue() const override {
        return PreparedColorOrMap{RgbAlpha{Rgb(0.2f, 0.4f, 0.6f, 1.f), 0.8f}, 0.4f, 1.f, nullptr};
    }
};

class HolderTexmap : public TexmapTemplate<HolderTexmapTraits>, public IMapTexmapMixin {
public:
    using TexmapTemplate::TexmapTemplate;

    // Set by the test before Update; null stands for a conversion that yields nothing.
    SharedPtr<IMap> map;
    // Holds copies of the path and options, so they can be checked after the update's local
    // converter is gone.
    struct Call {
        TimeValue t;
        Stack<String> path;
        TexmapToIMapConverter::Options options;
    };
    std::vector<Call> calls;

protected:
    // Returns the very object the test chose, which lets the tests compare pointers to see whether
    // it was kept.
    SharedPtr<IMap> convertToIMap(const TimeValue t, ConversionContext& context) override {
        calls.push_back({t, context.path, context.converter->options()});
        return map;
    }
};

RegisteredClassDesc<HolderTexmap> holderDesc(Class_ID(0x7a110005, 1), TEXMAP_CLASS_ID, u"Holder Map", u"Vantor", {}, 0);

class MixinTest : public MapsFixture {
protected:
    static void SetUpTestSuite() {
        // Static, so the block description outlives the suite and its parameters are added once,
        // even if the suite is set up again in the same process.
        static ParamBlockDesc2 block(0, L"holderParams", 0, &holderDesc, P_AUTO_CONSTRUCT);
        static const bool built = [] {
            block.SetRefNo(0);
            block.AddParam(0, L"amount", TYPE_FLOAT, 0, 0).Default(1.f);
            return true;
        }();
        (void)built;
    }
    void SetUp() override {
        MapsFixture::SetUp();
        map = static_cast<HolderTexmap*>(holderDesc.Create(FALSE));
        map->SetName(L"Holder");
    }
    void TearDown() override {
        map->DeleteThis();
        // The development switch and the log are shared by the whole process. Resetting them here
        // also covers a test that an ASSERT ended early.
        setDevelopmentEnviro(false);
        DebugLogger::instance().clear();
        MapsFixture::TearDown();
    }
    HolderTexmap* map = nullptr;
};

TEST_F(MixinTest, AnUpdateConvertsThroughALocalConverterAndKeepsTheMap) {
    // Must be on before the update whose trace is searched for below.
    setDevelopmentEnviro(true);
    DebugLogger::instance().clear();
    const auto uvwMap = makeShared<UvwMap>();
    map->map = uvwMap;
    Interval valid = FOREVER;
    map->Update(320, valid);
    ASSERT_EQ(map->calls.size(), 1u);
    EXPECT_EQ(map->calls[0].t, 320);
    // The map's own name is already on the path when convertToIMap is called.
    EXPECT_EQ(map->calls[0].path, Stack<String>{u"Holder"});
    EXPECT_EQ(map->calls[0].options.time, 320);
    EXPECT_TRUE(map->calls[0].options.interactive) << "the default options";
    EXPECT_TRUE(map->calls[0].options.substituteMaps);
    EXPECT_FALSE(map->calls[0].options.nativeStandardMaps);
    EXPECT_EQ(map->cachedMap(), uvwMap);
    EXPECT_EQ(uvwMap->preparations, 1) << "prepared once";
    bool traced = false;
    for (const DebugLogEntry& entry : DebugLogger::instance().entries()) {
        // Accumulates over the whole log, so other entries may come before or after the expected
        // one.
        traced |= entry.text == String(u"IMapTexmapMixin::updateImpl that will create local TexmapToIMapConverter for "
                                       u"Texmap Holder");
    }
    EXPECT_TRUE(traced);

    TexmapToIMapConverter converter({});
    // Pointer equality shows that a separate converter gets the same map and builds no wrapper
    // around it.
    EXPECT_EQ(converter.convert(map, nullptr, true), uvwMap) << "the converter asks the map for its own map";
}

TEST_F(MixinTest, TheKeptMapIsEvaluatedAtTheHostsContextThroughTheReverseContext) {
    const auto uvwMap = makeShared<UvwMap>();
    map->map = uvwMap;
    Interval valid = FOREVER;
    map->Update(0, valid);
    MaxStandIn::PointShadeContext sc;
    // Channel 1 is the one UvwMap reads.
    sc.setUVW(Point3(0.3f, 0.4f, 0.f), 1);
    sc.normal = Point3(0.f, 1.f, 0.f);
    const AColor c = map->EvalColor(sc);
    EXPECT_FLOAT_EQ(c.r, 0.3f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_EQ(uvwMap->last->kindCode(), IShadeContext::HOST_CONTEXT_CODE) << "a reverse context";
    EXPECT_FLOAT_EQ(map->EvalMono(sc), 0.3f);
    // UvwMap answers the shading normal as its bump, so the normal set above comes back unchanged.
    EXPECT_EQ(map->EvalNormalPerturb(sc), Point3(0.f, 1.f, 0.f));
}

TEST_F(MixinTest, ASystemContextHandsTheMapItsShadingPoint) {
    const auto uvwMap = makeShared<UvwMap>();
    map->map = uvwMap;
    Interval valid = FOREVER;
    map->Update(0, valid);
    SettableShadeContext point;
    point.channels[1].uvw = Pos(0.7f, 0.1f, 0.f);
    const TexmapToIMapConverter::ShadeContextSettings settings;
    SurfaceShadeContext sc(point, nullptr, settings, 0, false);
    const AColor c = map->EvalColor(sc);
    EXPECT_FLOAT_EQ(c.r, 0.7f);
    // Comparing addresses proves that the point itself reached the map, not a context with equal
    // values.
    EXPECT_EQ(uvwMap->last, &point) << "no reverse context in between";
}

TEST_F(MixinTest, WithoutAMapTheConstantsAreAnswered) {
    MaxStandIn::PointShadeContext sc;
    map->map = makeShared<ConstantMap>();
    Interval valid = FOREVER;
    map->Update(0, valid);
    EXPECT_EQ(map->cachedMap(), nullptr) << "a constant map is not evaluated";
    AColor c = map->EvalColor(sc);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    EXPECT_FLOAT_EQ(c.a, 0.8f);
    EXPECT_FLOAT_EQ(map->EvalMono(sc), 0.4f);
    // A constant has no slope, so the perturbation is zero.
    EXPECT_EQ(map->EvalNormalPerturb(sc), Point3(0.f, 0.f, 0.f));

    // An update without a map must also drop the constants of the previous one: the colour goes
    // from (0.2, 0.4, 0.6) with alpha 0.8 to black with alpha 1.
    map->map = nullptr;
    map->Update(0, valid);
    c = map->EvalColor(sc);
    EXPECT_EQ(c.r, 0.f);
    EXPECT_EQ(c.a, 1.f);
    EXPECT_EQ(map->EvalMono(sc), 0.f);
}

} // namespace
