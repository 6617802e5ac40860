#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/Rgb.h"
#include "vantor/scene/IShadeContext.h"

namespace Tulmar::Vantor {

/// What a light gives a shading point: two diffuse and two specular colours, and the fraction that passes.
struct LightSample {
    StaticArray<Rgb, 4> components{};
    Rgb transmission{1.f, 1.f, 1.f, 1.f};
};

/// A light evaluated by code outside the render core (a host light).
class ILightShader : public Object {
public:
    virtual LightSample illuminate(const IShadeContext& point) const = 0;
};

/// What a volume shader gives a ray segment: added colour and the fraction that passes.
struct VolumeSample {
    Rgb color;
    Rgb transmission{1.f, 1.f, 1.f, 1.f};
};

/// An atmospheric effect shading the segment from `from` to `to` of a ray.
class IVolumeShader : public Object {
public:
    virtual VolumeSample shade(const IShadeContext& point, const Pos& from, const Pos& to) const = 0;
};

/// The light a scene without lights is rendered with.
struct FallbackLight {
    AffineTm transform;
    Rgb color{1.f, 1.f, 1.f};
    f32 intensity = 1.f;
    friend bool operator==(const FallbackLight& a, const FallbackLight& b) = default;
};

} // namespace Tulmar::Vantor
