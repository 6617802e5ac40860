/*
 * Looks up explicit normals by face corner and fills missing ones from the parent mesh's built
 * normals.
 */
#include "maxsdk/MeshNormals.h"

#include "maxsdk/Mesh.h"

// Null means that the corner has no usable normal, which makes Mesh::getCornerNormal fall back to
// the built ones.
const Point3* MeshNormalSpec::cornerNormal(const int face, const int corner) const {
    if (face < 0 || face >= GetNumFaces() || corner < 0 || corner > 2) {
        return nullptr;
    }
    const int id = mFaces[size_t(face)].GetNormalID(corner);
    return id >= 0 && id < GetNumNormals() ? &mNormals[size_t(id)] : nullptr;
}

void MeshNormalSpec::CheckNormals() {
    if (!mParent) {
        return;
    }
    Mesh& mesh = *mParent;
    SetNumFaces(mesh.getNumFaces());
    // Each corner without a valid normal gets one of its own: the mesh's built normal there.
    mesh.checkNormals();
    for (int f = 0; f < GetNumFaces(); ++f) {
        for (int corner = 0; corner < 3; ++corner) {
            if (cornerNormal(f, corner)) {
                continue;
            }
            const ::Face& face = mesh.faces[size_t(f)];
            const Point3 n =
                face.smGroup == 0 ? mesh.getFaceNormal(f) : mesh.getRVert(int(face.v[corner])).normalFor(face.smGroup);
            mNormals.push_back(n);
            // Must follow the push: with five normals before it, the new one has id 5.
            mFaces[size_t(f)].SetNormalID(corner, GetNumNormals() - 1);
        }
    }
}
