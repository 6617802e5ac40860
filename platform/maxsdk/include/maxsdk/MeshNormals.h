#pragma once

// Explicit per-face-corner normals of a mesh.

#include "maxsdk/Point.h"

#include <vector>

class Mesh;

/// The normal ids of one face's three corners; -1 means "not specified".
class MeshNormalFace {
public:
    int GetNormalID(const int corner) const { return mIds[corner]; }
    void SetNormalID(const int corner, const int id) { mIds[corner] = id; }
    /// Sets the id and marks the corner as specified.
    void SpecifyNormalID(const int corner, const int id) {
        mIds[corner] = id;
        mSpecified[corner] = true;
    }
    bool GetSpecified(const int corner) const { return mSpecified[corner]; }
    void SetSpecified(const int corner, const bool on = true) { mSpecified[corner] = on; }
    void SpecifyAll(const bool on = true) { mSpecified[0] = mSpecified[1] = mSpecified[2] = on; }
    int* GetNormalIDArray() { return mIds; }

private:
    int mIds[3] = {-1, -1, -1};
    bool mSpecified[3] = {false, false, false};
};

/// A list of normals and, per face, the ids of its corners' normals.
class MeshNormalSpec {
public:
    int GetNumFaces() const { return int(mFaces.size()); }
    void SetNumFaces(const int n) { mFaces.resize(size_t(n < 0 ? 0 : n)); }
    int GetNumNormals() const { return int(mNormals.size()); }
    void SetNumNormals(const int n) { mNormals.resize(size_t(n < 0 ? 0 : n)); }
    Point3& Normal(const int i) { return mNormals[size_t(i)]; }
    Point3* GetNormalArray() { return mNormals.data(); }
    MeshNormalFace& Face(const int i) { return mFaces[size_t(i)]; }
    MeshNormalFace* GetFaceArray() { return mFaces.data(); }
    /// The normal at a face corner; null when the corner has no valid id.
    const Point3* cornerNormal(int face, int corner) const;
    void ClearAll() {
        mFaces.clear();
        mNormals.clear();
    }

    /// Matches the face count to the mesh and gives every corner that has no valid normal the
    /// mesh's built normal for it, so that every corner then has one. Needs SetParent.
    void CheckNormals();
    void SetParent(Mesh* mesh) { mParent = mesh; }
    Mesh* GetParent() const { return mParent; }

private:
    std::vector<Point3> mNormals;
    std::vector<MeshNormalFace> mFaces;
    Mesh* mParent = nullptr;
};
