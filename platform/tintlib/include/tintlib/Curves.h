#pragma once

#include "tulmar/math/ColorCurve.h"
#include "tulmar/math/Rgb.h"

namespace Tulmar {

/// The curves step of colour mapping: each of R, G and B goes through the master curve, then through its own
/// channel's curve. The fourth component is kept. Evaluation may run on many threads at once.
class Curves {
public:
    /// Four identity curves.
    Curves() = default;
    explicit Curves(ColorCurve curves)
        : mCurves(std::move(curves)) {}

    const ColorCurve& curves() const { return mCurves; }
    Rgb map(const Rgb& color) const;

    /// How many colours map() has mapped in this process, so that a caller's test can tell whether its curves step
    /// ran at all.
    static u64 mapCount();

private:
    ColorCurve mCurves;
};

} // namespace Tulmar
