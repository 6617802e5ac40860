/*
 * Implements shapes made of polylines and the editable spline that stores them directly. Bounds
 * are taken from whatever MakePolyShape() delivers, so they fit any shape type that implements it.
 * Save() and Load() mirror each other: a renderable chunk, then one chunk per line with its flags
 * and points nested inside.
 */
#include "maxsdk/ObjectShape.h"

#include "BuiltInClass.h"
#include "NodeChunks.h"

namespace {

constexpr USHORT LINE_CHUNK = 0x4200;
constexpr USHORT LINE_FLAGS_CHUNK = 0x4201;
constexpr USHORT LINE_POINTS_CHUNK = 0x4202;
constexpr USHORT RENDERABLE_CHUNK = 0x4210;

} // namespace

void ShapeObject::GetLocalBoundBox(const TimeValue t, INode*, ViewExp*, Box3& box) {
    PolyShape lines;
    MakePolyShape(t, lines);
    // A shape without points leaves the box empty.
    box.Init();
    for (PolyLine& line : lines.lines) {
        for (const PolyPt& p : line.pts) {
            box += p.p;
        }
    }
}

void SplineShape::MakePolyShape(TimeValue, PolyShape& out, int, BOOL) {
    // The stored lines are already polygonal, so time, steps and optimisation make no difference.
    out = shape;
}

RefTargetHandle SplineShape::Clone(RemapDir& remap) {
    auto* copy = new SplineShape();
    copy->shape = shape;
    copy->SetRenderable(IsRenderable());
    BaseClone(this, copy, remap);
    return copy;
}

IOResult SplineShape::Save(ISave* isave) {
    using namespace MaxStandIn::Detail;
    IOResult result = writeChunk(isave, RENDERABLE_CHUNK, std::int32_t(IsRenderable()));
    for (PolyLine& line : shape.lines) {
        std::vector<Point3> points;
        for (const PolyPt& p : line.pts) {
            points.push_back(p.p);
        }
        // The chunk is opened and closed even after a failed write, which keeps the nesting
        // balanced; the checks on `result` stop further data and preserve the first error.
        isave->BeginChunk(LINE_CHUNK);
        if (result == IO_OK) {
            result = writeChunk(isave, LINE_FLAGS_CHUNK, std::uint32_t(line.flags));
        }
        if (result == IO_OK) {
            result = writeVectorChunk(isave, LINE_POINTS_CHUNK, points);
        }
        isave->EndChunk();
    }
    return result;
}

IOResult SplineShape::Load(ILoad* iload) {
    using namespace MaxStandIn::Detail;
    // Clears the shape first, since the loop below appends and would otherwise add to lines
    // already there.
    shape.NewShape();
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == RENDERABLE_CHUNK) {
            std::int32_t renderable = 0;
            result = readValue(iload, renderable);
            SetRenderable(renderable);
        } else if (iload->CurChunkID() == LINE_CHUNK) {
            PolyLine& line = shape.NewLine();
            // Reads the chunks nested in this line until OpenChunk() reports that none is left. A
            // chunk with another ID is skipped by closing it.
            while (result == IO_OK && iload->OpenChunk() == IO_OK) {
                if (iload->CurChunkID() == LINE_FLAGS_CHUNK) {
                    std::uint32_t flags = 0;
                    result = readValue(iload, flags);
                    line.flags = flags;
                } else if (iload->CurChunkID() == LINE_POINTS_CHUNK) {
                    std::vector<Point3> points;
                    result = readVector(iload, points);
                    for (const Point3& p : points) {
                        line.Append(PolyPt(p));
                    }
                }
                iload->CloseChunk();
            }
        }
        // Runs for known, unknown and failed chunks alike, as each successful OpenChunk() needs
        // its CloseChunk().
        iload->CloseChunk();
    }
    return result;
}

ClassDesc* GetSplineShapeDescriptor() {
    static MaxStandIn::Detail::BuiltInClass desc(L"Editable Spline", SHAPE_CLASS_ID, splineShapeClassID, L"",
                                                 []() -> Animatable* { return new SplineShape(); });
    return &desc;
}
