#pragma once

// Shapes: objects made of lines, and the polylines they give.

#include "maxsdk/Object.h"

#include <vector>

/// A point of a polyline.
class PolyPt {
public:
    Point3 p;
    DWORD flags = 0;
    PolyPt() = default;
    explicit PolyPt(const Point3& point)
        : p(point) {}
};

inline constexpr DWORD POLYLINE_CLOSED = 1u << 0;
/// The steps argument of MakePolyShape that asks for the shape's own interpolation steps.
inline constexpr int PSHAPE_BUILTIN_STEPS = -2;

/// One line of a shape; closed lines join their last point to the first.
class PolyLine {
public:
    std::vector<PolyPt> pts;
    DWORD flags = 0;

    int numPts() const { return int(pts.size()); }
    void Append(const PolyPt& p) { pts.push_back(p); }
    PolyPt& operator[](const int i) { return pts[size_t(i)]; }
    void Close() { flags |= POLYLINE_CLOSED; }
    void Open() { flags &= ~POLYLINE_CLOSED; }
    BOOL IsClosed() const { return (flags & POLYLINE_CLOSED) != 0; }
    void Init() {
        pts.clear();
        flags = 0;
    }
};

/// The lines of a shape.
class PolyShape {
public:
    std::vector<PolyLine> lines;

    int numLines() const { return int(lines.size()); }
    void NewShape() { lines.clear(); }
    PolyLine& NewLine() { return lines.emplace_back(); }
    PolyLine& operator[](const int i) { return lines[size_t(i)]; }
    void Append(const PolyLine& line) { lines.push_back(line); }
};

/// An object made of lines.
class ShapeObject : public GeomObject {
public:
    SClass_ID SuperClassID() override { return SHAPE_CLASS_ID; }
    int IsShapeObject() override { return TRUE; }
    /// Shapes render only when their renderable switch is on.
    int IsRenderable() override { return mRenderable; }
    void SetRenderable(const BOOL on) { mRenderable = on; }
    /// The lines at t; `steps` interpolation steps per segment (-1: the shape's own), `optimize` lets
    /// straight segments drop their steps.
    virtual void MakePolyShape(TimeValue t, PolyShape& shape, int steps = -1, BOOL optimize = FALSE) = 0;
    virtual int NumberOfCurves() { return 0; }
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;

private:
    BOOL mRenderable = FALSE;
};

/// An editable spline kept as polylines (straight segments): what shapes convert to.
class SplineShape : public ShapeObject {
public:
    PolyShape shape;

    Class_ID ClassID() override { return splineShapeClassID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"Editable Spline"); }
    void MakePolyShape(TimeValue t, PolyShape& out, int steps = -1, BOOL optimize = FALSE) override;
    int NumberOfCurves() override { return shape.numLines(); }
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
};

ClassDesc* GetSplineShapeDescriptor();
