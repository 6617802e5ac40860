/*
 * Stores a triangle mesh: one set of faces shared by all steps, with positions and normals kept
 * per step. The constructor fixes the number of faces and steps, and the setters assert that their
 * data fits these. Step 0 exists even without extra steps. Per-face data such as map channels,
 * material IDs and edge visibility is shared by the steps too.
 */
#include "vantor/scene/Mesh.h"

#include "tulmar/core/Exception.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

Mesh::Mesh(const i32 faceCount, const i32 extraSteps) {
    TULMAR_ASSERT(faceCount >= 0 && extraSteps >= 0);
    // All faces start at vertex 0 for each corner, so they have no area until real indices are
    // written.
    mFaces.resize(faceCount, Face{0, 0, 0});
    mPositions.resize(1 + extraSteps);
    mNormals.resize(1 + extraSteps);
    mNormalSlots.resize(1 + extraSteps);
}

void Mesh::checkStep(const i32 step) const {
    TULMAR_ASSERT(step >= 0 && step < stepCount());
}

void Mesh::setPositions(const i32 step, Stack<Pos> positions) {
    checkStep(step);
    // Every step moves the same vertices: a step with another count is a topology change the caller must resolve.
    for (const Stack<Pos>& other : mPositions) {
        // The step being replaced is exempt, so a mesh with one filled step can change its vertex
        // count. Once two steps are filled, neither accepts another count, not even an empty list.
        TULMAR_ASSERT(other.empty() || &other == &mPositions[step] || other.size() == positions.size());
    }
    mPositions[step] = std::move(positions);
}

const Stack<Pos>& Mesh::positions(const i32 step) const {
    checkStep(step);
    return mPositions[step];
}

void Mesh::setNormals(const i32 step, Stack<Dir> normals) {
    checkStep(step);
    // Three normals per face, one for each corner; an empty list removes the normals of the step.
    TULMAR_ASSERT(normals.empty() || normals.size() == 3 * faceCount());
    mNormals[step] = std::move(normals);
}

const Stack<Dir>& Mesh::normals(const i32 step) const {
    checkStep(step);
    return mNormals[step];
}

void Mesh::setEncodedNormals(const i32 step, Stack<Dir> slots, Stack<Face> cornerSlots) {
    checkStep(step);
    TULMAR_ASSERT(cornerSlots.size() == faceCount());
    Stack<Dir> decoded;
    decoded.reserve(3 * faceCount());
    for (const Face& corners : cornerSlots) {
        for (const i32 slot : corners) {
            TULMAR_ASSERT(slot >= 0 && slot < slots.size());
            const Dir& e = slots[slot];
            // The y of a slot is shifted by 2 so that its sign is free to carry the sign of z.
            // Slot (0, 2, 0) gives yd 0, absZ 1 and the normal (0, 0, 1); (0, -2, 0) gives (0, 0,
            // -1). Scaling x and yd by invD makes the length 1, and the max() catches points
            // slightly outside the unit disc.
            const f32 yd = std::abs(e.y) - 2.f;
            const f32 absZ = std::max(0.f, 1.f - (e.x * e.x + yd * yd));
            const f32 invD = std::sqrt(1.f + absZ);
            decoded.push(Dir(e.x * invD, yd * invD, e.y < 0.f ? -absZ : absZ));
        }
    }
    mNormals[step] = std::move(decoded);
    mNormalSlots[step] = std::move(slots);
    // Slots are kept per step, but the corner indices once for the whole mesh, as the latest call
    // gave them.
    mCornerSlots = std::move(cornerSlots);
}

const Stack<Dir>& Mesh::normalSlots(const i32 step) const {
    checkStep(step);
    return mNormalSlots[step];
}

void Mesh::setMapChannel(const i32 channel, MapChannel data) {
    TULMAR_ASSERT(channel >= 0 && data.faces.size() == faceCount());
    mChannels[channel] = std::move(data);
}

const MapChannel* Mesh::mapChannel(const i32 channel) const {
    const auto found = mChannels.find(channel);
    return found == mChannels.end() ? nullptr : &found->second;
}

void Mesh::setMaterialId(const i32 id) {
    // An empty list is what makes materialId() return the single ID for every face.
    mMaterialIds.clear();
    mSingleMaterialId = id;
}

void Mesh::setMaterialIds(Stack<i32> ids) {
    TULMAR_ASSERT(ids.size() == faceCount());
    mMaterialIds = std::move(ids);
}

i32 Mesh::materialId(const i32 face) const {
    return mMaterialIds.empty() ? mSingleMaterialId : mMaterialIds[face];
}

void Mesh::setEdgeVisibility(Stack<u8> bits) {
    TULMAR_ASSERT(bits.size() == faceCount());
    mEdgeVisibility = std::move(bits);
}

f64 Mesh::surfaceArea(const i32 step) const {
    const Stack<Pos>& points = positions(step);
    f64 area = 0.0;
    for (const Face& face : mFaces) {
        // Faces are not checked against the positions when those are set, so a face with an index
        // out of range is skipped here. A step without positions has area 0.
        const bool valid = face[0] >= 0 && face[1] >= 0 && face[2] >= 0 && face[0] < points.size() &&
                           face[1] < points.size() && face[2] < points.size();
        if (valid) {
            const Dir edge1 = offset(points[face[0]], points[face[1]]);
            const Dir edge2 = offset(points[face[0]], points[face[2]]);
            // The cross product spans a parallelogram, twice the triangle. Summing in f64 keeps
            // small triangles from being lost in a large total.
            area += 0.5 * f64(length(cross(edge1, edge2)));
        }
    }
    return area;
}

AxisBox Mesh::bounds() const {
    AxisBox box;
    // Covers the positions of all steps, so the box encloses the mesh at each of them, including
    // vertices that no face uses.
    for (const Stack<Pos>& step : mPositions) {
        for (const Pos& point : step) {
            box.include(point);
        }
    }
    return box;
}

} // namespace Tulmar::Vantor
