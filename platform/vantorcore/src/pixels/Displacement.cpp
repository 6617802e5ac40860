/*
 * Moves the vertices of a mesh along their normals by amounts read from displacement maps. The
 * normals are computed first from the undisplaced positions; then the faces are walked in order,
 * each picking a record by material id and evaluating its map at its corners. A flag per vertex
 * keeps corners shared between faces from being moved twice.
 */
#include "Displacement.h"

#include "vantor/scene/IMap.h"
#include "vantor/scene/Mesh.h"
#include "vantor/scene/SettableShadeContext.h"

namespace Tulmar::Vantor {

namespace {

/// The normal of each vertex: the sum of its faces' normals, normalised.
Stack<Dir> vertexNormals(const Mesh& mesh, const Stack<Pos>& positions) {
    Stack<Dir> normals;
    normals.resize(positions.size());
    for (const Face& face : mesh.faces()) {
        if (face[0] < 0 || face[1] < 0 || face[2] < 0 || face[0] >= positions.size() || face[1] >= positions.size() ||
            face[2] >= positions.size()) {
            continue;
        }
        // The cross product is left unnormalised, so its length is twice the face's area and
        // larger faces weigh more: perpendicular edges of 2 and 3 add a vector of length 6.
        const Dir n =
            cross(offset(positions[face[0]], positions[face[1]]), offset(positions[face[0]], positions[face[2]]));
        for (const i32 v : face) {
            normals[v] = normals[v] + n;
        }
    }
    for (Dir& n : normals) {
        const f32 l = length(n);
        // A vertex without a usable face keeps a zero normal instead of a division by zero.
        n = l > 0.f ? n / l : Dir(0.f, 0.f, 0.f);
    }
    return normals;
}

} // namespace

Stack<Pos> displacedPositions(const Mesh& mesh) {
    Stack<Pos> positions = mesh.positions(0);
    const Stack<DisplacementData>& records = mesh.displacement();
    if (records.empty()) {
        return positions;
    }
    const Stack<Dir> normals = vertexNormals(mesh, positions);
    Stack<bool> moved;
    moved.resize(positions.size());
    const i32 count = records.size();
    for (i32 f = 0; f < mesh.faceCount(); ++f) {
        // The second modulo brings negative ids into range: with 3 records, id −1 gives −1, then
        // 2, then 2, and id 4 gives 1.
        const DisplacementData& record = records[((mesh.materialId(f) % count) + count) % count];
        const SharedPtr<IMap> map = record.get(record.map);
        if (!map) {
            continue;
        }
        map->ensurePrepared();
        const i32 channel = record.get(record.uvChannel);
        const MapChannel* const coordinates = mesh.mapChannel(channel);
        const f32 low = record.get(record.minLevel);
        const f32 high = record.get(record.maxLevel);
        for (i32 corner = 0; corner < 3; ++corner) {
            const i32 v = mesh.faces()[f][corner];
            if (v < 0 || v >= positions.size() || moved[v]) {
                continue;
            }
            // Set before the move, so positions[v] below is still the original point and later
            // faces skip this vertex.
            moved[v] = true;
            SettableShadeContext point;
            point.positionValue = positions[v];
            point.shadingNormal = point.geometricNormal = normals[v];
            point.primitive = f;
            if (coordinates != nullptr && f < coordinates->faces.size()) {
                const i32 at = coordinates->faces[f][corner];
                if (at >= 0 && at < coordinates->vertices.size()) {
                    point.channels[channel].uvw = coordinates->vertices[at];
                }
            }
            // With levels −1 and 3, a map value of 0.5 gives −1 + 4 · 0.5 = 1; a negative amount
            // moves the vertex against its normal.
            const f32 amount = low + (high - low) * map->evalMonoImpl(point, nullptr).value;
            positions[v] = positions[v] + normals[v] * amount;
        }
    }
    return positions;
}

} // namespace Tulmar::Vantor
