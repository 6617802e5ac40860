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

Lanes lanes(const f32 a, const f32 b, const f32 c, const f32 d) { return _mm_setr_ps(a, b, c, d); }

/// `numerator / √value` in each lane, or 0 where the root is 0.
Lanes quotientOfRoot(const Lanes numerator, const Lanes value) {
    const Lanes root = _mm_sqrt_ps(value);
    return _mm_and_ps(_mm_cmpgt_ps(root, _mm_setzero_ps()), _mm_div_ps(numerator, root));
}

/// acos of each lane within 2e-8 rad (Abramowitz and Stegun 4.4.46), without the library call.
Lanes fastAcos(const Lanes cosine) {
    const Lanes signBit = _mm_set1_ps(-0.f);
    const Lanes x = _mm_andnot_ps(signBit, _mm_min_ps(_mm_max_ps(cosine, _mm_set1_ps(-1.f)), _mm_set1_ps(1.f)));
    static constexpr f32 COEFFICIENTS[] = {-0.0012624911f, 0.0066700901f, -0.0170881256f, 0.0308918810f,
                                           -0.0501743046f, 0.0889789874f, -0.2145988016f, 1.5707963050f};
    Lanes poly = _mm_set1_ps(COEFFICIENTS[0]);
    for (i32 i = 1; i < 8; ++i) {
        poly = _mm_add_ps(_mm_set1_ps(COEFFICIENTS[i]), _mm_mul_ps(x, poly));
    }
    const Lanes angle = _mm_mul_ps(_mm_sqrt_ps(_mm_sub_ps(_mm_set1_ps(1.f), x)), poly);
    const Lanes negative = _mm_cmplt_ps(cosine, _mm_setzero_ps());
    const Lanes mirrored = _mm_sub_ps(_mm_set1_ps(std::numbers::pi_v<f32>), angle);
    return _mm_or_ps(_mm_and_ps(negative, mirrored), _mm_andnot_ps(negative, angle));
}

/// Normalises and encodes up to four sums (see `MeshNormalsCalculator::encodeNormal`).
void encodeNormals(const Point3* const sums, const i32 count, Dir* const out) {
    f32 x[4] = {}, y[4] = {}, z[4] = {};
    for (i32 i = 0; i < count; ++i) {
        x[i] = sums[i].x;
        y[i] = sums[i].y;
        z[i] = sums[i].z;
    }
    Lanes nx = _mm_loadu_ps(x), ny = _mm_loadu_ps(y), nz = _mm_loadu_ps(z);
    const Lanes lengthSquared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, nx), _mm_mul_ps(ny, ny)), _mm_mul_ps(nz, nz));
    const Lanes inverse = quotientOfRoot(_mm_set1_ps(1.f), lengthSquared);
    const Lanes zero = _mm_cmpeq_ps(inverse, _mm_setzero_ps());
    nx = _mm_or_ps(_mm_and_ps(zero, _mm_set1_ps(1.f)), _mm_andnot_ps(zero, _mm_mul_ps(nx, inverse)));
    ny = _mm_mul_ps(ny, inverse);
    nz = _mm_mul_ps(nz, inverse);
    const Lanes signBit = _mm_set1_ps(-0.f);
    const Lanes d = quotientOfRoot(_mm_set1_ps(1.f), _mm_add_ps(_mm_set1_ps(1.f), _mm_andnot_ps(signBit, nz)));
    const Lanes negative = _mm_cmplt_ps(nz, _mm_setzero_ps());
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
    buildSlots();
    Stack<Point3> sums;
    sums.resizeForOverwrite(mSlotMasks.size());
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
}

void MeshNormalsCalculator::buildSlots() {
    const i32 vertexCount = mMesh.getNumVerts();
    const i32 faceCount = mMesh.getNumFaces();
    const ::Face* const faces = mMesh.faces.data();
    // Large tables are sized without a value loop: each is filled below before it is read.
    mRuns.resizeForOverwrite(vertexCount);
    std::fill(mRuns.begin(), mRuns.end(), VertexRun());
    mFaceTable.resizeForOverwrite(faceCount * 6);
    VertexRun* const runs = mRuns.data();
    i32* const table = mFaceTable.data();

    // Each vertex can need at most one slot per face using it: the prefix sums of those uses give room for every run.
    Stack<u32> capacityStart;
    capacityStart.resizeForOverwrite(vertexCount + 1);
    std::fill(capacityStart.begin(), capacityStart.end(), 0u);
    for (i32 f = 0; f < faceCount; ++f) {
        for (const DWORD v : faces[f].v) {
            ++capacityStart[i32(v) + 1];
        }
    }
    for (i32 v = 0; v < vertexCount; ++v) {
        capacityStart[v + 1] += capacityStart[v];
    }
    // A corner's entry holds its group's place in the vertex's group slots, or for group 0 the one's complement of
    // its place among the vertex's group-0 slots, until the runs' final starts are known.
    Stack<DWORD> spacious;
    spacious.resizeForOverwrite(i32(capacityStart[vertexCount]));
    for (i32 f = 0; f < faceCount; ++f) {
        const ::Face& face = faces[f];
        const DWORD group = face.smGroup;
        i32* const entry = &table[f * 6];
        for (i32 corner = 0; corner < 3; ++corner) {
            const i32 v = i32(face.v[corner]);
            entry[corner] = v;
            VertexRun& run = runs[v];
            if (group == 0) {
                entry[3 + corner] = ~i32(run.zeroSlots++);
                continue;
            }
            DWORD* const begin = &spacious[i32(capacityStart[v])];
            const u32 place = u32(std::find(begin, begin + run.groupSlots, group) - begin);
            if (place == run.groupSlots) {
                begin[run.groupSlots++] = group;
            }
            entry[3 + corner] = i32(place);
        }
    }

    // Compact the runs one after another, group-0 slots at the end of each.
    u32 next = 0;
    for (i32 v = 0; v < vertexCount; ++v) {
        runs[v].start = next;
        next += runs[v].groupSlots + runs[v].zeroSlots;
    }
    mSlotMasks.resizeForOverwrite(i32(next));
    DWORD* const masks = mSlotMasks.data();
    for (i32 v = 0; v < vertexCount; ++v) {
        const VertexRun& run = runs[v];
        std::copy_n(&spacious[i32(capacityStart[v])], run.groupSlots, &masks[run.start]);
        std::fill_n(&masks[run.start + run.groupSlots], run.zeroSlots, DWORD(0));
    }
}

i32 MeshNormalsCalculator::takeCornerSlot(const i32 face, const i32 corner) {
    i32* const entry = &mFaceTable[face * 6];
    const VertexRun& run = mRuns[entry[corner]];
    const i32 place = entry[3 + corner];
    entry[3 + corner] = i32(run.start) + (place >= 0 ? place : i32(run.groupSlots) + ~place);
    return entry[3 + corner];
}

void MeshNormalsCalculator::normalsFromSmoothingGroups(Stack<Point3>& sums) {
    const i32 faceCount = mMesh.getNumFaces();
    const ::Face* const faces = mMesh.faces.data();
    const Point3* const verts = mMesh.verts.data();
    const VertexRun* const runs = mRuns.data();
    const DWORD* const masks = mSlotMasks.data();
    Point3* const out = sums.data();
    for (i32 f = 0; f < faceCount; ++f) {
        const ::Face& face = faces[f];
        const Point3& p0 = verts[face.v[0]];
        const Point3& p1 = verts[face.v[1]];
        const Point3& p2 = verts[face.v[2]];
        const Point3 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
        const Point3 cross = e0 ^ e1;
        const f32 squared0 = e0.LengthSquared();
        // One root and division each for the normal's length and the two corner-angle cosines; a zero-length edge
        // makes a right angle.
        f32 q[4];
        _mm_storeu_ps(q, quotientOfRoot(lanes(1.f, e0 % -e2, e1 % -e0, 0.f),
                                        lanes(cross.LengthSquared(), squared0 * e2.LengthSquared(),
                                              e1.LengthSquared() * squared0, 0.f)));
        const Point3 faceNormal = cross * q[0];
        const DWORD group = face.smGroup;
        if (group == 0) {
            for (i32 corner = 0; corner < 3; ++corner) {
                out[takeCornerSlot(f, corner)] = faceNormal;
            }
            continue;
        }
        f32 angles[4];
        _mm_storeu_ps(angles, fastAcos(_mm_loadu_ps(q)));
        angles[0] = angles[1];
        angles[1] = angles[2];
        angles[2] = std::numbers::pi_v<f32> - angles[0] - angles[1];
        for (i32 corner = 0; corner < 3; ++corner) {
            const VertexRun& run = runs[face.v[corner]];
            const i32 slot = takeCornerSlot(f, corner);
            const Point3 weighted = faceNormal * angles[corner];
            if (run.groupSlots == 1) {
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

void MeshNormalsCalculator::normalsFromMesh(Stack<Point3>& sums) {
    for (i32 v = 0; v < mMesh.getNumVerts(); ++v) {
        const RVertex& rv = mMesh.getRVert(v);
        const VertexRun& run = mRuns[v];
        for (u32 s = run.start; s < run.start + run.groupSlots; ++s) {
            if (rv.NormalCount() <= 1) {
                sums[i32(s)] = rv.rn.getNormal();
                continue;
            }
            for (const RNormal& normal : rv.ern) {
                if (mSlotMasks[i32(s)] & normal.getSmGroup()) {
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
