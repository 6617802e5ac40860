/*
 * Builds the meshes the camera is drawn with: its icon, and the quads behind the translucent
 * planes. An icon is made in a fixed order: beginIcon sizes the arrays, the setters fill slots
 * within those sizes, and endIcon derives normals, bounds and edges from the finished geometry.
 * buildQuadMesh does its whole job in one call.
 */
#include "VantorMaxUtils/Camera/CameraGizmo.h"

#include "VantorMaxUtils/Camera/CameraGizmoConstruction.h"

namespace Tulmar::Vantor {

void setMeshVert(Mesh& mesh, const int index, const Point3& point) {
    mesh.verts[size_t(index)] = point;
}

void setFaceVerts(Face& face, const DWORD a, const DWORD b, const DWORD c) {
    face.v[0] = a;
    face.v[1] = b;
    face.v[2] = c;
}

void setFaceSmGroup(Face& face, const DWORD smGroup) {
    face.smGroup = smGroup;
}

void beginIcon(Mesh& mesh, const int vertexCount, const int faceCount) {
    mesh.setNumVerts(vertexCount, FALSE, TRUE);
    mesh.setNumFaces(faceCount, FALSE, TRUE);
}

void setIconVert(Mesh& mesh, const float scale, const int index, const float x, const float y, const float z) {
    setMeshVert(mesh, index, Point3(x * scale, y * scale, z * scale));
}

// The visibility flags decide what is seen, as the icon is drawn with visible edges only.
void setIconFace(Mesh& mesh, const int index, const DWORD a, const DWORD b, const DWORD c, const int visAB,
                 const int visBC, const int visCA, const DWORD smGroup) {
    Face& face = mesh.faces[size_t(index)];
    setFaceVerts(face, a, b, c);
    face.setEdgeVisFlags(visAB, visBC, visCA);
    setFaceSmGroup(face, smGroup);
}

void endIcon(Mesh& mesh) {
    mesh.buildNormals();
    mesh.buildBoundingBox();
    mesh.EnableEdgeList(1);
}

void buildQuadMesh(const Point3* points, int /*count*/, Mesh& mesh) {
    // Starting from an empty mesh lets callers reuse the same one on every redraw.
    mesh = Mesh();
    mesh.setSmoothFlags(0);
    mesh.setNumVerts(4, FALSE, TRUE);
    mesh.setNumFaces(2, FALSE, TRUE);
    for (int i = 0; i < 4; ++i) {
        mesh.setVert(i, points[i]);
    }
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[1].setVerts(0, 2, 3);
    mesh.faces[0].setEdgeVis(0, EDGE_VIS);
    mesh.faces[0].setEdgeVis(1, EDGE_VIS);
    // The diagonal from 2 to 0 is shared by both triangles and hidden in each, so only the outline
    // shows.
    mesh.faces[0].setEdgeVis(2, EDGE_INVIS);
    mesh.faces[1].setEdgeVis(0, EDGE_INVIS);
    mesh.faces[1].setEdgeVis(1, EDGE_VIS);
    mesh.faces[1].setEdgeVis(2, EDGE_VIS);
    mesh.setMatID(0, 0);
    mesh.setMatID(1, 0);
    mesh.InvalidateTopologyCache();
    mesh.InvalidateGeomCache();
    mesh.InvalidateStrips();
}

} // namespace Tulmar::Vantor
