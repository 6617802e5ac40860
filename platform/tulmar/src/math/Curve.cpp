#include "tulmar/math/Curve.h"

#include "tulmar/core/Exception.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Tulmar {

/// The points sorted by x and, per segment, the cubic c0 + c1 t + c2 t² + c3 t³ in the segment
/// parameter t = (x - x_lo) / (x_hi - x_lo).
struct Curve::Cache {
    struct Segment {
        f32 c[4];
    };
    Stack<Vector2> points;
    Stack<Segment> segments;
};

namespace {

constexpr Vector2 IDENTITY_POINTS[] = {{0.f, 0.f}, {1.f, 1.f}};

f32 slope(const Vector2& a, const Vector2& b) {
    return (b.y - a.y) / (b.x - a.x);
}

/// The tangent at interior point i, in units of the segment of width h that is being built.
/// A neighbouring segment of zero width has no slope; the tangent then follows the other side
/// (instead of turning into NaN when a user stacks two points on the same x).
f32 tangent(const Stack<Vector2>& p, const i32 i, const f32 h, const CurveInterpolation interpolation) {
    const Vector2 prev = p[i - 1], cur = p[i], next = p[i + 1];
    if (interpolation == CurveInterpolation::UNIFORM_CUBIC) {
        return (next.y - prev.y) * h / (next.x - prev.x);
    }
    f32 dL = length(cur - prev);
    f32 dR = length(next - cur);
    if (interpolation == CurveInterpolation::CUBIC_SPLINES) {
        dL = std::sqrt(dL);
        dR = std::sqrt(dR);
    }
    const bool leftFlat = cur.x == prev.x, rightFlat = next.x == cur.x;
    if (leftFlat || rightFlat) {
        return leftFlat && rightFlat ? 0.f : h * (leftFlat ? slope(cur, next) : slope(prev, cur));
    }
    const f32 w = dL / (dL + dR);
    return h * ((1.f - w) * slope(prev, cur) + w * slope(cur, next));
}

} // namespace

Curve::Curve()
    : Curve(IDENTITY_POINTS, CurveInterpolation::CUBIC_SPLINES) {}

Curve::Curve(const std::span<const Vector2> initial, const CurveInterpolation interpolation)
    : interpolation(interpolation) {
    points.reserve(i32(initial.size()));
    handles.reserve(i32(initial.size()));
    for (const Vector2& point : initial) {
        addPoint(point);
    }
}

Curve::Curve(const Curve& other)
    : points(other.points)
    , handles(other.handles)
    , interpolation(other.interpolation) {}

Curve::Curve(Curve&& other) noexcept
    : points(std::move(other.points))
    , handles(std::move(other.handles))
    , interpolation(other.interpolation) {
    other.invalidate();
}

Curve& Curve::operator=(const Curve& other) {
    if (this != &other) {
        points = other.points;
        handles = other.handles;
        interpolation = other.interpolation;
        invalidate();
    }
    return *this;
}

Curve& Curve::operator=(Curve&& other) noexcept {
    if (this != &other) {
        points = std::move(other.points);
        handles = std::move(other.handles);
        interpolation = other.interpolation;
        invalidate();
        other.invalidate();
    }
    return *this;
}

Curve::~Curve() = default;

void Curve::addPoint(const Vector2& point) {
    points.push(point);
    handles.push(CurveHandle::around(point));
    invalidate();
}

void Curve::sort() {
    Stack<i32> order;
    order.resize(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](const i32 a, const i32 b) { return points[a].x < points[b].x; });
    Stack<Vector2> sortedPoints;
    Stack<CurveHandle> sortedHandles;
    for (const i32 index : order) {
        sortedPoints.push(points[index]);
        // An editor that let the arrays drift apart gets default handles for the missing ones.
        sortedHandles.push(index < handles.size() ? handles[index] : CurveHandle::around(points[index]));
    }
    points = std::move(sortedPoints);
    handles = std::move(sortedHandles);
    invalidate();
}

void Curve::invalidate() {
    std::lock_guard lock(mCacheLock);
    mCacheValid.store(false, std::memory_order_release);
}

const Curve::Cache& Curve::cache() const {
    if (mCacheValid.load(std::memory_order_acquire)) {
        return *mCache;
    }
    std::lock_guard lock(mCacheLock);
    if (mCacheValid.load(std::memory_order_relaxed)) {
        return *mCache;
    }
    if (i32(interpolation) < 0 || i32(interpolation) > 3) {
        TULMAR_STOP();
    }
    auto cache = std::make_unique<Cache>();
    Stack<Vector2>& p = cache->points;
    p = points;
    std::stable_sort(p.begin(), p.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
    const i32 n = p.size();
    const bool cubic = interpolation != CurveInterpolation::LINEAR_SPLINES && n >= 3;
    for (i32 lo = 0; lo + 1 < n; ++lo) {
        const i32 hi = lo + 1;
        const f32 y0 = p[lo].y, y1 = p[hi].y, h = p[hi].x - p[lo].x;
        Cache::Segment s{{y0, y1 - y0, 0.f, 0.f}};
        if (cubic && h > 0.f) {
            if (lo == 0) {
                // Zero second derivative at the start.
                const f32 m1 = tangent(p, hi, h, interpolation);
                s = {{y0, -1.5f * y0 + 1.5f * y1 - 0.5f * m1, 0.f, 0.5f * y0 - 0.5f * y1 + 0.5f * m1}};
            } else if (hi == n - 1) {
                // Zero second derivative at the end.
                const f32 m0 = tangent(p, lo, h, interpolation);
                s = {{y0, m0, -1.5f * y0 + 1.5f * y1 - 1.5f * m0, 0.5f * y0 - 0.5f * y1 + 0.5f * m0}};
            } else {
                const f32 m0 = tangent(p, lo, h, interpolation);
                const f32 m1 = tangent(p, hi, h, interpolation);
                s = {{y0, m0, -3.f * y0 + 3.f * y1 - 2.f * m0 - m1, 2.f * y0 - 2.f * y1 + m0 + m1}};
            }
        }
        cache->segments.push(s);
    }
    mCache = std::move(cache);
    mCacheValid.store(true, std::memory_order_release);
    return *mCache;
}

f32 Curve::operator()(const f32 x) const {
    const Cache& c = cache();
    const Stack<Vector2>& p = c.points;
    const i32 n = p.size();
    if (n == 0) {
        return x;
    }
    if (n == 1) {
        return p[0].y;
    }
    i32 lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const i32 mid = (lo + hi) / 2;
        (p[mid].x > x ? hi : lo) = mid;
    }
    const f32 h = p[hi].x - p[lo].x;
    if (!(h > 0.f)) {
        // Points stacked on one x: a step, taken at the upper point.
        return p[hi].y;
    }
    const f32 t = (x - p[lo].x) / h;
    const f32* k = c.segments[lo].c;
    if (lo == 0 && t < 0.f) {
        return p[lo].y + t * k[1];
    }
    if (hi == n - 1 && t > 1.f) {
        return p[hi].y + (t - 1.f) * (k[1] + 2.f * k[2] + 3.f * k[3]);
    }
    return k[0] + t * (k[1] + t * (k[2] + t * k[3]));
}

bool operator==(const Curve& a, const Curve& b) {
    return a.interpolation == b.interpolation && a.points == b.points && a.handles == b.handles;
}

} // namespace Tulmar
