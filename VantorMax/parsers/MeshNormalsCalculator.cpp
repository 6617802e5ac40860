#include "VantorMax/parsers/MeshNormalsCalculator.h"

#include "tulmar/core/DebugLogger.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

Point3 normalisedOrZero(const Point3& v) {
    const float length = v.Length();
    return length > 0.f ? v * (1.f / length) : Point3(0.f, 0.f, 0.f);
}

/// acos within 2e-8 rad (Abramowitz and Stegun 4.4.46), without the library call: the normals of a large mesh
/// take two per face.
f32 fastAcos(const f32 cosine) {
    const f32 x = std::abs(std::clamp(cosine, -1.f, 1.f));
    const f32 poly =
        1.5707963050f +
        x * (-0.2145988016f +
             x * (0.0889789874f +
                  x * (-0.0501743046f +
                       x * (0.0308918810f + x * (-0.0170881256f + x * (0.0066700901f + x * -0.0012624911f))))));
    const f32 angle = std::sqrt(1.f - x) * poly;
    return cosine < 0.f ? std::numbers::pi_v<f32> - angle : angle;
}

/// The angle between the edges `a` and `b` that leave one corner, from their squared lengths; a zero-length
/// edge makes a right angle.
f32 cornerAngle(const Point3& a, const Point3& b, const f32 aSquared, const f32 bSquared) {
    const f32 lengths = std::sqrt(aSquared * bSquared);
    return fastAcos(lengths > 0.f ? (a % b) / lengths : 0.f);
}

} // namespace

MeshNormalsCalculator::MeshNormalsCalculator(::Mesh& mesh)
    : mMesh(mesh) {}

Dir MeshNormalsCalculator::encodeNormal(const Point3& normal) {
    const Point3 n = normal.LengthSquared() > 0.f ? normal : Point3(1.f, 0.f, 0.f);
    const f32 d = 1.f / std::sqrt(1.f + std::abs(n.z));
    const f32 sign = n.z >= 0.f ? 1.f : -1.f;
    return Dir(n.x * d, sign * (n.y * d + 2.f), 0.f);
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
    for (i32 slot = 0; slot < sums.size(); ++slot) {
        normals[slot] = encodeNormal(normalisedOrZero(sums[slot]));
    }
}

void MeshNormalsCalculator::buildSlots() {
    const i32 vertexCount = mMesh.getNumVerts();
    const i32 faceCount = mMesh.getNumFaces();
    // Large tables are sized without a value loop: each is filled below before it is read.
    mRuns.resizeForOverwrite(vertexCount);
    std::fill(mRuns.begin(), mRuns.end(), VertexRun());
    mFaceTable.resizeForOverwrite(faceCount * 6);

    // Each vertex can need at most one slot per face using it: the prefix sums of those uses give room for every run.
    Stack<u32> capacityStart;
    capacityStart.resizeForOverwrite(vertexCount + 1);
    std::fill(capacityStart.begin(), capacityStart.end(), 0u);
    for (const ::Face& face : mMesh.faces) {
        for (const DWORD v : face.v) {
            ++capacityStart[i32(v) + 1];
        }
    }
    for (i32 v = 0; v < vertexCount; ++v) {
        capacityStart[v + 1] += capacityStart[v];
    }
    Stack<DWORD> spacious;
    spacious.resizeForOverwrite(i32(capacityStart[vertexCount]));
    for (i32 f = 0; f < faceCount; ++f) {
        const ::Face& face = mMesh.faces[size_t(f)];
        for (i32 corner = 0; corner < 3; ++corner) {
            const i32 v = i32(face.v[corner]);
            mFaceTable[f * 6 + corner] = v;
            VertexRun& run = mRuns[v];
            if (face.smGroup == 0) {
                ++run.zeroSlots;
                continue;
            }
            DWORD* const begin = &spacious[i32(capacityStart[v])];
            if (std::find(begin, begin + run.groupSlots, face.smGroup) == begin + run.groupSlots) {
                begin[run.groupSlots++] = face.smGroup;
            }
        }
    }

    // Compact the runs one after another, group-0 slots at the end of each.
    u32 next = 0;
    for (i32 v = 0; v < vertexCount; ++v) {
        mRuns[v].start = next;
        next += mRuns[v].groupSlots + mRuns[v].zeroSlots;
    }
    mSlotMasks.resizeForOverwrite(i32(next));
    std::fill(mSlotMasks.begin(), mSlotMasks.end(), DWORD(0));
    for (i32 v = 0; v < vertexCount; ++v) {
        std::copy_n(&spacious[i32(capacityStart[v])], mRuns[v].groupSlots, &mSlotMasks[i32(mRuns[v].start)]);
    }
}

i32 MeshNormalsCalculator::takeCornerSlot(const i32 vertex, const DWORD group) {
    VertexRun& run = mRuns[vertex];
    if (group == 0) {
        const u32 taken = std::min(run.zeroTaken, run.zeroSlots - 1);
        run.zeroTaken = std::min(run.zeroTaken + 1, run.zeroSlots);
        return i32(run.start + run.groupSlots + taken);
    }
    const DWORD* const begin = &mSlotMasks[i32(run.start)];
    return i32(run.start + u32(std::find(begin, begin + run.groupSlots, group) - begin));
}

void MeshNormalsCalculator::normalsFromSmoothingGroups(Stack<Point3>& sums) {
    for (i32 f = 0; f < mMesh.getNumFaces(); ++f) {
        const ::Face& face = mMesh.faces[size_t(f)];
        const Point3& p0 = mMesh.verts[face.v[0]];
        const Point3& p1 = mMesh.verts[face.v[1]];
        const Point3& p2 = mMesh.verts[face.v[2]];
        const Point3 e[3] = {p1 - p0, p2 - p1, p0 - p2};
        const Point3 faceNormal = normalisedOrZero(e[0] ^ e[1]);
        const DWORD group = face.smGroup;
        f32 angles[3] = {1.f, 1.f, 1.f};
        if (group != 0) {
            const f32 squared[3] = {e[0].LengthSquared(), e[1].LengthSquared(), e[2].LengthSquared()};
            angles[0] = cornerAngle(e[0], -e[2], squared[0], squared[2]);
            angles[1] = cornerAngle(e[1], -e[0], squared[1], squared[0]);
            angles[2] = std::numbers::pi_v<f32> - angles[0] - angles[1];
        }
        for (i32 corner = 0; corner < 3; ++corner) {
            const i32 v = i32(face.v[corner]);
            const i32 slot = takeCornerSlot(v, group);
            mFaceTable[f * 6 + 3 + corner] = slot;
            if (group == 0) {
                sums[slot] = faceNormal;
                continue;
            }
            const VertexRun& run = mRuns[v];
            for (u32 s = run.start; s < run.start + run.groupSlots; ++s) {
                if (mSlotMasks[i32(s)] & group) {
                    sums[i32(s)] += faceNormal * angles[corner];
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
            const i32 slot = takeCornerSlot(i32(face.v[corner]), face.smGroup);
            mFaceTable[f * 6 + 3 + corner] = slot;
            if (face.smGroup == 0) {
                sums[slot] = mMesh.getFaceNormal(f);
            }
        }
    }
}

} // namespace Tulmar::Vantor
