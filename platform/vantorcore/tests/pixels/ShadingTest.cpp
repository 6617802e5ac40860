// The stand-in renderer's shading of each kind of material and light data, checked against the formulas the
// platform README gives for them.

#include "DistantHostLight.h"

#include "vantor/pixels/Renderer.h"

#include "tulmar/thread/Scheduler.h"
#include "vantor/files/IesLight.h"
#include "vantor/props/SimpleSettings.h"
#include "vantor/scene/IMap.h"
#include "vantor/scene/IScene.h"
#include "vantor/scene/MaterialHandle.h"
#include "vantor/scene/Medium.h"
#include "vantor/scene/RenderElementData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr f32 PI = std::numbers::pi_v<f32>;

/// A map answering by a rule of the shading point, with a mono value of its own.
class RuleMap final : public IMap {
public:
    using Rule = std::function<Rgb(const IShadeContext&)>;
    explicit RuleMap(Rule color, std::function<f32(const IShadeContext&)> mono = nullptr)
        : mColor(std::move(color))
        , mMono(std::move(mono)) {}

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache*) const override { return {mColor(context), 1.f}; }
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache*) const override {
        return {mMono ? mMono(context) : mColor(context).mono()};
    }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {}; }
    void prepareForRendering() const override {}

private:
    Rule mColor;
    std::function<f32(const IShadeContext&)> mMono;
};

Rgb grey(const f32 v) {
    return Rgb(v, v, v, 1.f);
}

SharedPtr<NativeMtlHandle> diffuse(const MaterialMapSlot& colour) {
    const SharedPtr<NativeMtlHandle> material = makeShared<NativeMtlHandle>();
    material->data().set(material->data().diffuse, colour);
    return material;
}

/// A material that only glows with `colour` (times `multiplier`), and lights nothing unless `lights`.
SharedPtr<NativeMtlHandle> glow(const MaterialMapSlot& colour, const bool lights = false) {
    const SharedPtr<NativeMtlHandle> material = diffuse(MaterialMapSlot::scalar(0.f));
    EmissionData emission = material->data().get(material->data().emission);
    emission.set(emission.enabled, true);
    emission.set(emission.color, colour);
    emission.set(emission.noLightEmission, !lights);
    material->data().set(material->data().emission, emission);
    return material;
}

/// The emitter with its faces' backs glowing and lighting too (or not).
SharedPtr<NativeMtlHandle> twoSided(SharedPtr<NativeMtlHandle> material, const bool on = true) {
    EmissionData emission = material->data().get(material->data().emission);
    emission.set(emission.twoSided, on);
    material->data().set(material->data().emission, emission);
    return material;
}

/// Glass: no diffuse part, all light refracted with the colour and index given.
SharedPtr<NativeMtlHandle> glass(const Rgb& colour, const f32 ior) {
    const SharedPtr<NativeMtlHandle> material = diffuse(MaterialMapSlot::scalar(0.f));
    material->data().set(material->data().refract, MaterialMapSlot(colour));
    material->data().set(material->data().ior, MaterialMapSlot::scalar(ior));
    return material;
}

void setOpacity(NativeMtlHandle& material, const f32 opacity) {
    CommonMtlData common = material.data().get(material.data().common);
    common.set(common.opacity, MaterialMapSlot::scalar(opacity));
    material.data().set(material.data().common, common);
}

/// Scenes seen straight down by an orthographic camera 20 units above the ground, 8 units across.
struct Stage {
    IScene scene;
    IFrameBuffer frameBuffer;
    SimpleSettings settings;
    int nodes[8] = {};
    i32 nextGroup = 0;
    static constexpr i32 SIZE = 16;
    static constexpr f32 WIDTH = 8.f;

    Stage() {
        CameraData camera;
        EXPECT_TRUE(camera.createOrtho(AnimatedType<AffineTm>(AffineTm::translation(Dir(0.f, 0.f, -20.f))), WIDTH));
        scene.setCameraData(camera);
        frameBuffer.resize({SIZE, SIZE});
    }

    OpaqueHandle node(const i32 index) { return OpaqueHandle::of(&nodes[index]); }

    /// The camera at `height` (20 units below the ground unless told), looking up +Z at the backs of surfaces
    /// facing up.
    void lookUpFromBelow(const f32 height = -20.f) {
        CameraData camera;
        const AffineTm below =
            *AffineTm::fromAxes(Dir(1.f, 0.f, 0.f), Dir(0.f, -1.f, 0.f), Dir(0.f, 0.f, -1.f), Pos(0.f, 0.f, height))
                 .inverse();
        EXPECT_TRUE(camera.createOrtho(AnimatedType<AffineTm>(below), WIDTH));
        scene.setCameraData(camera);
    }

    SharedPtr<IInstance> place(const SharedPtr<IGeometryGroup>& group, const AffineTm& tm,
                               const SharedPtr<IMaterialHandle>& material, const i32 nodeIndex) {
        const SharedPtr<IInstance> instance = group->addInstance(AnimatedType<AffineTm>(tm), node(nodeIndex));
        instance->addMaterial(material);
        return instance;
    }

    /// The square |x|, |y| <= half at height z facing +Z, with UVW (u, v) from 0 to 1 across it in channel 1, or
    /// with the coordinates `uvs` at its corners (-half, -half), (half, -half), (half, half), (-half, half).
    SharedPtr<IInstance>
    square(const f32 half, const f32 z, const SharedPtr<IMaterialHandle>& material, const i32 nodeIndex = 0,
           const Stack<Pos>& uvs = {Pos(0.f, 0.f, 0.f), Pos(1.f, 0.f, 0.f), Pos(1.f, 1.f, 0.f), Pos(0.f, 1.f, 0.f)}) {
        const SharedPtr<IGeometryGroup> group = scene.createGeometryGroup(nextGroup++, false);
        Mesh& mesh = group->createMesh(2, 0);
        mesh.setPositions(0, {Pos(-half, -half, z), Pos(half, -half, z), Pos(half, half, z), Pos(-half, half, z)});
        mesh.faces() = {Face{0, 1, 2}, Face{0, 2, 3}};
        mesh.setMapChannel(1, MapChannel{uvs, {Face{0, 1, 2}, Face{0, 2, 3}}});
        return place(group, AffineTm(), material, nodeIndex);
    }

    /// The closed box |x|, |y| <= half, z0 <= z <= z1, its faces turned outwards.
    SharedPtr<IInstance> box(const f32 half, const f32 z0, const f32 z1, const SharedPtr<IMaterialHandle>& material) {
        const SharedPtr<IGeometryGroup> group = scene.createGeometryGroup(nextGroup++, false);
        Mesh& mesh = group->createMesh(12, 0);
        Stack<Pos> corners;
        for (i32 i = 0; i < 8; ++i) {
            corners.push(Pos(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? z1 : z0));
        }
        mesh.setPositions(0, corners);
        mesh.faces() = {Face{0, 2, 1}, Face{1, 2, 3}, Face{4, 5, 6}, Face{5, 7, 6}, Face{0, 1, 4}, Face{1, 5, 4},
                        Face{2, 6, 3}, Face{3, 6, 7}, Face{0, 4, 2}, Face{2, 4, 6}, Face{1, 3, 5}, Face{3, 7, 5}};
        return place(group, AffineTm(), material, 1);
    }

    SharedPtr<IInstance> sphere(const Pos& centre, const f32 radius, const SharedPtr<IMaterialHandle>& material,
                                const i32 nodeIndex = 1) {
        const SharedPtr<IGeometryGroup> group = scene.createGeometryGroup(nextGroup++, false);
        group->addSphere(SpherePrimitive{Pos(0.f, 0.f, 0.f), radius, 0});
        return place(group, AffineTm::translation(Dir(centre.x, centre.y, centre.z)), material, nodeIndex);
    }

    void sun(const Dir& toSun, const Rgb& colour, const Sun::ColorMode mode = Sun::ColorMode::CONSTANT_WHITE,
             const f32 size = 1.f) {
        Sun data;
        data.set(data.dirToSun, toSun);
        data.set(data.colorMultiplier, colour);
        data.set(data.colorMode, mode);
        data.set(data.sizeMultiplier, size);
        scene.addSun(data, node(7));
    }

    void render(const i32 passes) {
        Scheduler scheduler(2);
        Renderer renderer(scheduler);
        for (i32 pass = 0; pass < passes; ++pass) {
            renderer.renderPass(RenderPassContext{frameBuffer, settings, scene, pass, passes, {}});
        }
    }

    /// The pixel over the ground point (x, y).
    static Pixel over(const f32 x, const f32 y) {
        return {i32((x / WIDTH + 0.5f) * SIZE), i32((0.5f - y / WIDTH) * SIZE)};
    }
    Rgb beauty(const f32 x, const f32 y) const {
        return frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, over(x, y));
    }
};

void expectColour(const Rgb& got, const Rgb& expected, const f32 tolerance, const std::string& what) {
    for (i32 c = 0; c < 3; ++c) {
        EXPECT_NEAR(got[c], expected[c], tolerance) << what << ", channel " << c;
    }
}

/// A ground that glows red where x > 0 and blue where x < 0, lighting nothing.
SharedPtr<NativeMtlHandle> splitGlow() {
    return glow(MaterialMapSlot(Rgb(), makeShared<RuleMap>([](const IShadeContext& c) {
                                    return c.position().x > 0.f ? Rgb(1.f, 0.f, 0.f, 1.f) : Rgb(0.f, 0.f, 1.f, 1.f);
                                })));
}

TEST(ShadingTest, GlassTransmitsWhatLiesBehindItBentByItsIndex) {
    const Rgb red(1.f, 0.f, 0.f, 1.f);
    const Rgb blue(0.f, 0.f, 1.f, 1.f);
    struct Case {
        const char* what;
        Rgb colour;
        f32 ior;
        u8 refractMode;
        // Seen through the ball at x = 1 (half its radius off its centre).
        Rgb expected;
    };
    const Rgb white(1.f, 1.f, 1.f, 1.f);
    const Case cases[] = {
        {"index 1 goes straight on", white, 1.f, 2, red},
        // Entering the ball and leaving it, the light is filtered once.
        {"the refract colour tints", Rgb(0.5f, 1.f, 0.25f, 1.f), 1.f, 2, Rgb(0.5f, 0.f, 0.f, 1.f)},
        // A ball of index 1.5 and radius 2 focuses 3 units past its centre: a ray half its radius off the axis has
        // crossed the axis before it reaches the ground 10 units below the centre.
        {"index 1.5 focuses like a lens", white, 1.5f, 2, blue},
        {"a thin surface does not bend", white, 1.5f, 1, red},
    };
    for (const Case& c : cases) {
        Stage s;
        s.square(20.f, 0.f, splitGlow(), 0);
        const SharedPtr<NativeMtlHandle> ball = glass(c.colour, c.ior);
        ball->data().set(ball->data().refractMode, c.refractMode);
        s.sphere(Pos(0.f, 0.f, 10.f), 2.f, ball);
        s.render(16);
        expectColour(s.beauty(1.f, 0.f), c.expected, 0.02f, c.what);
        // Outside the ball the ground is seen as it is.
        expectColour(s.beauty(3.f, 0.f), red, 1e-5f, c.what);
        EXPECT_EQ(s.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, Stage::over(1.f, 0.f)).a, 1.f) << c.what;
    }
}

TEST(ShadingTest, RefractedRaysLeavingTheSceneSeeTheMaterialsBackground) {
    const Rgb sky(0.f, 0.f, 1.f, 1.f);
    const Rgb behindGlass(0.f, 1.f, 0.f, 1.f);
    for (const bool overridden : {false, true}) {
        Stage s;
        s.scene.setEnvironment(-1, ColorOrMap(sky));
        const SharedPtr<NativeMtlHandle> ball = glass(Rgb(1.f, 1.f, 1.f, 1.f), 1.f);
        if (overridden) {
            ball->data().set(ball->data().refractBgOverride, Optional<ColorOrMap>(ColorOrMap(behindGlass)));
        }
        s.sphere(Pos(0.f, 0.f, 10.f), 2.f, ball);
        s.render(1);
        expectColour(s.beauty(0.25f, 0.25f), overridden ? behindGlass : sky, 1e-5f, overridden ? "override" : "none");
        // Rays that miss the ball see the environment.
        expectColour(s.beauty(3.f, 3.f), sky, 1e-5f, "beside the ball");
    }
}

TEST(ShadingTest, RefractionTakesItsShareOfTheDiffuseLight) {
    // Lit by a sun of irradiance pi, a white diffuse ground reads 1; refracting r of the light leaves 1 - r.
    for (const f32 r : {0.f, 0.25f, 1.f}) {
        Stage s;
        const SharedPtr<NativeMtlHandle> material = diffuse(MaterialMapSlot::scalar(1.f));
        material->data().set(material->data().refract, MaterialMapSlot::scalar(r));
        s.square(20.f, 0.f, material);
        s.sun(Dir(0.f, 0.f, 1.f), grey(PI));
        s.render(1);
        expectColour(s.beauty(0.f, 0.f), grey(1.f - r), 1e-4f, "refract " + std::to_string(r));
    }
}

TEST(ShadingTest, EmissionIsSeenAsColourTimesMultiplierAndLightsWhereAllowed) {
    struct Case {
        const char* what;
        bool enabled;
        bool noLightEmission;
        Rgb seen;
        bool lightsGround;
    };
    const Rgb c(0.5f, 0.25f, 1.f, 1.f);
    const f32 multiplier = 4.f;
    const Case cases[] = {
        {"emitting", true, false, c * multiplier, true},
        {"glowing only", true, true, c * multiplier, false},
        {"switched off", false, false, Rgb(), false},
    };
    for (const Case& k : cases) {
        Stage s;
        s.square(20.f, 0.f, diffuse(MaterialMapSlot::scalar(1.f)), 0);
        // Facing up, away from the ground it lights with its back.
        const SharedPtr<NativeMtlHandle> lamp = twoSided(glow(MaterialMapSlot(c, nullptr, true, multiplier), true));
        EmissionData emission = lamp->data().get(lamp->data().emission);
        emission.set(emission.enabled, k.enabled);
        emission.set(emission.noLightEmission, k.noLightEmission);
        lamp->data().set(lamp->data().emission, emission);
        s.square(1.f, 5.f, lamp, 1);
        s.render(8);
        expectColour(s.beauty(0.f, 0.f), k.seen, 1e-4f, k.what);
        const Rgb ground = s.beauty(3.f, 3.f);
        EXPECT_EQ(ground.maxComponent() > 0.f, k.lightsGround) << k.what;
    }
}

TEST(ShadingTest, OneSidedEmittersAreBlackAndDarkBehindTheirFaces) {
    // A glowing square facing up, 5 above a white ground, seen from above (its front) and from below (its back).
    for (const bool both : {false, true}) {
        const std::string what = both ? "two-sided" : "one-sided";
        const auto lamp = twoSided(glow(MaterialMapSlot(grey(4.f)), true), both);
        Stage above;
        above.square(20.f, 0.f, diffuse(MaterialMapSlot::scalar(1.f)), 0);
        above.square(1.f, 5.f, lamp, 1);
        above.render(4);
        expectColour(above.beauty(0.f, 0.f), grey(4.f), 1e-5f, what + " front");
        EXPECT_EQ(above.beauty(3.f, 3.f).g > 0.f, both) << what << ": the ground behind it";
        Stage below;
        below.lookUpFromBelow();
        below.square(1.f, 5.f, lamp, 1);
        below.render(1);
        const Rgb back = below.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {8, 8});
        expectColour(back, both ? grey(4.f) : Rgb(), 1e-5f, what + " back");
    }
}

TEST(ShadingTest, LightsReachOnlyTheNodesTheirListsLetPass) {
    // The ground is node 0; a sun and an emitting ball above it, each with its own list.
    struct Case {
        const char* what;
        Stack<i32> nodes;
        bool include;
        bool lit;
    };
    const Case cases[] = {
        {"an empty exclude list", {}, false, true},       {"the ground excluded", {0}, false, false},
        {"another node excluded", {5}, false, true},      {"the ground included", {0}, true, true},
        {"only another node included", {5}, true, false},
    };
    for (const Case& c : cases) {
        for (const bool sun : {true, false}) {
            Stage s;
            s.square(20.f, 0.f, diffuse(MaterialMapSlot::scalar(1.f)), 0);
            ExcludedNodes list;
            for (const i32 n : c.nodes) {
                list.nodes.push(s.node(n));
            }
            list.include = c.include;
            if (sun) {
                Sun data;
                data.set(data.colorMode, Sun::ColorMode::CONSTANT_WHITE);
                data.set(data.excluded, list);
                s.scene.addSun(data, s.node(7));
            } else {
                const SharedPtr<NativeMtlHandle> lamp = glow(MaterialMapSlot(grey(10.f)), true);
                EmissionData emission = lamp->data().get(lamp->data().emission);
                emission.set(emission.excludeList, list);
                lamp->data().set(lamp->data().emission, emission);
                s.sphere(Pos(0.f, 0.f, 5.f), 0.5f, lamp, 1);
            }
            s.render(1);
            EXPECT_EQ(s.beauty(2.f, 2.f).g > 0.f, c.lit) << c.what << (sun ? " (sun)" : " (ball)");
        }
    }
}

TEST(ShadingTest, RaySwitcherShowsEachRayKindItsOwnMaterial) {
    const SharedPtr<NativeMtlHandle> base = diffuse(MaterialMapSlot::scalar(1.f));
    const Rgb groundGlow(0.f, 0.5f, 0.f, 1.f);
    const Rgb directGlow(2.f, 0.f, 0.f, 1.f);
    struct Case {
        const char* what;
        bool direct;
        bool gi;
        bool directMaterial;
        // Over the switcher's square, and on the ground beside it in its shadow.
        Rgb seen;
        bool shadows;
    };
    const Case cases[] = {
        {"all on: the base", true, true, false, grey(1.f), true},
        {"a direct material", true, true, true, directGlow, true},
        {"hidden from the camera", false, true, false, groundGlow + grey(1.f), true},
        {"a portal: all off", false, false, false, groundGlow + grey(1.f), false},
    };
    for (const Case& c : cases) {
        Stage s;
        // A glowing ground that is also lit by a sun shining past the square, 45 degrees towards +x.
        const SharedPtr<NativeMtlHandle> ground = glow(MaterialMapSlot(groundGlow));
        ground->data().set(ground->data().diffuse, MaterialMapSlot::scalar(1.f));
        s.square(20.f, 0.f, ground, 0);
        const SharedPtr<RaySwitcherMtlHandle> switcher = makeShared<RaySwitcherMtlHandle>();
        RaySwitcherMtlData& data = switcher->data();
        data.set(data.baseMaterial, SharedPtr<IMaterialHandle>(base));
        data.set(data.gi, c.gi);
        data.set(data.direct, c.direct);
        if (c.directMaterial) {
            data.set(data.directMaterial, SharedPtr<IMaterialHandle>(glow(MaterialMapSlot(directGlow))));
        }
        s.square(1.f, 2.f, switcher, 1);
        s.sun(normalize(Dir(1.f, 0.f, 1.f)), grey(PI * std::sqrt(2.f)));
        s.render(1);
        // The base is lit by the sun to 1 / sqrt(2) x sqrt(2) = 1 (within the spread of the sun's disc).
        expectColour(s.beauty(0.f, 0.f), c.seen, 5e-3f, c.what);
        // Its shadow falls two units towards -x; the lit ground reads 1 plus its glow.
        const Rgb shadowed = s.beauty(-2.f, 0.f);
        expectColour(shadowed, c.shadows ? groundGlow : groundGlow + grey(1.f), 5e-3f, c.what);
    }
}

TEST(ShadingTest, LayersBlendByTheirAmountsAndMonoMasks) {
    const Rgb bottom(1.f, 0.f, 0.f, 1.f);
    const Rgb top(0.f, 0.f, 1.f, 1.f);
    // A mask whose colour is white everywhere but whose mono value is 1 for x > 0 and 0.25 elsewhere: layers read
    // masks as mono.
    const SharedPtr<IMap> mask =
        makeShared<RuleMap>([](const IShadeContext&) { return grey(1.f); },
                            [](const IShadeContext& c) { return c.position().x > 0.f ? 1.f : 0.25f; });
    struct Case {
        const char* what;
        MaterialMapSlot amount;
        Rgb left;
        Rgb right;
    };
    const Case cases[] = {
        {"amount 0.5", MaterialMapSlot::scalar(0.5f), (bottom + top) * 0.5f, (bottom + top) * 0.5f},
        {"masked", MaterialMapSlot(Rgb(), mask), bottom * 0.75f + top * 0.25f, top},
        {"masked at half strength", MaterialMapSlot(Rgb(), mask, true, 1.f, true, 0.5f), bottom * 0.875f + top * 0.125f,
         (bottom + top) * 0.5f},
    };
    for (const Case& c : cases) {
        Stage s;
        const SharedPtr<LayeredMtlHandle> layered = makeShared<LayeredMtlHandle>();
        LayeredMtlData& data = layered->data();
        data.set(data.baseMaterial, SharedPtr<IMaterialHandle>(glow(MaterialMapSlot(bottom))));
        data.append(data.layers, LayeredMtlData::MtlEntry{glow(MaterialMapSlot(top)), c.amount});
        s.square(20.f, 0.f, layered);
        s.render(1);
        expectColour(s.beauty(-2.f, 0.f), c.left, 1e-5f, std::string(c.what) + " left");
        expectColour(s.beauty(2.f, 0.f), c.right, 1e-5f, std::string(c.what) + " right");
    }
}

TEST(ShadingTest, MapsKnowWhichSideOfASurfaceTheyShade) {
    // A two-sided layer: the top material covers only the back of the square.
    const SharedPtr<LayeredMtlHandle> layered = makeShared<LayeredMtlHandle>();
    LayeredMtlData& data = layered->data();
    // Both glow on either side of the square.
    data.set(data.baseMaterial, SharedPtr<IMaterialHandle>(twoSided(glow(MaterialMapSlot(Rgb(1.f, 0.f, 0.f, 1.f))))));
    const SharedPtr<IMap> backOnly =
        makeShared<RuleMap>([](const IShadeContext& c) { return grey(c.backFace() ? 1.f : 0.f); });
    data.append(data.layers, LayeredMtlData::MtlEntry{twoSided(glow(MaterialMapSlot(Rgb(0.f, 0.f, 1.f, 1.f)))),
                                                      MaterialMapSlot(Rgb(), backOnly)});
    for (const bool fromBelow : {false, true}) {
        Stage s;
        if (fromBelow) {
            s.lookUpFromBelow();
        }
        s.square(20.f, 0.f, layered);
        s.render(1);
        const Rgb seen = s.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {8, 8});
        expectColour(seen, fromBelow ? Rgb(0.f, 0.f, 1.f, 1.f) : Rgb(1.f, 0.f, 0.f, 1.f), 1e-5f,
                     fromBelow ? "back" : "front");
    }
}

TEST(ShadingTest, SkinHairAndParticlesShadeWithTheirBaseColours) {
    // Under a sun of irradiance pi a diffuse colour d reads d.
    const Rgb skinColour(0.8f, 0.5f, 0.4f, 1.f);
    const SharedPtr<SkinMtlHandle> skin = makeShared<SkinMtlHandle>();
    skin->data().set(skin->data().skinColor, MaterialMapSlot(skinColour));
    const auto pigmented = [](const MaterialMapSlot& diffuseComponent) {
        const SharedPtr<HairMtlHandle> hair = makeShared<HairMtlHandle>();
        hair->data().set(hair->data().melanin, MaterialMapSlot::scalar(0.5f));
        hair->data().set(hair->data().pheomelanin, MaterialMapSlot::scalar(0.25f));
        hair->data().set(hair->data().tint, MaterialMapSlot(Rgb(1.f, 0.9f, 0.8f, 1.f)));
        hair->data().set(hair->data().diffuse, diffuseComponent);
        // No highlight: the comparison is of the diffuse part alone.
        hair->data().set(hair->data().colorlessSpecular, MaterialMapSlot::scalar(0.f));
        return hair;
    };
    const SharedPtr<HairMtlHandle> hair = pigmented(MaterialMapSlot());
    // A diffuse component of (0.2, 0.4, 0.1) at level 0.5 adds (0.1, 0.2, 0.05) to the fibres' colour.
    const SharedPtr<HairMtlHandle> hairWithDiffuse =
        pigmented(MaterialMapSlot(Rgb(0.2f, 0.4f, 0.1f, 1.f), nullptr, true, 0.5f));
    const Rgb hairColour(1.f * std::exp(-4.f * (0.5f * 0.419f + 0.25f * 0.187f)),
                         0.9f * std::exp(-4.f * (0.5f * 0.697f + 0.25f * 0.4f)),
                         0.8f * std::exp(-4.f * (0.5f * 1.37f + 0.25f * 1.05f)), 1.f);
    struct Case {
        const char* what;
        SharedPtr<IMaterialHandle> material;
        Rgb expected;
    };
    const SharedPtr<ParticleMtlHandle> particles = makeShared<ParticleMtlHandle>();
    particles->data().set(particles->data().diffuse, MaterialMapSlot(Rgb(0.2f, 0.4f, 0.3f, 1.f)));
    particles->data().set(particles->data().diffuseMultiplier, 2.f);
    const Case cases[] = {
        {"skin", skin, skinColour},
        {"hair", hair, hairColour},
        {"hair with a diffuse component", hairWithDiffuse, hairColour + Rgb(0.1f, 0.2f, 0.05f, 0.f)},
        {"particles: the diffuse colour times its multiplier", particles, Rgb(0.4f, 0.8f, 0.6f, 1.f)}};
    for (const Case& c : cases) {
        Stage s;
        s.square(20.f, 0.f, c.material);
        s.sun(Dir(0.f, 0.f, 1.f), grey(PI));
        s.render(1);
        expectColour(s.beauty(2.f, 2.f), c.expected, 1e-4f, c.what);
    }
}

TEST(ShadingTest, SkinHighlightFollowsItsFirstReflectionLayer) {
    const auto highlight = [](const f32 level) {
        Stage s;
        const SharedPtr<SkinMtlHandle> skin = makeShared<SkinMtlHandle>();
        StaticArray<SkinMtlData::ReflectionLayer, 2> layers = skin->data().get(skin->data().reflectionLayers);
        layers[0].color = MaterialMapSlot::scalar(level);
        layers[0].glossiness = MaterialMapSlot::scalar(0.5f);
        skin->data().set(skin->data().reflectionLayers, layers);
        skin->data().set(skin->data().skinColor, MaterialMapSlot::scalar(0.f));
        s.square(20.f, 0.f, skin);
        s.sun(Dir(0.f, 0.f, 1.f), grey(1.f));
        s.render(1);
        return s.beauty(0.f, 0.f).r;
    };
    EXPECT_EQ(highlight(0.f), 0.f);
    // Seen along the normal of a surface lit along it: the lobe's peak, (n + 2) / 2pi with n = 2 / 0.25 - 2.
    EXPECT_NEAR(highlight(1.f), 8.f / (2.f * PI), 1e-4f);
}

TEST(ShadingTest, ShadowCatcherDarkensItsBackplateByItsShadows) {
    const Rgb plate(0.5f, 0.5f, 0.5f, 1.f);
    struct Case {
        const char* what;
        f32 shadowAmount;
        u8 alphaMode;
        // In full shadow (beauty and alpha), and in the open.
        Rgb shadowed;
        f32 shadowAlpha;
        f32 openAlpha;
    };
    const Case cases[] = {
        {"full shadow, always solid", 1.f, 1, Rgb(0.f, 0.f, 0.f, 1.f), 1.f, 1.f},
        {"half the shadow, for compositing", 0.5f, 2, plate * 0.5f, 0.5f, 0.f},
        {"always transparent", 1.f, 3, Rgb(0.f, 0.f, 0.f, 1.f), 0.f, 0.f},
    };
    for (const Case& c : cases) {
        Stage s;
        const SharedPtr<ShadowCatcherMtlHandle> catcher = makeShared<ShadowCatcherMtlHandle>();
        ShadowCatcherMtlData& data = catcher->data();
        data.set(data.backplate, MaterialMapSlot(plate));
        data.set(data.shadowAmount, c.shadowAmount);
        data.set(data.alphaMode, c.alphaMode);
        s.square(20.f, 0.f, catcher, 0);
        // A square 2 above the ground, lit at 45 degrees, throws its shadow 2 towards -x.
        s.square(1.f, 2.f, diffuse(MaterialMapSlot::scalar(1.f)), 1);
        s.sun(normalize(Dir(1.f, 0.f, 1.f)), grey(1.f));
        s.render(1);
        const Rgb shadowed = s.beauty(-2.f, 0.f);
        expectColour(shadowed, c.shadowed, 1e-5f, c.what);
        EXPECT_NEAR(shadowed.a, c.shadowAlpha, 1e-5f) << c.what;
        const Rgb open = s.beauty(2.f, 3.f);
        expectColour(open, plate, 1e-5f, c.what);
        EXPECT_NEAR(open.a, c.openAlpha, 1e-5f) << c.what;
    }
}

namespace {

/// An invisible closed box over the middle of the stage, 2 units thick (z from 3 to 5), that holds `medium`.
void mediumBox(Stage& s, const SharedPtr<SimpleMediumParams>& medium) {
    const SharedPtr<NativeMtlHandle> volume = diffuse(MaterialMapSlot::scalar(0.f));
    setOpacity(*volume, 0.f);
    volume->data().set(volume->data().medium, SharedPtr<IMediumParams>(medium));
    s.box(1.f, 3.f, 5.f, volume);
}

} // namespace

TEST(ShadingTest, MediumInsideAnInvisibleBoxAttenuatesAndGlows) {
    struct Case {
        const char* what;
        Rgb attenuation;
        f32 attenuationDist;
        Rgb emission;
        f32 emissionDist;
        // Seen through the box, 2 units thick, against a ground glowing 1.
        Rgb expected;
    };
    const Case cases[] = {
        // Half the light is left after 1 unit, a quarter after 2.
        {"absorbing", Rgb(0.5f, 1.f, 0.25f, 1.f), 1.f, Rgb(), 0.f, Rgb(0.25f, 1.f, 1.f / 16.f, 1.f)},
        // Without extinction the emission adds up along the path: 2 units of 0.5 / 4 per unit.
        {"emitting", Rgb(1.f, 1.f, 1.f, 1.f), 0.f, Rgb(0.5f, 0.5f, 0.5f, 1.f), 4.f, grey(1.25f)},
        // With extinction k per unit it adds e / k (1 - T): e = 1 / 2, k = ln 2, T = 1 / 4.
        {"both", Rgb(0.5f, 0.5f, 0.5f, 1.f), 1.f, grey(1.f), 2.f, grey(0.25f + 0.5f / std::log(2.f) * 0.75f)},
    };
    for (const Case& c : cases) {
        Stage s;
        s.square(20.f, 0.f, glow(MaterialMapSlot(grey(1.f))), 0);
        const SharedPtr<SimpleMediumParams> medium = makeShared<SimpleMediumParams>();
        SimpleMediumParams::MediumParamsData& m = medium->data();
        m.set(m.attenuationColor, MaterialMapSlot(c.attenuation));
        m.set(m.attenuationDist, c.attenuationDist);
        m.set(m.emissionColor, MaterialMapSlot(c.emission));
        m.set(m.emissionDist, c.emissionDist);
        m.set(m.scatteringAlbedo, MaterialMapSlot(Rgb()));
        mediumBox(s, medium);
        s.render(1);
        expectColour(s.beauty(0.f, 0.f), c.expected, 1e-4f, c.what);
        expectColour(s.beauty(3.f, 3.f), grey(1.f), 1e-5f, std::string(c.what) + " beside the box");
    }
}

TEST(ShadingTest, ScatteringMediumShowsTheLightItIsIn) {
    enum class Light { NONE, SUN, HOST };
    const auto through = [](const Light lit) {
        Stage s;
        s.square(20.f, 0.f, diffuse(MaterialMapSlot::scalar(0.f)), 0);
        const SharedPtr<SimpleMediumParams> medium = makeShared<SimpleMediumParams>();
        SimpleMediumParams::MediumParamsData& m = medium->data();
        m.set(m.attenuationColor, MaterialMapSlot(grey(0.5f)));
        m.set(m.attenuationDist, 1.f);
        m.set(m.scatteringAlbedo, MaterialMapSlot(grey(1.f)));
        mediumBox(s, medium);
        if (lit == Light::SUN) {
            s.sun(Dir(0.f, 0.f, 1.f), grey(4.f * PI));
        } else if (lit == Light::HOST) {
            s.scene.addLightShader(s.node(6), makeShared<Testing::DistantHostLight>(Dir(0.f, 0.f, 1.f), 4.f * PI));
        }
        s.render(1);
        return s.beauty(0.f, 0.f).g;
    };
    EXPECT_EQ(through(Light::NONE), 0.f);
    // All extinction scatters (k = ln 2): k x 4pi / 4pi x (1 - 1/4) / k, whether the core or the host lights it.
    EXPECT_NEAR(through(Light::SUN), 0.75f, 1e-4f);
    EXPECT_NEAR(through(Light::HOST), 0.75f, 1e-4f);
}

/// A medium in the box |x|, |y| <= 1, 0 <= z <= 2 of its own space that absorbs ln 2 per unit where x > 0 and
/// glows 0.25 per unit elsewhere.
class HalfBoxMedium final : public IMediumWithGeometry {
public:
    MediumSample evaluate(const Pos& p) const override {
        MediumSample sample;
        if (std::abs(p.x) > 1.f || std::abs(p.y) > 1.f || p.z < 0.f || p.z > 2.f) {
            return sample;
        }
        if (p.x > 0.f) {
            sample.absorption = grey(std::log(2.f));
        } else {
            sample.emission = grey(0.25f);
        }
        return sample;
    }
    Rgb march(const Pos& from, const Pos& to) const override {
        Rgb through(1.f, 1.f, 1.f, 1.f);
        constexpr i32 STEPS = 256;
        for (i32 i = 0; i < STEPS; ++i) {
            const f32 k = evaluate(from + offset(from, to) * ((f32(i) + 0.5f) / STEPS)).absorption.r;
            through = through * std::exp(-k * length(offset(from, to)) / STEPS);
        }
        return through;
    }
    f32 stepSize() const override { return 0.05f; }
    bool singleScatteringOnly() const override { return false; }
    AxisBox bounds() const override { return AxisBox{Pos(-1.f, -1.f, 0.f), Pos(1.f, 1.f, 2.f)}; }
    u8 mediumKind() const override { return u8(IGeometryGroup::MediumKind::GRID); }
    AnimatedType<AffineTm> instanceTransform() const override { return AnimatedType<AffineTm>(AffineTm()); }
};

TEST(ShadingTest, VolumeBoxesAreMarchedInTheirOwnSpace) {
    Stage s;
    s.square(20.f, 0.f, glow(MaterialMapSlot(grey(1.f))), 0);
    const SharedPtr<IGeometryGroup> group = s.scene.createGeometryGroup(50, true);
    group->setVolume(SharedPtr<IMediumWithGeometry>(makeShared<HalfBoxMedium>()));
    // Placed one unit towards +x and three up: its absorbing half covers 1 <= x <= 2 of the world.
    group->addInstance(AnimatedType<AffineTm>(AffineTm::translation(Dir(1.f, 0.f, 3.f))), s.node(3));
    s.render(1);
    struct Case {
        const char* what;
        f32 x;
        Rgb expected;
    };
    const Case cases[] = {
        {"absorbing half, 2 units deep", 1.75f, grey(0.25f)},
        {"glowing half, 2 units deep", 0.75f, grey(1.5f)},
        {"beside the box", 3.25f, grey(1.f)},
    };
    for (const Case& c : cases) {
        expectColour(s.beauty(c.x, 0.f), c.expected, 1e-4f, c.what);
    }
}

TEST(ShadingTest, SunColourFollowsItsModeElevationTurbidityAndSize) {
    const Dir toSun = normalize(Dir(0.f, 1.f, 1.f));
    const f32 height = toSun.z;
    const auto groundUnder = [&](const Sun::ColorMode mode, const f32 turbidity) {
        Stage s;
        s.square(20.f, 0.f, diffuse(MaterialMapSlot::scalar(1.f)));
        Sun sun;
        sun.set(sun.dirToSun, toSun);
        sun.set(sun.colorMultiplier, grey(PI));
        sun.set(sun.colorMode, mode);
        sun.set(sun.turbidity, turbidity);
        s.scene.addSun(sun, s.node(7));
        s.render(1);
        return s.beauty(0.f, 0.f);
    };
    // Within the spread of the sun's disc, which tilts the light by up to 0.27 degrees.
    expectColour(groundUnder(Sun::ColorMode::CONSTANT_WHITE, 2.5f), grey(height), 5e-3f, "constant white");
    for (const f32 turbidity : {2.f, 6.f}) {
        const Rgb air(std::exp(-0.06f * turbidity / height), std::exp(-0.1f * turbidity / height),
                      std::exp(-0.16f * turbidity / height), 1.f);
        expectColour(groundUnder(Sun::ColorMode::REALISTIC, turbidity), air * height, 5e-3f,
                     "realistic at turbidity " + std::to_string(turbidity));
    }
}

TEST(ShadingTest, LargerSunsSoftenShadowEdges) {
    // A ball of radius 0.9 centred 2 above the ground, the sun overhead: points 1 to 1.5 from the axis are outside
    // the sharp shadow, but a disc 64 times the sun's (0.3 radians across its radius) is partly behind the ball.
    const auto at = [](const f32 size) {
        Stage s;
        s.square(20.f, 0.f, diffuse(MaterialMapSlot::scalar(1.f)), 0);
        s.sphere(Pos(0.f, 0.f, 2.f), 0.9f, diffuse(MaterialMapSlot::scalar(1.f)));
        s.sun(Dir(0.f, 0.f, 1.f), grey(PI), Sun::ColorMode::CONSTANT_WHITE, size);
        s.render(64);
        return s.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, Stage::over(1.25f, 0.f)).r;
    };
    EXPECT_NEAR(at(1.f), 1.f, 1e-3f);
    const f32 soft = at(64.f);
    EXPECT_GT(soft, 0.05f);
    EXPECT_LT(soft, 0.95f);
}

/// An emitter of radiance `colour` that the camera does not see, so that the ground below it shows.
SharedPtr<IMaterialHandle> panel(const MaterialMapSlot& colour, SharedPtr<Entity> profile = nullptr,
                                 const f32 directionality = 0.f) {
    // Facing up, away from the ground it lights with its back.
    const SharedPtr<NativeMtlHandle> lamp = twoSided(glow(colour, true));
    EmissionData emission = lamp->data().get(lamp->data().emission);
    emission.set(emission.profile, std::move(profile));
    emission.set(emission.directionality, directionality);
    lamp->data().set(lamp->data().emission, emission);
    const SharedPtr<RaySwitcherMtlHandle> hidden = makeShared<RaySwitcherMtlHandle>();
    RaySwitcherMtlData& data = hidden->data();
    data.set(data.baseMaterial, SharedPtr<IMaterialHandle>(lamp));
    data.set(data.gi, true);
    return hidden;
}

/// The white ground at (x, 0) under a square panel of half-size `half` at height `height`.
Rgb groundUnderPanel(const SharedPtr<IMaterialHandle>& lamp, const f32 half, const f32 height, const f32 x) {
    Stage s;
    s.square(20.f, 0.f, diffuse(MaterialMapSlot::scalar(1.f)), 0);
    s.square(half, height, lamp, 1);
    s.render(256);
    return s.beauty(x, 0.f);
}

TEST(ShadingTest, PhotometricProfileShapesAnAreaLight) {
    // Candela falling linearly from 1 straight down to 0 at 90 degrees (vertical angles 0, 90, 180).
    const SharedPtr<Vantor::Io::IesLight> profile =
        makeShared<Vantor::Io::IesLight>(Stack<f32>{0.f, 90.f, 180.f}, Stack<f32>{0.f}, Stack<f32>{1.f, 0.f, 0.f});
    const MaterialMapSlot colour(grey(10.f));
    for (const f32 x : {0.25f, 2.75f}) {
        // At the angle a off the light's axis the profile keeps 1 - a / 90 of the light.
        const f32 angle = std::atan2(x, 4.f) * 180.f / PI;
        const f32 plain = groundUnderPanel(panel(colour), 0.25f, 4.f, x).g;
        ASSERT_GT(plain, 0.f);
        EXPECT_NEAR(groundUnderPanel(panel(colour, profile), 0.25f, 4.f, x).g / plain, 1.f - angle / 90.f, 0.03f)
            << angle << " degrees";
    }
}

TEST(ShadingTest, DirectionalAreaLightGathersItsLightAroundItsNormal) {
    // Directionality 0.5: n = 1 / 0.25 - 1 = 3, so the light at angle a from the normal scales by 2.5 cos^3 a.
    const MaterialMapSlot colour(grey(10.f));
    for (const f32 x : {0.25f, 2.75f}) {
        const f32 cosine = 4.f / std::hypot(x, 4.f);
        const f32 plain = groundUnderPanel(panel(colour), 0.25f, 4.f, x).g;
        ASSERT_GT(plain, 0.f);
        EXPECT_NEAR(groundUnderPanel(panel(colour, nullptr, 0.5f), 0.25f, 4.f, x).g / plain,
                    2.5f * cosine * cosine * cosine, 0.05f)
            << x;
    }
    // Seen along its normal it glows brighter by the same factor.
    Stage s;
    const SharedPtr<NativeMtlHandle> beam = glow(MaterialMapSlot(grey(1.f)));
    EmissionData emission = beam->data().get(beam->data().emission);
    emission.set(emission.directionality, 0.5f);
    beam->data().set(beam->data().emission, emission);
    s.square(1.f, 6.f, beam, 2);
    s.render(1);
    expectColour(s.beauty(0.f, 0.f), grey(2.5f), 1e-5f, "seen along the normal");
}

TEST(ShadingTest, TexturedAreaLightLightsWithItsMap) {
    // Dark where u < 0.5 (towards -x), bright on the other half, the panel 4 wide just above the ground.
    const MaterialMapSlot textured(
        Rgb(), makeShared<RuleMap>([](const IShadeContext& c) { return grey(c.uvw(1).x < 0.5f ? 0.f : 20.f); }));
    const f32 left = groundUnderPanel(panel(textured), 2.f, 1.f, -2.75f).g;
    const f32 right = groundUnderPanel(panel(textured), 2.f, 1.f, 2.75f).g;
    // The bright half is near the right point and far from the left one, which it still reaches.
    EXPECT_GT(right, 3.f * left);
    EXPECT_GT(left, 0.f);
    const MaterialMapSlot dark(Rgb(), makeShared<RuleMap>([](const IShadeContext&) { return grey(0.f); }));
    EXPECT_EQ(groundUnderPanel(panel(dark), 2.f, 1.f, 2.75f).g, 0.f);
}

} // namespace

RenderElementData elementOf(const i32 code) {
    RenderElementData data;
    data.setElementType(code);
    return data;
}

/// A raw component element of `component`: its light before the surface's colours filter it.
RenderElementData rawComponentOf(const BsdfComp component) {
    RenderElementData data = elementOf(1005);
    RenderElementParams::RawComponent raw;
    raw.set(raw.type, component);
    data.set(data.rawComponent, raw);
    return data;
}

/// A light-select element of the nodes, also taking the environment when `environment`.
RenderElementData lightSelectOf(const Stack<OpaqueHandle>& nodes, const bool environment, OpaqueHandle sky) {
    RenderElementData data = elementOf(1006);
    RenderElementParams::LightSelect select;
    select.set(select.includedNodes, nodes);
    if (environment) {
        select.set(select.includedEnvironments, Stack<OpaqueHandle>{sky});
    }
    data.set(data.lightSelect, select);
    return data;
}

/// A components element of the diffuse component's direct or indirect light.
RenderElementData diffuseComponent(const bool indirect) {
    RenderElementData data = elementOf(1002);
    RenderElementParams::Components components;
    BsdfCompSelector diffuseOnly;
    diffuseOnly.set(BsdfComp::DIFFUSE, true);
    components.set(indirect ? components.indirectIncluded : components.directIncluded, diffuseOnly);
    data.set(data.components, components);
    return data;
}

TEST(ShadingTest, TheEnvironmentLightsWhatItsUnblockedSkyReaches) {
    // A white ground under the environment: it receives D × the cosine-weighted mean of the sky it sees. The pixel
    // over the origin; a black ball of radius 1 centred at (2, 0, 2) hides sin²α cos θ = (1/8)(1/√2) of the sky.
    struct Case {
        const char* what;
        std::function<Rgb(const Dir&)> sky;
        bool ball;
        Rgb expected;
    };
    const Rgb blue(0.2f, 0.4f, 0.8f, 1.f);
    const f32 hidden = 0.125f / std::sqrt(2.f);
    const Case cases[] = {
        {"an even sky", [&](const Dir&) { return blue; }, false, blue},
        {"a sky above the horizon only", [](const Dir& d) { return d.z > 0.f ? grey(1.f) : grey(5.f); }, false,
         grey(1.f)},
        // A cap of 60 degrees round the zenith holds sin² 60° of the cosine-weighted hemisphere.
        {"a cap round the zenith", [](const Dir& d) { return d.z > 0.5f ? grey(1.f) : Rgb(0.f, 0.f, 0.f, 1.f); }, false,
         grey(0.75f)},
        {"an even sky partly hidden by a ball", [](const Dir&) { return grey(1.f); }, true, grey(1.f - hidden)},
    };
    for (const Case& c : cases) {
        Stage s;
        s.square(50.f, 0.f, diffuse(MaterialMapSlot::scalar(1.f)), 0);
        if (c.ball) {
            s.sphere(Pos(2.f, 0.f, 2.f), 1.f, diffuse(MaterialMapSlot::scalar(0.f)));
        }
        const std::function<Rgb(const Dir&)> sky = c.sky;
        s.scene.setEnvironment(-1, ColorOrMap(Rgb(), makeShared<RuleMap>([sky](const IShadeContext& context) {
                                                  return sky(context.ray().direction);
                                              })));
        s.frameBuffer.addElement(lightSelectOf({}, true, s.node(6)));
        s.frameBuffer.addElement(diffuseComponent(false));
        s.render(256);
        const Pixel centre = Stage::over(0.f, 0.f);
        const Rgb beauty = s.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, centre);
        expectColour(beauty, c.expected, 0.03f, c.what);
        // It is the environment's light, direct light of the diffuse component.
        expectColour(s.frameBuffer.getStoredPixel(0, centre), beauty, 1e-4f, std::string(c.what) + ", its layer");
        expectColour(s.frameBuffer.getStoredPixel(1, centre), beauty, 1e-4f, std::string(c.what) + ", direct");
    }
}

TEST(ShadingTest, AGlossySurfaceReflectsTheSkyThroughItsLobe) {
    // At glossiness 0 the lobe's exponent is 0: (0 + 2)/2π cos⁰ = 1/π, so a white reflect colour under an even sky
    // of radiance L returns L, the raw glossy component too. The mean over the whole image evens out the lobe's
    // samples.
    Stage s;
    const SharedPtr<NativeMtlHandle> glossy = diffuse(MaterialMapSlot::scalar(0.f));
    glossy->data().set(glossy->data().reflect, MaterialMapSlot::scalar(1.f));
    glossy->data().set(glossy->data().reflectGlossiness, MaterialMapSlot::scalar(0.f));
    s.square(50.f, 0.f, glossy, 0);
    const Rgb sky = grey(1.f);
    s.scene.setEnvironment(-1, ColorOrMap(sky));
    s.frameBuffer.addElement(rawComponentOf(BsdfComp::REFLECT));
    s.render(64);
    for (const i32 channel : {FrameBufferChannel::BEAUTY, 0}) {
        Rgb mean;
        const Stack<Rgb> pixels = s.frameBuffer.copyImage(channel, FetchFlag::WITH_ALPHA)->pixels;
        for (const Rgb& pixel : pixels) {
            mean += pixel * (1.f / f32(Stage::SIZE * Stage::SIZE));
        }
        expectColour(mean, sky, 0.04f, channel == 0 ? "raw glossy" : "beauty");
    }
}

TEST(ShadingTest, ARawReflectionShowsTheLobeOfASurfaceThatReflectsNothing) {
    // The raw reflection is the lights' glossy lobe for a white reflect colour, whatever the surface's own: under a
    // sun of irradiance pi straight above, at glossiness 0 (exponent 0, the lobe 2/2pi), it reads 1, while the beauty
    // of a diffuse 0.5 surface that reflects nothing holds its diffuse light alone.
    Stage s;
    const SharedPtr<NativeMtlHandle> matte = diffuse(MaterialMapSlot::scalar(0.5f));
    matte->data().set(matte->data().reflect, MaterialMapSlot::scalar(0.f));
    matte->data().set(matte->data().reflectGlossiness, MaterialMapSlot::scalar(0.f));
    s.square(20.f, 0.f, matte);
    s.sun(Dir(0.f, 0.f, 1.f), grey(PI));
    s.frameBuffer.addElement(rawComponentOf(BsdfComp::REFLECT));
    s.render(1);
    const Pixel centre = Stage::over(0.f, 0.f);
    expectColour(s.frameBuffer.getStoredPixel(0, centre), grey(1.f), 1e-3f, "raw reflection");
    expectColour(s.beauty(0.f, 0.f), grey(0.5f), 1e-3f, "beauty");
}

/// The share of a plane below that a point at height h above it sees of the rectangle of sides w and l with a
/// corner under the point, weighted by the cosine (the form factor of a parallel rectangle).
f32 cornerShare(const f32 w, const f32 l, const f32 h) {
    const f32 x = w / h;
    const f32 y = l / h;
    const f32 rx = std::sqrt(1.f + x * x);
    const f32 ry = std::sqrt(1.f + y * y);
    return (x / rx * std::atan(y / rx) + y / ry * std::atan(x / ry)) / (2.f * PI);
}

TEST(ShadingTest, OneBounceCarriesTheLightOfTheSurfaceItMeets) {
    // A ceiling (half size 2, 4 above a large floor of colour F) seen from below: the sun overhead lights the floor
    // (radiance F, its irradiance being pi) but not the ceiling's underside, which gets only the floor's light by
    // one bounce: D × F × the floor's share outside the ceiling's shadow, the square of half size 2 under it.
    struct Case {
        const char* what;
        Rgb floor;
        i32 rayDepth;
        bool bounces;
    };
    const Case cases[] = {
        {"a white floor", grey(1.f), 25, true},
        {"a coloured floor", Rgb(1.f, 0.5f, 0.f, 1.f), 25, true},
        {"the least depth with a bounce", grey(1.f), 2, true},
        {"camera rays only", grey(1.f), 1, false},
    };
    constexpr f32 ceilingAlbedo = 0.5f;
    const f32 px = 0.25f;
    const f32 py = 0.25f;
    f32 shadow = 0.f;
    for (const f32 w : {2.f - px, 2.f + px}) {
        for (const f32 l : {2.f - py, 2.f + py}) {
            shadow += cornerShare(w, l, 4.f);
        }
    }
    for (const Case& c : cases) {
        Stage s;
        s.square(400.f, 0.f, diffuse(MaterialMapSlot(c.floor)), 0);
        s.square(2.f, 4.f, diffuse(MaterialMapSlot::scalar(ceilingAlbedo)), 1);
        s.sun(Dir(0.f, 0.f, 1.f), grey(PI));
        s.lookUpFromBelow(0.5f);
        s.settings.setProperty(117, Property(c.rayDepth));
        s.frameBuffer.addElement(diffuseComponent(true));
        s.frameBuffer.addElement(diffuseComponent(false));
        s.frameBuffer.addElement(lightSelectOf({s.node(7)}, false, {}));
        s.render(256);
        const Pixel at = Stage::over(px, py);
        const Rgb beauty = s.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, at);
        const Rgb expected = c.bounces ? c.floor * (ceilingAlbedo * (1.f - shadow)) : Rgb();
        expectColour(beauty, expected, 0.02f, c.what);
        expectColour(s.frameBuffer.getStoredPixel(0, at), beauty, 1e-4f, std::string(c.what) + ", indirect");
        expectColour(s.frameBuffer.getStoredPixel(1, at), Rgb(), 1e-6f, std::string(c.what) + ", direct");
        // The bounce of the sun's light is the sun's.
        expectColour(s.frameBuffer.getStoredPixel(2, at), beauty, 1e-4f, std::string(c.what) + ", sun's layer");
    }
}

TEST(ShadingTest, CausticsCarryTheLightThroughRefractionInCausticsMode) {
    // A glass box (|x|, |y| <= 0.5, 3 <= z <= 3.2) in a sun (or a host light) at 45 degrees from +X casts its shadow
    // on the ground at x from -3.7 to -2.5, beside the box as the camera sees it. The ground (colour 0.5) gets 0.5 in
    // the open.
    struct Case {
        const char* what;
        bool enabled;
        bool onlyInElement;
        u8 refractMode;
        Rgb caustics;
        bool inBeauty;
    };
    const Rgb colour(1.f, 0.5f, 0.25f, 1.f);
    const Rgb through = colour * 0.5f;
    const Case cases[] = {
        {"caustics off", false, false, 0, Rgb(), false},
        {"through glass in caustics mode", true, false, 0, through, true},
        {"only in the caustics element", true, true, 0, through, false},
        {"thin glass", true, false, 1, Rgb(), false},
        {"plain refraction", true, false, 2, Rgb(), false},
    };
    for (const bool host : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::string(host ? "host light, " : "sun, ") + c.what;
            Stage s;
            s.square(20.f, 0.f, diffuse(MaterialMapSlot::scalar(0.5f)), 0);
            const SharedPtr<NativeMtlHandle> glassy = glass(colour, 1.5f);
            glassy->data().set(glassy->data().refractMode, c.refractMode);
            s.box(0.5f, 3.f, 3.2f, glassy);
            const Dir toLight = normalize(Dir(1.f, 0.f, 1.f));
            if (host) {
                s.scene.addLightShader(s.node(7), makeShared<Testing::DistantHostLight>(toLight, PI * std::sqrt(2.f)));
            } else {
                s.sun(toLight, grey(PI * std::sqrt(2.f)));
            }
            s.settings.setProperty(945, Property(c.enabled));
            s.settings.setProperty(952, Property(c.onlyInElement));
            s.frameBuffer.addElement(elementOf(1018));
            s.frameBuffer.addElement(lightSelectOf({s.node(7)}, false, {}));
            s.render(16);
            const Pixel shadowed = Stage::over(-3.1f, 0.f);
            const Rgb beauty = s.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, shadowed);
            expectColour(s.frameBuffer.getStoredPixel(0, shadowed), c.caustics, 1e-3f, what + ", element");
            expectColour(beauty, c.inBeauty ? c.caustics : Rgb(), 1e-3f, what + ", beauty");
            if (!host) {
                expectColour(s.frameBuffer.getStoredPixel(1, shadowed), beauty, 1e-4f, what + ", sun's layer");
            }
            expectColour(s.beauty(2.f, 0.f), grey(0.5f), 1e-3f, what + ", in the open");
        }
    }
}

TEST(ShadingTest, MapsSeeTheCornerWeightsAndTheInstanceOfTheirPoint) {
    // The square's faces are (-4, -4), (4, -4), (4, 4) and (-4, -4), (4, 4), (-4, 4); the points are pixel centres.
    Stage s;
    s.square(4.f, 0.f, glow(MaterialMapSlot(Rgb(), makeShared<RuleMap>([](const IShadeContext& c) {
                                                const Dir b = c.barycentrics();
                                                return Rgb(b.x, b.y, b.z, 1.f);
                                            }))));
    s.render(16);
    expectColour(s.beauty(2.25f, -2.25f), Rgb(0.21875f, 0.5625f, 0.21875f, 1.f), 0.02f, "first face");
    expectColour(s.beauty(-2.25f, 2.25f), Rgb(0.21875f, 0.21875f, 0.5625f, 1.f), 0.02f, "second face");

    // Two placed instances tell themselves apart, in the order they are placed.
    Stage two;
    const SharedPtr<NativeMtlHandle> byInstance = glow(MaterialMapSlot(
        Rgb(), makeShared<RuleMap>([](const IShadeContext& c) { return grey(0.1f * f32(c.instanceId() + 1)); })));
    two.square(4.f, 0.f, byInstance);
    two.square(1.f, 1.f, byInstance);
    two.render(1);
    expectColour(two.beauty(3.f, 3.f), grey(0.1f), 1e-5f, "the ground");
    expectColour(two.beauty(0.f, 0.f), grey(0.2f), 1e-5f, "the square above it");
}

/// A map whose bump is one slope everywhere.
class SlopeMap final : public IMap {
public:
    explicit SlopeMap(const Dir& slope)
        : mSlope(slope) {}
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {}; }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return mSlope; }
    void prepareForRendering() const override {}

private:
    Dir mSlope;
};

TEST(ShadingTest, BumpTiltsTheShadingNormalByTheSlopeAlongTheSurface) {
    struct Case {
        const char* name;
        Dir slope;
        f32 intensity;
        bool enabled;
        Dir normal;
    };
    const Case cases[] = {
        {"no slope", Dir(), 1.f, true, Dir(0.f, 0.f, 1.f)},
        {"a slope along X", Dir(1.f, 0.f, 0.f), 1.f, true, normalize(Dir(-1.f, 0.f, 1.f))},
        {"times the intensity", Dir(0.f, 2.f, 0.f), 0.25f, true, normalize(Dir(0.f, -0.5f, 1.f))},
        {"only the part along the surface", Dir(1.f, 0.f, 5.f), 1.f, true, normalize(Dir(-1.f, 0.f, 1.f))},
        {"a disabled bump", Dir(1.f, 0.f, 0.f), 1.f, false, Dir(0.f, 0.f, 1.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The square glows with its shading normal, n / 2 + 0.5.
        const SharedPtr<NativeMtlHandle> material =
            glow(MaterialMapSlot(Rgb(), makeShared<RuleMap>([](const IShadeContext& context) {
                                     const Dir n = context.normal(0);
                                     return Rgb(0.5f * n.x + 0.5f, 0.5f * n.y + 0.5f, 0.5f * n.z + 0.5f, 1.f);
                                 })));
        BumpData bump;
        bump.set(bump.map, Optional<ColorOrMap>(ColorOrMap(Rgb(), makeShared<SlopeMap>(c.slope))));
        bump.set(bump.intensity, c.intensity);
        bump.set(bump.enabled, c.enabled);
        material->data().set(material->data().bump, bump);
        Stage s;
        s.square(4.f, 0.f, material);
        s.render(1);
        const Dir& n = c.normal;
        expectColour(s.beauty(1.f, 1.f), Rgb(0.5f * n.x + 0.5f, 0.5f * n.y + 0.5f, 0.5f * n.z + 0.5f, 1.f), 1e-4f,
                     "the normal");
    }
}

TEST(ShadingTest, MapsTraceTheSceneForTheNearestSurface) {
    struct Case {
        const char* name;
        /// Where the ray starts, below the shaded point of the ground, and where it goes.
        f32 below;
        Dir direction;
        f32 reach;
        /// The distance found and the normal's Z (0: nothing found).
        f32 distance;
        f32 normalZ;
    };
    const Case cases[] = {
        {"down to the square below", 0.5f, Dir(0.f, 0.f, -1.f), 10.f, 1.5f, 1.f},
        {"beyond the reach", 0.5f, Dir(0.f, 0.f, -1.f), 1.f, 0.f, 0.f},
        {"up to the back of the square below, wound upwards", 3.f, Dir(0.f, 0.f, 1.f), 10.f, 1.f, 1.f},
        {"nothing above the ground", -0.5f, Dir(0.f, 0.f, 1.f), 100.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ground glows with what the ray found: its distance / 10 in red, its normal's Z / 2 + 0.5 in green.
        const SharedPtr<NativeMtlHandle> ground = glow(MaterialMapSlot(
            Rgb(), makeShared<RuleMap>([&c](const IShadeContext& context) {
                const Pos from = context.position() - Dir(0.f, 0.f, c.below);
                const Optional<SurfaceFound> found = context.traceSurface(from, c.direction, c.reach);
                return found ? Rgb(found->distance / 10.f, 0.5f * found->normal.z + 0.5f, 1.f, 1.f) : grey(0.f);
            })));
        Stage s;
        s.square(4.f, 0.f, ground);
        s.square(4.f, -2.f, diffuse(MaterialMapSlot::scalar(0.5f)));
        s.render(1);
        const Rgb expected = c.normalZ == 0.f ? grey(0.f) : Rgb(c.distance / 10.f, 0.5f * c.normalZ + 0.5f, 1.f, 1.f);
        expectColour(s.beauty(1.f, -1.f), expected, 1e-4f, "what the ray found");
    }
}

TEST(ShadingTest, TangentsPointWhereTheCoordinatesGrowAcrossTheFace) {
    // The square |x|, |y| <= 4 with channel-1 coordinates laid out in three ways (corners (-4, -4), (4, -4), (4, 4),
    // (-4, 4)).
    struct Case {
        const char* name;
        Stack<Pos> uvs;
        Dir u;
        Dir v;
    };
    const Case cases[] = {
        {"U along X, V along Y", {Pos(0, 0, 0), Pos(1, 0, 0), Pos(1, 1, 0), Pos(0, 1, 0)}, Dir(1, 0, 0), Dir(0, 1, 0)},
        {"U along Y, V along X", {Pos(0, 0, 0), Pos(0, 1, 0), Pos(1, 1, 0), Pos(1, 0, 0)}, Dir(0, 1, 0), Dir(1, 0, 0)},
        {"U against X, twice as fast",
         {Pos(2, 0, 0), Pos(0, 0, 0), Pos(0, 1, 0), Pos(2, 1, 0)},
         Dir(-1, 0, 0),
         Dir(0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const i32 which : {0, 1}) {
            Stage s;
            // The square glows with the tangent, t / 2 + 0.5.
            s.square(4.f, 0.f,
                     glow(MaterialMapSlot(Rgb(), makeShared<RuleMap>([which](const IShadeContext& context) {
                                              const Dir t = context.tangentFrame(1)[which];
                                              return Rgb(0.5f * t.x + 0.5f, 0.5f * t.y + 0.5f, 0.5f * t.z + 0.5f, 1.f);
                                          }))),
                     0, c.uvs);
            s.render(1);
            const Dir& t = which == 0 ? c.u : c.v;
            for (const auto& [x, y] : {std::pair{2.f, -2.f}, std::pair{-2.f, 2.f}}) {
                expectColour(s.beauty(x, y), Rgb(0.5f * t.x + 0.5f, 0.5f * t.y + 0.5f, 0.5f * t.z + 0.5f, 1.f), 1e-4f,
                             which == 0 ? "U" : "V");
            }
        }
    }
}

TEST(ShadingTest, FractalsAreTracedThroughTheirOwnIntersection) {
    // The fractal is its object-space intersection placed by its instance: the unit sphere for a mandelbulb, nothing
    // for a map-driven fractal without a map. Under a sun from 45 degrees a white ground reads cos 45 where it is lit.
    const f32 lit = std::cos(PI / 4.f);
    struct Case {
        const char* what;
        VolumeFractalObjectConfig::Type type;
        // The green at the centre (the red ball has none, the white ground cos 45), and the ground where the
        // ball's shadow would fall.
        f32 centreGreen;
        f32 shadowed;
    };
    const Case cases[] = {
        {"a mandelbulb shows and casts its shadow", VolumeFractalObjectConfig::Type::MANDELBULB, 0.f, 0.f},
        {"a map-driven fractal without a map is empty", VolumeFractalObjectConfig::Type::TEXMAP, lit, lit},
    };
    for (const Case& c : cases) {
        Stage s;
        s.square(20.f, 0.f, diffuse(MaterialMapSlot::scalar(1.f)), 0);
        const SharedPtr<IGeometryGroup> group = s.scene.createGeometryGroup(s.nextGroup++, false);
        const SharedPtr<VolumeFractalObjectConfig> fractal = makeShared<VolumeFractalObjectConfig>();
        fractal->set(fractal->type, c.type);
        group->setVolume(fractal);
        s.place(group, AffineTm::translation(Dir(0.f, 0.f, 2.f)), diffuse(MaterialMapSlot(Rgb(1.f, 0.f, 0.f, 1.f))), 1);
        s.sun(normalize(Dir(1.f, 0.f, 1.f)), grey(PI));
        s.render(1);
        // The ball's top is lit over the centre; its shadow lies 2 units aside (the sun's disc spreads its light by
        // a few thousandths).
        const Rgb centre = s.beauty(0.f, 0.f);
        EXPECT_GT(centre.r, 0.5f) << c.what;
        EXPECT_NEAR(centre.g, c.centreGreen, 2e-3f) << c.what;
        expectColour(s.beauty(-2.f, 0.f), grey(c.shadowed), 2e-3f, c.what);
    }
}

TEST(ShadingTest, HairStrandsAreRibbonsOrTubesWithTheirStrandAndCoordinates) {
    // Two straight strands across the view, strand 0 at y = 2 and strand 1 at y = -2, of radius 0.5, lit by a sun
    // straight above. The material reads the strand (red for strand 1, blue else) and the position along the strand
    // (channel 0's third coordinate) as green.
    const SharedPtr<IMap> byStrand = makeShared<RuleMap>([](const IShadeContext& c) {
        const f32 along = c.uvw(0).z;
        return c.primitiveIndex() == 1 ? Rgb(1.f, along, 0.f, 1.f) : Rgb(0.f, along, 1.f, 1.f);
    });
    for (const bool planes : {true, false}) {
        Stage s;
        const SharedPtr<IGeometryGroup> group = s.scene.createGeometryGroup(s.nextGroup++, false);
        HairGeometry& hair = group->createHair(0, 2, planes);
        Stack<Pos>& uvws = hair.getUvwBuffer(0, 6);
        for (i32 strand = 0; strand < 2; ++strand) {
            const f32 y = strand == 0 ? 2.f : -2.f;
            hair.strandPoints(strand) = {Pos(-3.f, y, 1.f), Pos(0.f, y, 1.f), Pos(3.f, y, 1.f)};
            hair.strandRadii(strand) = {0.5f, 0.5f, 0.5f};
            hair.setUvwStart(0, strand, 3 * strand);
            for (i32 p = 0; p < 3; ++p) {
                uvws[3 * strand + p] = Pos(0.f, 0.f, 0.5f * f32(p));
            }
        }
        s.place(group, AffineTm(), diffuse(MaterialMapSlot(Rgb(), byStrand)), 1);
        s.sun(Dir(0.f, 0.f, 1.f), grey(PI));
        s.render(1);
        const std::string what = planes ? "planes" : "tubes";
        // The pixels right of x = 0 lie between 0.5 and 0.583 along the strand, those right of x = -1.5 between 0.25
        // and 0.333.
        const Rgb middle = s.beauty(0.f, -2.f);
        const Rgb nearRoot = s.beauty(-1.5f, 2.f);
        if (planes) {
            // A ribbon faces the ray, and so the sun above: the colours read as they are.
            expectColour(middle, Rgb(1.f, 0.5417f, 0.f, 1.f), 0.05f, what + ", strand 1");
            expectColour(nearRoot, Rgb(0.f, 0.2917f, 1.f, 1.f), 0.05f, what + ", strand 0");
        } else {
            // A tube's normal turns away from the sun towards its sides.
            EXPECT_GT(middle.r, 0.f) << what;
            EXPECT_LT(middle.r, 0.95f) << what;
            EXPECT_GT(nearRoot.b, 0.f) << what;
            EXPECT_LT(nearRoot.b, 0.95f) << what;
        }
        // Between the strands nothing is hit.
        expectColour(s.beauty(0.f, 0.f), Rgb(), 1e-6f, what + ", between");
    }
}

TEST(ShadingTest, ComponentElementsHoldTheLightThroughGlassMediaAndTranslucentSurfaces) {
    // Each scene's light reaches the camera through one way only; the components element of that way holds it, the
    // direct diffuse one holds nothing of it.
    struct Case {
        const char* what;
        std::function<void(Stage&)> build;
        // The way's element: its direct and indirect component, and whether it takes the volumetric light.
        std::optional<BsdfComp> component;
        bool volumetric;
        Rgb expected;
    };
    const Rgb tint(0.5f, 1.f, 0.25f, 1.f);
    const Case cases[] = {
        // A clear ball of index 1 over a ground glowing red at x > 0: the ground seen through it.
        {"refraction",
         [](Stage& s) {
             s.square(20.f, 0.f, splitGlow(), 0);
             s.sphere(Pos(0.f, 0.f, 10.f), 2.f, glass(Rgb(1.f, 1.f, 1.f, 1.f), 1.f));
         },
         BsdfComp::REFRACT, false, Rgb(1.f, 0.f, 0.f, 1.f)},
        // A box 2 units thick glowing 0.5 / 4 per unit, without extinction, over a black ground.
        {"a medium",
         [](Stage& s) {
             s.square(20.f, 0.f, diffuse(MaterialMapSlot::scalar(0.f)), 0);
             const SharedPtr<SimpleMediumParams> medium = makeShared<SimpleMediumParams>();
             SimpleMediumParams::MediumParamsData& m = medium->data();
             m.set(m.attenuationColor, MaterialMapSlot(grey(1.f)));
             m.set(m.attenuationDist, 0.f);
             m.set(m.emissionColor, MaterialMapSlot(grey(0.5f)));
             m.set(m.emissionDist, 4.f);
             m.set(m.scatteringAlbedo, MaterialMapSlot(Rgb()));
             mediumBox(s, medium);
         },
         std::nullopt, true, grey(0.25f)},
        // A black sheet of translucency colour T and fraction 1 lit from behind by a sun of irradiance pi: T x pi / pi.
        {"translucency",
         [&](Stage& s) {
             const SharedPtr<NativeMtlHandle> sheet = diffuse(MaterialMapSlot::scalar(0.f));
             sheet->data().set(sheet->data().translucency, MaterialMapSlot(tint));
             sheet->data().set(sheet->data().translucencyFraction, MaterialMapSlot::scalar(1.f));
             s.square(20.f, 0.f, sheet, 0);
             s.sun(Dir(0.f, 0.f, -1.f), grey(PI));
         },
         BsdfComp::TRANSLUCENCY, false, tint},
    };
    for (const Case& c : cases) {
        Stage s;
        c.build(s);
        RenderElementData way = elementOf(1002);
        RenderElementParams::Components components;
        BsdfCompSelector included;
        if (c.component) {
            included.set(*c.component, true);
        }
        components.set(components.directIncluded, included);
        components.set(components.indirectIncluded, included);
        components.set(components.volumetricDirectIncluded, c.volumetric);
        components.set(components.volumetricIndirectIncluded, c.volumetric);
        way.set(way.components, components);
        s.frameBuffer.addElement(way);
        s.frameBuffer.addElement(diffuseComponent(false));
        s.render(1);
        const Pixel seen = Stage::over(0.5f, 0.f);
        expectColour(s.beauty(0.5f, 0.f), c.expected, 1e-4f, std::string(c.what) + ", beauty");
        expectColour(s.frameBuffer.getStoredPixel(0, seen), c.expected, 1e-4f, std::string(c.what) + ", its element");
        expectColour(s.frameBuffer.getStoredPixel(1, seen), Rgb(), 1e-6f, std::string(c.what) + ", direct diffuse");
    }
}
