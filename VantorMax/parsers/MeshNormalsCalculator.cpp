#include "VantorMax/parsers/MeshNormalsCalculator.h"

#include "tulmar/core/DebugLogger.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <immintrin.h>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

/// A face's normal (x, y, z, 0) and its corner angles (a0, a1, a2, 0), each a row that one load takes.
struct FaceShading {
    f32 normal[4];
    f32 angles[4];
};

/// Faces are taken this many at a time.
constexpr i32 BATCH_FACES = 64;
using FaceBatch = FaceShading[BATCH_FACES];

/// The calculator's arithmetic runs several lanes at a time (faces, slots): one at a time, the latency of its square
/// roots and divisions dominated its run time. Four lanes everywhere; where the processor has eight-lane vectors, the
/// face pass takes eight faces at once, its roots costing no more than four lanes' (see `facePass`).
namespace Four {

using Lanes = __m128;

// The operations below are forced inline into their callers' loops, where a call each would cost as much as its
// work.
[[gnu::always_inline]] inline Lanes splat(const f32 value) { return _mm_set1_ps(value); }
[[gnu::always_inline]] inline Lanes none() { return _mm_setzero_ps(); }
[[gnu::always_inline]] inline Lanes add(const Lanes a, const Lanes b) { return _mm_add_ps(a, b); }
[[gnu::always_inline]] inline Lanes sub(const Lanes a, const Lanes b) { return _mm_sub_ps(a, b); }
[[gnu::always_inline]] inline Lanes mul(const Lanes a, const Lanes b) { return _mm_mul_ps(a, b); }
[[gnu::always_inline]] inline Lanes div(const Lanes a, const Lanes b) { return _mm_div_ps(a, b); }
[[gnu::always_inline]] inline Lanes root(const Lanes a) { return _mm_sqrt_ps(a); }
[[gnu::always_inline]] inline Lanes minimum(const Lanes a, const Lanes b) { return _mm_min_ps(a, b); }
[[gnu::always_inline]] inline Lanes maximum(const Lanes a, const Lanes b) { return _mm_max_ps(a, b); }
[[gnu::always_inline]] inline Lanes greater(const Lanes a, const Lanes b) { return _mm_cmpgt_ps(a, b); }
[[gnu::always_inline]] inline Lanes equal(const Lanes a, const Lanes b) { return _mm_cmpeq_ps(a, b); }
[[gnu::always_inline]] inline Lanes toggle(const Lanes a, const Lanes b) { return _mm_xor_ps(a, b); }
[[gnu::always_inline]] inline Lanes both(const Lanes a, const Lanes b) { return _mm_and_ps(a, b); }
[[gnu::always_inline]] inline Lanes either(const Lanes a, const Lanes b) { return _mm_or_ps(a, b); }
[[gnu::always_inline]] inline Lanes butNot(const Lanes a, const Lanes b) { return _mm_andnot_ps(a, b); }

/// One corner of four faces, one face a lane: the x, y and z of their vertices, each vertex read as its x and y
/// together and its z (a four-float load would reach past the last vertex). Faces from `count` on read the origin.
[[gnu::always_inline]] inline void gatherCorner(const Point3* const verts, const ::Face* const faces, const i32 count,
                                                const i32 k, Lanes (&p)[3]) {
    static_assert(sizeof(Point3) == 3 * sizeof(f32));
    static const Point3 NOWHERE(0.f, 0.f, 0.f);
    const Point3* points[4];
#pragma GCC unroll 4
    for (i32 lane = 0; lane < 4; ++lane) {
        points[lane] = lane < count ? &verts[faces[lane].v[k]] : &NOWHERE;
    }
    // x and y as one 8-byte load: the floats are only 4-byte aligned, so the bytes are copied rather than read
    // through a double pointer (which the compiler may assume aligned); the copy compiles to the same load.
    const auto xy = [](const Point3* const point) {
        double bits;
        std::memcpy(&bits, &point->x, sizeof bits);
        return _mm_castpd_ps(_mm_set_sd(bits));
    };
    const Lanes xy01 = _mm_movelh_ps(xy(points[0]), xy(points[1]));
    const Lanes xy23 = _mm_movelh_ps(xy(points[2]), xy(points[3]));
    p[0] = _mm_shuffle_ps(xy01, xy23, _MM_SHUFFLE(2, 0, 2, 0));
    p[1] = _mm_shuffle_ps(xy01, xy23, _MM_SHUFFLE(3, 1, 3, 1));
    const Lanes z01 = _mm_unpacklo_ps(_mm_load_ss(&points[0]->z), _mm_load_ss(&points[1]->z));
    const Lanes z23 = _mm_unpacklo_ps(_mm_load_ss(&points[2]->z), _mm_load_ss(&points[3]->z));
    p[2] = _mm_movelh_ps(z01, z23);
}

/// Four faces' lanes turned into one row each.
[[gnu::always_inline]] inline void storeRows(const Lanes (&normal)[3], const Lanes (&angles)[3],
                                             FaceShading* const faces) {
    Lanes x = normal[0], y = normal[1], z = normal[2], w = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(x, y, z, w);
    _mm_storeu_ps(faces[0].normal, x);
    _mm_storeu_ps(faces[1].normal, y);
    _mm_storeu_ps(faces[2].normal, z);
    _mm_storeu_ps(faces[3].normal, w);
    Lanes a0 = angles[0], a1 = angles[1], a2 = angles[2], a3 = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
    _mm_storeu_ps(faces[0].angles, a0);
    _mm_storeu_ps(faces[1].angles, a1);
    _mm_storeu_ps(faces[2].angles, a2);
    _mm_storeu_ps(faces[3].angles, a3);
}

#include "VantorMax/parsers/MeshNormalsCalculator.inl"

} // namespace Four

#pragma GCC push_options
#pragma GCC target("avx2")
namespace Eight {

using Lanes = __m256;

[[gnu::always_inline]] inline Lanes splat(const f32 value) { return _mm256_set1_ps(value); }
[[gnu::always_inline]] inline Lanes none() { return _mm256_setzero_ps(); }
[[gnu::always_inline]] inline Lanes add(const Lanes a, const Lanes b) { return _mm256_add_ps(a, b); }
[[gnu::always_inline]] inline Lanes sub(const Lanes a, const Lanes b) { return _mm256_sub_ps(a, b); }
[[gnu::always_inline]] inline Lanes mul(const Lanes a, const Lanes b) { return _mm256_mul_ps(a, b); }
[[gnu::always_inline]] inline Lanes div(const Lanes a, const Lanes b) { return _mm256_div_ps(a, b); }
[[gnu::always_inline]] inline Lanes root(const Lanes a) { return _mm256_sqrt_ps(a); }
[[gnu::always_inline]] inline Lanes minimum(const Lanes a, const Lanes b) { return _mm256_min_ps(a, b); }
[[gnu::always_inline]] inline Lanes maximum(const Lanes a, const Lanes b) { return _mm256_max_ps(a, b); }
[[gnu::always_inline]] inline Lanes greater(const Lanes a, const Lanes b) { return _mm256_cmp_ps(a, b, _CMP_GT_OS); }
[[gnu::always_inline]] inline Lanes equal(const Lanes a, const Lanes b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
[[gnu::always_inline]] inline Lanes toggle(const Lanes a, const Lanes b) { return _mm256_xor_ps(a, b); }
[[gnu::always_inline]] inline Lanes both(const Lanes a, const Lanes b) { return _mm256_and_ps(a, b); }
[[gnu::always_inline]] inline Lanes either(const Lanes a, const Lanes b) { return _mm256_or_ps(a, b); }
[[gnu::always_inline]] inline Lanes butNot(const Lanes a, const Lanes b) { return _mm256_andnot_ps(a, b); }

/// One corner of eight faces, one face a lane, gathered as two fours.
[[gnu::always_inline]] inline void gatherCorner(const Point3* const verts, const ::Face* const faces, const i32 count,
                                                const i32 k, Lanes (&p)[3]) {
    Four::Lanes low[3], high[3];
    Four::gatherCorner(verts, faces, std::min(count, 4), k, low);
    Four::gatherCorner(verts, faces + 4, count - 4, k, high);
#pragma GCC unroll 3
    for (i32 c = 0; c < 3; ++c) {
        p[c] = _mm256_set_m128(high[c], low[c]);
    }
}

/// Eight faces' lanes turned into one row each, stored as two fours.
[[gnu::always_inline]] inline void storeRows(const Lanes (&normal)[3], const Lanes (&angles)[3],
                                             FaceShading* const faces) {
    Four::Lanes normals[2][3], corners[2][3];
#pragma GCC unroll 3
    for (i32 c = 0; c < 3; ++c) {
        normals[0][c] = _mm256_castps256_ps128(normal[c]);
        normals[1][c] = _mm256_extractf128_ps(normal[c], 1);
        corners[0][c] = _mm256_castps256_ps128(angles[c]);
        corners[1][c] = _mm256_extractf128_ps(angles[c], 1);
    }
    Four::storeRows(normals[0], corners[0], faces);
    Four::storeRows(normals[1], corners[1], faces + 4);
}

#include "VantorMax/parsers/MeshNormalsCalculator.inl"

} // namespace Eight
#pragma GCC pop_options

using Four::Lanes;

/// Four floats of 0: the row of an absent slot.
constexpr f32 ZERO_ROW[4] = {0.f, 0.f, 0.f, 0.f};

std::atomic<bool> eightLanesAllowed{true};

/// Whether the passes take eight lanes: where the processor has them (and the system saves their registers).
bool useEightLanes() {
    static const bool eightLanes = __builtin_cpu_supports("avx2");
    return eightLanes && eightLanesAllowed.load(std::memory_order_relaxed);
}

using FacePass = void (*)(const Point3*, const ::Face*, i32, FaceBatch&);
FacePass facePass() {
    return useEightLanes() ? Eight::batchFaces : Four::batchFaces;
}

/// Four encoded normals, their x and y a lane each, stored as `count` rows of `Dir`.
[[gnu::always_inline]] inline void storeEncoded(const Lanes x, const Lanes y, const i32 count, Dir* const out) {
    static_assert(sizeof(Dir) == 3 * sizeof(f32));
    // Four encoded normals are twelve floats in a row: x0 y0 0 x1 | y1 0 x2 y2 | 0 x3 y3 0.
    const Lanes empty = _mm_setzero_ps();
    const Lanes low = _mm_unpacklo_ps(x, y), high = _mm_unpackhi_ps(x, y);
    f32 packed[12];
    f32* const target = count == 4 ? &out[0].x : packed;
    _mm_storeu_ps(target, _mm_shuffle_ps(low, _mm_shuffle_ps(empty, low, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(2, 0, 1, 0)));
    _mm_storeu_ps(target + 4, _mm_shuffle_ps(_mm_shuffle_ps(low, empty, _MM_SHUFFLE(0, 0, 3, 3)), high, _MM_SHUFFLE(1, 0, 2, 0)));
    const Lanes last = _mm_shuffle_ps(empty, high, _MM_SHUFFLE(3, 2, 0, 0));
    _mm_storeu_ps(target + 8, _mm_shuffle_ps(last, last, _MM_SHUFFLE(0, 3, 2, 0)));
    if (count < 4) {
        std::copy_n(packed, 3 * count, &out[0].x);
    }
}

/// Normalises and encodes up to four sums, each a row of four floats (x, y, z, ·); see
/// `MeshNormalsCalculator::encodeNormal`.
[[gnu::always_inline]] inline void encodeNormals(const f32* const rows, const i32 count, Dir* const out) {
    Lanes nx = _mm_loadu_ps(rows);
    Lanes ny = _mm_loadu_ps(count > 1 ? rows + 4 : ZERO_ROW);
    Lanes nz = _mm_loadu_ps(count > 2 ? rows + 8 : ZERO_ROW);
    Lanes nw = _mm_loadu_ps(count > 3 ? rows + 12 : ZERO_ROW);
    _MM_TRANSPOSE4_PS(nx, ny, nz, nw);
    Lanes x, y;
    Four::encodeLanes(nx, ny, nz, x, y);
    storeEncoded(x, y, count, out);
}

/// Encodes the sums of `slots` slots, a multiple of eight (of four for the four-lane pass), and zeroes them while their lines are at hand (see
/// `MeshNormalsCalculator::Scratch`).
using EncodePass = void (*)(f32*, i32, Dir*);

void encodeFours(f32* const sums, const i32 slots, Dir* const out) {
    for (i32 slot = 0; slot < slots; slot += 4) {
        encodeNormals(&sums[4 * slot], 4, &out[slot]);
        std::fill_n(&sums[4 * slot], 16, 0.f);
    }
}

#pragma GCC push_options
#pragma GCC target("avx2")
/// As `encodeFours`, eight sums at once: rows k and k + 4 share a vector, so that the transposition within each
/// half gives slots 0–3 in the low lanes and 4–7 in the high ones.
void encodeEights(f32* const sums, const i32 slots, Dir* const out) {
    for (i32 slot = 0; slot < slots; slot += 8) {
        const f32* const rows = &sums[4 * slot];
        __m256 r[4];
#pragma GCC unroll 4
        for (i32 k = 0; k < 4; ++k) {
            r[k] = _mm256_loadu2_m128(rows + 4 * (k + 4), rows + 4 * k);
        }
        const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
        const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
        const __m256 nx = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 ny = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 nz = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
        __m256 x, y;
        Eight::encodeLanes(nx, ny, nz, x, y);
        storeEncoded(_mm256_castps256_ps128(x), _mm256_castps256_ps128(y), 4, &out[slot]);
        storeEncoded(_mm256_extractf128_ps(x, 1), _mm256_extractf128_ps(y, 1), 4, &out[slot + 4]);
        // Stored as vectors: a fill of this size becomes a string instruction, whose start-up costs more.
#pragma GCC unroll 4
        for (i32 k = 0; k < 4; ++k) {
            _mm256_storeu_ps(&sums[4 * slot + 8 * k], _mm256_setzero_ps());
        }
    }
}
#pragma GCC pop_options

EncodePass encodePass() {
    return useEightLanes() ? encodeEights : encodeFours;
}

/// Makes room for `count` entries; entries beyond those the table already had are zeroed, the others are left as
/// they are (zero, see `MeshNormalsCalculator::Scratch`).
template <typename T> void growZeroed(Stack<T>& table, const i32 count) {
    if (table.size() < count) {
        table.resize(count, T{});
    }
}

} // namespace

MeshNormalsCalculator::MeshNormalsCalculator(::Mesh& mesh)
    : mMesh(mesh) {}

void MeshNormalsCalculator::allowEightLanes(const bool allow) {
    eightLanesAllowed.store(allow, std::memory_order_relaxed);
}

Dir MeshNormalsCalculator::encodeNormal(const Point3& normal) {
    const f32 row[4] = {normal.x, normal.y, normal.z, 0.f};
    Dir encoded;
    encodeNormals(row, 1, &encoded);
    return encoded;
}

void MeshNormalsCalculator::calculateNormals(Stack<Dir>& normals) {
    const bool fromMesh = mMesh.normalsBuilt() && mMesh.getNumVerts() > 0;
    Detail::FunctionElapsedTime timing(u"Function call", u"Tulmar::Vantor::MeshNormalsCalculator::calculateNormals",
                                       1000);
    if (isDevelopmentEnviro()) {
        DebugLogger::instance().log(u"parsing", u"Tulmar::Vantor::MeshNormalsCalculator::calculateNormals",
                                    u"parsers/MeshNormalsCalculator", __LINE__,
                                    String(fromMesh
                                               ? u"Running readMeshNormalsFromMesh for mesh with "
                                               : u"Running computingMeshNormalsFromSmoothingGroups for mesh with ") +
                                        String::fromInt(mMesh.getNumFaces()) + u" faces.");
    }
    mScratch = &threadScratch();
    buildSlots();
    compactRuns();
    static_assert(sizeof(SlotSum) == 4 * sizeof(f32));
    Stack<SlotSum>& sums = mScratch->sums;
    const i32 slotCount = mScratch->slotMasks.size();
    growZeroed(sums, slotCount);
    if (fromMesh) {
        normalsFromMesh(sums.data());
    } else {
        normalsFromSmoothingGroups(sums.data());
    }
    normals.resizeForOverwrite(slotCount);
    // Whole eights in a loop of their own, where the encoding is inlined with its count known; the rest by fours.
    const i32 eights = slotCount - slotCount % 8;
    encodePass()(sums[0].xyzw, eights, normals.data());
    const i32 whole = slotCount - slotCount % 4;
    if (whole > eights) {
        encodeFours(sums[eights].xyzw, whole - eights, &normals[eights]);
    }
    if (whole < slotCount) {
        encodeNormals(sums[whole].xyzw, slotCount - whole, &normals[whole]);
        std::fill_n(&sums[whole], slotCount - whole, SlotSum{});
    }
    mScratch = nullptr;
}

MeshNormalsCalculator::Scratch& MeshNormalsCalculator::threadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

[[gnu::always_inline]] inline u32 MeshNormalsCalculator::groupPlace(VertexGroups& vertex, const DWORD group) {
    // The four places are compared at once, used or not: unused places hold 0 and no two places the same group, so
    // at most one matches. A new group is written with the places as one vector, so that the next corner's load of
    // them takes it straight from the store.
    static_assert(sizeof(vertex.groups) == sizeof(__m128i));
    __m128i* const places = reinterpret_cast<__m128i*>(vertex.groups);
    const __m128i held = _mm_loadu_si128(places);
    const __m128i wanted = _mm_set1_epi32(i32(group));
    const i32 found = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(held, wanted)));
    if (found != 0) {
        return u32(std::countr_zero(u32(found)));
    }
    if (vertex.groupSlots >= VertexGroups::INLINE_GROUPS) {
        return overflowGroupPlace(vertex, group);
    }
    alignas(16) static constexpr i32 LANE[4][4] = {{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}};
    const __m128i lane = _mm_load_si128(reinterpret_cast<const __m128i*>(LANE[vertex.groupSlots]));
    _mm_storeu_si128(places, _mm_or_si128(held, _mm_and_si128(lane, wanted)));
    return vertex.groupSlots++ | FIRST_OF_GROUP;
}

u32 MeshNormalsCalculator::overflowGroupPlace(VertexGroups& vertex, const DWORD group) {
    Stack<GroupChunk>& chunks = mScratch->overflow;
    u32 place = VertexGroups::INLINE_GROUPS;
    u32 link = vertex.overflow;
    i32 last = -1;
    while (link != 0) {
        GroupChunk& chunk = chunks[i32(link - 1)];
        const u32 held = std::min(vertex.groupSlots - place, VertexGroups::INLINE_GROUPS);
        for (u32 i = 0; i < held; ++i) {
            if (chunk.groups[i] == group) {
                return place + i;
            }
        }
        if (held < VertexGroups::INLINE_GROUPS) {
            chunk.groups[held] = group;
            return vertex.groupSlots++ | FIRST_OF_GROUP;
        }
        place += VertexGroups::INLINE_GROUPS;
        last = i32(link - 1);
        link = chunk.next;
    }
    GroupChunk fresh{}; // its unused places hold 0, as a vertex's own do
    fresh.groups[0] = group;
    chunks.push(fresh);
    (last < 0 ? vertex.overflow : chunks[last].next) = u32(chunks.size());
    return vertex.groupSlots++ | FIRST_OF_GROUP;
}

void MeshNormalsCalculator::buildSlots() {
    const i32 vertexCount = mMesh.getNumVerts();
    const i32 faceCount = mMesh.getNumFaces();
    const ::Face* const faces = mMesh.faces.data();
    Stack<VertexGroups>& groupTable = mScratch->groups;
    growZeroed(groupTable, vertexCount);
    mScratch->overflow.clear();
    mFaceTable.resizeForOverwrite(faceCount * 6);
    VertexGroups* const vertices = groupTable.data();
    i32* const table = mFaceTable.data();

    // A corner's entry holds its group's place in the vertex's group slots, or for group 0 the one's complement of
    // its place among the vertex's group-0 slots, until the runs' final starts are known.
    for (i32 f = 0; f < faceCount; ++f) {
        const ::Face& face = faces[f];
        const DWORD group = face.smGroup;
        i32* const entry = &table[f * 6];
        // The vertices copied with the group after them, as one vector; the first corner's place overwrites the
        // group.
        static_assert(offsetof(::Face, smGroup) == 3 * sizeof(DWORD) && sizeof(::Face) >= sizeof(__m128i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(entry), _mm_loadu_si128(reinterpret_cast<const __m128i*>(&face)));
        if (group == 0) {
#pragma GCC unroll 3
            for (i32 corner = 0; corner < 3; ++corner) {
                entry[3 + corner] = ~i32(vertices[face.v[corner]].zeroSlots++);
            }
        } else {
#pragma GCC unroll 3
            for (i32 corner = 0; corner < 3; ++corner) {
                entry[3 + corner] = i32(groupPlace(vertices[face.v[corner]], group));
            }
        }
    }
}

void MeshNormalsCalculator::compactRuns() {
    constexpr u32 INLINE_GROUPS = VertexGroups::INLINE_GROUPS;
    const i32 vertexCount = mMesh.getNumVerts();
    VertexGroups* const vertices = mScratch->groups.data();
    const Stack<GroupChunk>& chunks = mScratch->overflow;
    mScratch->runs.resizeForOverwrite(vertexCount);
    VertexRun* const runs = mScratch->runs.data();
    // Each corner has at most one slot; the room past the last run takes the last vertex's unused places.
    Stack<DWORD>& slotMasks = mScratch->slotMasks;
    slotMasks.resizeForOverwrite(3 * mMesh.getNumFaces() + i32(INLINE_GROUPS));
    DWORD* const masks = slotMasks.data();
    u32 next = 0;
    for (i32 v = 0; v < vertexCount; ++v) {
        const VertexGroups& vertex = vertices[v];
        DWORD* const out = &masks[next];
        // The places in use are the group slots' masks; the unused ones hold 0, the mask of the group-0 slots that
        // follow (or of the next run, which overwrites them).
        const __m128i held = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vertex.groups));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), held);
        bool overlapping;
        if (vertex.groupSlots <= INLINE_GROUPS) {
            // Each place against the next and the one after: every pair of the four once.
            const __m128i shared = _mm_or_si128(_mm_and_si128(held, _mm_shuffle_epi32(held, _MM_SHUFFLE(0, 3, 2, 1))),
                                                _mm_and_si128(held, _mm_shuffle_epi32(held, _MM_SHUFFLE(1, 0, 3, 2))));
            overlapping = _mm_movemask_epi8(_mm_cmpeq_epi32(shared, _mm_setzero_si128())) != 0xffff;
        } else {
            u32 place = INLINE_GROUPS;
            for (u32 link = vertex.overflow; link != 0; link = chunks[i32(link - 1)].next) {
                const GroupChunk& chunk = chunks[i32(link - 1)];
                std::copy_n(chunk.groups, std::min(vertex.groupSlots - place, INLINE_GROUPS), out + place);
                place += INLINE_GROUPS;
            }
            DWORD seen = 0;
            overlapping = false;
            for (u32 s = 0; s < vertex.groupSlots; ++s) {
                overlapping = overlapping || (seen & out[s]) != 0;
                seen |= out[s];
            }
        }
        const u32 size = vertex.groupSlots + vertex.zeroSlots;
        if (size > INLINE_GROUPS) {
            std::fill_n(out + vertex.groupSlots, vertex.zeroSlots, DWORD(0));
        }
        runs[v] = VertexRun{next, vertex.groupSlots, overlapping ? 1u : 0u};
        next += size;
        vertices[v] = VertexGroups();
    }
    slotMasks.resizeForOverwrite(i32(next));
}

void MeshNormalsCalculator::normalsFromSmoothingGroups(SlotSum* const sums) {
    const i32 faceCount = mMesh.getNumFaces();
    const ::Face* const faces = mMesh.faces.data();
    const VertexRun* const runs = mScratch->runs.data();
    const DWORD* const masks = mScratch->slotMasks.data();
    i32* const table = mFaceTable.data();
    const Point3* const verts = mMesh.verts.data();
    const auto add = [](SlotSum& sum, const Lanes value) {
        _mm_storeu_ps(sum.xyzw, _mm_add_ps(_mm_loadu_ps(sum.xyzw), value));
    };
    const FacePass faceNormalsAndAngles = facePass();
    FaceBatch shading;
    for (i32 first = 0; first < faceCount; first += BATCH_FACES) {
        const i32 count = std::min(BATCH_FACES, faceCount - first);
        faceNormalsAndAngles(verts, &faces[first], count, shading);
        for (i32 i = 0; i < count; ++i) {
            const ::Face& face = faces[first + i];
            const DWORD group = face.smGroup;
            i32* const entry = &table[(first + i) * 6];
            const Lanes faceNormal = _mm_loadu_ps(shading[i].normal);
            if (group == 0) {
#pragma GCC unroll 3
                for (i32 corner = 0; corner < 3; ++corner) {
                    entry[3 + corner] = zeroSlot(runs[face.v[corner]], entry[3 + corner]);
                    _mm_storeu_ps(sums[entry[3 + corner]].xyzw, faceNormal);
                }
                continue;
            }
            const Lanes angles = _mm_loadu_ps(shading[i].angles);
            const Lanes weighted[3] = {_mm_mul_ps(faceNormal, _mm_shuffle_ps(angles, angles, _MM_SHUFFLE(0, 0, 0, 0))),
                                       _mm_mul_ps(faceNormal, _mm_shuffle_ps(angles, angles, _MM_SHUFFLE(1, 1, 1, 1))),
                                       _mm_mul_ps(faceNormal, _mm_shuffle_ps(angles, angles, _MM_SHUFFLE(2, 2, 2, 2)))};
#pragma GCC unroll 3
            for (i32 corner = 0; corner < 3; ++corner) {
                const VertexRun run = runs[face.v[corner]];
                const i32 place = entry[3 + corner];
                const i32 slot = entry[3 + corner] = groupSlot(run, place);
                if (!run.overlapping) [[likely]] {
                    const f32* const from = (place & i32(FIRST_OF_GROUP)) != 0 ? ZERO_ROW : sums[slot].xyzw;
                    _mm_storeu_ps(sums[slot].xyzw, _mm_add_ps(_mm_loadu_ps(from), weighted[corner]));
                    continue;
                }
                for (u32 s = run.start; s < run.start + run.groupSlots; ++s) {
                    if (masks[s] & group) {
                        add(sums[s], weighted[corner]);
                    }
                }
            }
        }
    }
}

void MeshNormalsCalculator::normalsFromMesh(SlotSum* const sums) {
    const auto put = [](SlotSum& sum, const Point3& normal) { sum = SlotSum{{normal.x, normal.y, normal.z, 0.f}}; };
    const VertexRun* const runs = mScratch->runs.data();
    const DWORD* const masks = mScratch->slotMasks.data();
    for (i32 v = 0; v < mMesh.getNumVerts(); ++v) {
        const RVertex& rv = mMesh.getRVert(v);
        const VertexRun& run = runs[v];
        for (u32 s = run.start; s < run.start + run.groupSlots; ++s) {
            if (rv.NormalCount() <= 1) {
                put(sums[s], rv.rn.getNormal());
                continue;
            }
            for (const RNormal& normal : rv.ern) {
                if (masks[s] & normal.getSmGroup()) {
                    put(sums[s], normal.getNormal());
                }
            }
        }
    }
    for (i32 f = 0; f < mMesh.getNumFaces(); ++f) {
        i32* const entry = &mFaceTable[f * 6];
        for (i32 corner = 0; corner < 3; ++corner) {
            const i32 slot = takeCornerSlot(entry, corner, runs[entry[corner]]);
            if (mMesh.faces[size_t(f)].smGroup == 0) {
                put(sums[slot], mMesh.getFaceNormal(f));
            }
        }
    }
}

} // namespace Tulmar::Vantor
