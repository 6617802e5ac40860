#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/math/StaticArray.h"
#include "tulmar/math/Vector3.h"
#include "vantor/files/AxisBox.h"
#include "vantor/scene/MaterialData.h"

#include <map>

namespace Tulmar::Vantor {

/// Three vertex indices.
using Face = StaticArray<i32, 3>;

/// A texture-coordinate channel: its vertices and, per mesh face, the three indices into them.
struct MapChannel {
    Stack<Pos> vertices;
    Stack<Face> faces;
    friend bool operator==(const MapChannel& a, const MapChannel& b) = default;
};

/// A triangle mesh with one or more time steps (motion blur of deforming geometry): all steps share the faces and
/// differ in vertex positions and normals.
class Mesh {
public:
    /// `extraSteps` time steps after the first.
    Mesh(i32 faceCount, i32 extraSteps);

    i32 faceCount() const { return mFaces.size(); }
    i32 stepCount() const { return mPositions.size(); }

    Stack<Face>& faces() { return mFaces; }
    const Stack<Face>& faces() const { return mFaces; }

    /// Stops on a step outside [0, stepCount).
    void setPositions(i32 step, Stack<Pos> positions);
    const Stack<Pos>& positions(i32 step) const;
    /// Normals per face corner (3 × faceCount), or empty when the renderer computes them.
    void setNormals(i32 step, Stack<Dir> normals);
    const Stack<Dir>& normals(i32 step) const;
    /// Normals as the renderer hands them over: a table of encoded normal slots ((x·d, s·(y·d + 2), 0) with
    /// d = 1 / √(1 + |z|), s the sign of z) and per face the slots of its three corners. Kept as given and decoded
    /// into the step's per-corner normals; stops on a corner count other than the face count or a slot outside the
    /// table.
    void setEncodedNormals(i32 step, Stack<Dir> slots, Stack<Face> cornerSlots);
    const Stack<Dir>& normalSlots(i32 step) const;
    const Stack<Face>& cornerSlots() const { return mCornerSlots; }

    void setMapChannel(i32 channel, MapChannel data);
    const MapChannel* mapChannel(i32 channel) const;
    /// Every channel by its number, in rising order.
    const std::map<i32, MapChannel>& mapChannels() const { return mChannels; }

    /// One material id for every face.
    void setMaterialId(i32 id);
    /// One id per face.
    void setMaterialIds(Stack<i32> ids);
    /// The id of a face: the single id when one is set.
    i32 materialId(i32 face) const;
    bool hasPerFaceMaterialIds() const { return !mMaterialIds.empty(); }

    /// Three visibility bits per face.
    void setEdgeVisibility(Stack<u8> bits);
    const Stack<u8>& edgeVisibility() const { return mEdgeVisibility; }

    void setDisplacement(Stack<DisplacementData> displacement) { mDisplacement = std::move(displacement); }
    const Stack<DisplacementData>& displacement() const { return mDisplacement; }

    /// The summed triangle area of a time step; faces with an index outside the positions count nothing.
    f64 surfaceArea(i32 step) const;
    /// The box of every step's vertices.
    AxisBox bounds() const;

private:
    void checkStep(i32 step) const;

    Stack<Face> mFaces;
    Stack<Stack<Pos>> mPositions;
    Stack<Stack<Dir>> mNormals;
    Stack<Stack<Dir>> mNormalSlots;
    Stack<Face> mCornerSlots;
    std::map<i32, MapChannel> mChannels;
    i32 mSingleMaterialId = 0;
    Stack<i32> mMaterialIds;
    Stack<u8> mEdgeVisibility;
    Stack<DisplacementData> mDisplacement;
};

} // namespace Tulmar::Vantor
