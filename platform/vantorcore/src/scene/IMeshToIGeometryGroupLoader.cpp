/*
 * Loads mesh samples from a file into one slot per motion step and then writes them as a single
 * mesh into a geometry group. Each slot is filled by loadTimeStep() or, between two file samples,
 * by loadTimeStepWithBlending(); outputTo() comes last and needs every slot filled with matching
 * topology. Samples are checked when read, so the later code can index them without further tests.
 */
#include "vantor/scene/IMeshToIGeometryGroupLoader.h"

#include "tulmar/core/Exception.h"

#include <algorithm>

namespace Tulmar::Vantor {

bool IMeshToIGeometryGroupLoader::Sample::indicesValid() const {
    // Each face has a fixed number of map face slots, and a further channel would index past them.
    if (channels.size() > Io::MESH_FACE_MAP_CHANNELS) {
        return false;
    }
    for (i32 i = 0; i < channels.size(); ++i) {
        // Two entries with the same channel number would both be written to one mesh channel, so
        // duplicates are rejected.
        for (i32 j = 0; j < i; ++j) {
            if (channels[j].channel == channels[i].channel) {
                return false;
            }
        }
        if (channels[i].channel < 0) {
            return false;
        }
    }
    for (const Io::MeshFace& face : faces) {
        for (i32 corner = 0; corner < 3; ++corner) {
            // With four positions, indices 0 to 3 pass and 4 fails. Normal indices are checked
            // only when the sample has normals, since otherwise they are never used.
            if (face.vertices[corner] >= u32(positions.size()) ||
                (!normals.empty() && face.normals[corner] >= u32(normals.size()))) {
                return false;
            }
            for (i32 channel = 0; channel < channels.size(); ++channel) {
                if (face.mapFaces[channel][corner] >= u32(channels[channel].vertices.size())) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Compares counts, faces and channel numbers but not coordinates, so a deformed mesh still
// matches. Equal counts are what let blending walk two samples with one index.
bool IMeshToIGeometryGroupLoader::Sample::sameTopology(const Sample& other) const {
    if (positions.size() != other.positions.size() || normals.size() != other.normals.size() || faces != other.faces ||
        channels.size() != other.channels.size()) {
        return false;
    }
    for (i32 i = 0; i < channels.size(); ++i) {
        if (channels[i].channel != other.channels[i].channel ||
            channels[i].vertices.size() != other.channels[i].vertices.size()) {
            return false;
        }
    }
    return true;
}

IMeshToIGeometryGroupLoader::IMeshToIGeometryGroupLoader(const i32 stepCount) {
    // outputTo() reads slot 0 as the reference, so at least one slot must exist.
    TULMAR_ASSERT(stepCount >= 1);
    mSteps.resize(stepCount);
}

Optional<IMeshToIGeometryGroupLoader::Sample> IMeshToIGeometryGroupLoader::read(Io::IMesh& file, const i32 sample) {
    Sample read;
    if (!file.readSample(sample, read) || read.faces.empty() || !read.indicesValid()) {
        return NONE;
    }
    return read;
}

void IMeshToIGeometryGroupLoader::store(const i32 step, Sample sample, const f32 unitScale) {
    // Only positions are scaled. Normals are directions, and a uniform scale does not turn them.
    for (Pos& position : sample.positions) {
        position = Pos(position.x * unitScale, position.y * unitScale, position.z * unitScale);
    }
    mSteps[step] = std::move(sample);
}

bool IMeshToIGeometryGroupLoader::loadTimeStep(Io::IMesh& file, const i32 sample, const i32 step, const f32 unitScale) {
    if (step < 0 || step >= stepCount()) {
        return false;
    }
    // The slot is emptied before reading, so a failed load cannot leave an older sample behind for
    // outputTo() to use.
    mSteps[step].reset();
    Optional<Sample> read = IMeshToIGeometryGroupLoader::read(file, sample);
    if (!read) {
        return false;
    }
    store(step, std::move(*read), unitScale);
    return true;
}

bool IMeshToIGeometryGroupLoader::loadTimeStepWithBlending(Io::IMesh& file, const i32 first, const i32 second,
                                                           const f32 weight, const i32 step, const f32 unitScale) {
    if (step < 0 || step >= stepCount()) {
        return false;
    }
    mSteps[step].reset();
    Optional<Sample> a = read(file, first);
    const Optional<Sample> b = read(file, second);
    if (!a || !b || !a->sameTopology(*b)) {
        return false;
    }
    // The clamp keeps the result between the two samples and rules out extrapolation.
    const f32 w = std::clamp(weight, 0.f, 1.f);
    for (i32 i = 0; i < a->positions.size(); ++i) {
        const Pos& p = a->positions[i];
        const Pos& q = b->positions[i];
        // Linear blend: from 2 to 6 with weight 0.25 gives 3.
        a->positions[i] = Pos(p.x + (q.x - p.x) * w, p.y + (q.y - p.y) * w, p.z + (q.z - p.z) * w);
    }
    for (i32 i = 0; i < a->normals.size(); ++i) {
        // A blend of two unit vectors is usually shorter than one, so it is normalized again. Two
        // perpendicular normals at weight 0.5 give a length of about 0.71. Map vertices are not
        // blended and stay those of the first sample.
        a->normals[i] = normalize(a->normals[i] * (1.f - w) + b->normals[i] * w);
    }
    store(step, std::move(*a), unitScale);
    return true;
}

bool IMeshToIGeometryGroupLoader::outputTo(const Stack<DisplacementData>& displacement, IGeometryGroup& group) const {
    for (const Optional<Sample>& step : mSteps) {
        // Slot 0 is visited first, so it is known to be filled before any comparison dereferences
        // it. All checks finish before the group is touched, so a failure adds no mesh.
        if (!step || !step->sameTopology(*mSteps[0])) {
            return false;
        }
    }
    const Sample& first = *mSteps[0];
    // The mesh takes the number of steps beyond the first, so three slots give two extra steps.
    Mesh& mesh = group.createMesh(first.faces.size(), stepCount() - 1);
    Stack<i32> materialIds;
    Stack<u8> edges;
    for (i32 f = 0; f < first.faces.size(); ++f) {
        const Io::MeshFace& face = first.faces[f];
        mesh.faces()[f] = Face{i32(face.vertices[0]), i32(face.vertices[1]), i32(face.vertices[2])};
        materialIds.push(i32(face.materialId));
        // Keeps the lowest three bits; a value of 0b1101 is stored as 0b101.
        edges.push(u8(face.edgeVisibility & 0b111));
    }
    // Reading rejects samples without faces, so materialIds[0] exists. When all faces agree, one
    // id is stored instead of a list.
    const bool singleId =
        std::all_of(materialIds.begin(), materialIds.end(), [&](const i32 id) { return id == materialIds[0]; });
    if (singleId) {
        mesh.setMaterialId(materialIds[0]);
    } else {
        mesh.setMaterialIds(std::move(materialIds));
    }
    mesh.setEdgeVisibility(std::move(edges));
    for (i32 step = 0; step < stepCount(); ++step) {
        const Sample& sample = *mSteps[step];
        mesh.setPositions(step, sample.positions);
        if (!sample.normals.empty()) {
            Stack<Dir> corners;
            // File normals are indexed, while the mesh receives one per face corner in face order,
            // so 10 faces produce 30 entries.
            for (const Io::MeshFace& face : sample.faces) {
                for (const u32 index : face.normals) {
                    corners.push(sample.normals[i32(index)]);
                }
            }
            mesh.setNormals(step, std::move(corners));
        }
    }
    // Map channels, like faces and material ids, come from the first step only. The position c
    // also selects the slot in mapFaces, whereas the mesh is given the channel's own number.
    for (i32 c = 0; c < first.channels.size(); ++c) {
        MapChannel channel;
        for (const Io::MapVertex& vertex : first.channels[c].vertices) {
            channel.vertices.push(Pos(vertex.x, vertex.y, vertex.z));
        }
        for (const Io::MeshFace& face : first.faces) {
            channel.faces.push(Face{i32(face.mapFaces[c][0]), i32(face.mapFaces[c][1]), i32(face.mapFaces[c][2])});
        }
        mesh.setMapChannel(first.channels[c].channel, std::move(channel));
    }
    mesh.setDisplacement(displacement);
    return true;
}

} // namespace Tulmar::Vantor
