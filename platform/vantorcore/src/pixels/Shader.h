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
    /// What the camera saw of the environment (escaped rays).
    Rgb environment;
    /// The direct light of each light-select layer.
    Stack<Rgb> layers;
    Rgb diffuseColor;
    Rgb reflectColor;
    Rgb opacity;
    SurfacePoint surface;
    f32 depth = 0.f;
    /// Rays cast for this sample.
    u32 rays = 0;

    Rgb beauty() const { return emission + directDiffuse + directGlossy + environment; }
};

class SettableShadeContext;

/// Fills `context` with what maps read at the surface point `point` that camera ray `ray` met at image position
/// `pixel`.
void fillContext(SettableShadeContext& context, const SurfacePoint& point, const CameraRay& ray, const Vector2& pixel,
                 const Pixel& imageSize, const AffineTm& worldToCamera);

/// Which light-select layers each part of the light feeds; together they hold the whole beauty, so that a light mix
/// at its neutral values gives the beauty back.
struct LightLayers {
    /// Per light of the ray scene: its light on the surfaces, and its own glow where the camera sees it.
    Stack<Stack<i32>> lights;
    /// The environment the camera sees.
    Stack<i32> environment;
    /// What no light-select element names: the glow of surfaces that are no light.
    Stack<i32> rest;
};

/// Shades camera rays with the scene's materials and direct light.
class Shader {
public:
    Shader(const RayScene& scene, const CameraRays& camera, const Pixel& imageSize, LightLayers lightLayers,
           i32 layerCount);

    /// Follows `ray` through surfaces that its opacity lets pass, then shades the first opaque one or the
    /// environment. `pixel` is the image position for maps.
    void shade(const CameraRay& ray, const Vector2& pixel, PixelRandom& random, CameraSample& sample) const;

private:
    void addDirectLight(const SurfacePoint& point, const Dir& view, const Rgb& diffuse, const Rgb& reflect,
                        f32 glossiness, PixelRandom& random, CameraSample& sample) const;
    Rgb environment(const CameraRay& ray, const Vector2& pixel) const;
    /// The layers that take the glow of the surface at `point`: its light's when it is a light's own surface.
    const Stack<i32>& emissionLayers(const SurfacePoint& point) const;

    const RayScene& mScene;
    const CameraRays& mCamera;
    Pixel mImageSize;
    LightLayers mLightLayers;
    i32 mLayerCount;
};

} // namespace Tulmar::Vantor
