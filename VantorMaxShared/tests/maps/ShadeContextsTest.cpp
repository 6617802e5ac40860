/*
 * Checks how the environment, medium and surface contexts answer 3ds Max ShadeContext queries from
 * a Vantor shading point. The cases are rows, pairs of a name and a lambda, so one list can run
 * against several context types: one list covers all three, another the two with a real hit
 * position. Each row gets a newly built context, but the point and the map cache belong to the
 * fixture and are shared, so whatever a row writes to the point is still there for the rows after
 * it. Contexts read the point when queried, which lets a row change it and ask again. Settings and
 * attributes are filled in before a context is built.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/contexts/EnvironmentShadeContext.h"
#include "VantorMaxShared/maps/contexts/MediumShadeContext.h"
#include "VantorMaxShared/maps/contexts/SurfaceShadeContext.h"

#include "VantorMaxShared/maps/AttributeKeys.h"
#include "vantor/scene/MapCache.h"
#include "vantor/scene/SettableShadeContext.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// Compares each component on its own with an absolute tolerance. A failure is reported at these
// lines, so the row name traced by runRows is what identifies the case.
void expectNear(const Point3& actual, const Point3& expected, const float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// An unknown frame stops PointTo, PointFrom, VectorTo and VectorFrom at the given lines.
void expectFrameStops(ShadeContext& sc, const char16_t* file, const std::array<i32, 4> lines) {
    const Point3 p(1.f, 1.f, 1.f);
    // A value other than the world, camera and object frames used in the rows, so a context has no
    // transform to choose for it.
    const RefFrame other = RefFrame(3);
    expectStop([&] { sc.PointTo(p, other); }, file, lines[0]);
    expectStop([&] { sc.PointFrom(p, other); }, file, lines[1]);
    expectStop([&] { sc.VectorTo(p, other); }, file, lines[2]);
    expectStop([&] { sc.VectorFrom(p, other); }, file, lines[3]);
}

// Unit length, as 0.36 + 0.64 = 1, so it can be compared with normalised results directly. D and
// ORIGIN repeat the ray set in SetUp and have to change together with it.
const Point3 D(0.f, 0.6f, -0.8f);
const Point3 ORIGIN(1.f, 2.f, 3.f);

/// A shading point whose every quantity is distinct, and the settings and time of an adapter.
class ShadeContextsTest : public MapsFixture {
protected:
    void SetUp() override {
        MapsFixture::SetUp();
        // The same numbers as ORIGIN and D, in the point's own types.
        point.rayValue = {Pos(1.f, 2.f, 3.f), Dir(0.f, 0.6f, -0.8f)};
        point.filteringValue = false;
        point.positionValue = Pos(4.f, 5.f, 6.f);
        point.boxRelative = Pos(0.25f, 0.5f, 0.75f);
        // The two normals are perpendicular, so a context that mixed up the shading and the
        // geometric normal would fail.
        point.shadingNormal = Dir(0.f, 0.f, 1.f);
        point.geometricNormal = Dir(0.f, 1.f, 0.f);
        point.barycentricValue = Dir(0.2f, 0.3f, 0.5f);
        point.face = 7;
        point.iorValue = 1.5f;
        point.imagePositionValue = Vector2(100.f, 50.f);
        point.footprintValue = 0.01f;
        point.materialIndexValue = 3;
        point.instance = 42;
        // Pure translations keep the frame rows easy to work out: object to world adds 10 to x and
        // world to camera adds 5 to z, while vectors stay as they are.
        point.objectToWorld = AffineTm::translation(Dir(10.f, 0.f, 0.f));
        point.worldToCamera = AffineTm::translation(Dir(0.f, 0.f, 5.f));
        point.objectBoxValue = AxisBox{Pos(-1.f, -2.f, -3.f), Pos(1.f, 2.f, 3.f)};
        // Channel 1 holds a coordinate, its derivative and three axes of lengths 2, 3 and 4. The
        // lengths differ from 1 so that normalising the axes has a visible effect.
        point.channels[1] = {
            Pos(0.1f, 0.2f, 0.3f), Dir(1.f, 2.f, 3.f), {Dir(2.f, 0.f, 0.f), Dir(0.f, 3.f, 0.f), Dir(0.f, 0.f, 4.f)}};
        // The point keeps a pointer to the fixture's set, which is empty until a test calls
        // setAttribute.
        point.attributes = &attributes;
        settings.globalContext = &global;
        settings.projection = PROJ_PARALLEL;
        settings.nearRange = 0.5f;
        settings.farRange = 200.f;
    }
    // Stores the value under the hash of its key. The type tag is passed apart from T, so the
    // caller has to keep the two matched.
    template <typename T> void setAttribute(const std::string_view key, const AttributeType type, const T& value) {
        attributes.set(hashAttributeKey(key), AttributeValue::of(type, value));
    }

    // Contexts refer to this object rather than to a snapshot: a change made after construction
    // shows up in the next query.
    SettableShadeContext point;
    AttributeSet attributes;
    RenderGlobalContext global;
    TexmapToIMapConverter::ShadeContextSettings settings;
    MapCache cache;
    // runRows stands outside the class and cannot reach this protected constant, so it passes a
    // literal 640 that must stay equal to it. The 640 in the screen rows is the image width and
    // has nothing to do with time.
    static constexpr TimeValue TIME = 640;
};

using Row = std::pair<const char*, std::function<void(ShadeContext&, SettableShadeContext&)>>;

/// Runs each row on a fresh context of type C over the fixture's point.
template <typename C>
void runRows(ShadeContextsTest& test, SettableShadeContext& point, MapCache& cache,
             const TexmapToIMapConverter::ShadeContextSettings& settings, const std::vector<Row>& rows,
             const bool inMaterialEditor = false) {
    for (const auto& [name, check] : rows) {
        SCOPED_TRACE(name);
        // Building the context inside the loop keeps state such as an index of refraction or a
        // G-buffer id set by one row from reaching the next.
        C sc(point, &cache, settings, 640, inMaterialEditor);
        check(sc, point);
    }
    (void)test;
}

// The pointer is captured by value because the returned lambdas outlive this call.
std::vector<Row> commonRows(RenderGlobalContext* global) {
    return {
        {"members",
         [global](ShadeContext& sc, SettableShadeContext&) {
             EXPECT_EQ(sc.mode, ULONG(SCMODE_NORMAL));
             EXPECT_TRUE(sc.doMaps);
             EXPECT_FALSE(sc.filterMaps) << "the point's filtering";
             EXPECT_TRUE(sc.shadow);
             EXPECT_FALSE(sc.backFace);
             EXPECT_EQ(sc.nLights, 0);
             EXPECT_EQ(sc.rayLevel, 0);
             EXPECT_EQ(sc.xshadeID, 0);
             EXPECT_EQ(sc.atmosSkipLight, nullptr);
             EXPECT_EQ(sc.globContext, global);
             EXPECT_EQ(sc.out.gbufId, 0);
         }},
        {"fixed answers",
         [](ShadeContext& sc, SettableShadeContext&) {
             // Holds because runRows passes false for the material editor unless told otherwise.
             EXPECT_FALSE(sc.InMtlEditor());
             EXPECT_EQ(sc.Antialias(), 1);
             EXPECT_EQ(sc.ProjType(), PROJ_PARALLEL);
             EXPECT_EQ(sc.Light(0), nullptr);
             EXPECT_EQ(sc.CurTime(), 640);
             EXPECT_EQ(sc.NodeID(), -1);
             EXPECT_EQ(sc.SurfacePtScreen(), Point2(0.f, 0.f));
             EXPECT_FALSE(sc.IsSuperSampleOn());
             EXPECT_FALSE(sc.IsTextureSuperSampleOn());
             EXPECT_EQ(sc.GetNSuperSample(), 0);
             EXPECT_EQ(sc.GetSampleSizeScale(), 1.f);
             EXPECT_EQ(sc.UVWNormal(0), Point3(0.f, 0.f, 1.f));
             // The diameter is the length of DP, so the check fits every context: 0 for the
             // environment, whose DP is zero, and 0.01 times the square root of 3, about 0.0173,
             // at a hit.
             EXPECT_FLOAT_EQ(sc.RayDiam(), Length(sc.DP()));
             EXPECT_EQ(sc.RayConeAngle(), 0.f);
             EXPECT_EQ(sc.CamNearRange(), 0.5f);
             EXPECT_EQ(sc.CamFarRange(), 200.f);
             EXPECT_EQ(sc.DebugFile(), nullptr);
             // Asking for the global environment gives black with zero alpha instead of evaluating
             // a map.
             const AColor environment = sc.EvalGlobalEnvironMap(Point3(0.f, 0.f, 1.f));
             EXPECT_EQ(environment.a, 0.f);
             EXPECT_EQ(environment.r, 0.f);
             EXPECT_EQ(sc.NRenderElements(), 0);
         }},
        {"view and camera",
         [](ShadeContext& sc, SettableShadeContext&) {
             expectNear(sc.V(), D);
             // SetView has no effect, so the view direction stays that of the ray.
             sc.SetView(Point3(1.f, 0.f, 0.f));
             expectNear(sc.V(), D);
             expectNear(sc.OrigView(), D);
             expectNear(sc.CamPos(), ORIGIN);
             // The normal differs between contexts: minus D for the environment, zero for the
             // medium and the shading normal for the surface. The row therefore remembers the
             // first answer instead of naming a value.
             const Point3 normal = sc.Normal();
             sc.SetNormal(Point3(5.f, 5.f, 5.f));
             EXPECT_EQ(sc.Normal(), normal) << "SetNormal is ignored";
             EXPECT_EQ(sc.OrigNormal(), normal);
         }},
        {"G-buffer id",
         [](ShadeContext& sc, SettableShadeContext&) {
             sc.SetGBufferID(12);
             EXPECT_EQ(sc.out.gbufId, 12);
         }},
        {"point cache",
         [](ShadeContext& sc, SettableShadeContext&) {
             MaxStandIn::FakeTexmap map;
             Point3 value;
             // Point3 results are not cached: the value put here is dropped and the lookup right
             // after it misses, unlike the colour and mono overloads.
             sc.PutCache(&map, Point3(1.f, 2.f, 3.f));
             EXPECT_FALSE(sc.GetCache(&map, value));
         }},
        {"execute",
         [](ShadeContext& sc, SettableShadeContext& point) {
             // The cast to the interface comes before the cast to an integer because a base class
             // subobject may lie at another address than the whole object, and the caller gets the
             // interface pointer back.
             EXPECT_EQ(sc.Execute(SC_EXECUTE_SHADING_POINT), INT_PTR(static_cast<IShadeContext*>(&point)));
             // An unknown command yields 0 and does not stop.
             EXPECT_EQ(sc.Execute(0x12345), 0);
         }},
    };
}

TEST_F(ShadeContextsTest, WhatEveryContextShares) {
    runRows<EnvironmentShadeContext>(*this, point, cache, settings, commonRows(&global));
    runRows<MediumShadeContext>(*this, point, cache, settings, commonRows(&global));
    runRows<SurfaceShadeContext>(*this, point, cache, settings, commonRows(&global));
    for (const bool inMaterialEditor : {false, true}) {
        SurfaceShadeContext sc(point, &cache, settings, TIME, inMaterialEditor);
        // InMtlEditor returns a BOOL, so it is compared with FALSE to get a bool.
        EXPECT_EQ(sc.InMtlEditor() != FALSE, inMaterialEditor);
    }
    // A projection of 2 is neither perspective nor parallel. The context can still be built with
    // it; the stop comes when ProjType is asked. This stands last because it changes the settings
    // used above.
    settings.projection = 2;
    SurfaceShadeContext sc(point, &cache, settings, TIME, false);
    expectStop([&] { sc.ProjType(); }, u"ShadeContextCommon", 98);
}

TEST_F(ShadeContextsTest, TheMapCacheKeepsSevenResultsColourAndMonoApart) {
    SurfaceShadeContext sc(point, &cache, settings, TIME, false);
    MaxStandIn::FakeTexmap maps[8];
    AColor color;
    float mono = 0.f;
    EXPECT_FALSE(sc.GetCache(&maps[0], color));
    sc.PutCache(&maps[0], AColor(0.1f, 0.2f, 0.3f, 0.4f));
    // Goes in next to the colour entry of the same map and does not replace it, so maps[0] now
    // takes two of the seven places.
    sc.PutCache(&maps[0], 0.7f);
    ASSERT_TRUE(sc.GetCache(&maps[0], color));
    EXPECT_EQ(color.g, 0.2f);
    EXPECT_EQ(color.a, 0.4f);
    ASSERT_TRUE(sc.GetCache(&maps[0], mono));
    EXPECT_EQ(mono, 0.7f) << "a mono and a colour entry of one map side by side";
    // The mono entry is keyed by the map's address plus one. Texmap objects are aligned to more
    // than one byte, so this cannot be the address of another map.
    EXPECT_EQ(cache.find(u64(reinterpret_cast<uintptr_t>(&maps[0])) + 1), (MapCache::Value{0.7f, 0.7f, 0.7f, 0.7f}))
        << "a mono value fills all four lanes";
    // Five more entries bring the two of maps[0] to seven, the limit. Red holds the index so that
    // an entry can be recognised after it has moved.
    for (int i = 1; i < 6; ++i) {
        sc.PutCache(&maps[i], AColor(float(i), 0.f, 0.f, 1.f));
    }
    EXPECT_EQ(cache.size(), 7);
    sc.PutCache(&maps[7], AColor(1.f, 1.f, 1.f, 1.f));
    EXPECT_FALSE(sc.GetCache(&maps[7], color)) << "the eighth put is ignored";

    // One toss removes one entry, so a map with both a colour and a mono result needs two calls.
    sc.TossCache(&maps[0]);
    EXPECT_FALSE(sc.GetCache(&maps[0], color)) << "the colour entry goes first";
    EXPECT_TRUE(sc.GetCache(&maps[0], mono));
    sc.TossCache(&maps[0]);
    EXPECT_FALSE(sc.GetCache(&maps[0], mono));
    // maps[5] was put last, so it is the entry that fills a freed place. A lookup that lost it in
    // the move would fail here.
    ASSERT_TRUE(sc.GetCache(&maps[5], color)) << "the last entry moved into the gap";
    EXPECT_EQ(color.r, 5.f);

    // The cache pointer may be null: putting and tossing then do nothing and each lookup misses.
    SurfaceShadeContext withoutCache(point, nullptr, settings, TIME, false);
    withoutCache.PutCache(&maps[1], AColor(1.f, 1.f, 1.f, 1.f));
    withoutCache.TossCache(&maps[1]);
    EXPECT_FALSE(withoutCache.GetCache(&maps[1], color));
}

TEST_F(ShadeContextsTest, TheEnvironmentContext) {
    const std::vector<Row> rows = {
        {"identity",
         [](ShadeContext& sc, SettableShadeContext&) {
             // The contexts share the first half of the class id and differ in the last digits of
             // the second: c6 here, c8 for the medium and c5 for the surface.
             EXPECT_EQ(sc.ClassID(), Class_ID(0x6e816801, 0xad8731c6));
             EXPECT_EQ(sc.FaceNumber(), 0);
             EXPECT_EQ(sc.Node(), nullptr);
             EXPECT_EQ(sc.GetEvalObject(), nullptr);
             EXPECT_EQ(sc.BarycentricCoords(), Point3(0.f, 0.f, 0.f));
             EXPECT_FLOAT_EQ(sc.Curve(), 0.001f);
             EXPECT_EQ(sc.GetIOR(), 1.f);
         }},
        {"facing the ray",
         [](ShadeContext& sc, SettableShadeContext&) {
             // With no surface to hit, the normal is the reversed ray. Reflecting D about it gives
             // D - 2D = -D, and refraction at normal incidence goes straight on whatever the
             // index.
             expectNear(sc.Normal(), -D);
             expectNear(sc.GNormal(), -D);
             expectNear(sc.ReflectVector(), -D);
             expectNear(sc.RefractVector(1.5f), D);
         }},
        {"100 units along the ray",
         [](ShadeContext& sc, SettableShadeContext&) {
             // The point is (1, 62, -77). Floats of that size are nearly 1e-5 apart, so the
             // default tolerance would be too tight. The object position is the same because the
             // environment has no object transform.
             expectNear(sc.P(), ORIGIN + D * 100.f, 1e-4f);
             expectNear(sc.PObj(), ORIGIN + D * 100.f, 1e-4f);
             EXPECT_EQ(sc.DP(), Point3(0.f, 0.f, 0.f));
             EXPECT_EQ(sc.DPObj(), Point3(0.f, 0.f, 0.f));
             EXPECT_TRUE(sc.ObjectBox().IsEmpty());
             // Without a box to relate to, the ray direction stands in for the relative position.
             expectNear(sc.PObjRelBox(), D);
             EXPECT_EQ(sc.DPObjRelBox(), Point3(0.f, 0.f, 0.f));
             EXPECT_EQ(sc.DUVW(1), Point3(0.f, 0.f, 0.f));
             Point3 axes[3];
             sc.DPdUVW(axes, 1);
             EXPECT_EQ(axes[0], Point3(1.f, 0.f, 0.f));
             EXPECT_EQ(axes[2], Point3(0.f, 0.f, 1.f));
         }},
        {"screen",
         [](ShadeContext& sc, SettableShadeContext&) {
             Point2 uv;
             Point2 duv;
             sc.ScreenUV(uv, duv);
             // The image is 640 by 480, so pixel (100, 50) gives u = 0.15625 and v = 1 - 0.104 =
             // 0.896. One pixel is the derivative.
             EXPECT_FLOAT_EQ(uv.x, 100.f / 640.f);
             EXPECT_FLOAT_EQ(uv.y, 1.f - 50.f / 480.f);
             EXPECT_FLOAT_EQ(duv.x, 1.f / 640.f);
             EXPECT_FLOAT_EQ(duv.y, 1.f / 480.f);
             expectNear(sc.UVW(1), Point3(uv.x, uv.y, 0.f));
             // The row is counted from the other edge: 480 - 1 - 50 = 429.
             EXPECT_EQ(sc.ScreenCoord(), IPoint2(100, 429));
         }},
        {"screen at the border",
         [](ShadeContext& sc, SettableShadeContext& point) {
             // Without a footprint no blur pushes u away from the border. Here u = 0.5 / 640 lies
             // within 1.1 / 640 of 0 and loses its derivative, while v = 240 / 480 is in the
             // middle and keeps it.
             point.footprintValue = 0.f;
             point.imagePositionValue = Vector2(0.5f, 240.f);
             Point2 uv;
             Point2 duv;
             sc.ScreenUV(uv, duv);
             EXPECT_EQ(duv.x, 0.f) << "u within 1.1 derivatives of the border";
             EXPECT_FLOAT_EQ(duv.y, 1.f / 480.f);
             // Converting NaN to an integer is undefined in C++, so the context has to catch it
             // first; it answers with pixel (0, 0).
             point.imagePositionValue = Vector2(std::numeric_limits<f32>::quiet_NaN(), 3.f);
             EXPECT_EQ(sc.ScreenCoord(), IPoint2(0, 0));
         }},
        {"frames",
         [](ShadeContext& sc, SettableShadeContext&) {
             const Point3 p(1.f, 1.f, 1.f);
             // The camera transform adds 5 to z, so 1 becomes 6 going to the camera and -4 coming
             // from it.
             EXPECT_EQ(sc.PointTo(p, REF_CAMERA), Point3(1.f, 1.f, 6.f));
             EXPECT_EQ(sc.PointFrom(p, REF_CAMERA), Point3(1.f, 1.f, -4.f));
             EXPECT_EQ(sc.VectorTo(p, REF_CAMERA), p) << "vectors take the linear part only";
             // The environment has no object, so its object frame equals the world frame and the
             // point's translation by 10 is not applied.
             for (const RefFrame same : {REF_WORLD, REF_OBJECT}) {
                 EXPECT_EQ(sc.PointTo(p, same), p);
                 EXPECT_EQ(sc.PointFrom(p, same), p);
                 EXPECT_EQ(sc.VectorTo(p, same), p);
                 EXPECT_EQ(sc.VectorFrom(p, same), p);
             }
             expectFrameStops(sc, u"EnvironmentShadeContext", {100, 115, 128, 141});
         }},
    };
    runRows<EnvironmentShadeContext>(*this, point, cache, settings, rows);

    // In the material editor the blur is scaled by 0.3 over |z| of the ray.
    point.footprintValue = 0.5f;
    // The border row left NaN in the image position and 0 in the footprint, so both are set again.
    // At pixel 0 the unblurred u would be 0, and the result is then the border margin alone: half
    // of 0.5.
    point.imagePositionValue = Vector2(0.f, 0.f);
    Point2 uv;
    Point2 duv;
    EnvironmentShadeContext(point, &cache, settings, TIME, false).ScreenUV(uv, duv);
    EXPECT_FLOAT_EQ(uv.x, 0.25f) << "kept half the blur from the border";
    EnvironmentShadeContext(point, &cache, settings, TIME, true).ScreenUV(uv, duv);
    // Half the blur again, now scaled: 0.25 * 0.3 / 0.8 = 0.09375, where 0.8 is the z size of D.
    EXPECT_FLOAT_EQ(uv.x, 0.5f * 0.5f * 0.3f / 0.8f);
}

// Rows for contexts with a real position, run for both the medium and the surface. They expect no
// source node attribute and the point as SetUp leaves it.
std::vector<Row> hitRows() {
    return {
        {"node",
         [](ShadeContext& sc, SettableShadeContext&) {
             // With no source node attribute the scene's root node is returned instead of null.
             EXPECT_EQ(sc.Node(), GetCOREInterface()->GetRootNode()) << "without a source node";
             EXPECT_EQ(sc.GetEvalObject(), nullptr) << "the node handle holds no 3ds Max node";
         }},
        {"position",
         [](ShadeContext& sc, SettableShadeContext&) {
             EXPECT_EQ(sc.P(), Point3(4.f, 5.f, 6.f));
             // The footprint of 0.01 is used for each axis, and the x and y derivatives below are
             // the same vector.
             expectNear(sc.DP(), Point3(0.01f, 0.01f, 0.01f));
             Point3 dpdx;
             Point3 dpdy;
             sc.DP(dpdx, dpdy);
             EXPECT_EQ(dpdx, sc.DP());
             EXPECT_EQ(dpdy, sc.DP());
             // Going to object space undoes the translation: 4 - 10 = -6. The derivatives keep
             // their size, since a translation does not scale them.
             EXPECT_EQ(sc.PObj(), Point3(-6.f, 5.f, 6.f));
             EXPECT_EQ(sc.DPObj(), sc.DP());
             EXPECT_EQ(sc.DPObjRelBox(), sc.DP());
             EXPECT_EQ(sc.ObjectBox().pmin, Point3(-1.f, -2.f, -3.f));
             EXPECT_EQ(sc.ObjectBox().pmax, Point3(1.f, 2.f, 3.f));
             EXPECT_EQ(sc.PObjRelBox(), Point3(0.25f, 0.5f, 0.75f));
         }},
        {"screen",
         [](ShadeContext& sc, SettableShadeContext& point) {
             Point2 uv;
             Point2 duv;
             sc.ScreenUV(uv, duv);
             EXPECT_FLOAT_EQ(uv.x, 100.f / 640.f);
             // At a hit v is 50 / 480 without the flip the environment makes, while ScreenCoord
             // below counts its row from the other edge in both cases.
             EXPECT_FLOAT_EQ(uv.y, 50.f / 480.f);
             EXPECT_FLOAT_EQ(duv.x, 1.f / 640.f);
             EXPECT_FLOAT_EQ(duv.y, 1.f / 480.f);
             EXPECT_EQ(sc.ScreenCoord(), IPoint2(100, 429));
             // Positions outside the image are limited to its pixels: 700 becomes 639 and -3
             // becomes 0.
             point.imagePositionValue = Vector2(700.f, -3.f);
             sc.ScreenUV(uv, duv);
             EXPECT_FLOAT_EQ(uv.x, 639.f / 640.f) << "clamped to the image";
             EXPECT_EQ(uv.y, 0.f);
             point.imagePositionValue = Vector2(-5.f, 600.f);
             // The flipped row would be 480 - 1 - 600 = -121, and both coordinates are limited to
             // 0.
             EXPECT_EQ(sc.ScreenCoord(), IPoint2(0, 0));
         }},
        {"frames",
         [](ShadeContext& sc, SettableShadeContext&) {
             const Point3 p(1.f, 1.f, 1.f);
             EXPECT_EQ(sc.PointTo(p, REF_CAMERA), Point3(1.f, 1.f, 6.f));
             EXPECT_EQ(sc.PointFrom(p, REF_CAMERA), Point3(1.f, 1.f, -4.f));
             // Object to world adds 10 to x, so going to the object gives 1 - 10 = -9 and coming
             // from it 1 + 10 = 11.
             EXPECT_EQ(sc.PointTo(p, REF_OBJECT), Point3(-9.f, 1.f, 1.f));
             EXPECT_EQ(sc.PointFrom(p, REF_OBJECT), Point3(11.f, 1.f, 1.f));
             EXPECT_EQ(sc.VectorTo(p, REF_OBJECT), p);
             EXPECT_EQ(sc.VectorFrom(p, REF_CAMERA), p);
             EXPECT_EQ(sc.PointTo(p, REF_WORLD), p);
             // The numbers follow the order of the calls in expectFrameStops, not their order in
             // the source, which is why they do not ascend. Moving code in that source changes
             // them.
             expectFrameStops(sc, u"HitShadeContext", {63, 94, 78, 108});
         }},
    };
}

TEST_F(ShadeContextsTest, TheMediumContext) {
    std::vector<Row> rows = hitRows();
    rows.push_back({"a point without a surface", [](ShadeContext& sc, SettableShadeContext&) {
                        EXPECT_EQ(sc.ClassID(), Class_ID(0x6e816801, 0xad8731c8));
                        // The lowest int is the medium's material number, even though the point
                        // carries material index 3.
                        EXPECT_EQ(sc.mtlNum, int(0x80000000u));
                        EXPECT_EQ(sc.FaceNumber(), 0);
                        // The medium does not pass on the point's normals. With a zero normal both
                        // reflection and refraction leave the ray direction unchanged.
                        EXPECT_EQ(sc.Normal(), Point3(0.f, 0.f, 0.f));
                        EXPECT_EQ(sc.GNormal(), Point3(0.f, 0.f, 0.f));
                        expectNear(sc.ReflectVector(), D);
                        expectNear(sc.RefractVector(1.5f), D);
                        EXPECT_FLOAT_EQ(sc.Curve(), 0.f);
                    }});
    rows.push_back({"mapped by the box", [](ShadeContext& sc, SettableShadeContext&) {
                        EXPECT_EQ(sc.UVW(1), Point3(0.25f, 0.5f, 0.75f));
                        // The coordinate is the position within the box, so its derivative is the
                        // footprint over the box sides 2, 4 and 6, each with a tiny amount added.
                        // For x that is about 0.01 / 2 = 0.005.
                        expectNear(sc.DUVW(1), Point3(0.01f / 2.000002f, 0.01f / 4.000002f, 0.01f / 6.000002f));
                        Point3 axes[3];
                        sc.DPdUVW(axes, 1);
                        EXPECT_EQ(axes[1], Point3(0.f, 1.f, 0.f));
                        Point3 bump[2];
                        // The medium returns 0 and the surface 1 for the same request; the vectors
                        // are filled in either way.
                        EXPECT_EQ(sc.BumpBasisVectors(bump, 0, 1), 0);
                        EXPECT_EQ(bump[0], Point3(1.f, 0.f, 0.f));
                        EXPECT_EQ(bump[1], Point3(0.f, 1.f, 0.f));
                    }});
    runRows<MediumShadeContext>(*this, point, cache, settings, rows);
}

TEST_F(ShadeContextsTest, TheSurfaceContext) {
    std::vector<Row> rows = hitRows();
    rows.push_back({"the hit", [](ShadeContext& sc, SettableShadeContext&) {
                        EXPECT_EQ(sc.ClassID(), Class_ID(0x6e816801, 0xad8731c5));
                        // The point's own index, as no particle attribute is set in these rows.
                        EXPECT_EQ(sc.mtlNum, 3);
                        EXPECT_EQ(sc.FaceNumber(), 7);
                        EXPECT_EQ(sc.BarycentricCoords(), Point3(0.2f, 0.3f, 0.5f));
                        EXPECT_EQ(sc.Normal(), Point3(0.f, 0.f, 1.f));
                        EXPECT_EQ(sc.GNormal(), Point3(0.f, 1.f, 0.f));
                    }});
    rows.push_back({"reflection and refraction", [](ShadeContext& sc, SettableShadeContext& point) {
                        // D.n is -0.8, so 1.6 is added to z: -0.8 + 1.6 = 0.8.
                        expectNear(sc.ReflectVector(), Point3(0.f, 0.6f, 0.8f)); // d - 2(d.n)n
                        const float eta = 1.f / 1.5f;
                        const float cosIn = 0.8f;
                        // Snell's law with the numbers of D: k = 1 - 0.36 / 2.25 = 0.84, which
                        // gives a direction of about (0, 0.4, -0.917).
                        const float k = 1.f - eta * eta * (1.f - cosIn * cosIn);
                        expectNear(sc.RefractVector(1.5f),
                                   Normalize(D * eta + Point3(0.f, 0.f, 1.f) * (eta * cosIn - std::sqrt(k))));
                        // A grazing ray into a thinner medium: eta is 1 / 0.5 = 2 and k is about 1
                        // - 4 * 0.98 = -2.92. There is no refracted ray for a negative k, so the
                        // reflected one is returned. The new direction stays in the point for
                        // later rows.
                        point.rayValue.direction = normalize(Dir(0.f, 0.99f, -0.141f));
                        expectNear(sc.RefractVector(0.5f), sc.ReflectVector()); // total internal reflection
                    }});
    rows.push_back({"index of refraction", [](ShadeContext& sc, SettableShadeContext&) {
                        EXPECT_EQ(sc.GetIOR(), 1.5f) << "the point's";
                        // A negative index is ignored and the point's stays in force; a positive
                        // one replaces it for this context.
                        sc.SetIOR(-2.f);
                        EXPECT_EQ(sc.GetIOR(), 1.5f);
                        sc.SetIOR(1.33f);
                        EXPECT_EQ(sc.GetIOR(), 1.33f);
                    }});
    rows.push_back({"texture coordinates", [](ShadeContext& sc, SettableShadeContext&) {
                        EXPECT_EQ(sc.UVW(1), Point3(0.1f, 0.2f, 0.3f));
                        // The footprint times the channel's derivative: 0.01 * (1, 2, 3).
                        expectNear(sc.DUVW(1), Point3(0.01f, 0.02f, 0.03f));
                        Point3 frame[3];
                        sc.DPdUVW(frame, 1);
                        EXPECT_EQ(frame[0], Point3(1.f, 0.f, 0.f)) << "normalised";
                        EXPECT_EQ(frame[2], Point3(0.f, 0.f, 1.f));
                        Point3 bump[2];
                        EXPECT_EQ(sc.BumpBasisVectors(bump, 0, 1), 1);
                        EXPECT_EQ(bump[1], Point3(0.f, 1.f, 0.f));
                    }});
    rows.push_back({"execute without attributes", [](ShadeContext& sc, SettableShadeContext&) {
                        EXPECT_EQ(sc.Execute(SC_EXECUTE_PERSISTENT_ID), 42) << "the instance id";
                        // Starts out non-null so that the null written by the call can be seen.
                        void* data = &sc;
                        EXPECT_EQ(sc.Execute(SC_EXECUTE_SCATTER_DATA, ULONG_PTR(&data)), 0);
                        EXPECT_EQ(data, nullptr);
                        for (const int cmd : {SC_EXECUTE_INSTANCE_INFO, SC_EXECUTE_INSTANCE_INFO2}) {
                            // Starts with 9 so that the zero colour checked below must have been
                            // written by the call. The result 2 marks an instance without
                            // attributes, whose index is still the instance id.
                            float wire[3] = {9.f, 9.f, 9.f};
                            int id = 0;
                            int index = 0;
                            EXPECT_EQ(sc.Execute(cmd, ULONG_PTR(wire), ULONG_PTR(&id), ULONG_PTR(&index)), 2);
                            EXPECT_EQ(id, -1);
                            EXPECT_EQ(index, 42);
                            EXPECT_EQ(wire[0], 0.f);
                        }
                        EXPECT_EQ(sc.Execute(SC_EXECUTE_INSTANCE_INFO), 2) << "null arguments are left alone";
                    }});
    runRows<SurfaceShadeContext>(*this, point, cache, settings, rows);
}

TEST_F(ShadeContextsTest, TheSurfaceReadsTheInstancesAttributes) {
    INode* node = GetCOREInterface()->CreateObjectNode(nullptr);
    setAttribute(AttributeKeys::SOURCE_NODE, AttributeType::UINT64, node);
    // The type is local to this test, so the context can rely on nothing but the layout: the
    // material index has to come first.
    const struct {
        i32 material;
        f32 age;
    } particle{9, 2.5f};
    setAttribute(AttributeKeys::PFLOW_INSTANCE, AttributeType::RECORD, particle);
    // Needs more than 32 bits, so an id cut to an int on its way through Execute would not match.
    setAttribute(AttributeKeys::PERSISTENT_ID, AttributeType::UINT64, u64(0x123456789ull));
    int scatterData = 0;
    setAttribute(AttributeKeys::SCATTER_DATA, AttributeType::HANDLE, OpaqueHandle::of(&scatterData));
    setAttribute(AttributeKeys::SCATTER_ID, AttributeType::INT32, i32(17));
    setAttribute(AttributeKeys::WIRE_COLOR, AttributeType::COLOR, Rgb(0.1f, 0.2f, 0.3f, 1.f));

    SurfaceShadeContext sc(point, &cache, settings, TIME, false);
    // The particle's 9 takes precedence over the point's index 3.
    EXPECT_EQ(sc.mtlNum, 9) << "the particle's material";
    EXPECT_EQ(sc.Node(), node);
    EXPECT_EQ(sc.Execute(SC_EXECUTE_PERSISTENT_ID), INT_PTR(0x123456789ll));
    void* data = nullptr;
    EXPECT_EQ(sc.Execute(SC_EXECUTE_SCATTER_DATA, ULONG_PTR(&data)), 1);
    EXPECT_EQ(data, &scatterData);
    // Without an output pointer the call still reports that scatter data exists.
    EXPECT_EQ(sc.Execute(SC_EXECUTE_SCATTER_DATA), 1);
    float wire[3] = {};
    int id = 0;
    // Returns 1 now that the attributes are there, and accepts the missing index pointer.
    EXPECT_EQ(sc.Execute(SC_EXECUTE_INSTANCE_INFO2, ULONG_PTR(wire), ULONG_PTR(&id)), 1);
    EXPECT_EQ(id, 17);
    EXPECT_EQ(wire[1], 0.2f);

    MediumShadeContext medium(point, &cache, settings, TIME, false);
    EXPECT_EQ(medium.mtlNum, int(0x80000000u)) << "the particle's material is the surface's only";
    EXPECT_EQ(medium.Node(), node);

    // Set after sc was built, and seen by it. The evaluated object comes from this handle on the
    // point, which is separate from the source node attribute behind Node.
    point.node = OpaqueHandle::of(node);
    EXPECT_EQ(sc.GetEvalObject(), node->GetObjectRef());
}

} // namespace
