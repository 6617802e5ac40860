#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/math/Rgb.h"

namespace Tulmar {

/// One stop of a colour gradient: an HSV colour (hue in degrees in r, saturation in g, value in b)
/// at a position.
struct GradientStop {
    Rgb hsv;
    f32 position = 0.f;

    friend constexpr bool operator==(const GradientStop& a, const GradientStop& b) = default;
};

/// A colour gradient over HSV stops, kept sorted by position.
class ColorGradient {
public:
    ColorGradient() = default;

    /// Inserts a stop in position order; a stop at the position of existing ones goes after them.
    void addStop(const Rgb& hsv, f32 position);
    void clear() { mStops.clear(); }
    const Stack<GradientStop>& stops() const { return mStops; }

    /// The HSV colour at `position`: each of hue, saturation and value is interpolated linearly
    /// between the neighbouring stops (the hue as a plain number of degrees, so 0 to 60 passes
    /// through 30). Before the first and after the last stop the end colour holds; at a position
    /// shared by several stops, the last of them. An empty gradient is black, (0, 0, 0); a NaN
    /// position gives the first stop.
    Rgb getColorAt(f32 position) const;

    friend bool operator==(const ColorGradient& a, const ColorGradient& b) = default;

private:
    Stack<GradientStop> mStops;
};

} // namespace Tulmar
