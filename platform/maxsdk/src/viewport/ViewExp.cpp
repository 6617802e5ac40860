/*
 * Maps between window pixels and world space for a view, collects hits, and keeps the shared set
 * of four views and the list of registered view windows. The view settings are handed on to mGW,
 * which projects world points to the window, while rayAt does the reverse from the view's own
 * copy. Both copies must therefore change together, as setView makes them do.
 */
#include "maxsdk/ViewExp.h"

#include <algorithm>
#include <array>
#include <cmath>

ViewExp::ViewExp() {
    mGW.setView(mAffine, mPixelsPerUnit, mWidth, mHeight);
}

void ViewExp::setView(const Matrix3& affineTM, const float pixelsPerUnit, const int width, const int height) {
    mAffine = affineTM;
    // rayAt and GetVPWorldWidth divide by this scale, so zero and negative values become 1.
    mPixelsPerUnit = pixelsPerUnit > 0.f ? pixelsPerUnit : 1.f;
    mWidth = width;
    mHeight = height;
    mGW.setView(mAffine, mPixelsPerUnit, width, height);
}

void ViewExp::setProjection(const bool perspective, const float fov, const float focalDist) {
    mPerspective = perspective;
    mFov = fov;
    mFocalDist = focalDist;
}

void ViewExp::LogHit(INode* node, ModContext* mc, const DWORD distance, const ULONG info, HitData* hitData) {
    mHits.push_back({node, mc, distance, info, hitData});
}

// Among equal distances the hit logged first wins; an empty list gives null.
INode* ViewExp::GetClosestHit() {
    const auto best = std::min_element(mHits.begin(), mHits.end(),
                                       [](const HitRecord& a, const HitRecord& b) { return a.distance < b.distance; });
    return best != mHits.end() ? best->nodeRef : nullptr;
}

// The pointer leads into the hit list, so it should not be kept while hits are added or cleared.
const HitRecord* ViewExp::GetHit(const int i) {
    return i >= 0 && i < int(mHits.size()) ? &mHits[size_t(i)] : nullptr;
}

// Undoes the window projection: with 640 by 480 pixels at 2 per unit, pixel (340,200) becomes view
// point (10,20,0). The direction is the view's negative z axis and is the same for every pixel.
void ViewExp::rayAt(const IPoint2& p, Point3& origin, Point3& dir) const {
    const Matrix3 toWorld = mAffine.Inverse();
    const Point3 view((float(p.x) - float(mWidth) * 0.5f) / mPixelsPerUnit,
                      (float(mHeight) * 0.5f - float(p.y)) / mPixelsPerUnit, 0.f);
    origin = toWorld.PointTransform(view);
    dir = toWorld.VectorTransform(Point3(0.f, 0.f, -1.f));
}

// Intersects the pixel's ray with the plane. With a plane passed in, the result is in that plane's
// coordinates with z = 0; without one it is in world space.
Point3 ViewExp::SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane2d, DWORD) {
    out = in;
    Point3 origin;
    Point3 dir;
    rayAt(in, origin, dir);
    // Into the plane's own space, where the plane is z = 0.
    const Matrix3 plane = plane2d ? *plane2d : Matrix3();
    const Matrix3 toPlane = plane.Inverse();
    const Point3 o = toPlane.PointTransform(origin);
    const Point3 d = toPlane.VectorTransform(dir);
    // A view looking along the plane sees it edge on: the point straight below the ray's origin.
    const float t = std::fabs(d.z) > 1e-6f ? -o.z / d.z : 0.f;
    const Point3 onPlane = o + d * t;
    return plane2d ? Point3(onPlane.x, onPlane.y, 0.f) : plane.PointTransform(Point3(onPlane.x, onPlane.y, 0.f));
}

void ViewExp::SnapPreview(const IPoint2& in, IPoint2& out, Matrix3*, DWORD) {
    out = in;
    ++mSnapPreviews;
}

// Projects the mouse move onto the direction as seen on screen and converts it to world length,
// with a sign. If a direction of length 10 covers 20 pixels to the right, a move of 5 pixels right
// gives 5 * 20 / 400 * 10 = 2.5.
float ViewExp::GetCPDisp(const Point3 base, const Point3& dir, const IPoint2& sp1, const IPoint2& sp2, BOOL) {
    Point3 a;
    Point3 b;
    mGW.wTransPoint(&base, &a);
    const Point3 tip = base + dir;
    mGW.wTransPoint(&tip, &b);
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    if (lengthSquared <= 0.f) {
        return 0.f; // the direction points into the screen: no mouse move runs along it
    }
    return (float(sp2.x - sp1.x) * dx + float(sp2.y - sp1.y) * dy) / lengthSquared * Length(dir);
}

float ViewExp::GetVPWorldWidth(const Point3&) {
    return float(mWidth) / mPixelsPerUnit;
}

INT_PTR ViewExp13::Execute(const int cmd) {
    // Lets a caller holding the base type get at the ViewExp13 object; other commands answer 0.
    return cmd == kEXECUTE_GET_VIEWEXP_13 ? INT_PTR(this) : 0;
}

BOOL ViewExp13::GetActiveRenderRegion(Box2D& rect) {
    // When the region is off, the caller's rectangle is left untouched.
    if (mRegionOn) {
        rect = mActiveRegion;
    }
    return mRegionOn;
}

void ViewExp13::SetActiveRenderRegion(const BOOL on, const Box2D& rect) {
    mRegionOn = on != 0;
    mActiveRegion = rect;
}

namespace MaxStandIn {
namespace {

struct Views {
    std::array<ViewExp13, 4> views;
    // Must stay a valid index into the array, because activeView uses it unchecked; setActiveView
    // refuses values outside it.
    int active = 3;
};

Views& views() {
    static Views all;
    return all;
}

std::vector<ViewWindow*>& viewWindows() {
    static std::vector<ViewWindow*> list;
    return list;
}

} // namespace

BOOL registerViewWindow(ViewWindow* window) {
    // A window is listed at most once, so a single unregister call removes it completely.
    if (!window || std::find(viewWindows().begin(), viewWindows().end(), window) != viewWindows().end()) {
        return FALSE;
    }
    viewWindows().push_back(window);
    return TRUE;
}

BOOL unregisterViewWindow(ViewWindow* window) {
    return std::erase(viewWindows(), window) > 0;
}

int viewWindowCount() {
    return int(viewWindows().size());
}

ViewWindow* viewWindow(const int i) {
    return i >= 0 && i < viewWindowCount() ? viewWindows()[size_t(i)] : nullptr;
}

int viewCount() {
    return int(views().views.size());
}

int activeViewIndex() {
    return views().active;
}

BOOL setActiveView(const int index) {
    if (index < 0 || index >= viewCount()) {
        return FALSE;
    }
    views().active = index;
    return TRUE;
}

ViewExp13* viewAt(const int index) {
    return index >= 0 && index < viewCount() ? &views().views[size_t(index)] : nullptr;
}

ViewExp13& activeView() {
    return views().views[size_t(views().active)];
}

} // namespace MaxStandIn
