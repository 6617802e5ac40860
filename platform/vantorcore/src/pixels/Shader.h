#pragma once

#include "CameraRays.h"
#include "PixelRandom.h"
#include "RayScene.h"

#include "tulmar/math/Vector2.h"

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
    /// What the camera saw of the environment (escaped rays).
    Rgb environment;
    /// The light that came through the first surface's refraction (and through what lies behind it).
    Rgb refraction;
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

    Rgb beauty() const { return emission + directDiffuse + directGlossy + environment + refraction + medium; }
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

class SettableShadeContext;

/// Fills `context` with what maps read at the surface point `point` that the ray `ray` met at image position
/// `pixel`.
void fillContext(SettableShadeContext& context, const SurfacePoint& point, const ShadingRay& ray, const Vector2& pixel,
                 const Pixel& imageSize, const AffineTm& worldToCamera);

/// Which light-select layers each part of the light feeds; together they hold the whole beauty, so that a light mix
/// at its neutral values gives the beauty back.
struct LightLayers {
    /// Per light of the ray scene: its light on the surfaces, and its own glow where the camera sees it.
    Stack<Stack<i32>> lights;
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

/// Shades camera rays with the scene's materials and direct light.
class Shader {
public:
    Shader(const RayScene& scene, const CameraRays& camera, const Pixel& imageSize, LightLayers lightLayers,
           i32 layerCount);

    /// Follows `ray` through surfaces that its opacity lets pass and that refract it, through the media inside
    /// them, until it ends on an opaque surface or in the environment. `pixel` is the image position for maps.
    void shade(const CameraRay& ray, const Vector2& pixel, PixelRandom& random, CameraSample& sample) const;

private:
    /// The emission and direct light of a surface that `ray` meets, into `out`.
    void shadeSurface(const SurfacePoint& point, const SurfaceMaterial& material, const SurfaceColours& colours,
                      const ShadingRay& ray, const Vector2& pixel, PixelRandom& random, CameraSample& out) const;
    void addDirectLight(const SurfacePoint& point, const Dir& view, const Rgb& diffuse, const Rgb& reflect,
                        f32 glossiness, PixelRandom& random, CameraSample& sample) const;
    /// How much of the light that would reach a shadow catcher's point its shadows take away, 0 to 1, times the
    /// catcher's shadow amount (clamped to 1).
    f32 catcherShadow(const SurfacePoint& point, const SurfaceMaterial& material, const ShadingRay& ray,
                      const Vector2& pixel, PixelRandom& random, CameraSample& out) const;
    /// The light of one light at `position` (on `surface` when it is one), sampled with the sequence's next two
    /// numbers, or nothing when the light cannot reach it or its lists keep it from the surface's node.
    Optional<LightArrival> arrival(const DirectLight& light, const Pos& position, const SurfacePoint* surface,
                                   PixelRandom& random) const;
    /// What a medium does to a ray over the segment from `from` to `to` (world positions; `toMedium` takes them into
    /// the medium's own space, null when it needs none): the light it adds and the fraction it lets through.
    struct MediumCrossing {
        Rgb light;
        Rgb transmission{1.f, 1.f, 1.f, 1.f};
    };
    MediumCrossing crossMedium(const IMedium& medium, const AffineTm* toMedium, const Pos& from, const Pos& to,
                               PixelRandom& random, u32& rays) const;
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
};

} // namespace Tulmar::Vantor
