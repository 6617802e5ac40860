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

} // namespace Tulmar::Vantor
