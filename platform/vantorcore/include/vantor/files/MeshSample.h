#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Vector3.h"
#include "vantor/files/AxisBox.h"

namespace Tulmar::Vantor::Io {

/// How many map channels one face record holds: a sample has at most this many.
inline constexpr i32 MESH_FACE_MAP_CHANNELS = 3;

/// One triangle of a mesh sample, as kept in memory and in files (72 bytes).
struct MeshFace {
    u32 vertices[3] = {};
    u32 normals[3] = {};
    /// The corners in each map channel of the sample, by the channel's place in its list; slots past the
    /// sample's channel count hold 0.
    u32 mapFaces[MESH_FACE_MAP_CHANNELS][3] = {};
    u32 materialId = 0;
    /// Bit i set: the edge from corner i to corner (i + 1) % 3 is visible.
    u32 edgeVisibility = 0b111;
    /// Always 0; keeps room in the stored record.
    u32 reserved = 0;

    friend bool operator==(const MeshFace& a, const MeshFace& b) = default;
};
static_assert(sizeof(MeshFace) == 72, "faces are stored as 72-byte records");

struct MapTag;
/// A texture coordinate (u, v, w).
using MapVertex = Vector3<MapTag>;

/// A map channel of a sample: its channel number (1 is the first texture channel) and its vertices.
struct MeshMapChannel {
    i32 channel = 1;
    Stack<MapVertex> vertices;

    friend bool operator==(const MeshMapChannel& a, const MeshMapChannel& b) = default;
};

/// Receives one sample of a mesh, in this order: positions, normals, map channels, faces.
class IMeshSnapshotReceiver : public Polymorphic {
public:
    virtual void setPositions(const Stack<Pos>& positions) = 0;
    /// Explicit normals, referred to by the faces' normal indices.
    virtual void setNormals(const Stack<Dir>& normals) = 0;
    virtual void setMapChannels(const Stack<MeshMapChannel>& channels) = 0;
    virtual void setFaces(const Stack<MeshFace>& faces) = 0;
};

/// A sample held in memory; it receives one and hands it on.
class MeshSnapshot : public IMeshSnapshotReceiver {
public:
    void setPositions(const Stack<Pos>& value) override { positions = value; }
    void setNormals(const Stack<Dir>& value) override { normals = value; }
    void setMapChannels(const Stack<MeshMapChannel>& value) override { channels = value; }
    void setFaces(const Stack<MeshFace>& value) override { faces = value; }

    /// Hands the sample to `receiver` in the receiver's order.
    void sendTo(IMeshSnapshotReceiver& receiver) const;
    /// Why the faces cannot be used with this sample's vertices, normals and channels, or nothing when they can.
    Optional<String> checkIndices() const;
    /// Same counts of everything and the same faces: two such samples can be blended vertex by vertex.
    bool sameTopology(const MeshSnapshot& other) const;

    friend bool operator==(const MeshSnapshot& a, const MeshSnapshot& b) {
        return a.positions == b.positions && a.normals == b.normals && a.channels == b.channels && a.faces == b.faces;
    }

    Stack<Pos> positions;
    Stack<Dir> normals;
    Stack<MeshMapChannel> channels;
    Stack<MeshFace> faces;
};

} // namespace Tulmar::Vantor::Io
