#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ExcludedNodes.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector3.h"

namespace Tulmar::Vantor {

/// The sun as the render core lights it.
struct Sun : DataObjects::Group<Sun> {
    enum class ColorMode : i32 { CONSTANT_WHITE = 0, REALISTIC = 1, REALISTIC_TEXTURED = 2 };

    DataObjects::PropertyLocator<ColorMode> colorMode{*this, u"colorMode",
                                                      DataObjects::DefaultValue(ColorMode::REALISTIC)};
    DataObjects::PropertyLocator<Dir> dirToSun{*this, u"dirToSun", DataObjects::DefaultValue(Dir(0.f, 0.f, 1.f))};
    DataObjects::PropertyLocator<Dir> dirUp{*this, u"dirUp", DataObjects::DefaultValue(Dir(0.f, 0.f, 1.f))};
    DataObjects::PropertyLocator<Rgb> colorMultiplier{*this, u"colorMultiplier",
                                                      DataObjects::DefaultValue(Rgb(1.f, 1.f, 1.f))};
    DataObjects::PropertyLocator<f32> sizeMultiplier{*this, u"sizeMultiplier", DataObjects::DefaultValue(1.f),
                                                     DataObjects::ClampToRange(0.1f, 64.f)};
    DataObjects::PropertyLocator<bool> visibleDirect{*this, u"visibleDirect", DataObjects::DefaultValue(true)};
    DataObjects::PropertyLocator<bool> visibleReflect{*this, u"visibleReflect", DataObjects::DefaultValue(true)};
    DataObjects::PropertyLocator<bool> visibleRefract{*this, u"visibleRefract", DataObjects::DefaultValue(true)};
    DataObjects::PropertyLocator<bool> generatesCaustics{*this, u"generatesCaustics", DataObjects::DefaultValue(true)};
    DataObjects::PropertyLocator<f32> turbidity{*this, u"turbidity", DataObjects::DefaultValue(2.5f),
                                                DataObjects::ClampToRange(1.7f, 10.f)};
    DataObjects::PropertyLocator<ExcludedNodes> excluded{*this, u"excluded"};
    DataObjects::PropertyLocator<bool> legacyColor{*this, u"legacyColor"};
};

/// The angular radius of the sun's disc at size multiplier 1, in radians.
constexpr f32 SUN_DISC_RADIUS = 0.00465f;

/// The fraction of each channel of sunlight that crosses the air at the turbidity toward a sun whose direction has
/// the height `height` (the sine of its elevation): exp(-k turbidity / max(height, 0.01)) with k = (0.06, 0.1, 0.16);
/// nothing below the horizon.
Rgb atmosphereTransmission(f32 turbidity, f32 height);

/// The irradiance the sun gives a surface facing it: its colour multiplier, and in the realistic modes also what the
/// air lets through at the sun's elevation and turbidity.
Rgb sunlightColor(const Sun& sun);

} // namespace Tulmar::Vantor
