/*
 * Passes a stored mesh on to a receiver, checks that its faces refer only to entries it has, and
 * compares the structure of two meshes so that a changing topology can be told from mere movement.
 */
#include "vantor/files/MeshSample.h"

namespace Tulmar::Vantor::Io {

void MeshSnapshot::sendTo(IMeshSnapshotReceiver& receiver) const {
    // The faces go last, so a receiver already holds the arrays they index.
    receiver.setPositions(positions);
    receiver.setNormals(normals);
    receiver.setMapChannels(channels);
    receiver.setFaces(faces);
}

Optional<String> MeshSnapshot::checkIndices() const {
    // The face loop below indexes mapFaces by channel, so the channel count has to be bounded
    // first.
    if (channels.size() > MESH_FACE_MAP_CHANNELS) {
        return String(u"The mesh has ") + String::fromInt(channels.size()) + u" map channels; at most " +
               String::fromInt(MESH_FACE_MAP_CHANNELS) + u" can be kept.";
    }
    const auto inRange = [](const u32(&corners)[3], const i32 count) {
        // With a count of 0 no corner passes, so a mesh with faces but no normals is refused.
        return corners[0] < u32(count) && corners[1] < u32(count) && corners[2] < u32(count);
    };
    for (i32 i = 0; i < faces.size(); ++i) {
        const MeshFace& face = faces[i];
        const char16_t* broken = nullptr;
        if (!inRange(face.vertices, positions.size())) {
            broken = u"vertex";
        } else if (!inRange(face.normals, normals.size())) {
            broken = u"normal";
        }
        for (i32 c = 0; !broken && c < channels.size(); ++c) {
            if (!inRange(face.mapFaces[c], channels[c].vertices.size())) {
                broken = u"map vertex";
            }
        }
        if (broken) {
            return String(u"Face ") + String::fromInt(i) + u" refers to a " + broken + u" that the mesh does not have.";
        }
    }
    return NONE;
}

bool MeshSnapshot::sameTopology(const MeshSnapshot& other) const {
    // Positions are compared by count and not by value, so moved vertices keep the topology. The
    // channel counts must agree before the loop below may index other.channels.
    if (positions.size() != other.positions.size() || normals.size() != other.normals.size() ||
        channels.size() != other.channels.size() || faces != other.faces) {
        return false;
    }
    for (i32 c = 0; c < channels.size(); ++c) {
        if (channels[c].channel != other.channels[c].channel ||
            channels[c].vertices.size() != other.channels[c].vertices.size()) {
            return false;
        }
    }
    return true;
}

} // namespace Tulmar::Vantor::Io
