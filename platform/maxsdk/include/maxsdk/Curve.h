#pragma once

// Curve controls: a few curves of points that map an input to an output.

#include "maxsdk/Point.h"
#include "maxsdk/Reference.h"

#include <vector>

inline const Class_ID CURVE_CONTROL_CLASS_ID(0x14585773, 0x483a7dcf);
inline constexpr SClass_ID CURVECTL_SUPERCLASS_ID = 0x10F0;

// Flags of a curve point.
inline constexpr int CURVEP_BEZIER = 0x1;
inline constexpr int CURVEP_CORNER = 0x2;
inline constexpr int CURVEP_LOCKED_Y = 0x4;
inline constexpr int CURVEP_LOCKED_X = 0x8;

/// One point of a curve with its handles (relative to the point).
struct CurvePoint {
    Point2 p;
    Point2 in;
    Point2 out;
    int flags = CURVEP_CORNER;
};

/// One curve: points in increasing x. Between points the value is linear; before the first and after
/// the last it is the end value.
class ICurve {
public:
    int GetNumPts() const { return int(mPoints.size()); }
    /// Keeps the points ordered by x (a point moves to its place).
    void SetNumPts(int count);
    /// The point; a default point for an index outside the curve.
    CurvePoint GetPoint(TimeValue, int i) const;
    void SetPoint(TimeValue, int i, const CurvePoint& point);
    /// Inserts in x order; returns the index it took.
    int Insert(const CurvePoint& point);
    void Delete(int i);
    /// The curve's value at x; 0 for a curve without points.
    float GetValue(TimeValue t, float x) const;

    friend bool operator==(const ICurve& a, const ICurve& b);

private:
    void sort();
    std::vector<CurvePoint> mPoints;
};

/// A set of curves, as a reference target so that maps hold it as a reference and scenes save it.
class ICurveCtl : public ReferenceTarget {
public:
    /// `count` curves, each the identity from (0, 0) to (1, 1).
    explicit ICurveCtl(int count = 1);

    Class_ID ClassID() override { return CURVE_CONTROL_CLASS_ID; }
    SClass_ID SuperClassID() override { return CURVECTL_SUPERCLASS_ID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"CurveControl"); }

    int GetNumCurves() const { return int(mCurves.size()); }
    /// Grows with identity curves or shrinks.
    void SetNumCurves(int count);
    /// Null for an index outside the control.
    ICurve* GetControlCurve(int i);
    /// The x range the curves are edited over.
    Point2 GetXRange() const { return mXRange; }
    void SetXRange(float low, float high) { mXRange = Point2(low, high); }

    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;

private:
    std::vector<ICurve> mCurves;
    Point2 mXRange{0.f, 1.f};
};
