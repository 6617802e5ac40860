#include "VantorMaxUtils/Scatter/DistributionTriangles.h"

#include <algorithm>
#include <cmath>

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

/// The one pass of both forms; `surface` receives the texture coordinates when given.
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
    const int channels = mesh.getNumMaps();
    if (surface) {
        surface->mapChannelCount = channels;
        surface->uvws.clear();
        surface->uvws.reserve(faceCount * channels);
    }
    triangles.reserve(faceCount);
    Point3 uvw[3];
    Point3 fallback[3];
    Point3 firstMapped[3];
    for (int i = 0; i < faceCount; ++i) {
        const Face& face = mesh.faces[size_t(i)];
        Point3 p[3];
        Point3 n[3];
        for (int j = 0; j < 3; ++j) {
            p[j] = mesh.getVert(int(face.getVert(j)));
            const Point3* normal = normals->cornerNormal(i, j);
            n[j] = normal ? *normal : Point3(0.f, 0.f, 1.f);
            fallback[j] = (p[j] - box.pmin) * inverseExtent;
        }
        bool mapped = false;
        bool anyFallback = false;
        for (int k = 0; k < channels; ++k) {
            const TVFace* mapFaces = mesh.mapFaces(k);
            const UVVert* mapVerts = mesh.mapVerts(k);
            const bool hasMap = mapFaces && mapVerts && mesh.getNumMapFaces(k) > i;
            const Point3* corners = fallback;
            if (hasMap) {
                for (int j = 0; j < 3; ++j) {
                    uvw[j] = mapVerts[mapFaces[i].t[j]];
                }
                corners = uvw;
            } else {
                anyFallback = true;
            }
            if (hasMap && !mapped) {
                std::copy(uvw, uvw + 3, firstMapped);
                mapped = true;
            }
            if (surface) {
                surface->uvws.push(UvwTriangle{{toPos(corners[0]), toPos(corners[1]), toPos(corners[2])}});
            }
        }
        const Point3 t = faceTangent(p, n, mapped ? firstMapped : (anyFallback ? fallback : nullptr));
        Triangle& triangle = triangles.emplace();
        for (int j = 0; j < 3; ++j) {
            triangle.corners[j] = toPos(p[j]);
            triangle.normals[j] = toDir(n[j]);
            triangle.tangents[j] = toDir(cornerTangent(t, n[j]));
        }
        triangle.materialId = u16(mesh.getFaceMtlIndex(i));
    }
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
