/*
 * Evaluates a tone curve: the interpolation is checked, a binary search finds the segment for the
 * input, and that segment's line or cubic is taken at the input's relative position t. A cubic at
 * either end uses one tangent, an inner one uses two, all from `curveTangent`. Nothing is cached
 * between calls.
 */
#include "gui/curves/CurveEvaluation.h"

#include "tulmar/core/Exception.h"

#include <cmath>
#include <limits>

namespace Tulmar::Vantor {

namespace {

constexpr i32 LINEAR = i32(CurveInterpolation::LINEAR_SPLINES);

// Runs before the points are counted, so an unknown type stops even for an empty curve.
void checkInterpolation(const Curve& curve) {
    const i32 type = i32(curve.interpolation);
    if (type < 0 || type > 3) {
        Tulmar::Detail::throwStopException(__FILE__, __LINE__);
    }
}

} // namespace

namespace Detail {

f32 curveTangent(const Curve& curve, const i32 index, const f32 h) {
    const Vector2& previous = curve.points[index - 1];
    const Vector2& point = curve.points[index];
    const Vector2& next = curve.points[index + 1];
    // In sorted points, equal outer x means that all three share it, and every slope below would
    // divide by zero.
    if (previous.x == next.x) {
        return std::copysign(std::numeric_limits<f32>::infinity(), next.y - previous.y);
    }
    const f32 slopeLeft = (point.y - previous.y) / (point.x - previous.x);
    const f32 slopeRight = (next.y - point.y) / (next.x - point.x);
    f32 left = length(point - previous);
    f32 right = length(next - point);
    switch (curve.interpolation) {
    case CurveInterpolation::UNIFORM_CUBIC:
        return (next.y - previous.y) * h / (next.x - previous.x);
    // Differs from the chordal rule only in the square roots: distances of 1 and 4 give a weight
    // of 1/3 instead of 1/5.
    case CurveInterpolation::CUBIC_SPLINES:
        left = std::sqrt(left);
        right = std::sqrt(right);
        [[fallthrough]];
    case CurveInterpolation::CHORDAL_CUBIC: {
        // The slope of the shorter side counts more.
        const f32 weight = left / (left + right);
        return h * ((1.f - weight) * slopeLeft + weight * slopeRight);
    }
    case CurveInterpolation::LINEAR_SPLINES:
        break;
    }
    Tulmar::Detail::throwStopException(__FILE__, __LINE__);
}

} // namespace Detail

f32 evaluateCurve(const Curves& curves, const i32 channel, const f32 x) {
    const Curve& curve = curves[size_t(channel)];
    checkInterpolation(curve);
    const Stack<Vector2>& points = curve.points;
    const i32 count = points.size();
    if (count == 0) {
        return x;
    }
    if (count == 1) {
        return points[0].y;
    }

    // Ends with two neighbouring indices. An x equal to an inner point takes the segment to its
    // right; an x outside the points keeps the first or last segment, so t falls below 0 or above
    // 1.
    i32 lo = 0;
    i32 hi = count - 1;
    while (hi - lo > 1) {
        const i32 mid = (lo + hi) / 2;
        if (points[mid].x > x) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    const f32 h = points[hi].x - points[lo].x;
    const f32 t = (x - points[lo].x) / h;
    const f32 yLo = points[lo].y;
    const f32 yHi = points[hi].y;
    // Two points leave no interior point to take a tangent at. A t outside 0..1 simply extends the
    // line.
    if (i32(curve.interpolation) == LINEAR || count == 2) {
        return (1.f - t) * yLo + t * yHi;
    }

    // Coefficients c0 + c1 t + c2 t^2 + c3 t^3 of the segment's cubic.
    f32 c1 = 0.f;
    f32 c2 = 0.f;
    f32 c3 = 0.f;
    // At least three points get here, so `hi` is interior and has both neighbours its tangent
    // needs.
    if (lo == 0) {
        // Zero second derivative at the start.
        const f32 mHi = Detail::curveTangent(curve, hi, h);
        c1 = -1.5f * yLo + 1.5f * yHi - 0.5f * mHi;
        c3 = 0.5f * yLo - 0.5f * yHi + 0.5f * mHi;
        if (t < 0.f) {
            return yLo + t * c1;
        }
    } else if (hi == count - 1) {
        // Zero second derivative at the end.
        const f32 mLo = Detail::curveTangent(curve, lo, h);
        c1 = mLo;
        c2 = -1.5f * yLo + 1.5f * yHi - 1.5f * mLo;
        c3 = 0.5f * yLo - 0.5f * yHi + 0.5f * mLo;
        if (t > 1.f) {
            // The bracket is the cubic's derivative at t = 1, so the line leaves the last point
            // without a kink.
            return yHi + (t - 1.f) * (c1 + 2.f * c2 + 3.f * c3);
        }
    } else {
        const f32 mLo = Detail::curveTangent(curve, lo, h);
        const f32 mHi = Detail::curveTangent(curve, hi, h);
        c1 = mLo;
        c2 = -3.f * yLo + 3.f * yHi - 2.f * mLo - mHi;
        c3 = 2.f * yLo - 2.f * yHi + mLo + mHi;
    }
    return yLo + t * (c1 + t * (c2 + t * c3));
}

} // namespace Tulmar::Vantor
