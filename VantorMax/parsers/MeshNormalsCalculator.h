#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/math/Vector3.h"

#include "maxsdk/Mesh.h"

namespace Tulmar::Vantor {

/// Per-corner shading normals of one mesh for the render core: a table of distinct normals (one slot per vertex and
/// smoothing-group combination, each group-0 corner its own slot) and, per face, the slot of each corner. Touches only
/// its own mesh and tables, so worker threads each run one.
class MeshNormalsCalculator {
public:
    explicit MeshNormalsCalculator(::Mesh& mesh);

    /// Builds the slots and fills `normals` (one encoded entry per slot, see `encodeNormal`); the face table then
    /// holds the corner slots. Uses the mesh's built render normals when it has them, else the smoothing groups.
    void calculateNormals(Stack<Dir>& normals);

    /// Six integers per face: its three vertex indices, then the normal slots of its three corners.
    const Stack<i32>& faceTable() const { return mFaceTable; }
    i32 cornerSlot(const i32 face, const i32 corner) const { return mFaceTable[face * 6 + 3 + corner]; }

    /// The render core's packed form of a normal, normalised first: (x·d, s·(y·d + 2), 0) with d = 1 / √(1 + |z|)
    /// and s the sign of z (z = 0 counts as positive). A zero-length normal stands for (1, 0, 0).
    static Dir encodeNormal(const Point3& normal);

private:
    /// A vertex's run of slots: its smoothing-group slots first, then its group-0 slots. The counts are as wide as
    /// face indices, so a vertex shared by any number of faces keeps all its slots. Its first groups are kept in
    /// place, further ones in a chain of overflow chunks, so the runs need no counting pass before they are filled.
    struct VertexRun {
        static constexpr u32 INLINE_GROUPS = 4;
        u32 start = 0;
        u32 groupSlots = 0;
        u32 zeroSlots = 0;
        /// 1 + the first overflow chunk, or 0 while the groups fit in place.
        u32 overflow = 0;
        DWORD groups[INLINE_GROUPS];
        /// No two of its group slots share a bit, so a face's normal goes to that face's own slot alone.
        bool disjointMasks = true;
    };
    struct GroupChunk {
        DWORD groups[VertexRun::INLINE_GROUPS];
        /// 1 + the next chunk, or 0.
        u32 next = 0;
    };
    /// Tables used only during `calculateNormals`, kept per thread between calls so that a large mesh does not
    /// first-touch fresh pages on every call.
    struct Scratch {
        Stack<VertexRun> runs;
        Stack<GroupChunk> overflow;
        Stack<DWORD> slotMasks;
        Stack<Point3> sums;
    };
    static Scratch& threadScratch();

    /// Also leaves in each corner's slot entry its place within the vertex's run (see `takeCornerSlot`), so that
    /// the normals passes need not search the run again.
    void buildSlots();
    /// The place of `group` among the run's group slots, appended when new.
    u32 groupPlace(VertexRun& run, DWORD group);
    u32 overflowGroupPlace(VertexRun& run, DWORD group);
    void normalsFromSmoothingGroups(Stack<Point3>& sums);
    void normalsFromMesh(Stack<Point3>& sums);
    /// Turns the place `buildSlots` left in a corner's entry into the corner's slot: the slot whose mask is the
    /// face's group, or for group 0 the vertex's next free group-0 slot.
    i32 takeCornerSlot(const i32 face, const i32 corner) {
        i32* const entry = &mFaceTable[face * 6];
        const VertexRun& run = mScratch->runs[entry[corner]];
        const i32 place = entry[3 + corner];
        entry[3 + corner] = i32(run.start) + (place >= 0 ? place : i32(run.groupSlots) + ~place);
        return entry[3 + corner];
    }

    ::Mesh& mMesh;
    Scratch* mScratch = nullptr;
    Stack<i32> mFaceTable;
};

} // namespace Tulmar::Vantor
