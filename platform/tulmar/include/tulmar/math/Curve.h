#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/Types.h"
#include "tulmar/math/Vector2.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <span>

namespace Tulmar {

/// How a curve passes through its control points (32-bit, stored as is in scenes and files).
enum class CurveInterpolation : i32 {
    /// Cubic with centripetal tangent weights.
    CUBIC_SPLINES = 0,
    /// Piecewise linear.
    LINEAR_SPLINES = 1,
    /// Cubic with central-difference tangents.
    UNIFORM_CUBIC = 2,
    /// Cubic with chordal tangent weights.
    CHORDAL_CUBIC = 3,
};

/// The editing handles of one control point; editors keep one per point.
struct CurveHandle {
    Vector2 before;
    Vector2 after;

    /// The handles an editor gives a new point: the point minus and plus (0.1, 0.1).
    static constexpr CurveHandle around(const Vector2& point) { return {point - Vector2(0.1f), point + Vector2(0.1f)}; }
    friend constexpr bool operator==(const CurveHandle& a, const CurveHandle& b) = default;
};

/// A tone curve y = f(x) through control points. The points, handles and interpolation are
/// public because editors change them in place; whoever does so must call `invalidate` before
/// the next evaluation, since evaluation reads a lazily built cache (points sorted by x and
/// each segment's cubic). Evaluation may run on many threads at once; changes may not.
///
/// Evaluation: linear interpolation, or with three or more points a cubic per segment (Hermite
/// inside, zero second derivative at the two ends) with tangents by the interpolation's rule.
/// Left of the first and right of the last point the curve continues in a straight line with
/// its end slope. A curve with no point is the identity, with one point a constant.
class Curve {
public:
    Stack<Vector2> points;
    Stack<CurveHandle> handles;
    CurveInterpolation interpolation = CurveInterpolation::CUBIC_SPLINES;

    /// The identity: points (0, 0) and (1, 1), cubic.
    Curve();
    /// The given points, each with its default handles.
    Curve(std::span<const Vector2> points, CurveInterpolation interpolation);
    Curve(const Curve& other);
    Curve(Curve&& other) noexcept;
    Curve& operator=(const Curve& other);
    Curve& operator=(Curve&& other) noexcept;
    ~Curve();

    /// Appends a point with its default handles.
    void addPoint(const Vector2& point);
    /// Orders the points (and their handles along) by x; points of equal x keep their order.
    void sort();
    /// Drops the evaluation cache; the next evaluation rebuilds it.
    void invalidate();

    /// The curve at `x`. An interpolation value outside 0..3 is a broken invariant (stop exception).
    f32 operator()(f32 x) const;

    /// Equal points, handles and interpolation (the cache is not compared).
    friend bool operator==(const Curve& a, const Curve& b);

private:
    struct Cache;
    const Cache& cache() const;

    mutable std::unique_ptr<Cache> mCache;
    mutable std::atomic<bool> mCacheValid = false;
    mutable std::mutex mCacheLock;
};

} // namespace Tulmar
