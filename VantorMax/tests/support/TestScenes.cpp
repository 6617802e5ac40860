/*
 * Builds small inputs that scene tests can share: a mesh of two triangles, and materials or maps
 * made through the host's own class descriptors.
 */
#include "TestScenes.h"

#include "maxsdk/Mesh.h"

namespace Tulmar::Vantor::TestSupport {

void buildQuad(::Mesh& mesh, const float offset) {
    // The counts come first, since they size the arrays that the calls after them fill.
    mesh.setNumVerts(4);
    mesh.setVert(0, offset, 0.f, 0.f);
    mesh.setVert(1, offset + 1.f, 0.f, 0.f);
    mesh.setVert(2, offset + 1.f, 1.f, 0.f);
    mesh.setVert(3, offset, 1.f, 0.f);
    mesh.setNumFaces(2);
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[1].setVerts(0, 2, 3);
    for (::Face& face : mesh.faces) {
        face.setSmGroup(1);
        face.setEdgeVisFlags(EDGE_VIS, EDGE_VIS, EDGE_INVIS);
    }
    // Map channel 0 holds the vertex colours in 3ds Max, so texture channel 1 needs a count of
    // two.
    mesh.setNumMaps(2);
    mesh.setMapSupport(1);
    mesh.setNumMapVerts(1, 4);
    for (int v = 0; v < 4; ++v) {
        mesh.mapVerts(1)[v] = UVVert(float(v), 0.5f, 0.f);
    }
    mesh.setNumMapFaces(1, 2);
    mesh.mapFaces(1)[0].setTVerts(0, 1, 2);
    mesh.mapFaces(1)[1].setTVerts(0, 2, 3);
}

namespace {

// Both ids have to match: the callers cast the untyped result, which is right only for an object
// of the super-class they asked for.
void* newHostObject(const SClass_ID superClass, const Class_ID& id) {
    for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
        if (cd->SuperClassID() == superClass && cd->ClassID() == id) {
            return cd->Create(FALSE);
        }
    }
    return nullptr;
}

} // namespace

Mtl* newHostMaterial(const Class_ID& id) {
    return static_cast<Mtl*>(newHostObject(MATERIAL_CLASS_ID, id));
}

Texmap* newHostTexmap(const Class_ID& id) {
    return static_cast<Texmap*>(newHostObject(TEXMAP_CLASS_ID, id));
}

} // namespace Tulmar::Vantor::TestSupport
