// The light a surface receives besides the lights' direct light: the environment's, one diffuse bounce off other
// surfaces, and the lights' light carried through refracting surfaces (caustics).

#include "Shader.h"
#include "ShadingMath.h"

#include "vantor/props/ISettings.h"
#include "vantor/scene/SettableShadeContext.h"

#include <optional>

namespace Tulmar::Vantor {

namespace {

constexpr i32 PROP_MAX_RAY_DEPTH = 117;
constexpr i32 PROP_CAUSTICS_ENABLE = 945;
constexpr i32 PROP_CAUSTICS_ONLY_IN_ELEMENT = 952;
/// Cosine-weighted directions of the environment's diffuse light at the point a bounce ray meets.
constexpr i32 BOUNCE_ENVIRONMENT_SAMPLES = 1;

/// A direction about `n` distributed as cos θ / π, from two uniform numbers (a uniform point on the disc, lifted
/// onto the hemisphere).
Dir cosineDirection(const Dir& n, const f32 u1, const f32 u2) {
    return around(n, std::sqrt(1.f - u1), 2.f * PI * u2);
}

} // namespace

LightingOptions LightingOptions::of(const ISettings& settings) {
    LightingOptions options;
    // A depth of 1 is the camera rays alone; the bounce ray is the second.
    options.bounce = settings.getProperty(PROP_MAX_RAY_DEPTH).asInt() >= 2;
    options.caustics = settings.getProperty(PROP_CAUSTICS_ENABLE).asBool();
    options.causticsOnlyInElement = settings.getProperty(PROP_CAUSTICS_ONLY_IN_ELEMENT).asBool();
    return options;
}

void Shader::addEnvironmentLight(const SurfacePoint& point, const Dir& view, const Rgb& diffuse, const Rgb& reflect,
                                 const f32 glossiness, const i32 samples, const Vector2& pixel, PixelRandom& random,
                                 CameraSample& sample) const {
    const Optional<ColorOrMap>& environment = mScene.environment();
    if (!environment) {
        return;
    }
    const Pos start = liftOff(point.position, point.geometricNormal);
    // The environment's radiance along `direction` where nothing blocks it, else nothing.
    const auto seen = [&](const Dir& direction) -> Optional<Rgb> {
        if (dot(point.geometricNormal, direction) <= 0.f) {
            return NONE;
        }
        ++sample.rays;
        if (mScene.occluded(start, direction, 1e30f)) {
            return NONE;
        }
        return background(*environment, start, direction, pixel);
    };
    // Diffuse: with directions drawn as cos θ / π, D/π L cos θ over the density is D L.
    Rgb received;
    for (i32 k = 0; k < samples; ++k) {
        const f32 u1 = random.next();
        const f32 u2 = random.next();
        if (const Optional<Rgb> light = seen(cosineDirection(point.shadingNormal, u1, u2))) {
            received += *light * (1.f / f32(samples));
        }
    }
    // Glossy: a half vector drawn as (n + 1)/2π cos^n, mirrored about it; the lobe (n + 2)/2π cos^n times cos θ over
    // that density is (n + 2)/(n + 1) · 4 (ω·h) cos θ.
    const f32 exponent = lobeExponent(glossiness);
    const f32 u1 = random.next();
    const f32 u2 = random.next();
    const Dir half = around(point.shadingNormal, std::pow(u1, 1.f / (exponent + 1.f)), 2.f * PI * u2);
    const Dir mirrored = normalize(view - half * (2.f * dot(view, half)));
    const f32 cosine = dot(point.shadingNormal, mirrored);
    Rgb glossyReceived;
    if (cosine > 0.f) {
        if (const Optional<Rgb> light = seen(mirrored)) {
            glossyReceived = *light * ((exponent + 2.f) / (exponent + 1.f) * 4.f * dot(mirrored, half) * cosine);
        }
    }
    const Rgb diffuseLight = diffuse * received;
    const Rgb glossyLight = reflect * glossyReceived;
    sample.rawDiffuse += received;
    sample.rawGlossy += glossyReceived;
    sample.directDiffuse += diffuseLight;
    sample.directGlossy += glossyLight;
    addToLayers(mLightLayers.environment, diffuseLight + glossyLight, sample);
}

void Shader::addBounceLight(const SurfacePoint& point, const Rgb& diffuse, const Vector2& pixel, PixelRandom& random,
                            CameraSample& sample) const {
    const f32 u1 = random.next();
    const f32 u2 = random.next();
    if (!mOptions.bounce || diffuse.maxComponent() <= 0.f) {
        return;
    }
    const Dir direction = cosineDirection(point.shadingNormal, u1, u2);
    if (dot(point.geometricNormal, direction) <= 0.f) {
        return;
    }
    const Pos start = liftOff(point.position, point.geometricNormal);
    ++sample.rays;
    const Optional<RayHit> hit = mScene.intersect(start, direction, 0.f, 1e30f);
    // A bounce ray that leaves the scene sees the environment, whose light the environment's own samples gather.
    if (!hit) {
        return;
    }
    const SurfacePoint there = mScene.surface(*hit, start, direction);
    const SurfaceMaterial& material = *there.material;
    // What casts no shadow (a surface no ray meets, a ray switcher without its lighting switch) sends back nothing.
    if (!material.castsShadows || material.shadowCatcher) {
        return;
    }
    std::optional<SettableShadeContext> context;
    if (slotsUseMaps(material)) {
        context.emplace();
        fillContext(*context, there, ShadingRay{start, direction}, pixel, mImageSize, mCamera.worldToCamera());
    }
    const IShadeContext* maps = context ? &*context : nullptr;
    const SurfaceColours colours = surfaceColours(material, maps);
    const f32 coverage = std::clamp(mean(evaluateSlot(material.opacity, maps)), 0.f, 1.f);
    CameraSample back;
    back.layers.resize(mLayerCount);
    SurfaceColours lit = colours;
    lit.diffuse = colours.diffuse * (Rgb(1.f, 1.f, 1.f, 1.f) - clamp01(colours.refract));
    const Rgb& backDiffuse = lit.diffuse;
    addDirectLight(there, direction, backDiffuse, colours.reflect, material.glossiness, random, back);
    addHostLights(there, material, lit, ShadingRay{start, direction}, pixel, random, back);
    addEnvironmentLight(there, direction, backDiffuse, colours.reflect, material.glossiness, BOUNCE_ENVIRONMENT_SAMPLES,
                        pixel, random, back);
    sample.rays += back.rays;
    // With the bounce drawn as cos θ / π, the diffuse surface's D/π L cos θ over the density is D L.
    const Rgb weight = diffuse * coverage;
    const Rgb caustics = mOptions.causticsOnlyInElement ? Rgb() : back.caustics;
    sample.indirect += weight * (back.directDiffuse + back.directGlossy + caustics);
    for (i32 layer = 0; layer < mLayerCount; ++layer) {
        sample.layers[layer] += weight * back.layers[layer];
    }
}

Rgb Shader::throughRefraction(Pos origin, const Dir& direction, f32 distance, const DirectLight& light,
                              u32& rays) const {
    Rgb carried(1.f, 1.f, 1.f, 1.f);
    for (i32 step = 0; step < MAX_SURFACES; ++step) {
        ++rays;
        const Optional<RayHit> hit = mScene.intersect(origin, direction, 0.f, distance);
        const bool reachedLight =
            hit && hit->instance == light.instance && hit->mesh < 0 && hit->part == 0 && hit->primitive == light.sphere;
        if (!hit || reachedLight) {
            return carried;
        }
        const SurfacePoint point = mScene.surface(*hit, origin, direction);
        const SurfaceMaterial& material = *point.material;
        if (material.castsShadows) {
            if (!material.causticRefraction) {
                return Rgb();
            }
            // The light takes the refract colour where it enters the surface, and goes on straight.
            if (!point.backFace) {
                std::optional<SettableShadeContext> context;
                if (slotsUseMaps(material)) {
                    context.emplace();
                    fillContext(*context, point, ShadingRay{origin, direction}, Vector2(), mImageSize,
                                mCamera.worldToCamera());
                }
                carried *= clamp01(surfaceColours(material, context ? &*context : nullptr).refract);
                if (carried.maxComponent() <= 0.f) {
                    return Rgb();
                }
            }
        }
        distance -= hit->distance;
        origin = liftOff(point.position, -point.geometricNormal);
    }
    return Rgb();
}

} // namespace Tulmar::Vantor
