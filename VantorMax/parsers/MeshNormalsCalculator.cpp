#include "VantorMax/parsers/MeshNormalsCalculator.h"

#include "tulmar/core/DebugLogger.h"

#include <algorithm>
#include <immintrin.h>
#include <cmath>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

/// The calculator's square roots and divisions are taken four at a time (the three of a face together, four slots
/// together): one at a time, their latency dominated its run time. Each lane rounds as the scalar operation would.
using Lanes = __m128;

// The helpers below are forced inline into their callers' loops, where a call each would cost as much as its work.

/// `numerator / √value` in each lane, or 0 where the root is 0.
[[gnu::always_inline]] inline Lanes quotientOfRoot(const Lanes numerator, const Lanes value) {
    const Lanes root = _mm_sqrt_ps(value);
    return _mm_and_ps(_mm_cmpgt_ps(root, _mm_setzero_ps()), _mm_div_ps(numerator, root));
}

/// acos(−c) in each lane within 2e-8 rad (Abramowitz and Stegun 4.4.46), without the library call. The angle
/// depends only on |c| and on whether −c < 0, that is c > 0, so the cosine need not be negated first.
[[gnu::always_inline]] inline Lanes fastAcosOfNegated(const Lanes cosine) {
    const Lanes signBit = _mm_set1_ps(-0.f);
    const Lanes x = _mm_andnot_ps(signBit, _mm_min_ps(_mm_max_ps(cosine, _mm_set1_ps(-1.f)), _mm_set1_ps(1.f)));
    static constexpr f32 COEFFICIENTS[] = {-0.0012624911f, 0.0066700901f, -0.0170881256f, 0.0308918810f,
                                           -0.0501743046f, 0.0889789874f, -0.2145988016f, 1.5707963050f};
    Lanes poly = _mm_set1_ps(COEFFICIENTS[0]);
#pragma GCC unroll 8
    for (i32 i = 1; i < 8; ++i) {
        poly = _mm_add_ps(_mm_set1_ps(COEFFICIENTS[i]), _mm_mul_ps(x, poly));
    }
    const Lanes angle = _mm_mul_ps(_mm_sqrt_ps(_mm_sub_ps(_mm_set1_ps(1.f), x)), poly);
    const Lanes negative = _mm_cmpgt_ps(cosine, _mm_setzero_ps());
    const Lanes mirrored = _mm_sub_ps(_mm_set1_ps(std::numbers::pi_v<f32>), angle);
    return _mm_or_ps(_mm_and_ps(negative, mirrored), _mm_andnot_ps(negative, angle));
}

[[gnu::always_inline]] inline Lanes dot(const Lanes (&a)[3], const Lanes (&b)[3]) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a[0], b[0]), _mm_mul_ps(a[1], b[1])), _mm_mul_ps(a[2], b[2]));
}

/// The vertex positions as rows of four floats, so that one load takes a vertex. The last vertex has a padded copy:
/// its row would reach past the end of the vertices.
class VertexRows {
public:
    VertexRows(const Point3* const verts, const i32 count)
        : mVerts(verts)
        , mLast(count - 1) {
        static_assert(sizeof(Point3) == 3 * sizeof(f32));
        if (count > 0) {
            std::copy_n(&verts[mLast].x, 3, mLastRow);
        }
    }
    const f32* row(const DWORD v) const { return i32(v) == mLast ? mLastRow : &mVerts[v].x; }
    static const f32* zeroRow() { return ZERO_ROW; }

private:
    static constexpr f32 ZERO_ROW[4] = {0.f, 0.f, 0.f, 0.f};
    const Point3* mVerts;
    i32 mLast;
    f32 mLastRow[4] = {0.f, 0.f, 0.f, 0.f};
};

/// One corner of four faces, one face a lane: the x, y and z of its vertices.
[[gnu::always_inline]] inline void gatherCorner(const f32* const (&rows)[4], Lanes (&p)[3]) {
    const Lanes r0 = _mm_loadu_ps(rows[0]), r1 = _mm_loadu_ps(rows[1]);
    const Lanes r2 = _mm_loadu_ps(rows[2]), r3 = _mm_loadu_ps(rows[3]);
    const Lanes xy01 = _mm_unpacklo_ps(r0, r1), xy23 = _mm_unpacklo_ps(r2, r3);
    const Lanes zw01 = _mm_unpackhi_ps(r0, r1), zw23 = _mm_unpackhi_ps(r2, r3);
    p[0] = _mm_movelh_ps(xy01, xy23);
    p[1] = _mm_movehl_ps(xy23, xy01);
    p[2] = _mm_movelh_ps(zw01, zw23);
}

/// What four faces' normals and corner angles need before their roots and divisions: the cross product, its
/// squared length, and for corners 0 and 1 the cosine's numerator and the product of the squared edge lengths.
struct FaceParts {
    Lanes cross[3];
    Lanes lengthSquared;
    Lanes numerator[2];
    Lanes product[2];
};

/// The normals and corner angles of up to four faces, one face a lane.
struct FaceBlock {
    f32 normal[3][4];
    f32 angle[3][4];
};

/// With e0 = p1 − p0, e1 = p2 − p1, e2 = p0 − p2: the cross product e0 × e1 and the cosines' parts between the
/// edges leaving corners 0 and 1 (−e2 and e0, −e0 and e1; `fastAcosOfNegated` takes the negation). The loops are
/// unrolled so that the arrays stay in registers.
[[gnu::always_inline]] inline void faceParts(const VertexRows& verts, const ::Face* const faces, const i32 count,
                                             FaceParts& parts) {
    Lanes p[3][3];
#pragma GCC unroll 3
    for (i32 k = 0; k < 3; ++k) {
        const f32* rows[4];
#pragma GCC unroll 4
        for (i32 lane = 0; lane < 4; ++lane) {
            rows[lane] = lane < count ? verts.row(faces[lane].v[k]) : VertexRows::zeroRow();
        }
        gatherCorner(rows, p[k]);
    }
    Lanes e[3][3];
#pragma GCC unroll 3
    for (i32 k = 0; k < 3; ++k) {
#pragma GCC unroll 3
        for (i32 c = 0; c < 3; ++c) {
            e[k][c] = _mm_sub_ps(p[(k + 1) % 3][c], p[k][c]);
        }
    }
    parts.cross[0] = _mm_sub_ps(_mm_mul_ps(e[0][1], e[1][2]), _mm_mul_ps(e[0][2], e[1][1]));
    parts.cross[1] = _mm_sub_ps(_mm_mul_ps(e[0][2], e[1][0]), _mm_mul_ps(e[0][0], e[1][2]));
    parts.cross[2] = _mm_sub_ps(_mm_mul_ps(e[0][0], e[1][1]), _mm_mul_ps(e[0][1], e[1][0]));
    parts.lengthSquared = dot(parts.cross, parts.cross);
    const Lanes squared0 = dot(e[0], e[0]);
    parts.numerator[0] = dot(e[0], e[2]);
    parts.product[0] = _mm_mul_ps(squared0, dot(e[2], e[2]));
    parts.numerator[1] = dot(e[1], e[0]);
    parts.product[1] = _mm_mul_ps(dot(e[1], e[1]), squared0);
}

/// Face normal := normalised e0 × e1 (zero for a zero-area face); corner angles from the cosines, a zero-length
/// edge making a right angle, the third angle the rest of π.
[[gnu::always_inline]] inline void finishFaces(const FaceParts& parts, FaceBlock& block) {
    const Lanes inverse = quotientOfRoot(_mm_set1_ps(1.f), parts.lengthSquared);
#pragma GCC unroll 3
    for (i32 c = 0; c < 3; ++c) {
        _mm_storeu_ps(block.normal[c], _mm_mul_ps(parts.cross[c], inverse));
    }
    const Lanes a0 = fastAcosOfNegated(quotientOfRoot(parts.numerator[0], parts.product[0]));
    const Lanes a1 = fastAcosOfNegated(quotientOfRoot(parts.numerator[1], parts.product[1]));
    _mm_storeu_ps(block.angle[0], a0);
    _mm_storeu_ps(block.angle[1], a1);
    _mm_storeu_ps(block.angle[2], _mm_sub_ps(_mm_sub_ps(_mm_set1_ps(std::numbers::pi_v<f32>), a0), a1));
}

/// Faces are taken this many blocks of four at a time.
constexpr i32 BATCH_BLOCKS = 16;
constexpr i32 BATCH_FACES = 4 * BATCH_BLOCKS;

/// The normals and corner angles of up to `BATCH_FACES` faces. The cheap arithmetic of all blocks comes first and
/// the roots, divisions and arc cosines after it, so that the divider is kept busy rather than waited on.
void faceNormalsAndAngles(const VertexRows& verts, const ::Face* const faces, const i32 count,
                          FaceBlock (&blocks)[BATCH_BLOCKS]) {
    FaceParts parts[BATCH_BLOCKS];
    const i32 blockCount = (count + 3) / 4;
    for (i32 b = 0; b < blockCount; ++b) {
        faceParts(verts, &faces[4 * b], std::min(4, count - 4 * b), parts[b]);
    }
    for (i32 b = 0; b < blockCount; ++b) {
        finishFaces(parts[b], blocks[b]);
    }
}

/// Normalises and encodes up to four sums (see `MeshNormalsCalculator::encodeNormal`).
void encodeNormals(const Point3* const sums, const i32 count, Dir* const out) {
    // Four sums are twelve floats in a row: three loads, then regrouped by component.
    static_assert(sizeof(Point3) == 3 * sizeof(f32));
    f32 padded[12];
    const f32* row = &sums[0].x;
    if (count < 4) {
        std::fill_n(padded, 12, 0.f);
        std::copy_n(row, 3 * count, padded);
        row = padded;
    }
    const Lanes a = _mm_loadu_ps(row), b = _mm_loadu_ps(row + 4), c = _mm_loadu_ps(row + 8);
    const auto pick = [](const Lanes low, const Lanes high) { return _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)); };
    Lanes nx = pick(_mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 3, 0, 0)), _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)));
    Lanes ny = pick(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)), _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)));
    Lanes nz = pick(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)), _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)));
    const Lanes lengthSquared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, nx), _mm_mul_ps(ny, ny)), _mm_mul_ps(nz, nz));
    const Lanes inverse = quotientOfRoot(_mm_set1_ps(1.f), lengthSquared);
    const Lanes zero = _mm_cmpeq_ps(inverse, _mm_setzero_ps());
    nx = _mm_or_ps(_mm_and_ps(zero, _mm_set1_ps(1.f)), _mm_andnot_ps(zero, _mm_mul_ps(nx, inverse)));
    ny = _mm_mul_ps(ny, inverse);
    nz = _mm_mul_ps(nz, inverse);
    const Lanes signBit = _mm_set1_ps(-0.f);
    const Lanes d = quotientOfRoot(_mm_set1_ps(1.f), _mm_add_ps(_mm_set1_ps(1.f), _mm_andnot_ps(signBit, nz)));
    const Lanes negative = _mm_cmplt_ps(nz, _mm_setzero_ps());
    f32 x[4], y[4];
    _mm_storeu_ps(x, _mm_mul_ps(nx, d));
    _mm_storeu_ps(y, _mm_xor_ps(_mm_and_ps(negative, signBit), _mm_add_ps(_mm_mul_ps(ny, d), _mm_set1_ps(2.f))));
    for (i32 i = 0; i < count; ++i) {
        out[i] = Dir(x[i], y[i], 0.f);
    }
}

} // namespace

MeshNormalsCalculator::MeshNormalsCalculator(::Mesh& mesh)
    : mMesh(mesh) {}

Dir MeshNormalsCalculator::encodeNormal(const Point3& normal) {
    Dir encoded;
    encodeNormals(&normal, 1, &encoded);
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
    Stack<Point3>& sums = mScratch->sums;
    sums.resizeForOverwrite(mScratch->slotMasks.size());
    std::fill(sums.begin(), sums.end(), Point3(0.f, 0.f, 0.f));
    if (fromMesh) {
        normalsFromMesh(sums);
    } else {
        normalsFromSmoothingGroups(sums);
    }
    normals.resizeForOverwrite(sums.size());
    for (i32 slot = 0; slot < sums.size(); slot += 4) {
        encodeNormals(&sums[slot], std::min(4, sums.size() - slot), &normals[slot]);
    }
    mScratch = nullptr;
}

MeshNormalsCalculator::Scratch& MeshNormalsCalculator::threadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

[[gnu::always_inline]] inline u32 MeshNormalsCalculator::groupPlace(VertexRun& run, const DWORD group) {
    const u32 held = std::min(run.groupSlots, VertexRun::INLINE_GROUPS);
    for (u32 place = 0; place < held; ++place) {
        if (run.groups[place] == group) {
            return place;
        }
    }
    if (run.groupSlots < VertexRun::INLINE_GROUPS) {
        run.groups[run.groupSlots] = group;
        return run.groupSlots++;
    }
    return overflowGroupPlace(run, group);
}

u32 MeshNormalsCalculator::overflowGroupPlace(VertexRun& run, const DWORD group) {
    Stack<GroupChunk>& chunks = mScratch->overflow;
    u32 place = VertexRun::INLINE_GROUPS;
    u32 link = run.overflow;
    i32 last = -1;
    while (link != 0) {
        GroupChunk& chunk = chunks[i32(link - 1)];
        const u32 held = std::min(run.groupSlots - place, VertexRun::INLINE_GROUPS);
        for (u32 i = 0; i < held; ++i) {
            if (chunk.groups[i] == group) {
                return place + i;
            }
        }
        if (held < VertexRun::INLINE_GROUPS) {
            chunk.groups[held] = group;
            return run.groupSlots++;
        }
        place += VertexRun::INLINE_GROUPS;
        last = i32(link - 1);
        link = chunk.next;
    }
    GroupChunk fresh;
    fresh.groups[0] = group;
    chunks.push(fresh);
    (last < 0 ? run.overflow : chunks[last].next) = u32(chunks.size());
    return run.groupSlots++;
}

void MeshNormalsCalculator::buildSlots() {
    const i32 vertexCount = mMesh.getNumVerts();
    const i32 faceCount = mMesh.getNumFaces();
    const ::Face* const faces = mMesh.faces.data();
    Stack<VertexRun>& runTable = mScratch->runs;
    runTable.resizeForOverwrite(vertexCount);
    std::fill(runTable.begin(), runTable.end(), VertexRun());
    mScratch->overflow.clear();
    mFaceTable.resizeForOverwrite(faceCount * 6);
    VertexRun* const runs = runTable.data();
    i32* const table = mFaceTable.data();

    // A corner's entry holds its group's place in the vertex's group slots, or for group 0 the one's complement of
    // its place among the vertex's group-0 slots, until the runs' final starts are known.
    for (i32 f = 0; f < faceCount; ++f) {
        const ::Face& face = faces[f];
        const DWORD group = face.smGroup;
        i32* const entry = &table[f * 6];
        for (i32 corner = 0; corner < 3; ++corner) {
            const i32 v = i32(face.v[corner]);
            entry[corner] = v;
            VertexRun& run = runs[v];
            entry[3 + corner] = group == 0 ? ~i32(run.zeroSlots++) : i32(groupPlace(run, group));
        }
    }

    // Compact the runs one after another, group-0 slots at the end of each.
    u32 next = 0;
    for (i32 v = 0; v < vertexCount; ++v) {
        runs[v].start = next;
        next += runs[v].groupSlots + runs[v].zeroSlots;
    }
    mScratch->slotMasks.resizeForOverwrite(i32(next));
    DWORD* const masks = mScratch->slotMasks.data();
    for (i32 v = 0; v < vertexCount; ++v) {
        VertexRun& run = runs[v];
        DWORD* const out = &masks[run.start];
        std::copy_n(run.groups, std::min(run.groupSlots, VertexRun::INLINE_GROUPS), out);
        u32 place = VertexRun::INLINE_GROUPS;
        for (u32 link = run.overflow; link != 0; link = mScratch->overflow[i32(link - 1)].next) {
            const GroupChunk& chunk = mScratch->overflow[i32(link - 1)];
            std::copy_n(chunk.groups, std::min(run.groupSlots - place, VertexRun::INLINE_GROUPS), out + place);
            place += VertexRun::INLINE_GROUPS;
        }
        DWORD seen = 0;
        for (u32 s = 0; s < run.groupSlots; ++s) {
            run.disjointMasks = run.disjointMasks && (seen & out[s]) == 0;
            seen |= out[s];
        }
        std::fill_n(out + run.groupSlots, run.zeroSlots, DWORD(0));
    }
}

void MeshNormalsCalculator::normalsFromSmoothingGroups(Stack<Point3>& sums) {
    const i32 faceCount = mMesh.getNumFaces();
    const ::Face* const faces = mMesh.faces.data();
    const VertexRun* const runs = mScratch->runs.data();
    const DWORD* const masks = mScratch->slotMasks.data();
    Point3* const out = sums.data();
    const VertexRows verts(mMesh.verts.data(), mMesh.getNumVerts());
    FaceBlock blocks[BATCH_BLOCKS];
    for (i32 first = 0; first < faceCount; first += BATCH_FACES) {
        const i32 count = std::min(BATCH_FACES, faceCount - first);
        faceNormalsAndAngles(verts, &faces[first], count, blocks);
        for (i32 i = 0; i < count; ++i) {
            const FaceBlock& block = blocks[i / 4];
            const i32 lane = i % 4;
            const i32 f = first + i;
            const ::Face& face = faces[f];
            const Point3 faceNormal(block.normal[0][lane], block.normal[1][lane], block.normal[2][lane]);
            const DWORD group = face.smGroup;
            for (i32 corner = 0; corner < 3; ++corner) {
                const VertexRun& run = runs[face.v[corner]];
                const i32 slot = takeCornerSlot(f, corner);
                if (group == 0) {
                    out[slot] = faceNormal;
                    continue;
                }
                const Point3 weighted = faceNormal * block.angle[corner][lane];
                if (run.disjointMasks) {
                    out[slot] += weighted;
                    continue;
                }
                for (u32 s = run.start; s < run.start + run.groupSlots; ++s) {
                    if (masks[s] & group) {
                        out[s] += weighted;
                    }
                }
            }
        }
    }
}

void MeshNormalsCalculator::normalsFromMesh(Stack<Point3>& sums) {
    for (i32 v = 0; v < mMesh.getNumVerts(); ++v) {
        const RVertex& rv = mMesh.getRVert(v);
        const VertexRun& run = mScratch->runs[v];
        for (u32 s = run.start; s < run.start + run.groupSlots; ++s) {
            if (rv.NormalCount() <= 1) {
                sums[i32(s)] = rv.rn.getNormal();
                continue;
            }
            for (const RNormal& normal : rv.ern) {
                if (mScratch->slotMasks[i32(s)] & normal.getSmGroup()) {
                    sums[i32(s)] = normal.getNormal();
                }
            }
        }
    }
    for (i32 f = 0; f < mMesh.getNumFaces(); ++f) {
        const ::Face& face = mMesh.faces[size_t(f)];
        for (i32 corner = 0; corner < 3; ++corner) {
            const i32 slot = takeCornerSlot(f, corner);
            if (face.smGroup == 0) {
                sums[slot] = mMesh.getFaceNormal(f);
            }
        }
    }
}

} // namespace Tulmar::Vantor
