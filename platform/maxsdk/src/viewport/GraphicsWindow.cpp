/*
 * Draw calls here end in one of two ways: while picking() is true their points are tested against
 * the hit region, otherwise they are kept as records. In both cases mTransform first takes the
 * points to world space, and records hold those world positions. Hit testing goes one step further
 * and projects them to window pixels with the view set by setView. The region has to be set before
 * the drawing that is tested against it, and results build up in mHit and mHitDistance over
 * successive calls.
 */
#include "maxsdk/GraphicsWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// Projects p onto the line through a and b, then clamps t so the nearest point stays on the
// segment. From (0,0) to (10,0), p = (3,4) gives t = 0.3 and distance 4, while p = (13,4) clamps t
// to 1 and gives 5.
float segmentDistance(const Point2& p, const Point2& a, const Point2& b) {
    const Point2 ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    float t = 0.f;
    // Equal end points would divide by zero. With t left at 0 the result is the distance to a,
    // which hitTest uses for a single point.
    if (lengthSquared > 0.f) {
        t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.f, 1.f);
    }
    const Point2 d = p - (a + ab * t);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// The corners may come in either order, as when a rectangle is dragged up or to the left. Points
// on the border count as inside.
bool inRect(const RECT& r, const Point2& p) {
    return p.x >= float(std::min(r.left, r.right)) && p.x <= float(std::max(r.left, r.right)) &&
           p.y >= float(std::min(r.top, r.bottom)) && p.y <= float(std::max(r.top, r.bottom));
}

} // namespace

void MakeHitRegion(HitRegion& hr, const int type, const int crossing, const int epsilon, IPoint2* pt) {
    hr = HitRegion{};
    hr.type = type;
    hr.crossing = crossing;
    hr.epsilon = epsilon;
    // One point fills the point, circle and rectangle forms together: (100,50) with epsilon 4
    // gives the rectangle 96, 46, 104, 54. Without a point they keep the values of an empty
    // HitRegion.
    if (pt) {
        hr.pt = *pt;
        hr.center = *pt;
        hr.radius = epsilon;
        hr.rect = RECT{pt->x - epsilon, pt->y - epsilon, pt->x + epsilon, pt->y + epsilon};
    }
}

GraphicsWindow::GraphicsWindow() {
    mColors[LINE_COLOR] = Point3(1.f, 1.f, 1.f);
}

void GraphicsWindow::setView(const Matrix3& affineTM, const float pixelsPerUnit, const int width, const int height) {
    mAffine = affineTM;
    mPixelsPerUnit = pixelsPerUnit;
    mWidth = width;
    mHeight = height;
}

void GraphicsWindow::setColor(const ColorType type, const float r, const float g, const float b) {
    mColors[type] = Point3(r, g, b);
}

void GraphicsWindow::setMaterial(const Material& m, int) {
    mMaterial = m;
}

// View origin lands at the window centre and y is flipped, because window y grows downwards. In a
// 640 by 480 window at 2 pixels per unit, view point (10,20,-5) becomes (340,200,-5); z stays
// unscaled.
Point3 GraphicsWindow::toWindow(const Point3& world) const {
    const Point3 view = mAffine.PointTransform(world);
    return {float(mWidth) * 0.5f + view.x * mPixelsPerUnit, float(mHeight) * 0.5f - view.y * mPixelsPerUnit, view.z};
}

void GraphicsWindow::transPoint(const Point3* in, Point3* out) {
    *out = toWindow(mTransform.PointTransform(*in));
}

void GraphicsWindow::wTransPoint(const Point3* in, Point3* out) {
    *out = toWindow(*in);
}

// Limits and material are copied in at drawing time, so later changes to them leave earlier
// records alone.
void GraphicsWindow::keep(Record record) {
    record.limits = mLimits;
    record.material = mMaterial;
    mRecords.push_back(std::move(record));
}

void GraphicsWindow::polyline(const int ct, Point3* xyz, Point3* rgb, const int closed, int* es) {
    if (ct <= 0 || !xyz) {
        return;
    }
    Record record{Record::POLYLINE, {}, {}, mColors[LINE_COLOR], closed != 0, POINT_MRKR, {}, 0, Material()};
    for (int i = 0; i < ct; ++i) {
        record.points.push_back(mTransform.PointTransform(xyz[i]));
        if (rgb) {
            record.colors.push_back(rgb[i]);
        }
    }
    if (es) {
        // One flag per edge: four points have four edges when closed and three when open. The
        // caller's array must be at least that long.
        record.edgeFlags.assign(es, es + (closed ? ct : ct - 1));
    }
    if (picking()) {
        hitTest(record.points, record.closed);
    } else {
        keep(std::move(record));
    }
}

void GraphicsWindow::segment(Point3* xyz, const int vis) {
    if (!xyz || !vis) {
        return;
    }
    Record record{Record::SEGMENT, {}, {}, mColors[LINE_COLOR], false, POINT_MRKR, {}, 0, Material()};
    record.points = {mTransform.PointTransform(xyz[0]), mTransform.PointTransform(xyz[1])};
    if (picking()) {
        hitTest(record.points, false);
    } else {
        keep(std::move(record));
    }
}

void GraphicsWindow::marker(Point3* xyz, const MarkerType type) {
    if (!xyz) {
        return;
    }
    Record record{Record::MARKER, {mTransform.PointTransform(*xyz)}, {}, mColors[LINE_COLOR], false, type, {}, 0,
                  Material()};
    if (picking()) {
        hitTest(record.points, false);
    } else {
        keep(std::move(record));
    }
}

// A null region leaves the previous one in force. Hits already found are not reset here.
void GraphicsWindow::setHitRegion(HitRegion* rgn) {
    if (rgn) {
        mRegion = *rgn;
    }
}

void GraphicsWindow::hitTest(const std::vector<Point3>& world, const bool closed) {
    std::vector<Point2> pts;
    for (const Point3& p : world) {
        const Point3 w = toWindow(p);
        pts.emplace_back(w.x, w.y);
    }
    const bool point = mRegion.type == POINT_RGN || mRegion.type == CIRCLE_RGN;
    if (point) {
        const IPoint2 at = mRegion.type == POINT_RGN ? mRegion.pt : mRegion.center;
        const int limit = mRegion.type == POINT_RGN ? mRegion.epsilon : mRegion.radius;
        const Point2 p(float(at.x), float(at.y));
        // A lone point is measured as a segment of zero length. The huge start value otherwise
        // stands until a real segment replaces it.
        float best = pts.size() == 1 ? segmentDistance(p, pts[0], pts[0]) : 1e30f;
        // A closed line has one more segment, from the last point back to the first; the modulo
        // below makes that wrap.
        const size_t segments = pts.size() < 2 ? 0 : closed ? pts.size() : pts.size() - 1;
        for (size_t i = 0; i < segments; ++i) {
            best = std::min(best, segmentDistance(p, pts[i], pts[(i + 1) % pts.size()]));
        }
        if (best <= float(limit)) {
            mHit = true;
            // The distance is cut to whole pixels, so 3.7 is stored as 3, and the smallest one
            // over all tested primitives is kept.
            mHitDistance = std::min(mHitDistance, DWORD(best));
        }
        return;
    }
    // Rectangles: crossing needs one point inside, a window needs every point inside.
    const size_t inside =
        size_t(std::count_if(pts.begin(), pts.end(), [&](const Point2& p) { return inRect(mRegion.rect, p); }));
    if (mRegion.crossing ? inside > 0 : inside == pts.size()) {
        mHit = true;
        mHitDistance = 0;
    }
}
