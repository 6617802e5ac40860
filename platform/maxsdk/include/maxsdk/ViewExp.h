#pragma once

// A viewport: how it looks at the scene, its drawing surface, the hits of the last pick and the
// snapping of screen points. The stand-in's views are parallel projections: the window shows the
// view plane of GetAffineTM at a fixed number of pixels per unit; perspective views keep their
// flag and field of view for the callers that read them.

#include "maxsdk/GraphicsWindow.h"

#include "maxsdk/Animatable.h"

#include <vector>

class INode;
class ModContext;
class HitData;

/// One logged hit.
struct HitRecord {
    INode* nodeRef = nullptr;
    ModContext* modContext = nullptr;
    DWORD distance = 0;
    ULONG hitInfo = 0;
    HitData* hitData = nullptr;
};

class ViewExp {
public:
    ViewExp();
    virtual ~ViewExp() = default;

    virtual GraphicsWindow* getGW() { return &mGW; }
    virtual void GetAffineTM(Matrix3& tm) { tm = mAffine; }
    virtual float GetFOV() { return mFov; }
    virtual float GetFocalDist() { return mFocalDist; }
    virtual BOOL IsPerspView() { return mPerspective; }
    virtual BOOL IsWire() { return mWire; }
    virtual INode* GetViewCamera() { return mCamera; }
    virtual void SetViewCamera(INode* camera) { mCamera = camera; }
    virtual INode* GetViewNode() { return mCamera; }

    // Picking.
    virtual void LogHit(INode* node, ModContext* mc, DWORD distance, ULONG info, HitData* hitData = nullptr);
    virtual int HitCount() { return int(mHits.size()); }
    /// The node of the hit with the smallest distance; null without hits.
    virtual INode* GetClosestHit();
    virtual const HitRecord* GetHit(int i);
    virtual void ClearHitList() { mHits.clear(); }

    // Snapping (the stand-in snaps to nothing: points land on the construction plane z = 0).
    /// The world point on the construction plane under the window point; `out` is the snapped window
    /// point (`in` itself). With `plane2d` the point is on that plane (its xy plane) instead.
    virtual Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr, DWORD flags = 0);
    virtual void SnapPreview(const IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr, DWORD flags = 0);
    virtual float SnapLength(const float length) { return length; }
    /// How far along `dir` from `base` the mouse moved from sp1 to sp2, in world units.
    virtual float GetCPDisp(const Point3 base, const Point3& dir, const IPoint2& sp1, const IPoint2& sp2,
                            BOOL snap = FALSE);
    /// The world width the window shows (the same at every point in a parallel view).
    virtual float GetVPWorldWidth(const Point3& wPoint);
    virtual float NonScalingObjectSize() { return mNonScalingSize; }

    // Set up by the host or a test.
    void setView(const Matrix3& affineTM, float pixelsPerUnit, int width, int height);
    void setProjection(bool perspective, float fov, float focalDist);
    void setWire(bool wire) { mWire = wire; }
    void setNonScalingObjectSize(float size) { mNonScalingSize = size; }
    int snapPreviewCount() const { return mSnapPreviews; }

private:
    /// The world ray through a window point.
    void rayAt(const IPoint2& p, Point3& origin, Point3& dir) const;

    GraphicsWindow mGW;
    Matrix3 mAffine;
    float mPixelsPerUnit = 1.f;
    int mWidth = 640;
    int mHeight = 480;
    float mFov = 0.7853982f;
    float mFocalDist = 100.f;
    bool mPerspective = false;
    bool mWire = true;
    float mNonScalingSize = 1.f;
    INode* mCamera = nullptr;
    std::vector<HitRecord> mHits;
    int mSnapPreviews = 0;
};

/// A rectangle of normalised window coordinates (0..1).
struct Box2D {
    Point2 pmin;
    Point2 pmax;
};

/// The later view interface: zoom, render regions and the view rectangle.
class ViewExp13 : public ViewExp {
public:
    /// Commands of Execute.
    static constexpr int kEXECUTE_GET_VIEWEXP_13 = 1000;

    /// kEXECUTE_GET_VIEWEXP_13 answers this view as a ViewExp13 pointer; other commands 0.
    virtual INT_PTR Execute(int cmd);
    virtual float GetZoom() { return mZoom; }
    virtual void SetZoom(const float zoom) { mZoom = zoom; }
    /// The view's own render region, when it has one switched on.
    virtual BOOL GetActiveRenderRegion(Box2D& rect);
    virtual void SetActiveRenderRegion(BOOL on, const Box2D& rect);
    virtual Box2D GetRegionRect() { return mRegion; }
    virtual void SetRegionRect(const Box2D& rect) { mRegion = rect; }
    virtual Box2D GetBlowupRect() { return mBlowup; }
    virtual void SetBlowupRect(const Box2D& rect) { mBlowup = rect; }
    /// The view rectangle in film (float) coordinates.
    virtual Box2D GetFloatViewRect() { return mFloatRect; }
    virtual void SetFloatViewRect(const Box2D& rect) { mFloatRect = rect; }

private:
    float mZoom = 1.f;
    bool mRegionOn = false;
    Box2D mActiveRegion{{0.f, 0.f}, {1.f, 1.f}};
    Box2D mRegion{{0.f, 0.f}, {1.f, 1.f}};
    Box2D mBlowup{{0.f, 0.f}, {1.f, 1.f}};
    Box2D mFloatRect{{0.f, 0.f}, {1.f, 1.f}};
};

/// An extended viewport type: a window a viewport can show instead of the scene.
class ViewWindow : public InterfaceServer {
public:
    virtual const MCHAR* GetName() = 0;
    virtual HWND CreateViewWindow(HWND parent, int x, int y, int w, int h) = 0;
    /// Answers 0.
    virtual int DestroyViewWindow(HWND hwnd) = 0;
    virtual BOOL CanCreate() { return TRUE; }
    /// How many more windows can be made; -1 without a limit.
    virtual int NumberCanCreate() { return -1; }
    virtual ULONG GetViewWindowId() { return 0; }
    virtual Class_ID GetViewWindowClassID() { return Class_ID(0, 0); }
};

namespace MaxStandIn {

/// The extended viewport types (Interface::RegisterViewWindow); FALSE for null or one registered.
BOOL registerViewWindow(ViewWindow* window);
/// FALSE when it was not registered.
BOOL unregisterViewWindow(ViewWindow* window);
int viewWindowCount();
/// Null for an index outside the list.
ViewWindow* viewWindow(int i);

/// The viewport menus shown (Interface::PutUpViewMenu): window and point, in order.
std::vector<std::pair<HWND, POINT>> viewMenusShown();
void clearViewMenusShown();

/// The host's viewports (four, the last one active, until changed).
int viewCount();
int activeViewIndex();
/// FALSE for an index outside the viewports.
BOOL setActiveView(int index);
/// Null for an index outside the viewports.
ViewExp13* viewAt(int index);
ViewExp13& activeView();

} // namespace MaxStandIn
