#include "VantorMaxUtils/Scatter/DistributionTriangles.h"

#include "tulmar/thread/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tulmar::Vantor {

using Scatter::Triangle;
using Scatter::UvwTriangle;

namespace {

Dir toDir(const Point3& p) {
    return Dir(p.x, p.y, p.z);
}

Pos toPos(const Point3& p) {
    return Pos(p.x, p.y, p.z);
}

bool acceptable(const Point3& t) {
    return std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z) && t.x * t.x + t.y * t.y + t.z * t.z >= 1e-16f;
}

/// The face's direction of growing v in the channel's coordinates; the edge sum when those give none.
Point3 faceTangent(const Point3 (&p)[3], const Point3 (&n)[3], const Point3* uv) {
    if (uv) {
        const Point3 m = uv[1] - uv[0];
        const Point3 o = uv[2] - uv[0];
        const float det = m.y * o.x - o.y * m.x;
        Point3 t;
        if (std::abs(det) > 1e-6f) {
            t = Normalize((o.x * (p[1] - p[0]) - m.x * (p[2] - p[0])) / det);
        } else {
            const Point3 q = uv[2] - uv[1];
            const float det2 = q.y * m.x - q.x * m.y;
            t = Normalize((m.x * (p[2] - p[1]) - q.x * (p[1] - p[0])) / det2);
        }
        if (acceptable(t)) {
            return t;
        }
    }
    const Point3 sum = Normalize((p[2] - p[0]) + (p[1] - p[0]));
    if (acceptable(sum)) {
        return sum;
    }
    const Point3 s = n[0] + n[1] + n[2];
    return std::abs(s.x) >= std::abs(s.z) ? Point3(0.f, 0.f, 1.f) : Point3(1.f, 0.f, 0.f);
}

/// Faces filled by one task. The records are written to fresh memory, and the first touch of a page costs as much as
/// the record itself: spread over the workers, those faults are taken side by side.
constexpr int FACES_PER_TASK = 16384;
constexpr int FILL_PRIORITY = 4;

Point3 cornerTangent(const Point3& t, const Point3& normal) {
    const Point3 candidates[3] = {t, Point3(0.f, 0.f, 1.f), Point3(1.f, 0.f, 0.f)};
    Point3 product;
    for (const Point3& c : candidates) {
        product = c ^ normal;
        if (std::abs(product.x) > 1e-6f || std::abs(product.y) > 1e-6f || std::abs(product.z) > 1e-6f) {
            return product;
        }
    }
    return product;
}

/// The one pass of both forms; `surface` receives the texture coordinates when given. The records are written in
/// place into arrays sized once, and everything that does not change from face to face is looked up before the
/// loop: a million-face mesh makes a million records, filled in blocks of faces on the workers.
Stack<Triangle> buildTriangles(const Mesh& input, Scatter::DistributionSurface* surface) {
    Stack<Triangle> triangles;
    const int faceCount = input.getNumFaces();
    if (faceCount <= 0) {
        return triangles;
    }
    Mesh mesh = input;
    MeshNormalSpec* normals = mesh.SpecifyNormals();
    normals->SetParent(&mesh);
    normals->CheckNormals();
    const Box3 box = mesh.getBoundingBox();
    const Point3 inverseExtent(1.f / (box.pmax.x - box.pmin.x), 1.f / (box.pmax.y - box.pmin.y),
                               1.f / (box.pmax.z - box.pmin.z));
    const int channels = std::max(mesh.getNumMaps(), 0);
    // Each channel's map data: faces and vertices, or none for the box fallback.
    struct ChannelData {
        const TVFace* faces = nullptr;
        const UVVert* verts = nullptr;
    };
    std::vector<ChannelData> channelData(static_cast<size_t>(channels));
    const ChannelData* firstMapped = nullptr;
    bool anyFallback = false;
    for (int k = 0; k < channels; ++k) {
        ChannelData& data = channelData[size_t(k)];
        if (mesh.mapFaces(k) && mesh.mapVerts(k) && mesh.getNumMapFaces(k) >= faceCount) {
            data = {mesh.mapFaces(k), mesh.mapVerts(k)};
            firstMapped = firstMapped ? firstMapped : &data;
        } else {
            anyFallback = true;
        }
    }
    UvwTriangle* uvws = nullptr;
    if (surface) {
        surface->mapChannelCount = channels;
        surface->uvws.clear();
        surface->uvws.resizeForOverwrite(faceCount * channels);
        uvws = surface->uvws.data();
    }
    triangles.resizeForOverwrite(faceCount);
    const Point3* verts = mesh.verts.data();
    const Face* faces = mesh.faces.data();
    const MeshNormalFace* normalFaces = normals->GetFaceArray();
    const Point3* normalArray = normals->GetNormalArray();
    const int normalCount = normals->GetNumNormals();
    Triangle* records = triangles.data();
    const auto fillFaces = [&](const int task) {
        const int first = task * FACES_PER_TASK;
        const int end = std::min(first + FACES_PER_TASK, faceCount);
        UvwTriangle* out = uvws ? uvws + size_t(first) * size_t(channels) : nullptr;
        Point3 fallback[3];
        Point3 firstUvw[3];
        for (int i = first; i < end; ++i) {
            const Face& face = faces[i];
            Point3 p[3];
            Point3 n[3];
            for (int j = 0; j < 3; ++j) {
                p[j] = verts[face.v[j]];
                const int id = normalFaces[i].GetNormalID(j);
                n[j] = id >= 0 && id < normalCount ? normalArray[id] : Point3(0.f, 0.f, 1.f);
                if (anyFallback) {
                    fallback[j] = (p[j] - box.pmin) * inverseExtent;
                }
            }
            if (firstMapped) {
                for (int j = 0; j < 3; ++j) {
                    firstUvw[j] = firstMapped->verts[firstMapped->faces[i].t[j]];
                }
            }
            if (out) {
                for (const ChannelData& data : channelData) {
                    UvwTriangle& uvw = *out++;
                    for (int j = 0; j < 3; ++j) {
                        uvw.uvw[j] = toPos(data.faces ? data.verts[data.faces[i].t[j]] : fallback[j]);
                    }
                }
            }
            const Point3 t = faceTangent(p, n, firstMapped ? firstUvw : (anyFallback ? fallback : nullptr));
            Triangle& triangle = records[i];
            for (int j = 0; j < 3; ++j) {
                triangle.corners[j] = toPos(p[j]);
                triangle.normals[j] = toDir(n[j]);
                triangle.tangents[j] = toDir(cornerTangent(t, n[j]));
            }
            triangle.materialId = face.getMatID();
        }
    };
    const int tasks = (faceCount + FACES_PER_TASK - 1) / FACES_PER_TASK;
    parallelFor(Scheduler::highPriorityInstance(), 0, tasks, 1, FILL_PRIORITY, true, fillFaces);
    return triangles;
}

} // namespace

void fillDistributionTriangles(const Mesh& mesh, Scatter::DistributionSurface& surface) {
    surface.triangles = buildTriangles(mesh, &surface);
}

Stack<Triangle> distributionTriangleFrames(const Mesh& mesh) {
    return buildTriangles(mesh, nullptr);
}

} // namespace Tulmar::Vantor
