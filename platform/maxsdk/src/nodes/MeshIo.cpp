/*
 * Writes a mesh as a sequence of chunks and rebuilds it from them. Vertices and faces lie at the
 * outer level, while each map channel is a nested chunk that uses the same two ids for its own
 * lists; loadMap reads that inner level, so the ids don't clash. Explicit normals are written
 * last, if there are any. On loading they wait in local vectors until the chunks are read and the
 * face indices checked.
 */
#include "MeshIo.h"

#include "NodeChunks.h"

namespace MaxStandIn::Detail {

namespace {

// These ids are stored in the files: under a changed value, existing data would be skipped as
// unknown.
constexpr USHORT VERTS_CHUNK = 0x4100;
constexpr USHORT FACES_CHUNK = 0x4110;
constexpr USHORT MAP_CHUNK = 0x4120;
constexpr USHORT NORMALS_CHUNK = 0x4130;
constexpr USHORT NORMAL_FACES_CHUNK = 0x4140;
constexpr USHORT MAP_INDEX_CHUNK = 0x4150;

/// A map channel: its number, then its vertices and faces.
struct MapHeader {
    std::int32_t channel;
};

/// The saved form of a face's normal ids and which corners are specified.
struct NormalFaceRecord {
    std::int32_t ids[3];
    // Records are written as raw memory, so padding belongs to the format: 12 bytes of ids and 3
    // flags take 16 bytes at the usual alignment of 4.
    std::uint8_t specified[3];
};

} // namespace

IOResult saveMesh(ISave* isave, Mesh& mesh) {
    IOResult result = writeVectorChunk(isave, VERTS_CHUNK, mesh.verts);
    if (result == IO_OK) {
        result = writeVectorChunk(isave, FACES_CHUNK, mesh.faces);
    }
    for (int mp = 0; mp < mesh.getNumMaps() && result == IO_OK; ++mp) {
        if (!mesh.mapSupport(mp)) {
            continue;
        }
        const UVVert* v = mesh.mapVerts(mp);
        const TVFace* f = mesh.mapFaces(mp);
        const std::vector<UVVert> verts(v, v + mesh.getNumMapVerts(mp));
        const std::vector<TVFace> faces(f, f + mesh.getNumMapFaces(mp));
        isave->BeginChunk(MAP_CHUNK);
        // Unused channels are skipped, so each chunk carries its number: with channels 0 and 3 in
        // use, two chunks are written, numbered 0 and 3.
        result = writeChunk(isave, MAP_INDEX_CHUNK, MapHeader{mp});
        if (result == IO_OK) {
            result = writeVectorChunk(isave, VERTS_CHUNK, verts);
        }
        if (result == IO_OK) {
            result = writeVectorChunk(isave, FACES_CHUNK, faces);
        }
        isave->EndChunk();
    }
    if (MeshNormalSpec* spec = mesh.GetSpecifiedNormals(); spec && result == IO_OK) {
        const std::vector<Point3> normals(spec->GetNormalArray(), spec->GetNormalArray() + spec->GetNumNormals());
        std::vector<NormalFaceRecord> faces;
        for (int f = 0; f < spec->GetNumFaces(); ++f) {
            MeshNormalFace& face = spec->Face(f);
            NormalFaceRecord record{};
            for (int c = 0; c < 3; ++c) {
                record.ids[c] = face.GetNormalID(c);
                record.specified[c] = face.GetSpecified(c) ? 1 : 0;
            }
            faces.push_back(record);
        }
        result = writeVectorChunk(isave, NORMALS_CHUNK, normals);
        if (result == IO_OK) {
            result = writeVectorChunk(isave, NORMAL_FACES_CHUNK, faces);
        }
    }
    return result;
}

namespace {

IOResult loadMap(ILoad* iload, Mesh& mesh) {
    // The -1 stays if the chunk has no channel number, and the range check below then refuses the
    // channel.
    MapHeader header{-1};
    std::vector<UVVert> verts;
    std::vector<TVFace> faces;
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == MAP_INDEX_CHUNK) {
            result = readValue(iload, header);
        } else if (iload->CurChunkID() == VERTS_CHUNK) {
            result = readVector(iload, verts);
        } else if (iload->CurChunkID() == FACES_CHUNK) {
            result = readVector(iload, faces);
        }
        iload->CloseChunk();
    }
    if (result != IO_OK || header.channel < 0 || header.channel >= MAX_MESHMAPS) {
        return IO_ERROR;
    }
    // The order counts: support creates the channel, the two counts size its lists, and only then
    // do mapVerts and mapFaces point at enough room for the copies. The saved face count replaces
    // the one setMapSupport chose.
    mesh.setMapSupport(header.channel, TRUE);
    mesh.setNumMapVerts(header.channel, int(verts.size()));
    mesh.setNumMapFaces(header.channel, int(faces.size()));
    std::copy(verts.begin(), verts.end(), mesh.mapVerts(header.channel));
    std::copy(faces.begin(), faces.end(), mesh.mapFaces(header.channel));
    return IO_OK;
}

} // namespace

IOResult loadMesh(ILoad* iload, Mesh& mesh) {
    // Clears earlier contents, since a chunk absent from the file would otherwise leave old data
    // in place.
    mesh.Init();
    std::vector<Point3> normals;
    std::vector<NormalFaceRecord> normalFaces;
    bool specified = false;
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        switch (iload->CurChunkID()) {
        case VERTS_CHUNK:
            result = readVector(iload, mesh.verts);
            break;
        case FACES_CHUNK:
            result = readVector(iload, mesh.faces);
            break;
        case MAP_CHUNK:
            result = loadMap(iload, mesh);
            break;
        case NORMALS_CHUNK:
            specified = true;
            result = readVector(iload, normals);
            break;
        case NORMAL_FACES_CHUNK:
            result = readVector(iload, normalFaces);
            break;
        default:
            break;
        }
        // Closes the chunk after a failed read as well, before the loop condition ends the
        // loading.
        iload->CloseChunk();
    }
    if (result != IO_OK) {
        return result;
    }
    // Checked after the loop because faces may be read before vertices. With 8 vertices the
    // highest valid index is 7, and an 8 fails the load.
    for (const Face& face : mesh.faces) {
        for (const DWORD v : face.v) {
            if (v >= mesh.verts.size()) {
                return IO_ERROR;
            }
        }
    }
    // Set by the normals chunk itself, so an empty list of normals still marks the mesh as having
    // explicit ones.
    if (specified) {
        MeshNormalSpec* spec = mesh.SpecifyNormals();
        spec->SetNumNormals(int(normals.size()));
        std::copy(normals.begin(), normals.end(), spec->GetNormalArray());
        spec->SetNumFaces(int(normalFaces.size()));
        for (size_t f = 0; f < normalFaces.size(); ++f) {
            for (int c = 0; c < 3; ++c) {
                // An id that names no normal is met at lookup, where cornerNormal returns null for
                // it.
                spec->Face(int(f)).SetNormalID(c, normalFaces[f].ids[c]);
                spec->Face(int(f)).SetSpecified(c, normalFaces[f].specified[c] != 0);
            }
        }
    }
    // The vertices and faces were read straight into the mesh, past the setters that mark the
    // caches stale.
    mesh.InvalidateTopologyCache();
    return IO_OK;
}

} // namespace MaxStandIn::Detail
