/*
 * Builds box and sphere meshes for 3ds Max, draws a box outline in a viewport and scatters
 * repeatable sample points over a mesh surface. Both builders work in the caller's mesh: they
 * reset it, set the array sizes, fill the arrays by index and drop the mesh's caches last. No
 * state survives a call; the sampler seeds its generator afresh each time.
 */
#include "VantorMaxShared/MeshHelpers.h"

#include "VantorMaxShared/RandomState.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Tulmar::Vantor {

namespace {

// Both builders write straight into the mesh's arrays, so whatever Max derived from the earlier
// contents must be dropped once the new vertices and faces are in place.
void invalidateCaches(Mesh& mesh) {
    mesh.InvalidateTopologyCache();
    mesh.InvalidateGeomCache();
    mesh.InvalidateStrips();
}

} // namespace

void buildBoxMesh(const AxisBox& box, Mesh& mesh) {
    mesh.Init();
    mesh.setSmoothFlags(0);
    mesh.setNumVerts(8);
    mesh.setNumFaces(12);
    const Pos& a = box.min;
    const Pos& b = box.max;
    // Vertex i takes the minimum x when bit 0 is set, the minimum y for bit 1, the minimum z for bit 2.
    for (int i = 0; i < 8; ++i) {
        mesh.setVert(i, (i & 1) ? a.x : b.x, (i & 2) ? a.y : b.y, (i & 4) ? a.z : b.z);
    }
    struct BoxFace {
        int a, b, c;
        DWORD group;
    };
    // Corners run counter-clockwise seen from outside, so the normals point outwards. Two rows
    // form a side: {4, 1, 0} and {1, 4, 5} use vertices with bit 1 clear, the maximum y side, and
    // share edge 4-1. That shared edge must stay first in both rows, because the visibility flags
    // below hide the first edge.
    static constexpr BoxFace faces[12] = {
        {4, 1, 0, 1}, {1, 4, 5, 1}, {3, 6, 2, 2},  {6, 3, 7, 2},  {5, 3, 1, 4}, {3, 5, 7, 4},
        {2, 4, 0, 8}, {4, 2, 6, 8}, {6, 5, 4, 16}, {5, 6, 7, 16}, {1, 2, 0, 0}, {2, 1, 3, 0},
    };
    for (int f = 0; f < 12; ++f) {
        Face& face = mesh.faces[size_t(f)];
        face.setVerts(faces[f].a, faces[f].b, faces[f].c);
        face.setSmGroup(faces[f].group);
        // The first edge is the diagonal across the side.
        face.setEdgeVisFlags(EDGE_INVIS, EDGE_VIS, EDGE_VIS);
        face.setMatID(0);
    }
    invalidateCaches(mesh);
}

void buildSphereMesh(Mesh& mesh, const f32 radius, i32 segments, i32 rings, i32 materialIdCount) {
    segments = std::max(segments, 1);
    rings = std::max(rings, 1);
    materialIdCount = std::max(materialIdCount, 1);
    const int a = segments;
    const int n = rings;
    // The n - 1 bands between rings give 2a triangles each and the two caps a each, together 2an.
    // Four segments and three rings make 14 vertices, 24 faces and 22 texture vertices, the last
    // eight being pole copies.
    const int vertexCount = n * a + 2;
    const int faceCount = 2 * a * n;
    mesh.Init();
    mesh.setNumVerts(vertexCount);
    mesh.setNumFaces(faceCount);
    mesh.setNumTVerts(a * (n + 2) + 2);
    mesh.setNumTVFaces(faceCount);

    const double pi = std::numbers::pi;
    mesh.setVert(0, 0.f, 0.f, radius);
    mesh.setVert(1, 0.f, 0.f, -radius);
    for (int j = 0; j < n; ++j) {
        // Dividing by n + 1 keeps the rings off the poles: three rings lie 45, 90 and 135 degrees
        // from +z.
        const double theta = (j + 1) * pi / (n + 1);
        for (int k = 0; k < a; ++k) {
            const double phi = k * 2.0 * pi / a;
            mesh.setVert(2 + j * a + k, float(radius * std::sin(theta) * std::cos(phi)),
                         float(radius * std::sin(theta) * std::sin(phi)), float(radius * std::cos(theta)));
        }
    }

    // Texture coordinates from the direction of each vertex; the poles and their seam copies get
    // fixed values (the south pole keeps (0.5, 0, 0.5), which the viewport previews rely on).
    mesh.setTVert(0, Point3(0.f, 1.f, 0.f));
    mesh.setTVert(1, Point3(0.5f, 0.f, 0.5f));
    for (int v = 2; v < vertexCount; ++v) {
        const Point3 d = Normalize(mesh.verts[size_t(v)]);
        double angle = std::atan2(double(d.y), double(d.x));
        if (angle < 0) {
            angle += 2.0 * pi;
        }
        double u = angle / (2.0 * pi);
        // A tiny negative angle plus a full turn can round to exactly 2 pi, the same direction as
        // 0.
        if (u >= 1.0) {
            u = 0.0;
        }
        // The clamp keeps acos from returning NaN when rounding makes the unit vector slightly too
        // long. Negating z lets the value grow towards the north pole: 45 degrees from +z gives
        // 135 / 180 = 0.75.
        const double t = std::acos(std::clamp(double(-d.z), -1.0, 1.0)) / pi;
        mesh.setTVert(v, Point3(u, t, u));
    }
    const int northCopies = 2 + a * n;
    const int southCopies = northCopies + a;
    for (int k = 0; k < a; ++k) {
        const float u = float(k) / float(a);
        mesh.setTVert(northCopies + k, Point3(u, 1.f, u));
        mesh.setTVert(southCopies + k, Point3(u, 0.f, u));
    }

    int face = 0;
    int materialId = 0;
    // Advances before returning, so three ids run 1, 2, 0, 1 and a count of 1 gives 0 throughout.
    const auto nextMaterialId = [&] { return materialId = (materialId + 1) % materialIdCount; };
    const auto addFace = [&](const int v0, const int v1, const int v2, const int t0, const int t1, const int t2,
                             const int e0, const int e1, const int e2, const int id) {
        Face& f = mesh.faces[size_t(face)];
        f.setVerts(v0, v1, v2);
        f.setEdgeVisFlags(e0, e1, e2);
        f.setSmGroup(1);
        f.setMatID(MtlID(id));
        // Texture face i belongs to face i, so both are written before the index moves on.
        mesh.tvFace[size_t(face)].setTVerts(t0, t1, t2);
        ++face;
    };
    const auto ringVertex = [&](const int j, const int k) { return 2 + j * a + k; };
    for (int k = 0; k < a; ++k) {
        const int next = k + 1 == a ? 0 : k + 1;
        // With a single ring there are no bands and the caps alone close the sphere.
        for (int j = 0; j + 1 < n; ++j) {
            const int id = nextMaterialId();
            const int v0 = ringVertex(j, k);
            const int v1 = ringVertex(j + 1, k);
            const int v2 = ringVertex(j, next);
            const int v3 = ringVertex(j + 1, next);
            addFace(v0, v1, v2, v0, v1, v2, EDGE_VIS, EDGE_INVIS, EDGE_VIS, id);
            // The hidden edges are the diagonal and two edges that the next column and the band or
            // cap below mark visible themselves.
            addFace(v2, v1, v3, v2, v1, v3, EDGE_INVIS, EDGE_INVIS, EDGE_INVIS, id);
        }
    }
    const int lastRing = 2 + (n - 1) * a;
    for (int k = 0; k < a; ++k) {
        const int next = k + 1 == a ? 0 : k + 1;
        const int copy = k + 1 == a ? 0 : k;
        const int id = nextMaterialId();
        addFace(0, 2 + k, 2 + next, northCopies + copy, 2 + k, 2 + next, EDGE_VIS, EDGE_VIS, EDGE_VIS, id);
        // The south triangle lists its ring vertices in the opposite order to the north one, so
        // that it faces outwards too.
        addFace(1, lastRing + next, lastRing + k, southCopies + copy, lastRing + next, lastRing + k, EDGE_VIS, EDGE_VIS,
                EDGE_VIS, id);
    }
    invalidateCaches(mesh);
}

void drawBoxWireframe(GraphicsWindow& gw, const AxisBox& box) {
    const Pos& a = box.min;
    const Pos& b = box.max;
    // Corner codes: bit 2 maximum x, bit 1 maximum y, bit 0 maximum z.
    static constexpr int corners[16] = {0b100, 0b110, 0b010, 0b000, 0b100, 0b101, 0b111, 0b011,
                                        0b001, 0b101, 0b111, 0b110, 0b010, 0b011, 0b001, 0b000};
    // Flag i belongs to the segment from point i to point i + 1. Segments 9, 11 and 13 retrace
    // edges already drawn (9 repeats 5, both 101 to 111), so skipping them leaves 12 of the 15
    // segments, one per box edge. The last flag starts no segment, as the polyline is open.
    static constexpr int edges[16] = {GW_EDGE_VIS, GW_EDGE_VIS,  GW_EDGE_VIS, GW_EDGE_VIS,  GW_EDGE_VIS, GW_EDGE_VIS,
                                      GW_EDGE_VIS, GW_EDGE_VIS,  GW_EDGE_VIS, GW_EDGE_SKIP, GW_EDGE_VIS, GW_EDGE_SKIP,
                                      GW_EDGE_VIS, GW_EDGE_SKIP, GW_EDGE_VIS, GW_EDGE_SKIP};
    Point3 points[16];
    for (int i = 0; i < 16; ++i) {
        const int c = corners[i];
        points[i] = Point3((c & 4) ? b.x : a.x, (c & 2) ? b.y : a.y, (c & 1) ? b.z : a.z);
    }
    int flags[16];
    std::copy(std::begin(edges), std::end(edges), flags);
    gw.polyline(16, points, nullptr, FALSE, flags);
}

Stack<Pos> sampleMeshSurfacePoints(const Mesh& mesh, const i32 count) {
    Stack<Pos> points;
    struct Triangle {
        Point3 p0, e1, e2;
    };
    std::vector<Triangle> triangles;
    std::vector<double> runningArea;
    const size_t vertexCount = mesh.verts.size();
    double total = 0;
    for (const Face& face : mesh.faces) {
        if (face.v[0] >= vertexCount || face.v[1] >= vertexCount || face.v[2] >= vertexCount) {
            continue;
        }
        const Point3& p0 = mesh.verts[face.v[0]];
        const Triangle t{p0, mesh.verts[face.v[1]] - p0, mesh.verts[face.v[2]] - p0};
        // The cross product's length is twice the area; the factor cancels because the target
        // below is scaled by the same total.
        total += Length(t.e1 ^ t.e2);
        triangles.push_back(t);
        runningArea.push_back(total);
    }
    if (triangles.empty() || count <= 0) {
        return points;
    }
    points.reserve(count);
    u64 state = randomStateFromSeed(1337);
    for (i32 i = 0; i < count; ++i) {
        const u64 first = nextRandom(state);
        const f32 r1 = unitFloatFromBits(first, 41);
        const f32 r2 = unitFloatFromBits(first, 9);
        // Picks the first triangle whose running sum exceeds the target, so larger triangles are
        // hit more often. With sums 2 and 8, r1 = 0.2 gives 1.6 and triangle 0, r1 = 0.5 gives 4
        // and triangle 1. If no sum exceeds it, as when all areas are 0, the last triangle is
        // taken.
        const auto hit = std::upper_bound(runningArea.begin(), runningArea.end(), double(r1) * total);
        const size_t index = hit == runningArea.end() ? triangles.size() - 1 : size_t(hit - runningArea.begin());
        const f32 r3 = unitFloatFromBits(nextRandom(state), 9);
        const Triangle& t = triangles[index];
        // The square root evens out the density; using r2 directly would crowd points at the third
        // corner. For r2 = 0.25 and r3 = 0.5, s is 0.5 and the corners weigh 0.25, 0.25 and 0.5.
        const f32 s = std::sqrt(r2);
        const Point3 p = t.p0 + t.e1 * (r3 * s) + t.e2 * (1.f - s);
        points.push(Pos(p.x, p.y, p.z));
    }
    return points;
}

} // namespace Tulmar::Vantor
