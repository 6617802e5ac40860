#include "Shader.h"

#include "ShadingMath.h"

#include "NormalPerturbation.h"
#include "SceneShadeContext.h"

#include "vantor/scene/IInstance.h"
#include "vantor/scene/IMap.h"
#include "vantor/scene/SettableShadeContext.h"

#include <cmath>
#include <functional>
#include <optional>

namespace Tulmar::Vantor {

namespace {

/// The most steps a ray takes through one medium, however long the segment; a finer step is coarsened to fit.
constexpr i32 MAX_MEDIUM_STEPS = 64;
/// Cosine-weighted directions of the environment's diffuse light per shading point.
constexpr i32 ENVIRONMENT_SAMPLES = 2;

} // namespace

void fillContext(SettableShadeContext& context, const SurfacePoint& point, const ShadingRay& ray, const Vector2& pixel,
                 const Pixel& imageSize, const AffineTm& worldToCamera) {
    context.rayValue = ray;
    // Every point this renderer shades is a surface hit, which the kind code says to maps and lights.
    context.kindCodeValue = IShadeContext::HOST_CONTEXT_CODE;
    context.backFaceValue = point.backFace;
    context.positionValue = point.position;
    context.shadingNormal = point.shadingNormal;
    context.geometricNormal = point.geometricNormal;
    for (const auto& [channel, uvw] : point.uvws) {
        context.channels[channel].uvw = uvw;
    }
    for (const auto& [channel, tangents] : point.tangents) {
        context.channels[channel].tangents = {tangents[0], tangents[1], point.shadingNormal};
    }
    context.objectToWorld = point.instance->objectToWorld;
    context.worldToCamera = worldToCamera;
    context.node = point.instance->node;
    context.attributes = &point.instance->instance->attributes();
    context.imagePositionValue = pixel;
    context.resolutionValue = {imageSize.x, imageSize.y};
    context.materialIndexValue = point.materialId;
    context.primitive = context.face = point.primitive;
    context.barycentricValue = point.barycentrics;
    context.instance = u64(point.instance->index);
}

namespace {

/// A surface point that answers the light response of its material, for lights evaluated outside the core: the
/// diffuse part in the first component, the glossy lobe in the third. Its shadow queries trace shadow rays from
/// `start` (the point lifted off its surface) through the scene.
class LitPointContext final : public SceneShadeContext {
public:
    LitPointContext(const RayScene& scene, const Pos& start, const Dir& view, const Rgb& diffuse, const Rgb& reflect,
                    const f32 glossiness, const u32 seed)
        : SceneShadeContext(scene, start)
        , mSeed(seed)
        , mView(view)
        , mDiffuse(diffuse)
        , mReflect(reflect) {
        mExponent = lobeExponent(glossiness);
    }

    LightResponse lightResponse(const Dir& direction, const f32 cosine) const override {
        LightResponse answer;
        if (cosine <= 0.f) {
            return answer;
        }
        answer.weight = 1.f;
        answer.components[0] = mDiffuse * (cosine / PI);
        const f32 lobe = lobePower(shadingNormal, direction, mView, mExponent);
        answer.components[2] = mReflect * (cosine * (mExponent + 2.f) / (2.f * PI) * lobe);
        return answer;
    }

    /// The lights' own sampling (an area shadow's points) draws from the pixel's sequence.
    f32 random(const i32 dimension) const override { return PixelRandom::entry(mSeed, dimension); }

private:
    u32 mSeed;
    Dir mView;
    Rgb mDiffuse;
    Rgb mReflect;
    f32 mExponent = 0.f;
};

/// The direction of a ray that leaves a surface of normal `n` (facing the ray `d`) through a medium change of
/// `eta` = outside index over inside index; the mirror direction when the light is totally reflected.
Dir refracted(const Dir& d, const Dir& n, const f32 eta) {
    const f32 cosIn = -dot(n, d);
    const f32 sin2Out = eta * eta * std::max(0.f, 1.f - cosIn * cosIn);
    if (sin2Out >= 1.f) {
        return normalize(d + n * (2.f * cosIn));
    }
    return normalize(d * eta + n * (eta * cosIn - std::sqrt(1.f - sin2Out)));
}

} // namespace

Shader::Shader(const RayScene& scene, const CameraRays& camera, const Pixel& imageSize, LightLayers lightLayers,
               const i32 layerCount, const LightingOptions options)
    : mScene(scene)
    , mCamera(camera)
    , mImageSize(imageSize)
    , mLightLayers(std::move(lightLayers))
    , mLayerCount(layerCount)
    , mOptions(options) {}

void Shader::shade(const CameraRay& ray, const Vector2& pixel, PixelRandom& random, CameraSample& sample) const {
    sample.reset(mLayerCount);
    sample.causticsInBeauty = !mOptions.causticsOnlyInElement;
    Pos origin = ray.origin;
    Dir direction = ray.direction;
    RayKind kind = RayKind::CAMERA;
    // What of the light from further along the ray reaches the camera.
    Rgb throughput(1.f, 1.f, 1.f, 1.f);
    // The medium the ray travels in (entered through the front of a surface whose material holds one).
    const IMedium* medium = nullptr;
    // Light found beyond the first shaded surface goes to its refraction.
    const auto beyond = [&]() -> Rgb& { return sample.hit ? sample.refraction : sample.emission; };
    f32 travelled = 0.f;
    // The override of the environment that the last refracting surface set, if any.
    const Optional<ColorOrMap>* refractBackground = nullptr;
    // The light of one surface, emptied for each.
    CameraSample own;
    for (i32 step = 0; step < MAX_SURFACES; ++step) {
        ++sample.rays;
        const Optional<RayHit> hit = mScene.intersect(origin, direction, 0.f, 1e30f);
        if (medium != nullptr && hit) {
            const MediumCrossing crossing =
                crossMedium(*medium, nullptr, origin, origin + direction * hit->distance, random, sample.rays);
            sample.medium += throughput * crossing.light;
            throughput *= crossing.transmission;
        }
        if (!mScene.volumes().empty()) {
            crossVolumes(origin, direction, hit ? hit->distance : 1e30f, random, throughput, sample);
        }
        if (!hit) {
            break;
        }
        SurfacePoint point = mScene.surface(*hit, origin, direction);
        const SurfaceMaterial& hitMaterial = *point.material;
        const SurfaceMaterial* const seen = hitMaterial.viewFor(kind);
        const auto passOn = [&](const Dir& next) {
            if (hitMaterial.medium) {
                medium = point.backFace ? nullptr : hitMaterial.medium.get();
            }
            const bool sameSide = dot(next, point.geometricNormal) > 0.f;
            origin = liftOff(point.position, sameSide ? point.geometricNormal : -point.geometricNormal);
            direction = next;
        };
        const f32 distance = travelled + hit->distance;
        travelled = distance;
        if (seen == nullptr) {
            passOn(direction);
            continue;
        }
        const SurfaceMaterial& material = *seen;
        // Shading contexts are built only for materials whose slots read maps.
        std::optional<SceneShadeContext> context;
        if (slotsUseMaps(material)) {
            context.emplace(mScene, liftOff(point.position, point.geometricNormal));
            fillContext(*context, point, ShadingRay{origin, direction}, pixel, mImageSize, mCamera.worldToCamera());
            // The bump tilts the normal that everything after it sees: the colours, the light and the elements.
            point.shadingNormal = context->shadingNormal = tiltedNormal(point.shadingNormal, material, *context);
        }
        const IShadeContext* maps = context ? &*context : nullptr;
        const Rgb opacity = evaluateSlot(material.opacity, maps);
        SurfaceColours colours = surfaceColours(material, maps);
        if (point.backFace && !material.twoSidedEmission) {
            colours.emission = Rgb();
        }
        colours.emission *= directionalEmission(material.directionality, -dot(point.shadingNormal, direction));
        // A partly transparent surface is met by that fraction of the rays; the rest go on through it. Its glow is
        // seen either way.
        const f32 coverage = std::clamp(mean(opacity), 0.f, 1.f);
        if (coverage < 1.f && random.next() >= coverage) {
            beyond() += throughput * colours.emission;
            addToLayers(emissionLayers(point), throughput * colours.emission, sample);
            passOn(direction);
            continue;
        }
        const bool first = !sample.hit;
        const Rgb refract = clamp01(colours.refract);
        SurfaceColours lit = colours;
        // Refraction takes its share of the light first; the diffuse part has what is left.
        lit.diffuse = colours.diffuse * (Rgb(1.f, 1.f, 1.f, 1.f) - refract);
        if (first) {
            sample.hit = true;
            sample.alpha = 1.f;
            sample.depth = distance * ray.depthPerDistance;
            sample.opacity = opacity;
            sample.diffuseColor = lit.diffuse;
            sample.reflectColor = colours.reflect;
            sample.refractColor = refract;
            sample.translucencyColor = colours.translucency;
        }
        own.reset(mLayerCount);
        if (material.shadowCatcher) {
            // The catcher stands for the background it shows.
            const f32 shadow = catcherShadow(point, material, ShadingRay{origin, direction}, pixel, random, own);
            const Rgb backplate = evaluateSlot(material.backplate, maps) * (1.f - shadow);
            (first ? sample.environment : sample.refraction) += throughput * backplate;
            addToLayers(mLightLayers.environment, throughput * backplate, sample);
            sample.rays += own.rays;
            if (first) {
                sample.alpha = material.catcherAlphaMode == 3 ? 0.f : material.catcherAlphaMode == 2 ? shadow : 1.f;
                sample.surface = std::move(point);
            }
            return;
        }
        shadeSurface(point, material, lit, ShadingRay{origin, direction}, pixel, random, own);
        sample.rays += own.rays;
        if (first) {
            // What reaches the camera of the first surface's own light is what the media before it let through.
            sample.emission += throughput * own.emission;
            sample.directDiffuse += throughput * own.directDiffuse;
            sample.directGlossy += throughput * own.directGlossy;
            sample.shadow += throughput * own.shadow;
            sample.rawDiffuse += throughput * own.rawDiffuse;
            sample.rawGlossy += throughput * own.rawGlossy;
            sample.indirect += throughput * own.indirect;
            sample.caustics += throughput * own.caustics;
            sample.translucency += throughput * own.translucency;
        } else {
            sample.refraction += throughput * (own.emission + own.directDiffuse + own.directGlossy + own.indirect +
                                               own.translucency + (sample.causticsInBeauty ? own.caustics : Rgb()));
        }
        for (i32 layer = 0; layer < mLayerCount; ++layer) {
            sample.layers[layer] += throughput * own.layers[layer];
        }
        if (refract.maxComponent() <= 0.f) {
            if (first) {
                sample.surface = std::move(point);
            }
            return;
        }
        if (first) {
            sample.surface = point;
        }
        // Entering the surface the light bends by 1 / IOR and takes the refract colour; leaving it, it bends by IOR.
        const f32 ior = material.ior > 0.f ? material.ior : 1.f;
        if (!point.backFace) {
            throughput *= refract;
        }
        kind = RayKind::REFRACTED;
        if (material.refractBackground) {
            refractBackground = &material.refractBackground;
        }
        passOn(refracted(direction, point.shadingNormal, point.backFace ? ior : 1.f / ior));
    }
    const Optional<ColorOrMap>& beyondAll = refractBackground ? *refractBackground : mScene.environment();
    if (beyondAll) {
        const Rgb seenBeyond = throughput * background(*beyondAll, origin, direction, pixel);
        (sample.hit ? sample.refraction : sample.environment) += seenBeyond;
        addToLayers(mLightLayers.environment, seenBeyond, sample);
    }
    // The media's glow and scattered light belong to no light of their own.
    addToLayers(mLightLayers.rest, sample.medium, sample);
}

void Shader::addToLayers(const Stack<i32>& layers, const Rgb& light, CameraSample& sample) {
    if (light.r == 0.f && light.g == 0.f && light.b == 0.f) {
        return;
    }
    for (const i32 layer : layers) {
        sample.layers[layer] += light;
    }
}

const Stack<i32>& Shader::emissionLayers(const SurfacePoint& point) const {
    const OpaqueHandle& node = point.instance->node;
    const Stack<DirectLight>& lights = mScene.lights();
    for (i32 l = 0; l < lights.size(); ++l) {
        if (lights[l].node == node && lights[l].kind != DirectLight::Kind::DIRECTIONAL) {
            return mLightLayers.lights[l];
        }
    }
    return mLightLayers.rest;
}

void Shader::shadeSurface(const SurfacePoint& point, const SurfaceMaterial& material, const SurfaceColours& colours,
                          const ShadingRay& ray, const Vector2& pixel, PixelRandom& random, CameraSample& out) const {
    out.emission += colours.emission;
    addToLayers(emissionLayers(point), colours.emission, out);
    addDirectLight(point, ray.direction, colours.diffuse, colours.reflect, material.glossiness, random, out);
    addTranslucentLight(point, colours.translucency * std::clamp(colours.translucencyFraction, 0.f, 1.f), random, out);
    addEnvironmentLight(point, ray.direction, colours.diffuse, colours.reflect, material.glossiness,
                        ENVIRONMENT_SAMPLES, pixel, random, out);
    addHostLights(point, material, colours, ray, pixel, random, out);
    addBounceLight(point, colours.diffuse, pixel, random, out);
}

void Shader::addHostLights(const SurfacePoint& point, const SurfaceMaterial& material, const SurfaceColours& colours,
                           const ShadingRay& ray, const Vector2& pixel, PixelRandom& random, CameraSample& out) const {
    if (mScene.lightShaders().empty()) {
        return;
    }
    const Pos start = liftOff(point.position, point.geometricNormal);
    const u32 seed = u32(random.next() * 0x1p24f);
    LitPointContext lit(mScene, start, ray.direction, colours.diffuse, colours.reflect, material.glossiness, seed);
    fillContext(lit, point, ray, pixel, mImageSize, mCamera.worldToCamera());
    // The same point with white colours, with the same random numbers, answers the light before the colours.
    const Rgb white(1.f, 1.f, 1.f, 1.f);
    LitPointContext raw(mScene, start, ray.direction, white, white, material.glossiness, seed);
    fillContext(raw, point, ray, pixel, mImageSize, mCamera.worldToCamera());
    const Stack<SharedPtr<ILightShader>>& shaders = mScene.lightShaders();
    for (i32 l = 0; l < shaders.size(); ++l) {
        const SharedPtr<ILightShader>& light = shaders[l];
        const LightSample answer = light->illuminate(lit);
        const Rgb diffuseLight = (answer.components[0] + answer.components[1]) * answer.transmission;
        const Rgb glossyLight = (answer.components[2] + answer.components[3]) * answer.transmission;
        out.directDiffuse += diffuseLight;
        out.directGlossy += glossyLight;
        addToLayers(mLightLayers.lightShaders[l], diffuseLight + glossyLight, out);
        const Rgb blocked = white - answer.transmission;
        out.shadow +=
            (answer.components[0] + answer.components[1] + answer.components[2] + answer.components[3]) * blocked;
        const LightSample unfiltered = light->illuminate(raw);
        out.rawDiffuse += (unfiltered.components[0] + unfiltered.components[1]) * unfiltered.transmission;
        out.rawGlossy += (unfiltered.components[2] + unfiltered.components[3]) * unfiltered.transmission;
    }
    if (mOptions.caustics) {
        // The same lights once more, each shadow query answering what refracting surfaces carry past its blockers.
        const DirectLight noGeometry;
        lit.carryPastBlockers([&](const Pos& from, const Dir& direction, const f32 distance) {
            return throughRefraction(from, direction, distance, noGeometry, out.rays);
        });
        for (const SharedPtr<ILightShader>& light : mScene.lightShaders()) {
            const LightSample answer = light->illuminate(lit);
            out.caustics +=
                (answer.components[0] + answer.components[1] + answer.components[2] + answer.components[3]) *
                answer.transmission;
        }
    }
    out.rays += lit.shadowRays() + raw.shadowRays();
}

f32 Shader::catcherShadow(const SurfacePoint& point, const SurfaceMaterial& material, const ShadingRay& ray,
                          const Vector2& pixel, PixelRandom& random, CameraSample& out) const {
    // The light a white diffuse surface would get, with and without the shadows.
    const Pos start = liftOff(point.position, point.geometricNormal);
    f32 shadowed = 0.f;
    f32 open = 0.f;
    for (const DirectLight& light : mScene.lights()) {
        const Optional<LightArrival> arrived = arrival(light, point.position, &point, random);
        if (!arrived) {
            continue;
        }
        const f32 cosine = dot(point.shadingNormal, arrived->toLight);
        if (cosine <= 0.f || dot(point.geometricNormal, arrived->toLight) <= 0.f) {
            continue;
        }
        const f32 received = mean(arrived->incoming) * cosine;
        open += received;
        ++out.rays;
        if (!mScene.occluded(start, arrived->toLight, arrived->distance, light)) {
            shadowed += received;
        }
    }
    if (!mScene.lightShaders().empty()) {
        const Rgb white(1.f, 1.f, 1.f, 1.f);
        LitPointContext lit(mScene, start, ray.direction, white, Rgb(), material.glossiness,
                            u32(random.next() * 0x1p24f));
        fillContext(lit, point, ray, pixel, mImageSize, mCamera.worldToCamera());
        for (const bool shadows : {true, false}) {
            lit.setShadows(shadows);
            for (const SharedPtr<ILightShader>& light : mScene.lightShaders()) {
                const LightSample answer = light->illuminate(lit);
                const f32 received = mean((answer.components[0] + answer.components[1]) * answer.transmission);
                (shadows ? shadowed : open) += received;
            }
        }
        out.rays += lit.shadowRays();
    }
    if (!(open > 0.f)) {
        return 0.f;
    }
    return std::clamp(material.shadowAmount * (1.f - shadowed / open), 0.f, 1.f);
}

Optional<LightArrival> Shader::arrival(const DirectLight& light, const Pos& position, const SurfacePoint* surface,
                                       PixelRandom& random) const {
    // Both numbers are drawn for every light, so that each light uses the same slots of the sequence.
    const f32 u1 = random.next();
    const f32 u2 = random.next();
    if (surface != nullptr && !light.reaches.passes(surface->instance->node)) {
        return NONE;
    }
    LightArrival result;
    result.toLight = light.toLight;
    result.incoming = light.color;
    Pos onLight;
    if (light.kind == DirectLight::Kind::DIRECTIONAL) {
        if (light.coneCosine < 1.f) {
            // Directions spread evenly over the sun's disc.
            result.toLight = around(light.coneFrame[0], light.coneFrame[1], light.toLight,
                                    1.f - u1 * (1.f - light.coneCosine), 2.f * PI * u2);
        }
        return result;
    }
    if (light.kind == DirectLight::Kind::SPHERE) {
        const Dir toCenter = offset(position, light.center);
        const f32 centerDistance = length(toCenter);
        if (centerDistance <= light.radius) {
            return NONE;
        }
        // Uniform directions in the cone the sphere fills.
        const Dir w = toCenter / centerDistance;
        const f32 sinMax2 = (light.radius * light.radius) / (centerDistance * centerDistance);
        const f32 cosMax = std::sqrt(std::max(0.f, 1.f - sinMax2));
        const f32 cosTheta = 1.f - u1 * (1.f - cosMax);
        result.toLight = around(w, cosTheta, 2.f * PI * u2);
        const f32 along = centerDistance * cosTheta;
        const f32 across2 = centerDistance * centerDistance - along * along;
        result.distance = along - std::sqrt(std::max(0.f, light.radius * light.radius - across2));
        result.incoming = light.color * (2.f * PI * (1.f - cosMax));
        onLight = position + result.toLight * result.distance;
    } else {
        if (surface != nullptr && surface->instance->instance == light.emitter) {
            return NONE;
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
        const f32 weights[3] = {1.f - s, s * (1.f - u2), s * u2};
        const Pos& a = light.corners[3 * f];
        const Pos& b = light.corners[3 * f + 1];
        const Pos& c = light.corners[3 * f + 2];
        onLight = a + offset(a, b) * weights[1] + offset(a, c) * weights[2];
        const Dir toPoint = offset(position, onLight);
        const f32 d = length(toPoint);
        if (d <= 0.f) {
            return NONE;
        }
        result.toLight = toPoint / d;
        const Dir faceNormal = normalize(cross(offset(a, b), offset(a, c)));
        const f32 facing = -dot(faceNormal, result.toLight);
        if (!light.twoSided && facing <= 0.f) {
            return NONE;
        }
        const f32 lightCosine = std::abs(facing) * directionalEmission(light.directionality, std::abs(facing));
        // Short of the light's own face, which the shadow ray must not take for a blocker.
        result.distance = d * (1.f - 1e-3f);
        Rgb radiance = light.color;
        if (light.emissionMap) {
            // A textured emitter glows with its map at the point chosen on it.
            SettableShadeContext context;
            context.positionValue = onLight;
            context.shadingNormal = context.geometricNormal = faceNormal;
            Dir uvw;
            for (i32 k = 0; k < 3; ++k) {
                const Pos& corner = light.cornerUvws[3 * f + k];
                uvw = uvw + Dir(corner.x, corner.y, corner.z) * weights[k];
            }
            context.channels[1].uvw = Pos(uvw.x, uvw.y, uvw.z);
            context.primitive = context.face = f;
            radiance = evaluateSlot(*light.emissionMap, &context);
        }
        result.incoming = radiance * (lightCosine * total / (d * d));
    }
    if (light.profile) {
        // The profile shapes the light by the candela value towards the point over the profile's largest.
        const f32 peak = light.profile->maxValue();
        const Dir out = offset(onLight, position);
        const AffineTm& frameTm = light.profileFrame;
        const Dir local(frameTm(0, 0) * out.x + frameTm(1, 0) * out.y + frameTm(2, 0) * out.z,
                        frameTm(0, 1) * out.x + frameTm(1, 1) * out.y + frameTm(2, 1) * out.z,
                        frameTm(0, 2) * out.x + frameTm(1, 2) * out.y + frameTm(2, 2) * out.z);
        result.incoming = result.incoming * (peak > 0.f ? light.profile->value(local) / peak : 0.f);
    }
    return result;
}

Optional<LightArrival> Shader::arrivalOnSide(const DirectLight& light, const SurfacePoint& point, const f32 side,
                                             PixelRandom& random, f32& cosine) const {
    Optional<LightArrival> arrived = arrival(light, point.position, &point, random);
    if (!arrived) {
        return NONE;
    }
    cosine = side * dot(point.shadingNormal, arrived->toLight);
    if (cosine <= 0.f || side * dot(point.geometricNormal, arrived->toLight) <= 0.f) {
        return NONE;
    }
    return arrived;
}

void Shader::addDirectLight(const SurfacePoint& point, const Dir& view, const Rgb& diffuse, const Rgb& reflect,
                            const f32 glossiness, PixelRandom& random, CameraSample& sample) const {
    const Pos start = liftOff(point.position, point.geometricNormal);
    // A Blinn-Phong lobe, normalised, whose exponent grows as the glossiness nears 1.
    const f32 exponent = lobeExponent(glossiness);
    const bool glossy = reflect.r > 0.f || reflect.g > 0.f || reflect.b > 0.f;
    const Stack<DirectLight>& lights = mScene.lights();
    for (i32 l = 0; l < lights.size(); ++l) {
        const DirectLight& light = lights[l];
        f32 cosine = 0.f;
        const Optional<LightArrival> arrived = arrivalOnSide(light, point, 1.f, random, cosine);
        if (!arrived) {
            continue;
        }
        const Dir& toLight = arrived->toLight;
        ++sample.rays;
        const Rgb irradiance = arrived->incoming * cosine;
        const Rgb rawDiffuse = irradiance * (1.f / PI);
        const f32 lobe = glossy || mOptions.rawGlossy ? lobePower(point.shadingNormal, toLight, view, exponent) : 0.f;
        const Rgb rawGlossy = irradiance * ((exponent + 2.f) / (2.f * PI) * lobe);
        const Rgb diffuseLight = diffuse * irradiance * (1.f / PI);
        const Rgb glossyLight = glossy ? reflect * irradiance * ((exponent + 2.f) / (2.f * PI) * lobe) : Rgb();
        if (mScene.occluded(start, toLight, arrived->distance, light)) {
            sample.shadow += diffuseLight + glossyLight;
            if (mOptions.caustics) {
                const Rgb carried = throughRefraction(start, toLight, arrived->distance, light, sample.rays);
                const Rgb caustic = (diffuseLight + glossyLight) * carried;
                sample.caustics += caustic;
                if (!mOptions.causticsOnlyInElement) {
                    addToLayers(mLightLayers.lights[l], caustic, sample);
                }
            }
            continue;
        }
        sample.rawDiffuse += rawDiffuse;
        sample.rawGlossy += rawGlossy;
        sample.directDiffuse += diffuseLight;
        sample.directGlossy += glossyLight;
        for (const i32 layer : mLightLayers.lights[l]) {
            sample.layers[layer] += diffuseLight + glossyLight;
        }
    }
}

void Shader::addTranslucentLight(const SurfacePoint& point, const Rgb& translucency, PixelRandom& random,
                                 CameraSample& sample) const {
    // Surfaces that are not translucent draw no numbers, so that their samples stay as they were.
    if (clamp01(translucency).maxComponent() <= 0.f) {
        return;
    }
    const Rgb passing = clamp01(translucency);
    const Pos start = liftOff(point.position, -point.geometricNormal);
    const Stack<DirectLight>& lights = mScene.lights();
    for (i32 l = 0; l < lights.size(); ++l) {
        const DirectLight& light = lights[l];
        f32 cosine = 0.f;
        const Optional<LightArrival> arrived = arrivalOnSide(light, point, -1.f, random, cosine);
        if (!arrived) {
            continue;
        }
        ++sample.rays;
        if (mScene.occluded(start, arrived->toLight, arrived->distance, light)) {
            continue;
        }
        const Rgb passed = passing * arrived->incoming * (cosine / PI);
        sample.translucency += passed;
        addToLayers(mLightLayers.lights[l], passed, sample);
    }
}

Shader::MediumCrossing Shader::crossMedium(const IMedium& medium, const AffineTm* toMedium, const Pos& from,
                                           const Pos& to, PixelRandom& random, u32& rays) const {
    // In steps of the medium's step size (one step for a homogeneous medium, at most MAX_MEDIUM_STEPS): what the
    // step's middle emits and scatters (evenly in all directions) of the light reaching it, integrated against the
    // step's own attenuation, L (1 - T) / extinction per channel, and attenuated by the steps before it.
    MediumCrossing crossing;
    const Dir segment = offset(from, to);
    const f32 distance = length(segment);
    if (!(distance > 0.f)) {
        return crossing;
    }
    const f32 step = medium.stepSize();
    const i32 steps = step > 0.f ? i32(std::clamp(std::ceil(distance / step), 1.f, f32(MAX_MEDIUM_STEPS))) : 1;
    const f32 stepLength = distance / f32(steps);
    for (i32 i = 0; i < steps; ++i) {
        const Pos middle = from + segment * ((f32(i) + 0.5f) / f32(steps));
        const MediumSample at = medium.evaluate(toMedium ? toMedium->transform(middle) : middle);
        Rgb inScattered = at.emission;
        if (at.scattering.maxComponent() > 0.f) {
            Rgb arriving;
            for (const DirectLight& light : mScene.lights()) {
                const Optional<LightArrival> arrived = arrival(light, middle, nullptr, random);
                if (!arrived) {
                    continue;
                }
                ++rays;
                if (!mScene.occluded(middle, arrived->toLight, arrived->distance, light)) {
                    arriving += arrived->incoming;
                }
            }
            arriving += hostLightInMedium(middle, random, rays);
            inScattered += at.scattering * arriving * (1.f / (4.f * PI));
        }
        const Rgb extinction = at.absorption + at.scattering;
        for (i32 c = 0; c < 3; ++c) {
            const f32 through = std::exp(-extinction[c] * stepLength);
            const f32 emitted =
                extinction[c] > 0.f ? inScattered[c] * (1.f - through) / extinction[c] : inScattered[c] * stepLength;
            crossing.light[c] += crossing.transmission[c] * emitted;
            crossing.transmission[c] *= through;
        }
    }
    return crossing;
}

void Shader::crossVolumes(const Pos& origin, const Dir& direction, const f32 distance, PixelRandom& random,
                          Rgb& throughput, CameraSample& sample) const {
    for (const VolumeBox& volume : mScene.volumes()) {
        // The ray's entry and exit of the box, in the box's own space (the ray's parameter is the same there).
        const Pos from = volume.worldToObject.transform(origin);
        const Dir along = volume.worldToObject.transform(direction);
        f32 t0 = 0.f;
        f32 t1 = distance;
        for (i32 axis = 0; axis < 3 && t0 <= t1; ++axis) {
            const f32 o = from[axis];
            const f32 d = along[axis];
            const f32 low = volume.bounds.min[axis];
            const f32 high = volume.bounds.max[axis];
            if (d == 0.f) {
                if (o < low || o > high) {
                    t1 = -1.f;
                }
                continue;
            }
            const f32 a = (low - o) / d;
            const f32 b = (high - o) / d;
            t0 = std::max(t0, std::min(a, b));
            t1 = std::min(t1, std::max(a, b));
        }
        if (!(t1 > t0)) {
            continue;
        }
        const MediumCrossing crossing = crossMedium(*volume.medium, &volume.worldToObject, origin + direction * t0,
                                                    origin + direction * t1, random, sample.rays);
        sample.medium += throughput * crossing.light;
        throughput *= crossing.transmission;
    }
}

Rgb Shader::background(const ColorOrMap& background, const Pos& origin, const Dir& direction,
                       const Vector2& pixel) const {
    if (!background.usesMap()) {
        return background.color;
    }
    SettableShadeContext context;
    context.kindValue = IShadeContext::ENVIRONMENT;
    context.rayValue = {origin, direction};
    context.positionValue = origin;
    context.imagePositionValue = pixel;
    context.resolutionValue = {mImageSize.x, mImageSize.y};
    context.worldToCamera = mCamera.worldToCamera();
    return background.map->evalColorImpl(context, nullptr).color;
}

} // namespace Tulmar::Vantor
