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

    /// Whether the face normals and the encoding may take eight lanes at once where the processor can (on by
    /// default). Both widths give the same bits; off, the four-lane passes run everywhere, so that the two can be
    /// compared.
    static void allowEightLanes(bool allow);

private:
    /// A vertex's smoothing groups while its slots are found: the first ones in place (unused places hold 0, which no
    /// face's group equals), further ones in a chain of overflow chunks, so the runs need no counting pass before
    /// they are filled. The counts are as wide as face indices, so a vertex shared by any number of faces keeps all
    /// its slots. Aligned to 32 bytes, so that a vertex takes half a cache line and its index a shift.
    struct alignas(32) VertexGroups {
        static constexpr u32 INLINE_GROUPS = 4;
        DWORD groups[INLINE_GROUPS] = {0, 0, 0, 0};
        u32 groupSlots = 0;
        u32 zeroSlots = 0;
        /// 1 + the first overflow chunk, or 0 while the groups fit in place.
        u32 overflow = 0;
    };
    struct GroupChunk {
        DWORD groups[VertexGroups::INLINE_GROUPS];
        /// 1 + the next chunk, or 0.
        u32 next = 0;
    };
    /// A vertex's run of slots once the runs are compacted: its smoothing-group slots from `start`, then its group-0
    /// slots. Kept apart from the groups, so that the normals pass reads eight bytes a corner.
    struct VertexRun {
        u32 start;
        u32 groupSlots : 31;
        /// Two of its group slots share a bit, so a face's normal may go to more slots than to that face's own.
        u32 overlapping : 1;
    };
    /// A slot's normal while it is summed, padded to four floats so that one vector operation adds to it.
    struct SlotSum {
        f32 xyzw[4];
    };
    /// Tables used only during `calculateNormals`, kept per thread between calls so that a large mesh does not
    /// first-touch fresh pages on every call. `groups` and `sums` are left zeroed by the passes that read them last
    /// (the compaction, the encoding), while their lines are at hand, so that no call clears them in a pass of its
    /// own; they only grow, new entries zeroed.
    struct Scratch {
        Stack<VertexGroups> groups;
        Stack<GroupChunk> overflow;
        Stack<VertexRun> runs;
        Stack<DWORD> slotMasks;
        Stack<SlotSum> sums;
    };
    static Scratch& threadScratch();

    /// Also leaves in each corner's slot entry its place within the vertex's run (see `takeCornerSlot`), so that
    /// the normals passes need not search the run again.
    void buildSlots();
    /// The place of `group` among the vertex's group slots, appended when new (and then marked `FIRST_OF_GROUP`).
    u32 groupPlace(VertexGroups& vertex, DWORD group);
    u32 overflowGroupPlace(VertexGroups& vertex, DWORD group);
    /// Lays the runs out one after another, group-0 slots at the end of each, fills the slot masks and leaves the
    /// vertex groups zeroed for the next call.
    void compactRuns();
    void normalsFromSmoothingGroups(SlotSum* sums);
    void normalsFromMesh(SlotSum* sums);
    /// Turns the place `buildSlots` left in a corner's entry into the corner's slot: the slot whose mask is the
    /// face's group, or for group 0 the vertex's next free group-0 slot.
    static i32 takeCornerSlot(i32* const entry, const i32 corner, const VertexRun& run) {
        const i32 place = entry[3 + corner];
        return entry[3 + corner] = place >= 0 ? groupSlot(run, place) : zeroSlot(run, place);
    }
    /// Marks a group corner's place when its face is the first of the vertex to have that group, so that the normals
    /// pass starts that slot's sum from zero rather than from the table, without waiting for an earlier store to it.
    static constexpr u32 FIRST_OF_GROUP = 1u << 30;
    /// The slot of a place among the group slots, and of one among the group-0 slots (left as its one's complement).
    static i32 groupSlot(const VertexRun& run, const i32 place) {
        return i32(run.start) + (place & ~i32(FIRST_OF_GROUP));
    }
    static i32 zeroSlot(const VertexRun& run, const i32 place) { return i32(run.start + run.groupSlots) + ~place; }

    ::Mesh& mMesh;
    Scratch* mScratch = nullptr;
    Stack<i32> mFaceTable;
};

} // namespace Tulmar::Vantor
