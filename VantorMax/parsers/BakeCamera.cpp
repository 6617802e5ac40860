/*
 * Turns the mesh of an object being baked into camera data in which each triangle pairs a
 * world-space surface with its place in texture space. parseBakeCamera registers further bake
 * nodes with the scene, evaluates the main node at the render time and passes a copy of its render
 * mesh to bakeTriangles. That function transforms the corners, and bakeTriangle rejects triangles
 * without texture area. The camera becomes a bake camera even when no triangle is left; a warning
 * then tells the user.
 */
#include "VantorMax/parsers/CameraParser.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"

#include "maxsdk/INodeBake.h"
#include "maxsdk/MeshNormals.h"

#include <cmath>
#include <map>

namespace Tulmar::Vantor {

namespace {

constexpr i32 NO_BAKE_TRIANGLES_MESSAGE = 45;

Pos toPos(const Point3& p) {
    return Pos(p.x, p.y, p.z);
}

Dir toDir(const Point3& p) {
    return Dir(p.x, p.y, p.z);
}

/// One face corner in world space: position, normal and texture coordinate.
struct BakeCorner {
    Point3 position;
    Point3 normal;
    Point3 uv;
};

/// The triangle of the three corners; none when its texture-coordinate triangle has no area.
Optional<BakeTriangle> bakeTriangle(const BakeCorner (&corners)[3]) {
    BakeTriangle triangle;
    triangle.position = toPos(corners[0].position);
    triangle.edge1 = toDir(corners[1].position - corners[0].position);
    triangle.edge2 = toDir(corners[2].position - corners[0].position);
    triangle.uv = Vector2(corners[0].uv.x, corners[0].uv.y);
    triangle.uvEdge1 = Vector2(corners[1].uv.x - corners[0].uv.x, corners[1].uv.y - corners[0].uv.y);
    triangle.uvEdge2 = Vector2(corners[2].uv.x - corners[0].uv.x, corners[2].uv.y - corners[0].uv.y);
    for (i32 k = 0; k < 3; ++k) {
        triangle.normals[k] = toDir(corners[k].normal);
    }
    // Twice the signed area. Coordinates (0,0), (1,0), (0,1) give 1 * 1 - 0 * 0 = 1, while the
    // collinear (0,0), (1,1), (2,2) give 1 * 2 - 1 * 2 = 0.
    const f32 area = triangle.uvEdge1.x * triangle.uvEdge2.y - triangle.uvEdge1.y * triangle.uvEdge2.x;
    // The negated test also rejects a NaN area, which a comparison with zero would let through.
    // The sign is ignored, so flipped texture triangles stay.
    if (!(std::fabs(area) > 0.f)) {
        return NONE;
    }
    return triangle;
}

/// The bake triangles of `mesh` (normals specified and computed) placed by `tm`, from the texture coordinates of
/// map channel `channel`.
Stack<BakeTriangle> bakeTriangles(::Mesh& mesh, const Matrix3& tm, const i32 channel) {
    Stack<BakeTriangle> triangles;
    MeshNormalSpec* const normals = mesh.SpecifyNormals();
    normals->CheckNormals();
    const UVVert* const mapVertices = mesh.mapVerts(channel);
    const TVFace* const mapFaces = mesh.mapFaces(channel);
    // Map faces are read with the index of the mesh face, so a channel with fewer faces would be
    // read past its end. The empty result leads to the caller's warning.
    if (mapVertices == nullptr || mapFaces == nullptr || mesh.getNumMapFaces(channel) < mesh.getNumFaces()) {
        return triangles;
    }
    const Matrix3 inverse = Inverse(tm);
    // The sign of the determinant: the identity gives 1, and negating one row gives -1, a
    // mirroring. A flattened transform, with 0, counts as mirrored too.
    const bool mirrored = DotProd(CrossProd(tm.GetRow(0), tm.GetRow(1)), tm.GetRow(2)) <= 0.f;
    for (i32 f = 0; f < mesh.getNumFaces(); ++f) {
        BakeCorner corners[3];
        for (i32 k = 0; k < 3; ++k) {
            corners[k].position = tm.PointTransform(mesh.getVert(i32(mesh.faces[f].v[k])));
            const Point3* const normal = normals->cornerNormal(f, k);
            const Point3 n = normal != nullptr ? *normal : Point3(0.f, 0.f, 0.f);
            // Normals go by the inverse transpose, so that they stay normal to a non-uniformly scaled surface.
            corners[k].normal = Normalize(Point3(DotProd(n, inverse.GetRow(0)), DotProd(n, inverse.GetRow(1)),
                                                 DotProd(n, inverse.GetRow(2))));
            corners[k].uv = mapVertices[mapFaces[f].t[k]];
        }
        // Mirroring reverses the winding. Swapping whole corners restores it and keeps each
        // position with its own normal and texture coordinate.
        if (mirrored) {
            std::swap(corners[1], corners[2]);
        }
        if (const Optional<BakeTriangle> triangle = bakeTriangle(corners)) {
            triangles.push(*triangle);
        }
    }
    return triangles;
}

} // namespace

void CameraParser::parseBakeCamera(RenderParams& params, CameraData& camera, IScene& scene) {
    INode* const node = params.bakeNode;
    // Can be null, in which case map channel 1 and no dilation are used below.
    auto* const bake = static_cast<INodeBakeProperties*>(node->GetInterface(NODE_BAKE_PROPERTIES_INTERFACE));
    if (params.furtherBakeNodes) {
        // The map drops duplicate nodes and orders them by handle, so the list does not depend on
        // the order they were given in.
        std::map<AnimHandle, INode*> sorted;
        for (INode* const further : *params.furtherBakeNodes) {
            sorted.emplace(Animatable::GetHandleByAnim(further), further);
        }
        if (!sorted.empty()) {
            Stack<OpaqueHandle> handles;
            for (const auto& [handle, further] : sorted) {
                handles.push(OpaqueHandle::of(further));
            }
            scene.setBakeNodes(std::move(handles));
        }
    }
    const TimeValue t = params.time;
    Stack<BakeTriangle> triangles;
    if (auto* const object = dynamic_cast<GeomObject*>(node->EvalWorldState(t).obj)) {
        BOOL needDelete = FALSE;
        ::Mesh* const rendered = object->GetRenderMesh(t, node, params.view, needDelete);
        if (rendered != nullptr) {
            ::Mesh copy(*rendered);
            // The mesh is ours to free only when needDelete was set. The copy made before this
            // also lets bakeTriangles specify normals without changing the object's own mesh.
            if (needDelete) {
                delete rendered;
            }
            triangles = bakeTriangles(copy, node->GetObjectTM(t), bake != nullptr ? bake->GetBakeMapChannel() : 1);
        }
    }
    // Read before the move below, after which the contents of the stack can no longer be relied
    // on.
    const bool empty = triangles.empty();
    camera.set(camera.bakeTriangles, std::move(triangles));
    camera.set(camera.type, CameraType::BAKE);
    // The presence of the further-nodes list, even an empty one, turns dilation off.
    camera.set(camera.bakeDilation,
               params.furtherBakeNodes || bake == nullptr ? 0.f : f32(bake->GetNDilations()));
    if (empty) {
        logWarning(NO_BAKE_TRIANGLES_MESSAGE, u"The baked object " + String(node->GetName()) +
                                                  u" has no valid triangles. Nothing will be rendered");
    }
}

} // namespace Tulmar::Vantor
