#pragma once

#include "tulmar/core/SharedPtr.h"
#include "tulmar/math/Rgb.h"

#include <utility>

namespace Tulmar {

/// The render core's texture-map interface; this library only holds maps, never calls them.
class IMap;

/// A colour that a texture map may replace: the map is used only when the enabled flag is set
/// and the map is not null, otherwise the colour stands.
struct ColorOrMap {
    Rgb color;
    SharedPtr<IMap> map;
    bool enabled = true;

    ColorOrMap() = default;
    ColorOrMap(const Rgb& color, SharedPtr<IMap> map = nullptr, const bool enabled = true)
        : color(color)
        , map(std::move(map))
        , enabled(enabled) {}

    bool usesMap() const { return enabled && map != nullptr; }

    /// Equal when colour, flag and the map object (by identity) are equal.
    friend bool operator==(const ColorOrMap& a, const ColorOrMap& b) {
        return a.color == b.color && a.enabled == b.enabled && a.map == b.map;
    }
};

} // namespace Tulmar
