#include "Shader.h"

#include "vantor/scene/IInstance.h"
#include "vantor/scene/IMap.h"
#include "vantor/scene/SettableShadeContext.h"

#include <cmath>
#include <optional>

namespace Tulmar::Vantor {

namespace {

constexpr f32 PI = 3.14159265358979f;
/// Surfaces a camera ray may pass through (by their opacity) before it gives up and counts as transparent.
constexpr i32 MAX_LAYERS = 8;

f32 mean(const Rgb& c) {
    return (c.r + c.g + c.b) / 3.f;
}

/// Moves a ray's start off the surface it leaves, far enough for the surface's own float error.
Pos liftOff(const Pos& position, const Dir& normal) {
    const f32 scale = std::max({1.f, std::abs(position.x), std::abs(position.y), std::abs(position.z)});
    return position + normal * (1e-4f * scale);
}

/// Two unit vectors completing `w` to an orthonormal frame.
void frame(const Dir& w, Dir& u, Dir& v) {
    u = normalize(std::abs(w.x) > 0.5f ? cross(Dir(0.f, 1.f, 0.f), w) : cross(Dir(1.f, 0.f, 0.f), w));
    v = cross(w, u);
}

} // namespace

void fillContext(SettableShadeContext& context, const SurfacePoint& point, const CameraRay& ray, const Vector2& pixel,
                 const Pixel& imageSize, const AffineTm& worldToCamera) {
    context.rayValue = {ray.origin, ray.direction};
    // Every point this renderer shades is a surface hit, which the kind code says to maps and lights.
    context.kindCodeValue = IShadeContext::HOST_CONTEXT_CODE;
    context.backFaceValue = point.backFace;
    context.positionValue = point.position;
    context.shadingNormal = point.shadingNormal;
    context.geometricNormal = point.geometricNormal;
    for (const auto& [channel, uvw] : point.uvws) {
        context.channels[channel].uvw = uvw;
    }
    context.objectToWorld = point.instance->objectToWorld;
    context.worldToCamera = worldToCamera;
    context.node = point.instance->instance->node();
    context.attributes = &point.instance->instance->attributes();
    context.imagePositionValue = pixel;
    context.resolutionValue = {imageSize.x, imageSize.y};
    context.materialIndexValue = point.materialId;
    context.primitive = context.face = point.primitive;
}

namespace {

/// A surface point that answers the light response of its material, for lights evaluated outside the core: the
/// diffuse part in the first component, the glossy lobe in the third. Its shadow queries trace shadow rays from
/// `start` (the point lifted off its surface) through the scene.
class LitPointContext final : public SettableShadeContext {
public:
    LitPointContext(const RayScene& scene, const Pos& start, const Dir& view, const Rgb& diffuse, const Rgb& reflect,
                    const f32 glossiness, const u32 seed)
        : mScene(scene)
        , mSeed(seed)
        , mStart(start)
        , mView(view)
        , mDiffuse(diffuse)
        , mReflect(reflect) {
        const f32 roughness = std::max(1.f - glossiness, 1e-2f);
        mExponent = 2.f / (roughness * roughness) - 2.f;
    }

    LightResponse lightResponse(const Dir& direction, const f32 cosine) const override {
        LightResponse answer;
        if (cosine <= 0.f) {
            return answer;
        }
        answer.weight = 1.f;
        answer.components[0] = mDiffuse * (cosine / PI);
        const Dir half = normalize(direction - mView);
        const f32 lobe = std::pow(std::max(0.f, dot(shadingNormal, half)), mExponent);
        answer.components[2] = mReflect * (cosine * (mExponent + 2.f) / (2.f * PI) * lobe);
        return answer;
    }

    Rgb shadowTransmission(const Pos& target) const override {
        const Dir toTarget = offset(mStart, target);
        const f32 distance = length(toTarget);
        if (!(distance > 0.f)) {
            return Rgb(1.f, 1.f, 1.f, 1.f);
        }
        ++mShadowRays;
        return mScene.occluded(mStart, toTarget / distance, distance) ? Rgb(0.f, 0.f, 0.f, 1.f)
                                                                      : Rgb(1.f, 1.f, 1.f, 1.f);
    }

    u32 shadowRays() const { return mShadowRays; }

    /// The lights' own sampling (an area shadow's points) draws from the pixel's sequence.
    f32 random(const i32 dimension) const override { return PixelRandom::entry(mSeed, dimension); }

private:
    const RayScene& mScene;
    u32 mSeed;
    Pos mStart;
    mutable u32 mShadowRays = 0;
    Dir mView;
    Rgb mDiffuse;
    Rgb mReflect;
    f32 mExponent = 0.f;
};

} // namespace

Shader::Shader(const RayScene& scene, const CameraRays& camera, const Pixel& imageSize, LightLayers lightLayers,
               const i32 layerCount)
    : mScene(scene)
    , mCamera(camera)
    , mImageSize(imageSize)
    , mLightLayers(std::move(lightLayers))
    , mLayerCount(layerCount) {}

void Shader::shade(const CameraRay& ray, const Vector2& pixel, PixelRandom& random, CameraSample& sample) const {
    sample = CameraSample();
    sample.layers.resize(mLayerCount);
    f32 tNear = 0.f;
    for (i32 layer = 0; layer < MAX_LAYERS; ++layer) {
        ++sample.rays;
        const Optional<RayHit> hit = mScene.intersect(ray.origin, ray.direction, tNear, 1e30f);
        if (!hit) {
            break;
        }
        SurfacePoint point = mScene.surface(*hit, ray.origin, ray.direction);
        const SurfaceMaterial& material = *point.material;
        // Shading contexts are built only for materials whose slots read maps.
        std::optional<SettableShadeContext> context;
        if (slotsUseMaps(material)) {
            context.emplace();
            fillContext(*context, point, ray, pixel, mImageSize, mCamera.worldToCamera());
        }
        const IShadeContext* maps = context ? &*context : nullptr;
        const Rgb opacity = evaluateSlot(material.opacity, maps);
        // A partly transparent surface is met by that fraction of the camera rays; the rest go on through it.
        const f32 coverage = std::clamp(mean(opacity), 0.f, 1.f);
        if (coverage < 1.f && random.next() >= coverage) {
            tNear = hit->distance * (1.f + 1e-5f) + 1e-5f;
            continue;
        }
        sample.hit = true;
        sample.alpha = 1.f;
        sample.depth = hit->distance * ray.depthPerDistance;
        sample.opacity = opacity;
        const SurfaceColours colours = surfaceColours(material, maps);
        sample.diffuseColor = colours.diffuse;
        sample.reflectColor = colours.reflect;
        sample.emission = colours.emission;
        if (sample.emission.r != 0.f || sample.emission.g != 0.f || sample.emission.b != 0.f) {
            for (const i32 layer : emissionLayers(point)) {
                sample.layers[layer] += sample.emission;
            }
        }
        addDirectLight(point, ray.direction, sample.diffuseColor, sample.reflectColor, material.glossiness, random,
                       sample);
        if (!mScene.lightShaders().empty()) {
            LitPointContext lit(mScene, liftOff(point.position, point.geometricNormal), ray.direction,
                                sample.diffuseColor, sample.reflectColor, material.glossiness,
                                u32(random.next() * 0x1p24f));
            fillContext(lit, point, ray, pixel, mImageSize, mCamera.worldToCamera());
            for (const SharedPtr<ILightShader>& light : mScene.lightShaders()) {
                const LightSample answer = light->illuminate(lit);
                sample.directDiffuse += (answer.components[0] + answer.components[1]) * answer.transmission;
                sample.directGlossy += (answer.components[2] + answer.components[3]) * answer.transmission;
            }
            sample.rays += lit.shadowRays();
        }
        sample.surface = std::move(point);
        return;
    }
    sample.environment = environment(ray, pixel);
    for (const i32 layer : mLightLayers.environment) {
        sample.layers[layer] += sample.environment;
    }
}

const Stack<i32>& Shader::emissionLayers(const SurfacePoint& point) const {
    const OpaqueHandle node = point.instance->instance->node();
    const Stack<DirectLight>& lights = mScene.lights();
    for (i32 l = 0; l < lights.size(); ++l) {
        if (lights[l].node == node && lights[l].kind != DirectLight::Kind::DIRECTIONAL) {
            return mLightLayers.lights[l];
        }
    }
    return mLightLayers.rest;
}

void Shader::addDirectLight(const SurfacePoint& point, const Dir& view, const Rgb& diffuse, const Rgb& reflect,
                            const f32 glossiness, PixelRandom& random, CameraSample& sample) const {
    const Pos start = liftOff(point.position, point.geometricNormal);
    // A Blinn-Phong lobe, normalised, whose exponent grows as the glossiness nears 1.
    const f32 roughness = std::max(1.f - glossiness, 1e-2f);
    const f32 exponent = 2.f / (roughness * roughness) - 2.f;
    const bool glossy = reflect.r > 0.f || reflect.g > 0.f || reflect.b > 0.f;
    const Stack<DirectLight>& lights = mScene.lights();
    for (i32 l = 0; l < lights.size(); ++l) {
        const DirectLight& light = lights[l];
        Dir toLight = light.toLight;
        f32 distance = 1e30f;
        // The light arriving, already divided by the probability of the sampled direction.
        Rgb incoming = light.color;
        // Both numbers are drawn for every light, so that each light uses the same slots of the sequence.
        const f32 u1 = random.next();
        const f32 u2 = random.next();
        if (light.kind == DirectLight::Kind::SPHERE) {
            const Dir toCenter = offset(point.position, light.center);
            const f32 centerDistance = length(toCenter);
            if (centerDistance <= light.radius) {
                continue;
            }
            // Uniform directions in the cone the sphere fills.
            const Dir w = toCenter / centerDistance;
            const f32 sinMax2 = (light.radius * light.radius) / (centerDistance * centerDistance);
            const f32 cosMax = std::sqrt(std::max(0.f, 1.f - sinMax2));
            const f32 cosTheta = 1.f - u1 * (1.f - cosMax);
            const f32 sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
            const f32 phi = 2.f * PI * u2;
            Dir u;
            Dir v;
            frame(w, u, v);
            toLight = normalize(u * (sinTheta * std::cos(phi)) + v * (sinTheta * std::sin(phi)) + w * cosTheta);
            const f32 along = centerDistance * cosTheta;
            const f32 across2 = centerDistance * centerDistance - along * along;
            distance = along - std::sqrt(std::max(0.f, light.radius * light.radius - across2));
            incoming = light.color * (2.f * PI * (1.f - cosMax));
        } else if (light.kind == DirectLight::Kind::MESH) {
            if (point.instance->instance == light.emitter) {
                continue;
            }
            // A face chosen by its share of the area, then a uniform point on it.
            const f32 total = light.areaSums[light.areaSums.size() - 1];
            const f32 pick = u1 * total;
            i32 f = 0;
            while (f + 1 < light.areaSums.size() && light.areaSums[f] < pick) {
                ++f;
            }
            const f32 before = f > 0 ? light.areaSums[f - 1] : 0.f;
            const f32 faceArea = light.areaSums[f] - before;
            const f32 s = std::sqrt(faceArea > 0.f ? std::clamp((pick - before) / faceArea, 0.f, 1.f) : 0.f);
            const Pos& a = light.corners[3 * f];
            const Pos& b = light.corners[3 * f + 1];
            const Pos& c = light.corners[3 * f + 2];
            const Pos onLight = a + offset(a, b) * (s * (1.f - u2)) + offset(a, c) * (s * u2);
            const Dir toPoint = offset(point.position, onLight);
            const f32 d = length(toPoint);
            if (d <= 0.f) {
                continue;
            }
            toLight = toPoint / d;
            const f32 lightCosine = std::abs(dot(normalize(cross(offset(a, b), offset(a, c))), toLight));
            // Short of the light's own face, which the shadow ray must not take for a blocker.
            distance = d * (1.f - 1e-3f);
            incoming = light.color * (lightCosine * total / (d * d));
        }
        const f32 cosine = dot(point.shadingNormal, toLight);
        if (cosine <= 0.f || dot(point.geometricNormal, toLight) <= 0.f) {
            continue;
        }
        ++sample.rays;
        if (mScene.occluded(start, toLight, distance, light)) {
            continue;
        }
        const Rgb irradiance = incoming * cosine;
        const Rgb diffuseLight = diffuse * irradiance * (1.f / PI);
        Rgb glossyLight;
        if (glossy) {
            const Dir half = normalize(toLight - view);
            const f32 lobe = std::pow(std::max(0.f, dot(point.shadingNormal, half)), exponent);
            glossyLight = reflect * irradiance * ((exponent + 2.f) / (2.f * PI) * lobe);
        }
        sample.directDiffuse += diffuseLight;
        sample.directGlossy += glossyLight;
        for (const i32 layer : mLightLayers.lights[l]) {
            sample.layers[layer] += diffuseLight + glossyLight;
        }
    }
}

Rgb Shader::environment(const CameraRay& ray, const Vector2& pixel) const {
    const Optional<ColorOrMap>& environment = mScene.environment();
    if (!environment) {
        return {};
    }
    if (!environment->usesMap()) {
        return environment->color;
    }
    SettableShadeContext context;
    context.kindValue = IShadeContext::ENVIRONMENT;
    context.rayValue = {ray.origin, ray.direction};
    context.positionValue = ray.origin;
    context.imagePositionValue = pixel;
    context.resolutionValue = {mImageSize.x, mImageSize.y};
    context.worldToCamera = mCamera.worldToCamera();
    return environment->map->evalColorImpl(context, nullptr).color;
}

} // namespace Tulmar::Vantor
