#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/data/GroupObject.h"
#include "vantor/scene/IMap.h"
#include "vantor/scene/IShadeContext.h"

namespace Tulmar::Vantor {

/// A fractal rendered by ray marching inside the object-space box from (-1, -1, -1) to (1, 1, 1).
struct VolumeFractalObjectConfig : DataObjects::Group<VolumeFractalObjectConfig> {
    enum class Type : i32 { MANDELBULB = 0, MANDELBOX = 1, TEXMAP = 2 };

    /// Where a ray meets the fractal, and the surface direction there (unit length, facing out).
    struct Hit {
        Pos position;
        Dir direction;
    };

    template <typename T> using P = DataObjects::PropertyLocator<T>;
    P<Type> type{*this, u"type", DataObjects::DefaultValue(Type::MANDELBULB)};
    P<i32> maxIterations{*this, u"maxIterations", DataObjects::DefaultValue(10), DataObjects::ClampToRange(1, 200)};
    P<i32> mandelbulbPowFactor{*this, u"mandelbulb_powFactor", DataObjects::DefaultValue(8),
                               DataObjects::ClampToRange(1, 999)};
    P<SharedPtr<IMap>> texmapMap{*this, u"texmap_map"};
    P<i32> raymarchingSteps{*this, u"raymarchingSteps", DataObjects::DefaultValue(400),
                            DataObjects::ClampToRange(10, 10000)};
    P<f32> cdgEpsilon{*this, u"cdgEpsilon", DataObjects::DefaultValue(0.25f), DataObjects::ClampToRange(0.001f, 10.f)};
    P<i32> precisionSteps{*this, u"precisionSteps", DataObjects::DefaultValue(5), DataObjects::ClampToRange(1, 8)};
    P<f32> valueAdaptivity{*this, u"valueAdaptivity", DataObjects::DefaultValue(10.f),
                           DataObjects::ClampToRange(1.f, 100.f)};
    P<f32> mandelboxR{*this, u"mandelbox_r", DataObjects::DefaultValue(0.5f)};
    P<f32> mandelboxS{*this, u"mandelbox_s", DataObjects::DefaultValue(2.f)};
    P<f32> mandelboxF{*this, u"mandelbox_f", DataObjects::DefaultValue(1.f)};

    /// The first hit of the ray (object space) at `time` in the shutter. This build's fractal is the unit sphere
    /// whatever the settings; a ray starting inside it hits where it leaves. A zero direction hits nothing. A
    /// "Texmap" fractal is the part of that sphere where its map's mono value is at least 0.5 (the map evaluated at
    /// the object-space point), so one without a map is empty.
    Optional<Hit> intersect(f32 time, const ShadingRay& ray) const;
};

namespace StandIn {
/// Test hook of the stand-in: how often VolumeFractalObjectConfig::intersect was called in this process.
u64 fractalIntersectCalls();
} // namespace StandIn

} // namespace Tulmar::Vantor
