#pragma once

// The viewport's drawing surface. The stand-in draws nothing: it records what it is asked to draw
// (already moved by the current transform into world space) and, in pick mode, tests it against
// the hit region instead.

#include "maxsdk/Matrix3.h"

#include <vector>

// Render limits and modes.
inline constexpr DWORD GW_WIREFRAME = 0x1;
inline constexpr DWORD GW_ILLUM = 0x2;
inline constexpr DWORD GW_FLAT = 0x4;
inline constexpr DWORD GW_SPECULAR = 0x8;
inline constexpr DWORD GW_TEXTURE = 0x10;
inline constexpr DWORD GW_Z_BUFFER = 0x20;
inline constexpr DWORD GW_BACKCULL = 0x100;
inline constexpr DWORD GW_TWO_SIDED = 0x200;
inline constexpr DWORD GW_PICK = 0x1000;
inline constexpr DWORD GW_BOX_MODE = 0x2000;
inline constexpr DWORD GW_TRANSPARENCY = 0x20000;
inline constexpr DWORD GW_TRANSPARENT_PASS = 0x40000;
inline constexpr DWORD GW_EDGES_ONLY = 0x200000;
inline constexpr DWORD GW_CONSTANT = 0x400000;

// Edge flags of polyline segments.
inline constexpr int GW_EDGE_SKIP = 0;
inline constexpr int GW_EDGE_VIS = 1;
inline constexpr int GW_EDGE_INVIS = 2;

enum ColorType { LINE_COLOR = 0, FILL_COLOR = 1, TEXT_COLOR = 2, CLEAR_COLOR = 3 };

enum MarkerType {
    POINT_MRKR = 0,
    HOLLOW_BOX_MRKR,
    PLUS_SIGN_MRKR,
    ASTERISK_MRKR,
    X_MRKR,
    BIG_BOX_MRKR,
    CIRCLE_MRKR,
    TRIANGLE_MRKR,
    DIAMOND_MRKR,
    SM_HOLLOW_BOX_MRKR,
    SM_CIRCLE_MRKR,
    SM_TRIANGLE_MRKR,
    SM_DIAMOND_MRKR,
    DOT_MRKR,
    SM_DOT_MRKR,
    BOX2_MRKR,
    BOX3_MRKR,
    BOX4_MRKR,
    BOX5_MRKR,
    BOX6_MRKR,
    BOX7_MRKR,
    DOT2_MRKR,
    DOT3_MRKR,
    DOT4_MRKR,
};

/// A drawing material.
struct Material {
    Point3 Ka{0.f, 0.f, 0.f};
    Point3 Kd{0.5f, 0.5f, 0.5f};
    Point3 Ks{1.f, 1.f, 1.f};
    float shininess = 0.f;
    float shinStrength = 0.f;
    float opacity = 1.f;
    float selfIllum = 0.f;
};

// Hit region kinds.
inline constexpr int POINT_RGN = 0x1;
inline constexpr int RECT_RGN = 0x2;
inline constexpr int CIRCLE_RGN = 0x4;
inline constexpr int FENCE_RGN = 0x8;

/// Where a pick looks, in window pixels: around a point (epsilon), in a rectangle or a circle.
/// `crossing` also counts what only partly lies inside a rectangle or circle.
struct HitRegion {
    int type = POINT_RGN;
    int crossing = TRUE;
    int epsilon = 4;
    IPoint2 pt;
    RECT rect{0, 0, 0, 0};
    IPoint2 center;
    int radius = 0;
};

/// A point region of `epsilon` pixels around `pt`.
void MakeHitRegion(HitRegion& hr, int type, int crossing, int epsilon, IPoint2* pt);

/// An object snap in progress: what is being tried and the best hit so far. Priorities are numbers
/// where the lower value wins; a priority that is not positive means that kind of snap is off.
struct SnapInfo {
    int snapType = 0;
    /// The snap radius in pixels.
    int strength = 8;
    int vertPriority = 1;
    int edgePriority = 2;
    /// The priority of the snap being tried.
    int priority = 1;
    /// The mouse point.
    IPoint2 cursor;
    // The best hit.
    int found = 0;
    int bestPriority = 0x7fffffff;
    Point3 bestWorld;
    IPoint2 bestScreen;
    float bestDist = 1e30f;
};

class GraphicsWindow {
public:
    /// One drawing call as recorded.
    struct Record {
        enum Kind { POLYLINE, SEGMENT, MARKER };
        Kind kind;
        std::vector<Point3> points; // world space
        std::vector<Point3> colors; // per point, when given
        Point3 color;               // the line colour at the time
        bool closed = false;
        MarkerType marker = POINT_MRKR;
        std::vector<int> edgeFlags;
        DWORD limits = 0;  // the render limits at the time (a mesh outside wireframe is filled)
        Material material; // the window's material at the time
    };

    GraphicsWindow();
    virtual ~GraphicsWindow() = default;

    // Where the window looks: world to view is `affineTM`, then `pixelsPerUnit` pixels per view
    // unit around the window's centre (y up). Set by the viewport that owns the window.
    void setView(const Matrix3& affineTM, float pixelsPerUnit, int width, int height);

    virtual void setTransform(const Matrix3& m) { mTransform = m; }
    virtual Matrix3 getTransform() { return mTransform; }
    virtual void setRndLimits(DWORD limits) { mLimits = limits; }
    virtual DWORD getRndLimits() { return mLimits; }
    virtual DWORD getRndMode() { return mLimits; }
    virtual void setColor(ColorType type, float r, float g, float b);
    virtual void setColor(ColorType type, const Point3& c) { setColor(type, c.x, c.y, c.z); }
    virtual Point3 getColor(ColorType type) { return mColors[type]; }
    virtual void setMaterial(const Material& m, int index = 0);
    virtual Material* getMaterial() { return &mMaterial; }
    virtual int getWinSizeX() { return mWidth; }
    virtual int getWinSizeY() { return mHeight; }

    // Drawing. `rgb` (one colour per point) and `es` (one edge flag per segment) may be null.
    virtual void polyline(int ct, Point3* xyz, Point3* rgb, int closed, int* es);
    virtual void startSegments() {}
    virtual void segment(Point3* xyz, int vis);
    virtual void endSegments() {}
    virtual void startMarkers() {}
    virtual void marker(Point3* xyz, MarkerType type);
    virtual void endMarkers() {}

    /// Object space to window pixels (z: depth in view space) through the current transform.
    virtual void transPoint(const Point3* in, Point3* out);
    /// World space to window pixels.
    virtual void wTransPoint(const Point3* in, Point3* out);

    // Hit testing (with GW_PICK in the render limits).
    virtual void setHitRegion(HitRegion* rgn);
    virtual void clearHitCode() {
        mHit = false;
        mHitDistance = 0xFFFFFFFF;
    }
    virtual BOOL checkHitCode() { return mHit; }
    /// The pixel distance of the closest hit since clearHitCode.
    virtual DWORD getHitDistance() { return mHitDistance; }

    /// What was drawn since the last clearRecords.
    const std::vector<Record>& records() const { return mRecords; }
    void clearRecords() { mRecords.clear(); }

private:
    bool picking() const { return (mLimits & GW_PICK) != 0; }
    /// Records a drawing call with the render limits and material it was drawn with.
    void keep(Record record);
    void hitTest(const std::vector<Point3>& world, bool closed);
    Point3 toWindow(const Point3& world) const;

    Matrix3 mTransform;
    Matrix3 mAffine;
    float mPixelsPerUnit = 1.f;
    int mWidth = 640;
    int mHeight = 480;
    DWORD mLimits = GW_WIREFRAME | GW_Z_BUFFER;
    Point3 mColors[4];
    Material mMaterial;
    HitRegion mRegion;
    bool mHit = false;
    DWORD mHitDistance = 0xFFFFFFFF;
    std::vector<Record> mRecords;
};
