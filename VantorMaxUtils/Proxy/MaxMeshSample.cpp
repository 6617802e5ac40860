/*
 * Copies a sample of a proxy file into a 3ds Max mesh and can blend a second sample into it.
 * readProxyMesh drives the work: the file hands its data to a MaxMeshSample through the set
 * methods, and blendTowards then mixes the second snapshot in place. Map channels have to arrive
 * before faces, because setFaces sizes and fills the map faces from the channel list that
 * setMapChannels records.
 */
#include "VantorMaxUtils/Proxy/MaxMeshSample.h"

#include "VantorMaxUtils/Proxy/ProxySamples.h"

namespace Tulmar::Vantor {

// Keeps a reference, so the mesh must outlive this object. Whatever the mesh held before is
// discarded here.
MaxMeshSample::MaxMeshSample(::Mesh& mesh, const f32 unitScale)
    : mMesh(mesh)
    , mUnitScale(unitScale) {
    mMesh.Init();
}

void MaxMeshSample::setPositions(const Stack<Pos>& positions) {
    mMesh.setNumVerts(positions.size());
    for (i32 i = 0; i < positions.size(); ++i) {
        const Pos& p = positions[i];
        mMesh.verts[size_t(i)] = Point3(p.x * mUnitScale, p.y * mUnitScale, p.z * mUnitScale);
    }
}

void MaxMeshSample::setNormals(const Stack<Dir>& normals) {
    MeshNormalSpec* const spec = mMesh.SpecifyNormals();
    spec->SetParent(&mMesh);
    spec->SetNumNormals(normals.size());
    for (i32 i = 0; i < normals.size(); ++i) {
        spec->Normal(i) = Point3(normals[i].x, normals[i].y, normals[i].z);
    }
}

void MaxMeshSample::setMapChannels(const Stack<Io::MeshMapChannel>& channels) {
    mChannels.clear();
    for (const Io::MeshMapChannel& channel : channels) {
        // The channel numbers are kept in the file's order, so entry c here belongs to mapFaces[c]
        // of a face.
        mChannels.push(channel.channel);
        mMesh.setMapSupport(channel.channel, TRUE);
        mMesh.setNumMapVerts(channel.channel, channel.vertices.size());
        UVVert* const vertices = mMesh.mapVerts(channel.channel);
        for (i32 i = 0; i < channel.vertices.size(); ++i) {
            vertices[i] = UVVert(channel.vertices[i].x, channel.vertices[i].y, channel.vertices[i].z);
        }
    }
}

void MaxMeshSample::setFaces(const Stack<Io::MeshFace>& faces) {
    const i32 count = faces.size();
    mMesh.setNumFaces(count);
    MeshNormalSpec* const spec = mMesh.SpecifyNormals();
    spec->SetNumFaces(count);
    for (i32 c = 0; c < mChannels.size(); ++c) {
        mMesh.setNumMapFaces(mChannels[c], count);
    }
    for (i32 f = 0; f < count; ++f) {
        const Io::MeshFace& in = faces[f];
        Face& out = mMesh.faces[size_t(f)];
        out.setVerts(i32(in.vertices[0]), i32(in.vertices[1]), i32(in.vertices[2]));
        out.smGroup = 0;
        // Visibility bits and material id share one word: id 2 with all edges visible becomes
        // EDGE_ALL | (2 << FACE_MATID_SHIFT). The masks keep either part from spilling into the
        // other.
        out.flags = (in.edgeVisibility & EDGE_ALL) | (DWORD(in.materialId & FACE_MATID_MASK) << FACE_MATID_SHIFT);
        MeshNormalFace& normals = spec->Face(f);
        for (i32 corner = 0; corner < 3; ++corner) {
            normals.SpecifyNormalID(corner, i32(in.normals[corner]));
        }
        for (i32 c = 0; c < mChannels.size() && c < Io::MESH_FACE_MAP_CHANNELS; ++c) {
            mMesh.mapFaces(mChannels[c])[f].setTVerts(i32(in.mapFaces[c][0]), i32(in.mapFaces[c][1]),
                                                      i32(in.mapFaces[c][2]));
        }
    }
    // The arrays were written directly, so data the mesh derived from its former contents has to
    // be dropped.
    mMesh.InvalidateGeomCache();
    mMesh.InvalidateTopologyCache();
}

bool MaxMeshSample::blendTowards(const Io::MeshSnapshot& second, const f32 weight) {
    MeshNormalSpec* const normals = mMesh.GetSpecifiedNormals();
    const i32 normalCount = normals != nullptr ? normals->GetNumNormals() : 0;
    // All counts are compared before the first write, so a mismatch returns with the mesh
    // unchanged.
    bool matches = second.positions.size() == mMesh.getNumVerts() && second.normals.size() == normalCount &&
                   second.channels.size() == mChannels.size();
    // The test of `matches` comes first in the condition, so second.channels is not indexed when
    // the channel counts differ.
    for (i32 c = 0; matches && c < mChannels.size(); ++c) {
        matches = second.channels[c].vertices.size() == mMesh.getNumMapVerts(mChannels[c]);
    }
    if (!matches) {
        return false;
    }
    const f32 keep = 1.f - weight;
    Point3* const verts = mMesh.verts.data();
    for (i32 i = 0; i < second.positions.size(); ++i) {
        const Pos& p = second.positions[i];
        // The stored vertex is already scaled, the second one is not. With scale 2, weight 0.25
        // and positions 10 and 20, this gives 20 * 0.75 + 20 * 0.5 = 25, which is 12.5 file units.
        verts[i] = verts[i] * keep + Point3(p.x, p.y, p.z) * (mUnitScale * weight);
    }
    for (i32 i = 0; i < normalCount; ++i) {
        Point3& n = normals->Normal(i);
        const Dir& other = second.normals[i];
        n = n * keep + Point3(other.x, other.y, other.z) * weight;
        const f32 length = n.Length();
        // Opposite normals at weight 0.5 cancel to zero length; the zero vector is then kept, as
        // dividing would give NaN.
        if (length > 0.f) {
            n = n / length;
        }
    }
    for (i32 c = 0; c < mChannels.size(); ++c) {
        UVVert* const vertices = mMesh.mapVerts(mChannels[c]);
        const Stack<Io::MapVertex>& others = second.channels[c].vertices;
        for (i32 i = 0; i < others.size(); ++i) {
            vertices[i] = vertices[i] * keep + UVVert(others[i].x, others[i].y, others[i].z) * weight;
        }
    }
    // Faces are untouched by a blend, so the topology cache can stay.
    mMesh.InvalidateGeomCache();
    return true;
}

bool readProxyMesh(Io::IMesh& file, const ProxySampleSelection& selection, const bool topologyChanges,
                   const f32 unitScale, ::Mesh& mesh) {
    MaxMeshSample receiver(mesh, unitScale);
    bool read = file.readSample(selection.first, receiver);
    // When the topology changes between samples, equal indices need not mean the same vertex, so
    // the first sample is used alone.
    if (read && selection.weight != 0.f && !topologyChanges) {
        Io::MeshSnapshot second;
        read = file.readSample(selection.second, second) && receiver.blendTowards(second, selection.weight);
    }
    if (!read) {
        // A failed read may have filled part of the mesh; callers get an empty one instead.
        mesh.Init();
    }
    return read;
}

} // namespace Tulmar::Vantor
