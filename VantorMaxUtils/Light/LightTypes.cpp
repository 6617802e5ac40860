/*
 * Implements the four light shapes, each giving its size, mesh, gizmo rays, bounds and creation
 * callback, and the factory that picks one. The size read from the parameter block is the key of
 * the mesh cache: mesh() rebuilds only when it changes, and localBounds() answers from the size
 * last built, so mesh() has to run first for a given time. Rays are not cached and read the
 * parameters directly. Flat shapes lie in the XY plane and face -Z; a cylinder rises from its base
 * at z = 0.
 */
#include "VantorMaxUtils/Light/LightTypes.h"

#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxUtils/Light/LightCreation.h"

#include "tulmar/core/Exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tulmar::Vantor {

float ILightType::readFloat(const ParamID id, const TimeValue t) const {
    return block != nullptr ? block->GetFloat(id, t) : 0.f;
}

int ILightType::readInt(const ParamID id, const TimeValue t) const {
    return block != nullptr ? block->GetInt(id, t) : 0;
}

// The returned mesh is the cached one: a later call with another size changes it in place, so
// callers must not rely on the reference across times.
const ::Mesh& ILightType::mesh(const TimeValue t) {
    const Size size = sizeAt(t);
    if (!hasMesh || size != built) {
        // Stored before build(), because the builders take their dimensions from `built`, not from
        // the parameters.
        built = size;
        hasMesh = true;
        build();
    }
    return builtMesh;
}

namespace {

constexpr float TWO_PI = 2.f * std::numbers::pi_v<float>;
/// Longitudes of every gizmo ring: 30 degree steps.
constexpr int RAY_ANGLES = 12;

float atLeastMin(const float length) {
    return std::max(length, LIGHT_MIN_SIZE);
}

/// The shape's creation callback, one per shape class, bound to the light that asks.
template <LightShape SHAPE> CreateMouseCallBack* boundCallback(ReferenceTarget* light) {
    // Static, so that the returned pointer stays valid while the mouse creation runs. Lights of
    // one shape share it, so only the last one bound is edited.
    static LightCreateCallback callback(SHAPE);
    callback.bind(light);
    return &callback;
}

/// Appends the ray from `from` along `direction` (normalised here) of `length`, and with `mirrored` its end mirrored
/// in z from the same start.
void addRay(std::vector<GizmoRay>& rays, const Point3& from, const Point3& direction, const float length,
            const bool mirrored) {
    const Point3 end = from + Normalize(direction) * length;
    rays.emplace_back(from, end);
    if (mirrored) {
        rays.emplace_back(from, Point3(end.x, end.y, -end.z));
    }
}

class SphereLightType : public ILightType {
public:
    using ILightType::ILightType;

    Size sizeAt(const TimeValue t) const override {
        // The unused height is held constant so that a change of LIGHT_HEIGHT does not rebuild the
        // sphere.
        return {atLeastMin(readFloat(LIGHT_WIDTH, t)), LIGHT_MIN_SIZE, readInt(LIGHT_SEGMENTS, t)};
    }
    void build() override { buildSphereMesh(builtMesh, built.width, 2 * built.segments, built.segments, 1); }

    std::vector<GizmoRay> rays(const TimeValue t, const float rayLength) override {
        const float r = atLeastMin(readFloat(LIGHT_WIDTH, t));
        std::vector<GizmoRay> result;
        for (int ring = 0; ring < 6; ++ring) {
            // Rings sit at the middle of six equal polar bands, at 15, 45, 75, 105, 135 and 165
            // degrees; none falls on a pole, where its 12 rays would coincide.
            const float polar = (float(ring) + 0.5f) * std::numbers::pi_v<float> / 6.f;
            for (int i = 0; i < RAY_ANGLES; ++i) {
                const float azimuth = TWO_PI * float(i) / RAY_ANGLES;
                const Point3 normal(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                                    std::cos(polar));
                result.emplace_back(normal * r, normal * (r + rayLength));
            }
        }
        return result;
    }

    Box3 localBounds() const override {
        const float r = built.width;
        return Box3(Point3(-r, -r, -r), Point3(r, r, r));
    }
    CreateMouseCallBack* createCallback(ReferenceTarget* light) override {
        return boundCallback<LightShape::SPHERE>(light);
    }
};

class RectangleLightType : public ILightType {
public:
    using ILightType::ILightType;

    Size sizeAt(const TimeValue t) const override {
        // Segments are left at their default, as the four corners do not depend on them.
        return {atLeastMin(readFloat(LIGHT_WIDTH, t)), atLeastMin(readFloat(LIGHT_HEIGHT, t))};
    }

    std::vector<GizmoRay> rays(const TimeValue t, const float rayLength) override {
        const float w = readFloat(LIGHT_WIDTH, t);
        const float h = readFloat(LIGHT_HEIGHT, t);
        const float q = std::sqrt(w * h) / 5.f;
        const float m = 1.f - readFloat(LIGHT_DIRECTIONALITY, t);
        const bool twoSided = readInt(LIGHT_TWOSIDED, t) != 0;
        std::vector<GizmoRay> result;
        for (int i = -2; i <= 2; ++i) {
            for (int j = -2; j <= 2; ++j) {
                // The 5 by 5 starts reach from -0.4 to 0.4 of each side. As `q` scales all three
                // components it drops out when normalised, so the tilt depends on i, j and the
                // directionality: at 0 the ray i = 2, j = 0 leans about 58 degrees from -Z (2 over
                // 1.25), at 1 all rays are parallel to -Z.
                addRay(result, Point3(float(i) * w / 5.f, float(j) * h / 5.f, 0.f),
                       Point3(float(i) * m * q, float(j) * m * q, -1.25f * q), rayLength, twoSided);
            }
        }
        return result;
    }

    Box3 localBounds() const override {
        return Box3(Point3(-built.width / 2.f, -built.height / 2.f, 0.f),
                    Point3(built.width / 2.f, built.height / 2.f, 0.f));
    }
    CreateMouseCallBack* createCallback(ReferenceTarget* light) override {
        return boundCallback<LightShape::RECTANGLE>(light);
    }

private:
    void build() override {
        const float width = built.width;
        const float height = built.height;
        builtMesh.setNumVerts(4);
        builtMesh.setVert(0, -width / 2.f, -height / 2.f, 0.f);
        builtMesh.setVert(1, width / 2.f, -height / 2.f, 0.f);
        builtMesh.setVert(2, width / 2.f, height / 2.f, 0.f);
        builtMesh.setVert(3, -width / 2.f, height / 2.f, 0.f);
        builtMesh.setNumTVerts(4);
        builtMesh.setTVert(0, UVVert(0.f, 0.f, 0.f));
        builtMesh.setTVert(1, UVVert(1.f, 0.f, 0.f));
        builtMesh.setTVert(2, UVVert(1.f, 1.f, 0.f));
        builtMesh.setTVert(3, UVVert(0.f, 1.f, 0.f));
        builtMesh.setNumFaces(2);
        builtMesh.setNumTVFaces(2);
        // Wound so that both normals point along -Z: the way from corner 0 to 2 and then 1 is
        // clockwise seen from +Z.
        const int faces[2][3] = {{0, 2, 1}, {2, 0, 3}};
        for (int f = 0; f < 2; ++f) {
            builtMesh.faces[size_t(f)].setVerts(faces[f][0], faces[f][1], faces[f][2]);
            builtMesh.faces[size_t(f)].setSmGroup(0);
            builtMesh.faces[size_t(f)].setEdgeVisFlags(EDGE_VIS, EDGE_VIS, EDGE_VIS);
            builtMesh.tvFace[size_t(f)].setTVerts(faces[f][0], faces[f][1], faces[f][2]);
        }
        // The mesh caches data such as normals and its bounding box; after vertices change in
        // place these must be dropped.
        builtMesh.InvalidateGeomCache();
    }
};

class DiskLightType : public ILightType {
public:
    using ILightType::ILightType;

    Size sizeAt(const TimeValue t) const override {
        return {atLeastMin(std::max(readFloat(LIGHT_WIDTH, t), 0.f)), LIGHT_MIN_SIZE, readInt(LIGHT_SEGMENTS, t)};
    }

    std::vector<GizmoRay> rays(const TimeValue t, const float rayLength) override {
        const float r = std::max(readFloat(LIGHT_WIDTH, t), 0.f);
        const float d = readFloat(LIGHT_DIRECTIONALITY, t);
        const bool twoSided = readInt(LIGHT_TWOSIDED, t) != 0;
        std::vector<GizmoRay> result;
        for (int ring = 0; ring < 3; ++ring) {
            const float ringRadius = (float(ring) + 0.5f) * r / 3.f;
            for (int i = 0; i < RAY_ANGLES; ++i) {
                const float angle = TWO_PI * float(i) / RAY_ANGLES;
                const Point3 from(ringRadius * std::cos(angle), ringRadius * std::sin(angle), 0.f);
                // Rays fan out in proportion to their distance from the centre: at directionality
                // 0 the outer ring, at 5/6 of the radius, leans about 59 degrees from -Z (5/6 over
                // 1/2); at 1 all go straight along -Z.
                addRay(result, from, Point3((1.f - d) * from.x, (1.f - d) * from.y, -r / 2.f), rayLength, twoSided);
            }
        }
        return result;
    }

    Box3 localBounds() const override {
        const float r = built.width;
        return Box3(Point3(-r, -r, 0.f), Point3(r, r, 0.f));
    }
    CreateMouseCallBack* createCallback(ReferenceTarget* light) override {
        return boundCallback<LightShape::DISK>(light);
    }

private:
    void build() override {
        const int n = built.segments;
        const float radius = built.width;
        // Vertex 0 is the centre and 1 to n are the rim; the texture vertices follow the same
        // numbering so that faces can use the same indices for both.
        builtMesh.setNumVerts(n + 1);
        builtMesh.setNumTVerts(n + 1);
        builtMesh.setVert(0, 0.f, 0.f, 0.f);
        builtMesh.setTVert(0, UVVert(0.5f, 0.5f, 0.f));
        for (int i = 0; i < n; ++i) {
            const float angle = TWO_PI * float(i) / float(n);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            builtMesh.setVert(i + 1, radius * c, radius * s, 0.f);
            builtMesh.setTVert(i + 1, UVVert((c + 1.f) / 2.f, (s + 1.f) / 2.f, 0.f));
        }
        builtMesh.setNumFaces(n);
        builtMesh.setNumTVFaces(n);
        for (int i = 1; i <= n; ++i) {
            Face& face = builtMesh.faces[size_t(i - 1)];
            // `i % n + 1` is the next rim vertex and wraps at the end: with 4 segments the last
            // face is (0, 1, 4). Taking it before `i` turns the normal to -Z.
            face.setVerts(0, i % n + 1, i);
            face.setEdgeVisFlags(EDGE_INVIS, EDGE_VIS, EDGE_INVIS);
            builtMesh.tvFace[size_t(i - 1)].setTVerts(0, i % n + 1, i);
        }
        builtMesh.InvalidateGeomCache();
    }
};

class CylinderLightType : public ILightType {
public:
    using ILightType::ILightType;

    Size sizeAt(const TimeValue t) const override {
        return {atLeastMin(readFloat(LIGHT_WIDTH, t)), atLeastMin(readFloat(LIGHT_HEIGHT, t)),
                readInt(LIGHT_SEGMENTS, t)};
    }

    std::vector<GizmoRay> rays(const TimeValue t, const float rayLength) override {
        const float r = readFloat(LIGHT_WIDTH, t);
        const float h = readFloat(LIGHT_HEIGHT, t);
        std::vector<GizmoRay> result;
        for (int level = 0; level < 5; ++level) {
            // Five levels at the middle of equal slices: height 10 gives 1, 3, 5, 7 and 9.
            const float z = (float(level) + 0.5f) * h / 5.f;
            for (int i = 0; i < RAY_ANGLES; ++i) {
                const float angle = TWO_PI * float(i) / RAY_ANGLES;
                const Point3 outward(std::cos(angle), std::sin(angle), 0.f);
                result.emplace_back(outward * r + Point3(0.f, 0.f, z), outward * (r + rayLength) + Point3(0.f, 0.f, z));
            }
        }
        return result;
    }

    Box3 localBounds() const override {
        const float r = built.width;
        return Box3(Point3(-r, -r, 0.f), Point3(r, r, built.height));
    }
    CreateMouseCallBack* createCallback(ReferenceTarget* light) override {
        return boundCallback<LightShape::CYLINDER>(light);
    }

private:
    void build() override {
        const int n = built.segments;
        const float radius = built.width;
        const float height = built.height;
        // An open tube without caps: vertices 0 to n - 1 form the base circle, n to 2n - 1 the top
        // one, and each of the n sides takes two triangles.
        builtMesh.setNumVerts(2 * n);
        builtMesh.setNumTVerts(2 * n);
        for (int i = 0; i < n; ++i) {
            const float angle = TWO_PI * float(i) / float(n);
            const float u = float(i) / float(2 * n);
            builtMesh.setVert(i, radius * std::cos(angle), radius * std::sin(angle), 0.f);
            builtMesh.setVert(n + i, radius * std::cos(angle), radius * std::sin(angle), height);
            builtMesh.setTVert(i, UVVert(u, 0.f, 0.f));
            builtMesh.setTVert(n + i, UVVert(u, 1.f, 0.f));
        }
        builtMesh.setNumFaces(2 * n);
        builtMesh.setNumTVFaces(2 * n);
        for (int k = 0; k < n; ++k) {
            // The last side wraps to the first vertex: with 4 segments, k = 3 gives the triangles
            // (3, 0, 7) and (0, 4, 7). Both are wound to face outwards.
            const int next = (k + 1) % n;
            const int lower[3] = {k, next, n + k};
            const int upper[3] = {next, n + next, n + k};
            Face& a = builtMesh.faces[size_t(k)];
            a.setVerts(lower[0], lower[1], lower[2]);
            // The lower triangle shows the base edge and the vertical at k, the upper one the top
            // edge. The diagonal stays hidden, and so does the upper triangle's vertical, which
            // the next side already draws.
            a.setEdgeVisFlags(EDGE_VIS, EDGE_INVIS, EDGE_VIS);
            Face& b = builtMesh.faces[size_t(n + k)];
            b.setVerts(upper[0], upper[1], upper[2]);
            b.setEdgeVisFlags(EDGE_INVIS, EDGE_VIS, EDGE_INVIS);
            for (Face* face : {&a, &b}) {
                face->setSmGroup(1);
                face->setMatID(0);
            }
            builtMesh.tvFace[size_t(k)].setTVerts(lower[0], lower[1], lower[2]);
            builtMesh.tvFace[size_t(n + k)].setTVerts(upper[0], upper[1], upper[2]);
        }
        builtMesh.InvalidateGeomCache();
    }
};

} // namespace

std::unique_ptr<ILightType> makeLightType(const LightShape shape, IParamBlock2*& block) {
    switch (shape) {
    case LightShape::SPHERE:
        return std::make_unique<SphereLightType>(block);
    case LightShape::RECTANGLE:
        return std::make_unique<RectangleLightType>(block);
    case LightShape::DISK:
        return std::make_unique<DiskLightType>(block);
    case LightShape::CYLINDER:
        return std::make_unique<CylinderLightType>(block);
    }
    // Reached only by a number that names no shape, as all four enumerators return above.
    TULMAR_STOP();
}

} // namespace Tulmar::Vantor
