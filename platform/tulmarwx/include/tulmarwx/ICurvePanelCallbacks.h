#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/math/ColorCurve.h"
#include "tulmar/math/Histogram.h"
#include "tulmar/math/Pixel.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector2.h"

namespace Tulmar::Wx {

/// What a curve panel asks of the code whose curves it edits. Channels: 0 master, 1 red, 2 green, 3 blue.
class ICurvePanelCallbacks {
public:
    virtual ~ICurvePanelCallbacks() = default;
    /// `binCount` bins over `range` of the channel's input values.
    virtual Histogram getHistogram(const Vector2& range, i32 channel, i32 binCount) = 0;
    /// The user changed the channel's curve.
    virtual void curveChanged(i32 channel, const ColorCurve& curve) = 0;
    /// The colour under a picked pixel, or none when nothing can be picked.
    virtual Optional<Rgb> pickColor(const Pixel& position) = 0;
    /// How often the panel refreshes its histogram, in milliseconds.
    virtual i32 getRefreshInterval() = 0;
    /// Where the panel opens for a window of this size.
    virtual Pixel getInitialPosition(const Pixel& windowSize) = 0;
};

} // namespace Tulmar::Wx
