#pragma once

#include "tulmar/core/Stack.h"
#include "vantor/files/IMesh.h"

#include "max.h"

namespace Tulmar::Vantor {

struct ProxySampleSelection;

/// Receives one sample of a proxy file into a 3ds Max mesh: positions (multiplied by the unit scale), explicit
/// normals with every corner marked explicit, the map channels, then the faces with their normal and map corners,
/// material ids and edge visibility; smoothing groups 0. The mesh's geometry and topology caches are dropped.
class MaxMeshSample : public Io::IMeshSnapshotReceiver {
public:
    MaxMeshSample(::Mesh& mesh, f32 unitScale);

    void setPositions(const Stack<Pos>& positions) override;
    void setNormals(const Stack<Dir>& normals) override;
    void setMapChannels(const Stack<Io::MeshMapChannel>& channels) override;
    void setFaces(const Stack<Io::MeshFace>& faces) override;

    /// Moves the received sample towards `second` by `weight`: positions, normals (normalised again) and map
    /// vertices. False, changing nothing, when `second` does not have the received sample's counts.
    bool blendTowards(const Io::MeshSnapshot& second, f32 weight);

private:
    ::Mesh& mMesh;
    f32 mUnitScale;
    Stack<i32> mChannels;
};

/// Fills `mesh` with the selected samples of `file`: the blend of the two (positions, normals normalised again, map
/// vertices) when there is a weight and the topology does not change, else the first alone. False, leaving the
/// mesh empty, when a sample cannot be read.
bool readProxyMesh(Io::IMesh& file, const ProxySampleSelection& selection, bool topologyChanges, f32 unitScale,
                   ::Mesh& mesh);

} // namespace Tulmar::Vantor
