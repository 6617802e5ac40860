/*
 * Turns a node's evaluated object into flat records for the distance map, each a start point and
 * two edge vectors. appendNodeGeometry picks one route by the object's class: scatter, particles,
 * spline, and last a triangle or render mesh. The scatter route calls it again for each model, in
 * the model's own space, and then places the gathered records per instance. All routes append, so
 * the records of several nodes can share one stack.
 */
#include "VantorMaxUtils/DistanceTex/DistanceGeometry.h"

#include "VantorMaxShared/ScatterFpInterface.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/DistanceTex/DistanceTex.h"

#include "maxsdk/Particles.h"

#include <algorithm>
#include <vector>

namespace Tulmar::Vantor {

namespace {

const Class_ID PROXY_CLASS_ID(0x2b0264bc, 0x05ec07f5);

void appendScatterGeometry(Stack<TriangleGeometry>& records, Scatter::FpInterface& scatter, TimeValue t,
                           bool& scatterLimitReached);

// The fourth lane is padding and stays zero.
StaticArray<f32, 4> lane(const Point3& p) {
    return {p.x, p.y, p.z, 0.f};
}

Point3 point(const StaticArray<f32, 4>& lanes) {
    return Point3(lanes[0], lanes[1], lanes[2]);
}

// Only the first corner is a position; the other two hold edges relative to it. A triangle
// (1,0,0), (3,0,0), (1,2,0) is stored as (1,0,0), (2,0,0), (0,2,0).
TriangleGeometry record(const Point3& origin, const Point3& first, const Point3& second) {
    TriangleGeometry result;
    result.corners[0] = lane(origin);
    result.corners[1] = lane(first);
    result.corners[2] = lane(second);
    return result;
}

/// A segment is a degenerate triangle: its start and twice its direction.
void appendSplineGeometry(Stack<TriangleGeometry>& records, ShapeObject& shape, const TimeValue t, const Matrix3& tm) {
    PolyShape lines;
    // The shape's own interpolation steps decide how finely its curves are cut into straight
    // segments.
    shape.MakePolyShape(t, lines, PSHAPE_BUILTIN_STEPS, FALSE);
    for (int l = 0; l < lines.numLines(); ++l) {
        const PolyLine& line = lines[l];
        const int count = line.numPts();
        // Four points give four segments when closed, the last running from point 3 back to point
        // 0, and three when open. The test for zero keeps an empty open line from counting -1.
        const int segments = count == 0 ? 0 : line.IsClosed() ? count : count - 1;
        for (int i = 0; i < segments; ++i) {
            const Point3 start = tm.PointTransform(line.pts[size_t(i)].p);
            const Point3 direction = tm.PointTransform(line.pts[size_t((i + 1) % count)].p) - start;
            records.push(record(start, direction, direction));
        }
    }
}

/// Every particle with a shape adds that shape under the particle's own transform (the node's is not used).
void appendParticleGeometry(Stack<TriangleGeometry>& records, ::Object& group, INode& node, const TimeValue t) {
    IParticleObjectExt* const particles = GetParticleObjectExtInterface(&group);
    if (particles == nullptr) {
        return;
    }
    // Brings the particles to time t first; the count, shapes and transforms below are read from
    // that state.
    particles->UpdateParticles(&node, t);
    for (int i = 0; i < particles->NumParticles(); ++i) {
        Matrix3 tm;
        if (Mesh* const shape = particles->GetParticleShapeByIndex(i);
            shape && particles->GetParticleTMByIndex(i, tm)) {
            appendMeshGeometry(records, *shape, tm);
        }
    }
}

/// Each instance adds its model's records (gathered once per model in the model's own space) under the instance
/// transform, without the mirroring swap, up to the limit for the whole object.
void appendScatterGeometry(Stack<TriangleGeometry>& records, Scatter::FpInterface& scatter, const TimeValue t,
                           bool& scatterLimitReached) {
    scatter.update(Interval(t, t), t);
    const int instances = scatter.getInstanceCount();
    if (instances <= 0) {
        return;
    }
    // A negative count would become a huge size in the cast below.
    const int modelCount = std::max(0, scatter.getModelCount());
    std::vector<Stack<TriangleGeometry>> models(static_cast<size_t>(modelCount));
    i64 total = 0;
    for (int m = 0; m < modelCount; ++m) {
        if (INode* const model = scatter.getModelNode(m)) {
            bool nested = false;
            appendNodeGeometry(models[size_t(m)], *model, t, false, nested);
        }
        // The 64-bit product matters: 100000 instances of a 50000-face model make 5 billion
        // records, more than 32 bits hold, and the limit test must see the true sum.
        total += i64(scatter.getInstanceCountOfModel(m, t)) * models[size_t(m)].size();
    }
    if (total > SCATTER_RECORD_LIMIT) {
        scatterLimitReached = true;
        total = SCATTER_RECORD_LIMIT;
    }
    records.reserve(i32(records.size() + total));
    i64 left = total;
    for (int i = 0; i < instances && left > 0; ++i) {
        Scatter::FpInterface::InstanceRecord instance;
        // A skipped instance uses up nothing of the remaining allowance.
        if (!scatter.getInstanceTransform(i, t, instance) || instance.size < 12 || instance.modelIndex < 0 ||
            instance.modelIndex >= modelCount) {
            continue;
        }
        const Matrix3& tm = instance.transform;
        for (const TriangleGeometry& r : models[size_t(instance.modelIndex)]) {
            if (left == 0) {
                break;
            }
            // The start point moves with the instance, while the edges take only its rotation and
            // scale. Under a shift of (10,0,0) a start (1,0,0) becomes (11,0,0) and an edge
            // (2,0,0) stays.
            const Point3 origin = tm.PointTransform(point(r.corners[0]));
            records.push(
                record(origin, tm.VectorTransform(point(r.corners[1])), tm.VectorTransform(point(r.corners[2]))));
            --left;
        }
    }
}

} // namespace

void appendMeshGeometry(Stack<TriangleGeometry>& records, const Mesh& mesh, const Matrix3& tm) {
    // The triple product of the rows is the determinant: a scale of (-1,1,1) gives -1 and swaps
    // the edges, the identity gives 1 and does not. Zero, a flattening transform, is treated like
    // a mirror.
    const bool mirrored = DotProd(CrossProd(tm.GetRow(0), tm.GetRow(1)), tm.GetRow(2)) <= 0.f;
    records.reserve(records.size() + mesh.getNumFaces());
    for (const Face& face : mesh.faces) {
        const Point3 origin = tm.PointTransform(mesh.verts[face.getVert(0)]);
        const Point3 first = tm.PointTransform(mesh.verts[face.getVert(1)]) - origin;
        const Point3 second = tm.PointTransform(mesh.verts[face.getVert(2)]) - origin;
        records.push(mirrored ? record(origin, second, first) : record(origin, first, second));
    }
}

void appendNodeGeometry(Stack<TriangleGeometry>& records, INode& node, const TimeValue t, const bool worldSpace,
                        bool& scatterLimitReached) {
    // Outside world space the identity keeps the records local, ready for the instance transforms
    // of a scatter object.
    const Matrix3 tm = worldSpace ? node.GetObjTMAfterWSM(t) : Matrix3();
    ::Object* const object = node.EvalWorldState(t).obj;
    if (object == nullptr) {
        return;
    }
    if (object->ClassID() == SCATTER_CLASS_ID || object->ClassID() == SCATTER_SECOND_CLASS_ID) {
        if (Scatter::FpInterface* const scatter = Scatter::scatterInterface(object)) {
            appendScatterGeometry(records, *scatter, t, scatterLimitReached);
        }
        return;
    }
    if (object->ClassID() == PARTICLEGROUP_CLASSID) {
        appendParticleGeometry(records, *object, node, t);
        return;
    }
    // Tested before the mesh routes, because a spline shape can often be converted to triangles
    // too and would then be measured as a surface.
    if (object->CanConvertToType(splineShapeClassID)) {
        ::Object* const converted = object->ConvertToType(t, splineShapeClassID);
        if (auto* const shape = dynamic_cast<ShapeObject*>(converted)) {
            appendSplineGeometry(records, *shape, t, tm);
        }
        // The conversion may return the object itself, which the node still owns; only a separate
        // result is deleted here.
        if (converted != nullptr && converted != object) {
            converted->DeleteThis();
        }
        return;
    }
    // This class goes straight to its render mesh; other objects get there only when no triangle
    // mesh could be evaluated.
    if (object->ClassID() != PROXY_CLASS_ID) {
        if (const SharedPtr<TriObject> tri = evalNodeTriMesh(&node, t)) {
            appendMeshGeometry(records, tri->mesh, tm);
            return;
        }
    }
    if (auto* const geometry = dynamic_cast<GeomObject*>(object)) {
        // GetRenderMesh sets this when the mesh was made for the caller, who must then delete it.
        BOOL needDelete = FALSE;
        if (Mesh* const mesh = geometry->GetRenderMesh(t, &node, distanceTexNullView(), needDelete)) {
            appendMeshGeometry(records, *mesh, tm);
            if (needDelete) {
                delete mesh;
            }
        }
    }
}

} // namespace Tulmar::Vantor
