#include "DistantHostLight.h"

#include "vantor/pixels/Renderer.h"


#include "tulmar/core/Exception.h"
#include "tulmar/thread/Scheduler.h"
#include "vantor/post/BloomGlare.h"
#include "vantor/post/ColorMapping.h"
#include "vantor/props/SimpleSettings.h"
#include "vantor/render/RenderStamp.h"
#include "vantor/scene/AttributeKey.h"
#include "vantor/scene/IMap.h"
#include "vantor/scene/IScene.h"
#include "vantor/scene/Lights.h"
#include "vantor/scene/MaterialHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr f32 PI = std::numbers::pi_v<f32>;

/// A checkerboard in world space, cells `cell` wide, so that its expected colour does not depend on how the
/// renderer parameterises surfaces.
class WorldChecker final : public IMap {
public:
    static constexpr f32 cell = 0.5f;
    static constexpr f32 dark = 0.2f;
    static constexpr f32 light = 0.8f;

    static f32 at(const Pos& p) {
        const i32 sum = i32(std::floor(p.x / cell)) + i32(std::floor(p.y / cell)) + i32(std::floor(p.z / cell));
        return (sum & 1) ? light : dark;
    }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache*) const override {
        const f32 value = at(context.position());
        return {Rgb(value, value, value, 1.f), 1.f};
    }
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache*) const override { return {at(context.position())}; }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {}; }
    void prepareForRendering() const override {}
};

/// A map that knows its colour only once it is prepared for rendering, as maps that fill caches from their data do.
class PreparedColour final : public IMap {
public:
    explicit PreparedColour(const Rgb& color)
        : mColor(color) {}

    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {mShown, 1.f}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {mShown.r}; }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {}; }
    void prepareForRendering() const override { mShown = mColor; }

private:
    Rgb mColor;
    mutable Rgb mShown;
};

SharedPtr<NativeMtlHandle> diffuseMaterial(const MaterialMapSlot& diffuse) {
    const SharedPtr<NativeMtlHandle> material = makeShared<NativeMtlHandle>();
    material->data().set(material->data().diffuse, diffuse);
    return material;
}

SharedPtr<NativeMtlHandle> withGBufferId(SharedPtr<NativeMtlHandle> material, const i32 id) {
    CommonMtlData common = material->data().get(material->data().common);
    common.set(common.gBufferId, id);
    material->data().set(material->data().common, common);
    return material;
}

SharedPtr<NativeMtlHandle> emitter(const f32 radiance) {
    const SharedPtr<NativeMtlHandle> material = diffuseMaterial(MaterialMapSlot::scalar(0.f));
    EmissionData emission = material->data().get(material->data().emission);
    emission.set(emission.enabled, true);
    emission.set(emission.color, MaterialMapSlot(Rgb(radiance, radiance, radiance, 1.f)));
    material->data().set(material->data().emission, emission);
    return material;
}

RenderElementData element(const i32 code) {
    RenderElementData data;
    data.setElementType(code);
    return data;
}

/// A components element with the direct light of every component: its sets start empty.
RenderElementData directLight() {
    RenderElementData data = element(1002);
    RenderElementParams::Components components;
    BsdfCompSelector all;
    for (const BsdfComp comp : {BsdfComp::DIFFUSE, BsdfComp::TRANSLUCENCY, BsdfComp::REFLECT, BsdfComp::REFRACT}) {
        all.set(comp, true);
    }
    components.set(components.directIncluded, all);
    data.set(data.components, components);
    return data;
}

RenderElementData lightSelect(const Stack<OpaqueHandle>& nodes, const bool rest) {
    RenderElementData data = element(1006);
    RenderElementParams::LightSelect select;
    select.set(select.includedNodes, nodes);
    select.set(select.includeRest, rest);
    data.set(data.lightSelect, select);
    return data;
}

Stack<Rgb> pixelsOf(const IFrameBuffer& frameBuffer, const i32 channel) {
    return frameBuffer.copyImage(channel, FetchFlag::WITH_ALPHA)->pixels;
}

/// A render target: the scene, a frame buffer with elements, and the passes rendered on a given thread count.
struct Bench {
    IScene scene;
    IFrameBuffer frameBuffer;
    SimpleSettings settings;
    int nodes[8] = {};

    OpaqueHandle node(const i32 index) { return OpaqueHandle::of(&nodes[index]); }

    SharedPtr<IInstance> addSphere(const Pos& center, const f32 radius, const SharedPtr<IMaterialHandle>& material,
                                   const i32 nodeIndex) {
        const SharedPtr<IGeometryGroup> group = scene.createGeometryGroup(100 + nodeIndex, false);
        group->addSphere(SpherePrimitive{Pos(0.f, 0.f, 0.f), radius, 0});
        const SharedPtr<IInstance> instance = group->addInstance(
            AnimatedType<AffineTm>(AffineTm::translation(Dir(center.x, center.y, center.z))), node(nodeIndex));
        instance->addMaterial(material);
        return instance;
    }

    /// The square |x|, |y| <= half at z = 0, facing +Z, with UVW (x, y, 0) in channel 1.
    SharedPtr<IInstance> addGround(const f32 half, const SharedPtr<IMaterialHandle>& material, const i32 nodeIndex) {
        const SharedPtr<IGeometryGroup> group = scene.createGeometryGroup(nodeIndex, false);
        Mesh& mesh = group->createMesh(2, 0);
        mesh.setPositions(0,
                          {Pos(-half, -half, 0.f), Pos(half, -half, 0.f), Pos(half, half, 0.f), Pos(-half, half, 0.f)});
        mesh.faces() = {Face{0, 1, 2}, Face{0, 2, 3}};
        mesh.setMapChannel(
            1, MapChannel{{Pos(-half, -half, 0.f), Pos(half, -half, 0.f), Pos(half, half, 0.f), Pos(-half, half, 0.f)},
                          {Face{0, 1, 2}, Face{0, 2, 3}}});
        const SharedPtr<IInstance> instance = group->addInstance(AnimatedType<AffineTm>(AffineTm()), node(nodeIndex));
        instance->addMaterial(material);
        return instance;
    }

    /// The rectangle from `low` to `high` at z = 0, facing +Z, placed by `transform`.
    void addQuad(const Vector2& low, const Vector2& high, const AnimatedType<AffineTm>& transform,
                 const i32 nodeIndex) {
        const SharedPtr<IGeometryGroup> group = scene.createGeometryGroup(nodeIndex, false);
        Mesh& mesh = group->createMesh(2, 0);
        mesh.setPositions(0, {Pos(low.x, low.y, 0.f), Pos(high.x, low.y, 0.f), Pos(high.x, high.y, 0.f),
                              Pos(low.x, high.y, 0.f)});
        mesh.faces() = {Face{0, 1, 2}, Face{0, 2, 3}};
        group->addInstance(transform, node(nodeIndex))->addMaterial(diffuseMaterial(MaterialMapSlot::scalar(0.5f)));
    }

    void lookAt(const Pos& eye, const Pos& target, const f32 fov) {
        const Dir back = normalize(offset(target, eye));
        const Dir right = normalize(cross(Dir(0.f, 0.f, 1.f), back));
        const Dir up = cross(back, right);
        CameraData camera;
        ASSERT_TRUE(camera.createPerspective(
            AnimatedType<AffineTm>(*AffineTm::fromAxes(right, up, back, eye).inverse()), AnimatedType<f32>(fov)));
        scene.setCameraData(camera);
    }

    /// A sun of a known irradiance toward `dirToSun` (the realistic modes would filter it through the air), and an
    /// orthographic camera 4 units wide looking straight down from 10 units up on an 8 x 8 image.
    void lookDownInSun(const Dir& dirToSun, const f32 irradiance) {
        Sun sun;
        sun.set(sun.colorMode, Sun::ColorMode::CONSTANT_WHITE);
        sun.set(sun.dirToSun, dirToSun);
        sun.set(sun.colorMultiplier, Rgb(irradiance, irradiance, irradiance));
        scene.addSun(sun, node(5));
        CameraData camera;
        ASSERT_TRUE(camera.createOrtho(AnimatedType<AffineTm>(AffineTm::translation(Dir(0.f, 0.f, -10.f))), 4.f));
        scene.setCameraData(camera);
        frameBuffer.resize({8, 8});
    }

    void render(const i32 threads, const i32 passes) {
        Scheduler scheduler(threads);
        Renderer renderer(scheduler);
        for (i32 pass = 0; pass < passes; ++pass) {
            renderer.renderPass(RenderPassContext{frameBuffer, settings, scene, pass, passes, {}});
        }
    }
};

/// The scene of the analytic checks: a grey ground, a checkered sphere resting on it, one sphere light above, a
/// coloured environment beyond the ground's far edge.
struct LitScene : Bench {
    static constexpr f32 groundAlbedo = 0.5f;
    static constexpr f32 radiance = 10.f;
    const Pos ball{0.f, 0.f, 1.f};
    static constexpr f32 ballRadius = 1.f;
    const Pos lamp{2.5f, -1.f, 4.f};
    static constexpr f32 lampRadius = 0.5f;
    const Rgb sky{0.1f, 0.2f, 0.3f};
    const Pos eye{0.f, -8.f, 5.f};
    const Pos target{0.f, 0.f, 0.8f};
    static constexpr f32 fov = 0.9f;
    const Pixel size{48, 36};

    LitScene() {
        addGround(20.f, diffuseMaterial(MaterialMapSlot::scalar(groundAlbedo)), 0);
        addSphere(ball, ballRadius, diffuseMaterial(MaterialMapSlot(Rgb(), makeShared<WorldChecker>())), 1);
        addSphere(lamp, lampRadius, emitter(radiance), 2);
        scene.setEnvironment(-1, ColorOrMap(sky));
        lookAt(eye, target, fov);
        frameBuffer.resize(size);
    }
};

/// What a camera sample at one image position sees, computed in closed form; `partial` marks positions whose
/// light is partly hidden (by the ball or the horizon), which the closed form does not cover.
struct Expected {
    Rgb beauty;
    /// What the lamp's light-select layer holds: the light it throws on the surface, or its own glow where the
    /// camera sees it.
    Rgb lampLight;
    f32 alpha = 0.f;
    bool partial = false;
};

f32 raySphere(const Pos& origin, const Dir& direction, const Pos& center, const f32 radius) {
    const Dir oc = offset(center, origin);
    const f32 b = dot(oc, direction);
    const f32 disc = b * b - (dot(oc, oc) - radius * radius);
    if (disc < 0.f) {
        return INFINITY;
    }
    const f32 t = -b - std::sqrt(disc);
    return t > 0.f ? t : INFINITY;
}

f32 angleBetween(const Dir& a, const Dir& b) {
    return std::acos(std::clamp(dot(a, b), -1.f, 1.f));
}

/// The share of the sky that a surface point p of normal n sees, weighted by the cosine (what the environment's
/// light on it is out of the unblocked sky's): directions over a grid of the cosine-weighted hemisphere, blocked by
/// the ball, the lamp and (from above it) the ground.
f32 skyShare(const LitScene& s, const Pos& p, const Dir& n) {
    constexpr i32 GRID = 12;
    const Dir u = normalize(std::abs(n.x) > 0.5f ? cross(Dir(0.f, 1.f, 0.f), n) : cross(Dir(1.f, 0.f, 0.f), n));
    const Dir v = cross(n, u);
    const Pos start = p + n * 1e-3f;
    i32 open = 0;
    for (i32 j = 0; j < GRID; ++j) {
        for (i32 i = 0; i < GRID; ++i) {
            // A point of the unit disc lifted onto the hemisphere is distributed as the cosine.
            const f32 r = std::sqrt((f32(i) + 0.5f) / GRID);
            const f32 phi = 2.f * PI * (f32(j) + 0.5f) / GRID;
            const Dir d = normalize(u * (r * std::cos(phi)) + v * (r * std::sin(phi)) + n * std::sqrt(1.f - r * r));
            const bool blocked = raySphere(start, d, s.ball, LitScene::ballRadius) < INFINITY ||
                                 raySphere(start, d, s.lamp, LitScene::lampRadius) < INFINITY;
            const Pos ground = start + d * (d.z < 0.f ? -start.z / d.z : 0.f);
            const bool onGround = d.z < 0.f && std::abs(ground.x) <= 20.f && std::abs(ground.y) <= 20.f;
            open += blocked || onGround ? 0 : 1;
        }
    }
    return f32(open) / f32(GRID * GRID);
}

Expected expectAt(const LitScene& s, const f32 px, const f32 py) {
    // The field of view spans the image's width; image rows run downwards.
    const Dir back = normalize(offset(s.target, s.eye));
    const Dir right = normalize(cross(Dir(0.f, 0.f, 1.f), back));
    const Dir up = cross(back, right);
    const f32 half = std::tan(0.5f * LitScene::fov);
    const f32 sx = (2.f * px / f32(s.size.x) - 1.f) * half;
    const f32 sy = (1.f - 2.f * py / f32(s.size.y)) * half * f32(s.size.y) / f32(s.size.x);
    const Dir direction = normalize(right * sx + up * sy - back);
    const f32 tBall = raySphere(s.eye, direction, s.ball, LitScene::ballRadius);
    const f32 tLamp = raySphere(s.eye, direction, s.lamp, LitScene::lampRadius);
    const f32 tGround = direction.z < 0.f ? -s.eye.z / direction.z : INFINITY;
    const Pos groundHit = s.eye + direction * tGround;
    const bool onGround = std::abs(groundHit.x) <= 20.f && std::abs(groundHit.y) <= 20.f;
    const f32 nearest = std::min({tBall, tLamp, onGround ? tGround : INFINITY});
    Expected e;
    if (nearest == INFINITY) {
        e.beauty = s.sky;
        return e;
    }
    e.alpha = 1.f;
    if (nearest == tLamp) {
        e.beauty = e.lampLight = Rgb(LitScene::radiance);
        return e;
    }
    const Pos p = s.eye + direction * nearest;
    const bool onBall = nearest == tBall;
    const Dir normal = onBall ? normalize(offset(s.ball, p)) : Dir(0.f, 0.f, 1.f);
    const f32 albedo = onBall ? WorldChecker::at(p) : LitScene::groundAlbedo;
    const Dir toLamp = offset(p, s.lamp);
    const f32 lampDistance = length(toLamp);
    const f32 lampAngle = std::asin(LitScene::lampRadius / lampDistance);
    const f32 tilt = angleBetween(normal, toLamp / lampDistance);
    constexpr f32 margin = 0.01f;
    bool lit = tilt < PI / 2.f - lampAngle - margin;
    if (!lit && tilt < PI / 2.f + lampAngle + margin) {
        e.partial = true;
        return e;
    }
    if (lit && !onBall) {
        const Dir toBall = offset(p, s.ball);
        const f32 ballDistance = length(toBall);
        const f32 ballAngle = std::asin(LitScene::ballRadius / ballDistance);
        const f32 apart = angleBetween(toBall / ballDistance, toLamp / lampDistance);
        if (apart + lampAngle < ballAngle - margin) {
            lit = false;
        } else if (apart < lampAngle + ballAngle + margin) {
            e.partial = true;
            return e;
        }
    }
    if (lit) {
        // A sphere of radiance L fully above the horizon gives irradiance pi L sin^2(angle) cos(tilt).
        const f32 sin2 = std::sin(lampAngle) * std::sin(lampAngle);
        e.lampLight = Rgb(albedo * LitScene::radiance * sin2 * std::cos(tilt));
    }
    // The sky lights what it reaches of the surface: albedo × sky × its share.
    e.beauty = e.lampLight + s.sky * (albedo * skyShare(s, p, normal));
    return e;
}

/// The pixel's expectation, averaged over a grid inside it (jittered samples cover the pixel evenly).
Expected expectPixel(const LitScene& s, const i32 x, const i32 y) {
    constexpr i32 GRID = 4;
    Expected sum;
    for (i32 j = 0; j < GRID; ++j) {
        for (i32 i = 0; i < GRID; ++i) {
            const Expected e = expectAt(s, f32(x) + (f32(i) + 0.5f) / GRID, f32(y) + (f32(j) + 0.5f) / GRID);
            if (e.partial) {
                return e;
            }
            sum.beauty += e.beauty * (1.f / (GRID * GRID));
            sum.lampLight += e.lampLight * (1.f / (GRID * GRID));
            sum.alpha += e.alpha / (GRID * GRID);
        }
    }
    return sum;
}

TEST(RendererTest, LitSceneMatchesClosedFormLighting) {
    LitScene s;
    // The lamp's and the sky's light straight onto the surfaces, without the bounce between ball and ground.
    s.settings.setProperty(117, Property(1));
    s.frameBuffer.addElement(lightSelect({s.node(2)}, false));
    s.frameBuffer.addElement(element(1000));
    s.render(4, 64);
    const Stack<Rgb> beauty = pixelsOf(s.frameBuffer, FrameBufferChannel::BEAUTY);
    const Stack<Rgb> layer = pixelsOf(s.frameBuffer, 0);
    const Stack<Rgb> alpha = pixelsOf(s.frameBuffer, 1);
    f64 renderedBeauty = 0.0;
    f64 expectedBeauty = 0.0;
    f64 renderedLamp = 0.0;
    f64 expectedLamp = 0.0;
    i32 used = 0;
    i32 sky = 0;
    i32 solid = 0;
    for (i32 y = 0; y < s.size.y; ++y) {
        for (i32 x = 0; x < s.size.x; ++x) {
            const Expected e = expectPixel(s, x, y);
            if (e.partial) {
                continue;
            }
            const i32 at = y * s.size.x + x;
            ++used;
            renderedBeauty += beauty[at].r + beauty[at].g + beauty[at].b;
            expectedBeauty += e.beauty.r + e.beauty.g + e.beauty.b;
            renderedLamp += layer[at].g;
            expectedLamp += e.lampLight.g;
            if (e.alpha == 0.f || e.alpha == 1.f) {
                EXPECT_EQ(alpha[at].r, e.alpha) << x << ", " << y;
                EXPECT_EQ(beauty[at].a, e.alpha) << x << ", " << y;
                (e.alpha == 0.f ? sky : solid)++;
            }
            if (e.alpha == 0.f) {
                EXPECT_NEAR(beauty[at].b, s.sky.b, 1e-6f);
            }
        }
    }
    // The scene must exercise every case: most pixels usable, some sky, some geometry.
    EXPECT_GT(used, s.size.x * s.size.y * 3 / 4);
    EXPECT_GT(sky, 0);
    EXPECT_GT(solid, 0);
    EXPECT_NEAR(renderedBeauty / expectedBeauty, 1.0, 0.02);
    EXPECT_NEAR(renderedLamp / expectedLamp, 1.0, 0.02);
}

TEST(RendererTest, LightSelectLayersSumToTheBeauty) {
    LitScene s;
    // A second and a third lamp; the layers name lamp 2, the rest, and lamp 4. The rest takes lamp 3 and the sky,
    // each lamp its own glow, so that a light mix at its neutral values is the beauty.
    s.addSphere(Pos(-3.f, -2.f, 3.f), 0.4f, emitter(6.f), 3);
    s.addSphere(Pos(0.f, 3.f, 5.f), 0.6f, emitter(4.f), 4);
    s.frameBuffer.addElement(lightSelect({s.node(2)}, false));
    s.frameBuffer.addElement(lightSelect({}, true));
    s.frameBuffer.addElement(lightSelect({s.node(4)}, false));
    s.render(2, 4);
    const Stack<Rgb> total = pixelsOf(s.frameBuffer, FrameBufferChannel::BEAUTY);
    Stack<Stack<Rgb>> layers;
    for (i32 k = 0; k < 3; ++k) {
        layers.push(pixelsOf(s.frameBuffer, k));
    }
    f32 largest[3] = {};
    for (i32 i = 0; i < total.size(); ++i) {
        const Rgb sum = layers[0][i] + layers[1][i] + layers[2][i];
        EXPECT_NEAR(sum.r, total[i].r, 1e-4f * std::max(1.f, total[i].r)) << i;
        for (i32 k = 0; k < 3; ++k) {
            largest[k] = std::max(largest[k], layers[k][i].r);
        }
    }
    // Every layer got light of its own: the rest layer is lamp 3's and the sky's.
    for (const f32 peak : largest) {
        EXPECT_GT(peak, 0.01f);
    }
}

TEST(RendererTest, TheEnvironmentGoesWhereALayerIncludesIt) {
    // Without a rest layer the sky reaches the layer that includes an environment, and nothing else does.
    struct Case {
        const char* what;
        bool includesEnvironment;
        Rgb skyInLayer;
    };
    const Case cases[] = {{"included", true, LitScene().sky}, {"not included", false, Rgb()}};
    for (const Case& c : cases) {
        LitScene s;
        RenderElementData select = lightSelect({s.node(2)}, false);
        RenderElementParams::LightSelect params = select.get(select.lightSelect);
        if (c.includesEnvironment) {
            params.set(params.includedEnvironments, Stack<OpaqueHandle>{OpaqueHandle::of(&s.nodes[7])});
        }
        select.set(select.lightSelect, params);
        s.frameBuffer.addElement(select);
        s.render(1, 1);
        // The top row looks over the ground's far edge into the sky.
        const Rgb layer = s.frameBuffer.getStoredPixel(0, {s.size.x / 2, 0});
        EXPECT_EQ(Rgb(layer.r, layer.g, layer.b), c.skyInLayer) << c.what;
    }
}

TEST(RendererTest, TheLightMixWeighsEachLayerByItsColourIntensityAndSwitch) {
    // Lamp 2 has a light-select element; the light mix's settings hold one entry per light-select element, then
    // one for the light no element claims (here the lamps 3, the sky and the glow of other surfaces).
    struct Case {
        const char* what;
        Stack<Rgb> colors;
        Stack<f32> intensities;
        Stack<bool> switches;
        /// The weights of lamp 2's layer and of the unclaimed light that the mix should show.
        Rgb lampWeight;
        Rgb restWeight;
    };
    const Rgb white(1.f, 1.f, 1.f);
    const Case cases[] = {
        {"no entries", {}, {}, {}, white, white},
        {"tinted", {Rgb(1.f, 0.f, 0.f), Rgb(0.f, 0.f, 1.f)}, {2.f, 0.5f}, {}, Rgb(2.f, 0.f, 0.f), Rgb(0.f, 0.f, 0.5f)},
        {"lamp switched off", {}, {}, {false, true}, Rgb(), white},
        {"rest switched off, entries short", {Rgb(0.f, 1.f, 0.f)}, {}, {true, false}, Rgb(0.f, 1.f, 0.f), Rgb()},
    };
    for (const Case& c : cases) {
        LitScene s;
        s.addSphere(Pos(-3.f, -2.f, 3.f), 0.4f, emitter(6.f), 3);
        s.frameBuffer.addElement(lightSelect({s.node(2)}, false));
        s.frameBuffer.addElement(element(2004));
        s.settings.setProperty(362, Property(c.colors));
        s.settings.setProperty(363, Property(c.intensities));
        s.settings.setProperty(381, Property(c.switches));
        s.render(1, 2);
        const Stack<Rgb> beauty = pixelsOf(s.frameBuffer, FrameBufferChannel::BEAUTY);
        const Stack<Rgb> lamp = pixelsOf(s.frameBuffer, 0);
        const Stack<Rgb> mix = pixelsOf(s.frameBuffer, 1);
        f32 brightest = 0.f;
        for (i32 i = 0; i < beauty.size(); ++i) {
            const Rgb rest = beauty[i] - lamp[i];
            const Rgb expected = c.lampWeight * lamp[i] + c.restWeight * rest;
            const f32 tolerance = 1e-4f * std::max(1.f, beauty[i].r);
            EXPECT_NEAR(mix[i].r, expected.r, tolerance) << c.what << " " << i;
            EXPECT_NEAR(mix[i].g, expected.g, tolerance) << c.what << " " << i;
            EXPECT_NEAR(mix[i].b, expected.b, tolerance) << c.what << " " << i;
            EXPECT_EQ(mix[i].a, beauty[i].a) << c.what << " " << i;
            brightest = std::max(brightest, mix[i].r + mix[i].g + mix[i].b);
        }
        EXPECT_GT(brightest, 0.01f) << c.what;
    }
}

TEST(RendererTest, ALightSelectTakingTheRestLeavesTheLightMixNothingUnclaimed) {
    // With an element that takes the rest, the mix's last entry weighs nothing: switching it off changes nothing,
    // and at neutral weights the two layers add up to the beauty.
    LitScene s;
    s.frameBuffer.addElement(lightSelect({s.node(2)}, false));
    s.frameBuffer.addElement(lightSelect({}, true));
    s.frameBuffer.addElement(element(2004));
    s.settings.setProperty(381, Property(Stack<bool>{true, true, false}));
    s.render(1, 2);
    const Stack<Rgb> beauty = pixelsOf(s.frameBuffer, FrameBufferChannel::BEAUTY);
    const Stack<Rgb> mix = pixelsOf(s.frameBuffer, 2);
    for (i32 i = 0; i < beauty.size(); ++i) {
        EXPECT_NEAR(mix[i].r, beauty[i].r, 1e-4f * std::max(1.f, beauty[i].r)) << i;
    }
}

TEST(RendererTest, TheRenderStampElementHoldsTheStampBandWhileTheStampIsOn) {
    // The band over the bottom rows with the stamp's text; above it, and everywhere while the stamp is off, the
    // element is transparent black.
    struct Case {
        const char* what;
        bool on;
        i32 height;
        const char16_t* text;
    };
    const Case cases[] = {
        {"off", false, 6, u"VANTOR"},
        {"on", true, 6, u"VANTOR"},
        {"empty text", true, 3, u""},
        {"taller than the image", true, 500, u"X"},
    };
    for (const Case& c : cases) {
        LitScene s;
        s.frameBuffer.addElement(element(2001));
        s.settings.setProperty(180, c.on);
        s.settings.setProperty(200, c.height);
        s.settings.setProperty(149, String(c.text));
        s.render(1, 2);
        const i32 band = c.on ? std::min(c.height, s.size.y) : 0;
        const RenderStamp stamp(c.text, s.size.x, band);
        for (i32 y = 0; y < s.size.y; ++y) {
            for (i32 x = 0; x < s.size.x; ++x) {
                const i32 row = y - (s.size.y - band);
                const Rgb expected = row >= 0 ? stamp.at(x, row) : Rgb();
                const Rgb got = s.frameBuffer.getStoredPixel(0, {x, y});
                ASSERT_EQ(got, expected) << c.what << " at " << x << ", " << y;
            }
        }
    }
}

TEST(RendererTest, TheBloomAndGlareElementHoldsTheBeautyWithTheGlowOfItsSettings) {
    // The lamp, far above the threshold, spreads its light: the element holds the beauty plus the render core's
    // bloom-and-glare layer of that beauty, by the post-processing settings and the element's own switches, with
    // the threshold on the exposed brightness; while the effect is off, or neither part is left, the beauty alone.
    // The beauty itself never changes.
    struct Case {
        const char* what;
        bool enabled;
        bool bloom;
        bool glare;
        f32 bloomIntensity;
        f32 glareIntensity;
        f32 exposureValue;
    };
    const Case cases[] = {
        {"effect off", false, true, true, 1.f, 0.5f, 0.f},
        {"bloom and glare", true, true, true, 1.f, 0.5f, 0.f},
        {"bloom switch off", true, false, true, 1.f, 0.5f, 0.f},
        {"glare switch off", true, true, false, 1.f, 0.5f, 0.f},
        {"both switches off", true, false, false, 1.f, 0.5f, 0.f},
        {"no intensity", true, true, true, 0.f, 0.f, 0.f},
        {"stronger bloom", true, true, true, 4.f, 0.5f, 0.f},
        {"brighter exposure", true, true, true, 1.f, 0.5f, 2.f},
    };
    LitScene plain;
    plain.render(1, 2);
    const Stack<Rgb> plainBeauty = pixelsOf(plain.frameBuffer, FrameBufferChannel::BEAUTY);
    for (const Case& c : cases) {
        LitScene s;
        RenderElementData glowing = element(2003);
        glowing.set(glowing.bloom, c.bloom);
        glowing.set(glowing.glare, c.glare);
        s.frameBuffer.addElement(glowing);
        s.settings.setProperty(368, c.enabled);
        s.settings.setProperty(353, c.bloomIntensity);
        s.settings.setProperty(354, c.glareIntensity);
        s.settings.setProperty(340, c.exposureValue);
        s.render(2, 2);
        const Stack<Rgb> beauty = pixelsOf(s.frameBuffer, FrameBufferChannel::BEAUTY);
        const Stack<Rgb> shown = pixelsOf(s.frameBuffer, 0);
        ASSERT_EQ(beauty, plainBeauty) << c.what;

        const PostProcessData data = getPostProcessData(s.settings);
        BloomGlareParams params = data.bloomGlare;
        params.bloomIntensity = c.bloom ? c.bloomIntensity : 0.f;
        params.glareIntensity = c.glare ? c.glareIntensity : 0.f;
        const Rgb exposure = ColorMapping(data).getOverallMultiplier();
        params.threshold /= (exposure.r + exposure.g + exposure.b) / 3.f;
        const bool glows = c.enabled && (params.bloomIntensity > 0.f || params.glareIntensity > 0.f);
        auto layer = BitmapImpl<CompressedRgb>::forOverwrite(s.size.x, s.size.y);
        for (i32 i = 0; i < beauty.size(); ++i) {
            layer.data()[i] = glows ? CompressedRgb(beauty[i]) : CompressedRgb();
        }
        if (glows) {
            BloomGlareProgress progress;
            computeBloomAndGlare(ImageOperatorsFlag::MULTITHREADED, layer, params, CameraData(), progress);
        }
        f32 added = 0.f;
        for (i32 i = 0; i < beauty.size(); ++i) {
            const CompressedRgb& glow = layer.data()[i];
            const Rgb expected(beauty[i].r + glow.r, beauty[i].g + glow.g, beauty[i].b + glow.b, beauty[i].a);
            for (i32 k = 0; k < 4; ++k) {
                ASSERT_NEAR(shown[i][k], expected[k], 1e-4f * std::max(1.f, expected[k])) << c.what << " at " << i;
            }
            added += shown[i].r - beauty[i].r;
        }
        if (glows) {
            EXPECT_GT(added, 0.1f) << c.what;
        }
    }
}

TEST(RendererTest, ADenoisingModeGathersSquaresAndAuxiliaryPasses) {
    constexpr i32 PASSES = 3;
    const Pixel onGround{2, 34};
    for (const i32 mode : {0, 2, 3}) {
        LitScene s;
        s.settings.setProperty(996, Property(mode));
        RenderElementData albedo = element(1004);
        albedo.set(albedo.name, String(u"Albedo"));
        albedo.set(albedo.denoise, true);
        s.frameBuffer.addElement(albedo);
        s.render(2, PASSES);
        // Merging needs the weights whatever the mode: every pixel has one sample a pass.
        EXPECT_EQ(s.frameBuffer.getSampleWeight(onGround), f32(PASSES)) << mode;
        const Optional<Rgb> squares = s.frameBuffer.getHiddenLayerPixel(u"SqrBeauty", onGround);
        const Optional<Rgb> normal = s.frameBuffer.getHiddenLayerPixel(u"VisibleNormals", onGround);
        const Optional<Rgb> diffuse = s.frameBuffer.getHiddenLayerPixel(u"VisibleDiffuse", onGround);
        const Optional<Rgb> squaredAlbedo = s.frameBuffer.getHiddenLayerPixel(u"SqrAlbedo", onGround);
        if (mode == 0) {
            EXPECT_FALSE(squares || normal || diffuse || squaredAlbedo);
            continue;
        }
        ASSERT_TRUE(squares && normal && diffuse && squaredAlbedo) << mode;
        // The mean of the squares is at least the square of the mean.
        const Rgb mean = s.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, onGround);
        EXPECT_GE(squares->r, mean.r * mean.r * (1.f - 1e-5f)) << mode;
        EXPECT_GT(squares->r, 0.f) << mode;
        // The ground faces +Z and is grey.
        EXPECT_NEAR(normal->b, 1.f, 1e-5f) << mode;
        EXPECT_NEAR(diffuse->g, LitScene::groundAlbedo, 1e-5f) << mode;
        const Rgb albedoValue = s.frameBuffer.getStoredPixel(0, onGround);
        EXPECT_NEAR(squaredAlbedo->g, albedoValue.g * albedoValue.g, 1e-5f) << mode;
    }
}

TEST(RendererTest, ThreadCountNeverChangesAPixel) {
    const auto renderWith = [](const i32 threads) {
        LitScene s;
        for (const i32 code : {1000, 1002, 1004, 1006, 1007, 1012, 1014, 1017}) {
            s.frameBuffer.addElement(element(code));
        }
        s.render(threads, 3);
        Stack<Stack<Rgb>> channels;
        for (i32 channel = FrameBufferChannel::BEAUTY; channel < s.frameBuffer.getChannelCount(); ++channel) {
            channels.push(pixelsOf(s.frameBuffer, channel));
        }
        return channels;
    };
    const Stack<Stack<Rgb>> one = renderWith(1);
    const Stack<Stack<Rgb>> eight = renderWith(8);
    ASSERT_EQ(one.size(), eight.size());
    for (i32 c = 0; c < one.size(); ++c) {
        ASSERT_EQ(one[c].size(), eight[c].size());
        EXPECT_EQ(std::memcmp(one[c].data(), eight[c].data(), sizeof(Rgb) * size_t(one[c].size())), 0)
            << "channel " << c - 1;
    }
}

/// A ground seen straight down from 10 units up, lit by a sun, so that every element has a known value.
TEST(RendererTest, ElementsDescribeTheSurface) {
    Bench b;
    const SharedPtr<NativeMtlHandle> material =
        withGBufferId(diffuseMaterial(MaterialMapSlot(Rgb(0.25f, 0.5f, 0.75f, 1.f))), 7);
    const SharedPtr<IInstance> ground = b.addGround(50.f, material, 0);
    ground->setAttribute(hashCoreAttributeKey(CoreAttributeKeys::WIRE_COLOR),
                         AttributeValue::of(AttributeType::COLOR, Rgb(0.f, 1.f, 0.f, 1.f)));
    b.lookDownInSun(Dir(0.f, 0.f, 1.f), 2.f);

    RenderElementData uvw = element(1012);
    RenderElementParams::Uvws uvws;
    uvws.set(uvws.channel, 1);
    uvw.set(uvw.uvws, uvws);
    RenderElementData depth = element(1014);
    RenderElementParams::ZDepth range;
    range.set(range.minDepth, 5.f);
    range.set(range.maxDepth, 15.f);
    depth.set(depth.zDepth, range);
    RenderElementData mask = element(1019);
    RenderElementParams::Mask masks;
    RenderElementParams::Mask::Channel byMaterial;
    byMaterial.materialId = 7;
    masks.set(masks.channels, StaticArray<RenderElementParams::Mask::Channel, 3>{byMaterial, {}, {}});
    mask.set(mask.mask, masks);

    RenderElementData rawDiffuse = element(1005);
    RenderElementData rawRefract = element(1005);
    RenderElementParams::RawComponent raw;
    raw.set(raw.type, BsdfComp::REFRACT);
    rawRefract.set(rawRefract.rawComponent, raw);
    RenderElementData focus = element(2002);
    RenderElementParams::SamplingFocus focusParams;
    focusParams.set(focusParams.multiplier, 2.f);
    focus.set(focus.samplingFocus, focusParams);

    RenderElementData texmap = element(1017);
    RenderElementParams::Map texmapParams;
    texmapParams.set(texmapParams.map, ColorOrMap(Rgb(), makeShared<WorldChecker>()));
    texmap.set(texmap.map, texmapParams);
    RenderElementData texmapPrepared = element(1017);
    RenderElementParams::Map preparedParams;
    preparedParams.set(preparedParams.map, ColorOrMap(Rgb(), makeShared<PreparedColour>(Rgb(0.f, 0.f, 1.f, 1.f))));
    texmapPrepared.set(texmapPrepared.map, preparedParams);
    RenderElementData texmapExcluding = texmap;
    texmapParams.set(texmapParams.excluded, ExcludedNodes{{b.node(0)}, false});
    texmapExcluding.set(texmapExcluding.map, texmapParams);

    struct Case {
        const char* what;
        RenderElementData element;
        Rgb expected;
    };
    // The pixel (6, 2) looks down at x = 1.25, y = 0.75 (the image spans 4 units, rows run towards -y).
    const Case cases[] = {
        {"alpha", element(1000), Rgb(1.f, 1.f, 1.f, 1.f)},
        {"albedo", element(1004), Rgb(0.25f, 0.5f, 0.75f, 1.f)},
        {"normals", element(1007), Rgb(0.f, 0.f, 1.f, 1.f)},
        {"uvw", uvw, Rgb(1.25f, 0.75f, 0.f, 1.f)},
        {"z-depth", depth, Rgb(0.5f, 0.5f, 0.5f, 1.f)},
        {"world position", element(1015), Rgb(1.25f, 0.75f, 0.f, 1.f)},
        {"wire colour", element(1017), Rgb(0.f, 1.f, 0.f, 1.f)},
        {"mask", mask, Rgb(1.f, 1.f, 1.f, 1.f)},
        {"diffuse light", directLight(), Rgb(0.5f / PI, 1.f / PI, 1.5f / PI, 1.f)},
        {"velocity of a still scene", element(1013), Rgb(0.f, 0.f, 0.f, 1.f)},
        {"unfilled kind", element(1009), Rgb(0.f, 0.f, 0.f, 0.f)},
        {"caustics where no light passes a refracting surface", element(1018), Rgb(0.f, 0.f, 0.f, 1.f)},
        {"shadows where none falls", element(1003), Rgb(0.f, 0.f, 0.f, 1.f)},
        {"raw diffuse light, before the diffuse colour", rawDiffuse, Rgb(2.f / PI, 2.f / PI, 2.f / PI, 1.f)},
        {"raw refraction, which no light reaches directly", rawRefract, Rgb(0.f, 0.f, 0.f, 1.f)},
        {"normals dot product of a surface facing the camera", element(1008), Rgb(1.f, 1.f, 1.f, 1.f)},
        {"sampling focus of an even sampler", focus, Rgb(2.f, 2.f, 2.f, 1.f)},
        // The checker's cell (2, 1, 0) is a light one.
        {"texture-map element, which shares the wire colour's code", texmap, Rgb(0.8f, 0.8f, 0.8f, 1.f)},
        {"texture-map element excluding the ground", texmapExcluding, Rgb(0.f, 0.f, 0.f, 1.f)},
        {"texture-map element of a map that must be prepared", texmapPrepared, Rgb(0.f, 0.f, 1.f, 1.f)},
    };
    for (const Case& c : cases) {
        b.frameBuffer.addElement(c.element);
    }
    // Many passes average the jitter inside the pixel to its centre.
    b.render(2, 256);
    for (i32 k = 0; k < i32(std::size(cases)); ++k) {
        const Rgb got = b.frameBuffer.getStoredPixel(k, {6, 2});
        for (i32 lane = 0; lane < 4; ++lane) {
            EXPECT_NEAR(got[lane], cases[k].expected[lane], 0.02f) << cases[k].what << " lane " << lane;
        }
    }
    const Rgb beauty = b.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {6, 2});
    EXPECT_NEAR(beauty.g, 1.f / PI, 1e-4f);
}

/// A ground seen straight down and a ball on the same node above it, lit by a sun straight above.
TEST(RendererTest, TheIdElementShowsTheIdItsSettingsName) {
    Bench b;
    b.addGround(50.f, withGBufferId(diffuseMaterial(MaterialMapSlot::scalar(0.5f)), 7), 0);
    b.addSphere(Pos(1.25f, 0.75f, 1.f), 1.f, withGBufferId(diffuseMaterial(MaterialMapSlot::scalar(0.5f)), 3), 0);
    b.lookDownInSun(Dir(0.f, 0.f, 1.f), 1.f);

    struct Case {
        RenderElementParams::IdType what;
        f32 ball;
        f32 ground;
    };
    // The pixel (6, 2) sees the ball; (1, 5) the ground at x = -1.25, y = -0.75, inside its second face (y > x).
    const Case cases[] = {
        {RenderElementParams::IdType::PRIMITIVE, 0.f, 1.f},
        {RenderElementParams::IdType::GEOMETRY_GROUP, 1.f, 0.f},
        {RenderElementParams::IdType::INSTANCE, 1.f, 0.f},
        {RenderElementParams::IdType::MATERIAL, 3.f, 7.f},
        {RenderElementParams::IdType::SOURCE_NODE, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        RenderElementData data = element(1016);
        RenderElementParams::IdInfo id;
        id.set(id.type, c.what);
        data.set(data.idInfo, id);
        b.frameBuffer.addElement(data);
    }
    b.render(2, 16);
    for (i32 k = 0; k < i32(std::size(cases)); ++k) {
        EXPECT_NEAR(b.frameBuffer.getStoredPixel(k, {6, 2}).r, cases[k].ball, 1e-4f) << "id kind " << k;
        EXPECT_NEAR(b.frameBuffer.getStoredPixel(k, {1, 5}).g, cases[k].ground, 1e-4f) << "id kind " << k;
        EXPECT_EQ(b.frameBuffer.getStoredPixel(k, {1, 5}).a, 1.f) << "id kind " << k;
    }
}

/// A grey ground seen straight down under a light 45 degrees up in +x (the core's sun, or a host light), and a
/// ball high above the ground that shades the pixel (1, 5).
TEST(RendererTest, ShadowsHoldTheLightTheShadowTookAway) {
    const Dir toLight = normalize(Dir(1.f, 0.f, 1.f));
    // The light's irradiance on the ground: 2 cos 45 degrees.
    const f32 light = 0.5f * std::sqrt(2.f) / PI;
    struct Case {
        const char* what;
        Pixel pixel;
        f32 beauty;
        f32 shadow;
        f32 raw;
    };
    const Case cases[] = {
        {"in the ball's shadow", {1, 5}, 0.f, light, 0.f},
        {"in the light", {6, 2}, light, 0.f, std::sqrt(2.f) / PI},
    };
    for (const bool host : {false, true}) {
        Bench b;
        b.addGround(50.f, diffuseMaterial(MaterialMapSlot::scalar(0.5f)), 0);
        b.addSphere(Pos(1.75f, -0.75f, 3.f), 1.f, diffuseMaterial(MaterialMapSlot::scalar(0.5f)), 1);
        b.lookDownInSun(toLight, host ? 0.f : 2.f);
        if (host) {
            b.scene.addLightShader(b.node(2), makeShared<Testing::DistantHostLight>(toLight, 2.f));
        }
        b.frameBuffer.addElement(element(1003));
        b.frameBuffer.addElement(element(1005));
        b.render(2, 64);
        const char* const kind = host ? "host light " : "sun ";
        for (const Case& c : cases) {
            EXPECT_NEAR(b.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, c.pixel).g, c.beauty, 0.01f)
                << kind << c.what;
            EXPECT_NEAR(b.frameBuffer.getStoredPixel(0, c.pixel).g, c.shadow, 0.01f) << kind << c.what;
            EXPECT_NEAR(b.frameBuffer.getStoredPixel(1, c.pixel).g, c.raw, 0.01f) << kind << c.what;
        }
    }
}

TEST(RendererTest, VelocityIsTheSurfacesMotionOverTheShutterScaledAndOffset) {
    struct Case {
        const char* what;
        RenderElementParams::VelocityMode mode;
        Rgb expected;
    };
    // The ground moves by (0.5, 0.25, 0) over the shutter; the 4-unit wide view spans 8 pixels: 2 pixels a unit.
    const Case cases[] = {
        {"world", RenderElementParams::VelocityMode::WORLD, Rgb(2.f * 0.5f + 0.5f, 2.f * 0.25f + 0.5f, 0.5f, 1.f)},
        {"camera", RenderElementParams::VelocityMode::CAMERA, Rgb(2.f * 1.f + 0.5f, 2.f * 0.5f + 0.5f, 0.5f, 1.f)},
    };
    for (const Case& c : cases) {
        Bench b;
        AnimatedType<AffineTm> moving;
        moving.samples().push(AffineTm());
        moving.samples().push(AffineTm::translation(Dir(0.25f, 0.125f, 0.f)));
        moving.samples().push(AffineTm::translation(Dir(0.5f, 0.25f, 0.f)));
        b.addQuad({-50.f, -50.f}, {50.f, 50.f}, moving, 0);
        CameraData camera;
        ASSERT_TRUE(camera.createOrtho(AnimatedType<AffineTm>(AffineTm::translation(Dir(0.f, 0.f, -10.f))), 4.f));
        b.scene.setCameraData(camera);
        RenderElementData velocity = element(1013);
        RenderElementParams::Velocity params;
        params.set(params.mode, c.mode);
        params.set(params.multiplier, 2.f);
        params.set(params.offset, 0.5f);
        velocity.set(velocity.velocity, params);
        b.frameBuffer.addElement(velocity);
        b.frameBuffer.resize({8, 8});
        b.render(1, 1);
        const Rgb got = b.frameBuffer.getStoredPixel(0, {3, 5});
        for (i32 lane = 0; lane < 4; ++lane) {
            EXPECT_NEAR(got[lane], c.expected[lane], 1e-4f) << c.what << " lane " << lane;
        }
    }
}

TEST(RendererTest, PartlyOpaqueSurfaceCoversItsFraction) {
    Bench b;
    const SharedPtr<NativeMtlHandle> material = diffuseMaterial(MaterialMapSlot::scalar(1.f));
    CommonMtlData common = material->data().get(material->data().common);
    common.set(common.opacity, MaterialMapSlot::scalar(0.25f));
    material->data().set(material->data().common, common);
    b.addGround(50.f, material, 0);
    Sun sun;
    // A sun of a known irradiance: the realistic modes would filter it through the air.
    sun.set(sun.colorMode, Sun::ColorMode::CONSTANT_WHITE);
    sun.set(sun.dirToSun, Dir(0.f, 0.f, 1.f));
    sun.set(sun.colorMultiplier, Rgb(PI, PI, PI));
    b.scene.addSun(sun, b.node(5));
    b.scene.setEnvironment(-1, ColorOrMap(Rgb(0.f, 0.f, 2.f)));
    CameraData camera;
    ASSERT_TRUE(camera.createOrtho(AnimatedType<AffineTm>(AffineTm::translation(Dir(0.f, 0.f, -10.f))), 4.f));
    b.scene.setCameraData(camera);
    b.frameBuffer.resize({16, 16});
    b.render(2, 64);
    // A quarter of the camera rays stop at the white ground (lit to 1 by the sun, and by the blue environment's 2),
    // the rest see the blue environment.
    Rgb mean;
    for (const Rgb& pixel : pixelsOf(b.frameBuffer, FrameBufferChannel::BEAUTY)) {
        mean += pixel * (1.f / 256.f);
    }
    EXPECT_NEAR(mean.a, 0.25f, 0.02f);
    EXPECT_NEAR(mean.r, 0.25f, 0.02f);
    EXPECT_NEAR(mean.b, 0.25f * (1.f + 2.f) + 0.75f * 2.f, 0.05f);
}

/// A light evaluated outside the core at `position`: it keeps what each shading point's shadow query toward it
/// answered.
class ShadowProbeLight final : public ILightShader {
public:
    explicit ShadowProbeLight(const Pos& position)
        : mPosition(position) {}

    LightSample illuminate(const IShadeContext& point) const override {
        const Rgb through = point.shadowTransmission(mPosition);
        const std::lock_guard lock(mMutex);
        seen.push_back({point.position(), through.r});
        return LightSample();
    }

    struct Seen {
        Pos position;
        f32 transmission;
    };
    mutable std::vector<Seen> seen;

private:
    Pos mPosition;
    mutable std::mutex mMutex;
};

TEST(RendererTest, HostLightsSeeTheSceneThroughTheirShadowQueries) {
    Bench b;
    b.addGround(50.f, diffuseMaterial(MaterialMapSlot::scalar(1.f)), 0);
    // The light shines from (10, 0, 10) over a ball at (1, 0, 1), whose shadow falls round the ground's origin.
    b.addSphere(Pos(1.f, 0.f, 1.f), 0.4f, diffuseMaterial(MaterialMapSlot::scalar(1.f)), 1);
    const auto light = makeShared<ShadowProbeLight>(Pos(10.f, 0.f, 10.f));
    b.scene.addLightShader(b.node(2), light);
    CameraData camera;
    ASSERT_TRUE(camera.createOrtho(AnimatedType<AffineTm>(AffineTm::translation(Dir(0.f, 0.f, -10.f))), 4.f));
    b.scene.setCameraData(camera);
    b.frameBuffer.resize({32, 32});
    b.render(2, 1);
    i32 shadowed = 0;
    i32 lit = 0;
    for (const ShadowProbeLight::Seen& seen : light->seen) {
        const bool ground = std::abs(seen.position.z) < 1e-3f;
        if (ground && std::hypot(seen.position.x, seen.position.y) < 0.2f) {
            EXPECT_EQ(seen.transmission, 0.f) << seen.position;
            ++shadowed;
        } else if (ground && seen.position.x < -1.f) {
            EXPECT_EQ(seen.transmission, 1.f) << seen.position;
            ++lit;
        } else if (!ground && seen.position.x > 1.f && seen.position.z > 1.f) {
            EXPECT_EQ(seen.transmission, 1.f) << "the ball's own lit side " << seen.position;
        }
    }
    EXPECT_GT(shadowed, 0);
    EXPECT_GT(lit, 0);
}

TEST(RendererTest, HostLightsFeedTheLayersOfTheirNodes) {
    // Three host lights straight above a grey ground, of irradiances 2 (node 2), 3 (node 3) and 1 (owned by no
    // node). The layer naming node 2 holds its third of the light; the light mix weighs that third red and keeps
    // the rest (node 3's and the unowned light) white.
    Bench b;
    b.addGround(50.f, diffuseMaterial(MaterialMapSlot::scalar(0.5f)), 0);
    const Dir up(0.f, 0.f, 1.f);
    b.scene.addLightShader(b.node(2), makeShared<Testing::DistantHostLight>(up, 2.f));
    b.scene.addLightShader(b.node(3), makeShared<Testing::DistantHostLight>(up, 3.f));
    b.scene.addUnownedLightShader(makeShared<Testing::DistantHostLight>(up, 1.f));
    CameraData camera;
    ASSERT_TRUE(camera.createOrtho(AnimatedType<AffineTm>(AffineTm::translation(Dir(0.f, 0.f, -10.f))), 4.f));
    b.scene.setCameraData(camera);
    b.frameBuffer.resize({8, 8});
    b.frameBuffer.addElement(lightSelect({b.node(2)}, false));
    b.frameBuffer.addElement(element(2004));
    b.settings.setProperty(362, Property(Stack<Rgb>{Rgb(1.f, 0.f, 0.f)}));
    b.render(1, 1);
    const Rgb beauty = b.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {4, 4});
    const Rgb layer = b.frameBuffer.getStoredPixel(0, {4, 4});
    const Rgb mix = b.frameBuffer.getStoredPixel(1, {4, 4});
    ASSERT_GT(beauty.g, 0.f);
    EXPECT_NEAR(layer.g, beauty.g / 3.f, 1e-5f);
    EXPECT_NEAR(mix.r, beauty.r, 1e-5f);
    EXPECT_NEAR(mix.g, beauty.g * 2.f / 3.f, 1e-5f);
}

/// A map whose answer is what the point's shadow query toward 10 units along +x and 10 up lets through, as an
/// occlusion map asks.
class ObliqueShadowMap final : public IMap {
public:
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache*) const override {
        return {context.shadowTransmission(context.position() + Dir(10.f, 0.f, 10.f)), 1.f};
    }
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override {
        return {evalColorImpl(context, cache).color.r};
    }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {}; }
    void prepareForRendering() const override {}
};

TEST(RendererTest, MapsOfATexmapElementTraceTheirShadowQueries) {
    // Looking down on the ground, with an opaque roof at height 2 over 0.5 <= x <= 3: the queries from the ground
    // points -1.5 <= x < 0.5 pass under the roof's edge and are blocked; those further left and the roof's own are
    // not. Pixels are half a unit wide, from x = -2.
    Bench b;
    b.addGround(20.f, diffuseMaterial(MaterialMapSlot::scalar(0.5f)), 0);
    const AnimatedType<AffineTm> roof(AffineTm::translation(Dir(0.f, 0.f, 2.f)));
    b.addQuad(Vector2(0.5f, -10.f), Vector2(3.f, 10.f), roof, 1);
    CameraData camera;
    ASSERT_TRUE(camera.createOrtho(AnimatedType<AffineTm>(AffineTm::translation(Dir(0.f, 0.f, -10.f))), 4.f));
    b.scene.setCameraData(camera);
    b.frameBuffer.resize({8, 8});
    RenderElementData texmap = element(1017);
    RenderElementParams::Map params;
    params.set(params.map, ColorOrMap(Rgb(), makeShared<ObliqueShadowMap>()));
    texmap.set(texmap.map, params);
    b.frameBuffer.addElement(texmap);
    b.render(1, 1);
    const f32 expected[8] = {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f};
    for (i32 x = 0; x < 8; ++x) {
        EXPECT_EQ(b.frameBuffer.getStoredPixel(0, {x, 4}).r, expected[x]) << x;
    }
}

TEST(RendererTest, TheNormalMapBakeHoldsTheShadingNormalInTheFrameOfItsFace) {
    // A flat square seen from above whose corner normals all lean the same way: the element holds that normal in
    // the face's frame (U of channel 1, n x U, the face normal), each component c as 0.5 + 0.5 c.
    const f32 s = std::sin(0.5f);
    const f32 c = std::cos(0.5f);
    struct Case {
        const char* what;
        Dir normal;
        /// Channel 1's U along +x, or along +y.
        bool uAlongY;
        Rgb expected;
    };
    const Case cases[] = {
        {"upright", Dir(0.f, 0.f, 1.f), false, Rgb(0.5f, 0.5f, 1.f, 1.f)},
        {"leaning along U", Dir(s, 0.f, c), false, Rgb(0.5f + 0.5f * s, 0.5f, 0.5f + 0.5f * c, 1.f)},
        {"leaning along V", Dir(0.f, s, c), false, Rgb(0.5f, 0.5f + 0.5f * s, 0.5f + 0.5f * c, 1.f)},
        {"U turned to +y", Dir(0.f, s, c), true, Rgb(0.5f + 0.5f * s, 0.5f, 0.5f + 0.5f * c, 1.f)},
    };
    for (const Case& k : cases) {
        Bench b;
        const SharedPtr<IGeometryGroup> group = b.scene.createGeometryGroup(0, false);
        Mesh& mesh = group->createMesh(2, 0);
        const f32 h = 5.f;
        mesh.setPositions(0, {Pos(-h, -h, 0.f), Pos(h, -h, 0.f), Pos(h, h, 0.f), Pos(-h, h, 0.f)});
        mesh.faces() = {Face{0, 1, 2}, Face{0, 2, 3}};
        Stack<Dir> normals;
        for (i32 i = 0; i < 6; ++i) {
            normals.push(k.normal);
        }
        mesh.setNormals(0, normals);
        const auto uv = [&](const f32 x, const f32 y) { return k.uAlongY ? Pos(y, -x, 0.f) : Pos(x, y, 0.f); };
        mesh.setMapChannel(1, MapChannel{{uv(-h, -h), uv(h, -h), uv(h, h), uv(-h, h)}, {Face{0, 1, 2}, Face{0, 2, 3}}});
        group->addInstance(AnimatedType<AffineTm>(AffineTm()), b.node(0))
            ->addMaterial(diffuseMaterial(MaterialMapSlot::scalar(0.5f)));
        CameraData camera;
        ASSERT_TRUE(camera.createOrtho(AnimatedType<AffineTm>(AffineTm::translation(Dir(0.f, 0.f, -10.f))), 4.f));
        b.scene.setCameraData(camera);
        b.frameBuffer.resize({4, 4});
        b.frameBuffer.addElement(element(1010));
        b.render(1, 1);
        const Rgb got = b.frameBuffer.getStoredPixel(0, {1, 2});
        EXPECT_NEAR(got.r, k.expected.r, 1e-5f) << k.what;
        EXPECT_NEAR(got.g, k.expected.g, 1e-5f) << k.what;
        EXPECT_NEAR(got.b, k.expected.b, 1e-5f) << k.what;
        EXPECT_EQ(got.a, 1.f) << k.what;
    }
}

TEST(RendererTest, DepthOfFieldBlursAnEdgeOverTheLenssCircleOfConfusion) {
    // A camera 50 units above a half-plane (x <= 0) looks straight down, focused at 100. A 36-unit film over a field
    // with tan(fov / 2) = 0.5 gives a focal length of 36; at f-number N the lens radius is 9 / N. A pixel whose
    // pinhole ray meets the plane at x sees the plane through the part of the lens with offset below
    // -x / (1 - 50 / 100): the blur radius on the image is R (1 - d / s) / d in tangent units, 64 times that in pixels.
    struct Case {
        f32 fStop;
        f32 radiusPx;
    };
    const Case cases[] = {{2.f, 5.76f}, {8.f, 1.44f}};
    for (const Case& c : cases) {
        Bench b;
        b.addQuad({-500.f, -500.f}, {0.f, 500.f}, AnimatedType<AffineTm>(AffineTm()), 0);
        CameraData camera;
        ASSERT_TRUE(camera.createPerspective(AnimatedType<AffineTm>(AffineTm::translation(Dir(0.f, 0.f, -50.f))),
                                             AnimatedType<f32>(2.f * std::atan(0.5f))));
        camera.set(camera.dofEnabled, true);
        camera.set(camera.sensorWidth, 36.f);
        camera.set(camera.fStop, c.fStop);
        camera.set(camera.focusDistance, AnimatedType<f32>(100.f));
        b.scene.setCameraData(camera);
        b.frameBuffer.resize({64, 1});
        b.render(2, 1024);
        // The share of a unit disc left of -h, averaged over the pixel's width.
        const auto covered = [&](const i32 column) {
            f32 sum = 0.f;
            for (i32 k = 0; k < 64; ++k) {
                const f32 h = std::clamp((f32(column) + (f32(k) + 0.5f) / 64.f - 32.f) / c.radiusPx, -1.f, 1.f);
                sum += (std::acos(h) - h * std::sqrt(1.f - h * h)) / PI;
            }
            return sum / 64.f;
        };
        for (i32 column = 20; column < 44; ++column) {
            EXPECT_NEAR(b.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {column, 0}).a, covered(column), 0.04f)
                << "f/" << c.fStop << " column " << column;
        }
    }
}

TEST(RendererTest, AFisheyeLeavesThePixelsPastItsFieldEmpty) {
    Bench b;
    b.scene.setEnvironment(-1, ColorOrMap(Rgb(0.2f, 0.4f, 0.6f)));
    CameraData camera;
    ASSERT_TRUE(camera.createOrtho(AnimatedType<AffineTm>(AffineTm()), 1.f));
    camera.set(camera.type, CameraType::FISHEYE);
    b.scene.setCameraData(camera);
    b.frameBuffer.resize({16, 16});
    b.render(1, 1);
    // The corner lies outside the circle; the centre sees the environment.
    EXPECT_EQ(b.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {0, 0}), Rgb(0.f, 0.f, 0.f, 0.f));
    const Rgb centre = b.frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {8, 8});
    EXPECT_NEAR(centre.b, 0.6f, 1e-5f);
}

TEST(RendererTest, RefusesWhatItCannotRender) {
    struct Case {
        const char* what;
        void (*spoil)(Bench&);
    };
    const Case cases[] = {
        {"camera that cannot be looked through",
         [](Bench& b) {
             CameraData camera = b.scene.cameraData();
             camera.set(camera.transform, AnimatedType<AffineTm>(AffineTm(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0)));
             b.scene.setCameraData(camera);
         }},
        {"face past the vertices",
         [](Bench& b) {
             b.scene.geometryGroups()[0]->mesh(0).faces()[1] = Face{0, 2, 9};
         }},
    };
    for (const Case& c : cases) {
        Bench b;
        b.addGround(1.f, diffuseMaterial(MaterialMapSlot::scalar(0.5f)), 0);
        b.lookAt(Pos(0.f, -3.f, 3.f), Pos(0.f, 0.f, 0.f), 0.8f);
        b.frameBuffer.resize({4, 4});
        c.spoil(b);
        EXPECT_THROW(b.render(1, 1), Exception) << c.what;
    }
}

} // namespace
