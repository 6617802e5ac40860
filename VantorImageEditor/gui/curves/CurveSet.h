#pragma once

#include "tulmar/math/Curve.h"

#include <array>

namespace Tulmar::Vantor {

/// The channels of the tone curves, in the order every set of four curves keeps.
enum CurveChannel : i32 { CHANNEL_MASTER = 0, CHANNEL_RED = 1, CHANNEL_GREEN = 2, CHANNEL_BLUE = 3 };

/// Master (applied to brightness), red, green and blue tone curves.
using Curves = std::array<Curve, 4>;

/// Gives the curve the identity's points (0, 0) and (1, 1) with their default handles; its interpolation stays.
void setIdentityPoints(Curve& curve);

/// Four curves ready to edit and evaluate: a curve without control points becomes the identity (0, 0), (1, 1), so
/// every curve of the set has at least two points.
class CurveSet {
public:
    CurveSet(const Curve& master, const Curve& red, const Curve& green, const Curve& blue);

    const Curves& curves() const { return mCurves; }

private:
    Curves mCurves;
};

} // namespace Tulmar::Vantor
