#pragma once

#include "CameraRays.h"
#include "PixelRandom.h"
#include "RayScene.h"
#include "SceneShadeContext.h"

#include "tulmar/math/Vector2.h"
#include "vantor/scene/SettableShadeContext.h"

#include <functional>

namespace Tulmar::Vantor {

/// Everything one camera sample found, from which the beauty and every element are filled.
struct CameraSample {
    bool hit = false;
    /// 1 where an opaque surface was found.
    f32 alpha = 0.f;
    Rgb emission;
    Rgb directDiffuse;
    Rgb directGlossy;
    /// The direct light that shadows kept from the surface (what it would have received unshadowed, less what it
    /// did).
    Rgb shadow;
    /// The direct light reaching the surface before its colours filter it: the irradiance over pi, and the glossy
    /// lobe's light for a white reflect colour.
    Rgb rawDiffuse;
    Rgb rawGlossy;
    /// The light that reached the surface by one diffuse bounce off another surface.
    Rgb indirect;
    /// The light of the lights that reached the surface through refracting surfaces (caustics), and whether the
    /// beauty shows it or only its element does.
    Rgb caustics;
    bool causticsInBeauty = true;
    /// What the camera saw of the environment (escaped rays).
    Rgb environment;
    /// The light that came through the first surface's refraction (and through what lies behind it).
    Rgb refraction;
    /// The light of the core's lights behind the surface that its translucency lets through.
    Rgb translucency;
    /// The light that media along the camera ray emitted and scattered towards it.
    Rgb medium;
    /// The direct light of each light-select layer.
    Stack<Rgb> layers;
    Rgb diffuseColor;
    Rgb reflectColor;
    Rgb refractColor;
    Rgb translucencyColor;
    Rgb opacity;
    SurfacePoint surface;
    f32 depth = 0.f;
    /// Rays cast for this sample.
    u32 rays = 0;

    Rgb beauty() const {
        return emission + directDiffuse + directGlossy + indirect + (causticsInBeauty ? caustics : Rgb()) +
               environment + refraction + translucency + medium;
    }
    /// Empties the sample, with `layerCount` black light-select layers in the buffer the layers had: a sample
    /// taken again allocates nothing.
    void reset(const i32 layerCount) {
        Stack<Rgb> kept = std::move(layers);
        *this = CameraSample();
        kept.clear();
        kept.resize(layerCount);
        layers = std::move(kept);
    }
};

/// Fills `context` with what maps read at the surface point `point` that the ray `ray` met at image position
/// `pixel`.
void fillContext(SettableShadeContext& context, const SurfacePoint& point, const ShadingRay& ray, const Vector2& pixel,
                 const Pixel& imageSize, const AffineTm& worldToCamera);

/// Which light-select layers each part of the light feeds; together they hold the whole beauty, so that a light mix
/// at its neutral values gives the beauty back.
struct LightLayers {
    /// Per light of the ray scene: its light on the surfaces, and its own glow where the camera sees it.
    Stack<Stack<i32>> lights;
    /// Per light shader of the ray scene (host lights): their light on the surfaces.
    Stack<Stack<i32>> lightShaders;
    /// The environment the camera sees, directly or through refraction.
    Stack<i32> environment;
    /// What no light-select element names: the glow of surfaces that are no light, and of media.
    Stack<i32> rest;
};

/// One light's sample as seen from a point: the direction and distance to the point chosen on the light, and the
/// light arriving from there, already divided by the probability of choosing it.
struct LightArrival {
    Dir toLight;
    f32 distance = 1e30f;
    Rgb incoming;
};

class ISettings;

/// Which light beyond the lights' direct light the surfaces receive, from the render settings.
struct LightingOptions {
    /// One diffuse bounce off other surfaces (a ray depth of at least 2).
    bool bounce = true;
    /// Lights' light carried through refracting surfaces in caustics mode, and whether only its element shows it.
    bool caustics = false;
    bool causticsOnlyInElement = false;
    /// Whether a surface's lights' glossy lobe is worked out for a white reflect colour too, which only a raw
    /// reflection element shows; without one, surfaces that reflect nothing skip their lobe.
    bool rawGlossy = true;

    static LightingOptions of(const ISettings& settings);
};

/// Shades camera rays with the scene's materials, the lights' and the environment's light and one bounce.
class Shader {
public:
    Shader(const RayScene& scene, const CameraRays& camera, const Pixel& imageSize, LightLayers lightLayers,
           i32 layerCount, LightingOptions options = {});

    /// Follows `ray` through surfaces that its opacity lets pass and that refract it, through the media inside
    /// them, until it ends on an opaque surface or in the environment. `pixel` is the image position for maps.
    void shade(const CameraRay& ray, const Vector2& pixel, PixelRandom& random, CameraSample& sample) const;

private:
    /// The emission and direct light of a surface that `ray` meets, into `out`.
    void shadeSurface(const SurfacePoint& point, const SurfaceMaterial& material, const SurfaceColours& colours,
                      const ShadingRay& ray, const Vector2& pixel, PixelRandom& random, CameraSample& out) const;
    void addDirectLight(const SurfacePoint& point, const Dir& view, const Rgb& diffuse, const Rgb& reflect,
                        f32 glossiness, PixelRandom& random, CameraSample& sample) const;
    /// The light of the core's lights that reaches the back of the surface, passed through it to the front by its
    /// `translucency` (colour times fraction) as diffuse light: translucency × E_back / pi.
    void addTranslucentLight(const SurfacePoint& point, const Rgb& translucency, PixelRandom& random,
                             CameraSample& sample) const;
    /// The light of the lights evaluated outside the core (host lights), each answering for the point's response.
    void addHostLights(const SurfacePoint& point, const SurfaceMaterial& material, const SurfaceColours& colours,
                       const ShadingRay& ray, const Vector2& pixel, PixelRandom& random, CameraSample& out) const;
    /// The environment's light on the surface: `samples` cosine-weighted directions for the diffuse part and one
    /// direction of the glossy lobe, each with a shadow ray, into the direct light and the environment's layers.
    void addEnvironmentLight(const SurfacePoint& point, const Dir& view, const Rgb& diffuse, const Rgb& reflect,
                             f32 glossiness, i32 samples, const Vector2& pixel, PixelRandom& random,
                             CameraSample& sample) const;
    /// One cosine-weighted bounce: the direct, host and environment light that the surface the bounce ray meets sends
    /// back, times `diffuse`, into the indirect light and the layers of the lights it came from.
    void addBounceLight(const SurfacePoint& point, const Rgb& diffuse, const Vector2& pixel, PixelRandom& random,
                        CameraSample& sample) const;
    /// What of a light's light a blocked shadow ray from `origin` carries through refracting surfaces in caustics
    /// mode (their refract colours where it enters them); black when anything else blocks it.
    Rgb throughRefraction(Pos origin, const Dir& direction, f32 distance, const DirectLight& light, u32& rays) const;
    /// How much of the light that would reach a shadow catcher's point its shadows take away, 0 to 1, times the
    /// catcher's shadow amount (clamped to 1).
    f32 catcherShadow(const SurfacePoint& point, const SurfaceMaterial& material, const ShadingRay& ray,
                      const Vector2& pixel, PixelRandom& random, CameraSample& out) const;
    /// The light of one light at `position` (on `surface` when it is one), sampled with the sequence's next two
    /// numbers, or nothing when the light cannot reach it or its lists keep it from the surface's node.
    Optional<LightArrival> arrival(const DirectLight& light, const Pos& position, const SurfacePoint* surface,
                                   PixelRandom& random) const;
    /// The light's arrival at the surface point from the side `side` (1 its front, -1 its back) of both its normals,
    /// with the cosine to its shading normal on that side; nothing from the other side.
    Optional<LightArrival> arrivalOnSide(const DirectLight& light, const SurfacePoint& point, f32 side,
                                         PixelRandom& random, f32& cosine) const;
    /// What a medium does to a ray over the segment from `from` to `to` (world positions; `toMedium` takes them into
    /// the medium's own space, null when it needs none): the light it adds and the fraction it lets through.
    struct MediumCrossing {
        Rgb light;
        Rgb transmission{1.f, 1.f, 1.f, 1.f};
    };
    MediumCrossing crossMedium(const IMedium& medium, const AffineTm* toMedium, const Pos& from, const Pos& to,
                               PixelRandom& random, u32& rays) const;
    /// The light the host lights bring to a point inside a medium (each asked once, as a medium point that takes
    /// the light from every direction whole), their shadows traced through the scene's surfaces.
    Rgb hostLightInMedium(const Pos& at, PixelRandom& random, u32& rays) const;
    /// The placed volume boxes' part of the segment from `origin` along `direction` up to `distance`.
    void crossVolumes(const Pos& origin, const Dir& direction, f32 distance, PixelRandom& random, Rgb& throughput,
                      CameraSample& sample) const;
    /// What a ray that leaves the scene sees of `background` (the environment, or a refraction's override).
    Rgb background(const ColorOrMap& background, const Pos& origin, const Dir& direction, const Vector2& pixel) const;

    const RayScene& mScene;
    const CameraRays& mCamera;
    Pixel mImageSize;
    /// Adds `light` to each of `layers` of the sample.
    static void addToLayers(const Stack<i32>& layers, const Rgb& light, CameraSample& sample);
    /// The layers that take the glow of the surface at `point`: its light's when it is a light's own surface.
    const Stack<i32>& emissionLayers(const SurfacePoint& point) const;

    LightLayers mLightLayers;
    i32 mLayerCount;
    LightingOptions mOptions;
};

} // namespace Tulmar::Vantor
