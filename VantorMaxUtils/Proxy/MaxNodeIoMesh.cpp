/*
 * Feeds a node's animated render mesh, sample by sample, to whatever writes a proxy file. Sample
 * numbers become times in ticks, meshOf evaluates the node at that time and holds on to the latest
 * mesh, and the bounds, the point cloud and readSample draw on it. Asking for several things about
 * one sample in a row therefore evaluates the node once. readSample also reports progress, and
 * after a confirmed cancel it refuses further samples.
 */
#include "VantorMaxUtils/Proxy/MaxNodeIoMesh.h"

#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxUtils/Proxy/ProxyMessages.h"
#include "VantorMaxUtils/Proxy/ProxySamples.h"

#include "tulmarwx/MessageDialog.h"

#include <algorithm>
#include <limits>

namespace Tulmar::Vantor {

// Integer division with a floor of one tick. At 160 ticks per frame, 4 samples give 40 ticks, 3
// give 53 and 200 would give 0, which becomes 1. A count of zero or less means one sample per
// frame.
i32 proxyTicksPerSample(const i32 samplesPerFrame) {
    return std::max(samplesPerFrame > 0 ? GetTicksPerFrame() / samplesPerFrame : GetTicksPerFrame(), 1);
}

// Both end frames count. Frames 0 to 10 at 160 ticks are 1760 ticks: 44 samples at a step of 40,
// and 34 at a step of 53, since a started step counts as a sample.
i64 proxySampleCount(const i32 frameFrom, const i32 frameTo, const i32 samplesPerFrame) {
    const i64 ticks = (i64(frameTo) - i64(frameFrom) + 1) * GetTicksPerFrame();
    const i64 step = proxyTicksPerSample(samplesPerFrame);
    return ticks <= 0 ? ticks : (ticks + step - 1) / step;
}

// The sample count is clamped to 0 and the i32 maximum before it is narrowed, so an empty range
// gives no samples. Object and material names are read once, here.
MaxNodeIoMesh::MaxNodeIoMesh(INode* node, const i32 frameFrom, const i32 frameTo, const i32 samplesPerFrame,
                             const u64 pointCloudSize)
    : mNode(node)
    , mStart(i64(frameFrom) * GetTicksPerFrame())
    , mTicksPerSample(proxyTicksPerSample(samplesPerFrame))
    , mSampleCount(i32(
          std::clamp<i64>(proxySampleCount(frameFrom, frameTo, samplesPerFrame), 0, std::numeric_limits<i32>::max())))
    , mObjectName(node != nullptr ? String(node->GetName()) : String())
    , mMaterialName(node != nullptr && node->GetMtl() != nullptr ? String(node->GetMtl()->GetName().data())
                                                                 : String(u"[none]"))
    , mPointCloudSize(pointCloudSize) {}

MaxNodeIoMesh::~MaxNodeIoMesh() {
    releaseMesh();
}

f64 MaxNodeIoMesh::startTimeUs() const {
    return f64(mStart) / TICKS_PER_MICROSECOND;
}

f64 MaxNodeIoMesh::timeStepUs() const {
    return f64(mTicksPerSample) / TICKS_PER_MICROSECOND;
}

// System units per metre: with centimetres as the system unit the master scale is 0.01 and the
// result 100.
f64 MaxNodeIoMesh::units() const {
    return 1. / GetMasterScale(UNITS_METERS);
}

// Deletes the mesh only when GetRenderMesh gave it away; otherwise it belongs to the object.
// Resetting the sample to -1 marks nothing as held.
void MaxNodeIoMesh::releaseMesh() {
    if (mDeleteMesh && mMesh != nullptr) {
        delete mMesh;
    }
    mMesh = nullptr;
    mDeleteMesh = false;
    mCurrentSample = -1;
}

::Mesh* MaxNodeIoMesh::meshOf(const i32 sample) {
    if (sample == mCurrentSample) {
        return mMesh;
    }
    releaseMesh();
    // Recorded before the checks below, so a failure is remembered as well: asking again for the
    // same sample returns null without a second message.
    mCurrentSample = sample;
    if (mNode == nullptr || sample < 0 || sample >= mSampleCount) {
        return nullptr;
    }
    // Computed in 64 bits and clamped, so a far frame ends at the limit of TimeValue and does not
    // wrap.
    const i64 ticks = mStart + i64(sample) * mTicksPerSample;
    const TimeValue t = TimeValue(std::clamp<i64>(ticks, std::numeric_limits<TimeValue>::min(),
                                                  std::numeric_limits<TimeValue>::max()));
    ::Object* const object = mNode->EvalWorldState(t).obj;
    auto* const geometry = dynamic_cast<GeomObject*>(object);
    // The cast of a null object gives null, so this first test also guards the call on `object`.
    if (geometry == nullptr || !object->CanConvertToType(triObjectClassID)) {
        showProxyMessage(u"Vantor Error",
                         u"Proxy can only by created from a geometric object convertable to triangles.",
                         Wx::ICON_ERROR);
        return nullptr;
    }
    NullView view;
    BOOL needDelete = FALSE;
    mMesh = geometry->GetRenderMesh(t, mNode, view, needDelete);
    // Remembers whether the mesh is ours to delete, and so whether readSample may edit it
    // directly.
    mDeleteMesh = needDelete != FALSE;
    return mMesh;
}

// Bounds are in the object's own units; without a mesh the box stays as it was constructed.
AxisBox MaxNodeIoMesh::boundingBox(const i32 sample) {
    AxisBox box;
    if (::Mesh* const mesh = meshOf(sample)) {
        for (const Point3& p : mesh->verts) {
            box.include(Pos(p.x, p.y, p.z));
        }
    }
    return box;
}

Stack<Pos> MaxNodeIoMesh::pointCloud(const i32 sample, const f32 factor) {
    ::Mesh* const mesh = meshOf(sample);
    if (mesh == nullptr) {
        return {};
    }
    // The factor is a share of the configured cloud size: 1000 points at 0.25 ask for 250. The
    // product is limited before the conversion to i32.
    const f64 wanted = f64(mPointCloudSize) * f64(std::clamp(factor, 0.f, 1.f));
    return sampleMeshSurfacePoints(*mesh, i32(std::min(wanted, f64(std::numeric_limits<i32>::max()))));
}

bool MaxNodeIoMesh::goOn(const i32 sample) {
    Interface* const ip = GetCOREInterface();
    // Sample 5 of 20 shows 25 percent; a count of zero shows 100 and avoids the division.
    ip->ProgressUpdate(mSampleCount > 0 ? i32(100. * sample / mSampleCount) : 100);
    if (!ip->GetCancel()) {
        return true;
    }
    if (!ip->GetQuietMode() &&
        !Wx::showYesNoDialog(ip->GetMAXHWnd(), u"Vantor", u"Really cancel Vantor proxy creation?", Wx::ICON_QUESTION)) {
        // The request has to be withdrawn, or the next sample would find it still set and ask
        // again.
        ip->SetCancel(FALSE);
        return true;
    }
    // readSample tests this before calling goOn, so a confirmed cancel ends later reads without
    // another question.
    mCancelled = true;
    return false;
}

// The receiver is called in the order positions, normals, map channels, faces; MaxMeshSample
// relies on the channels coming before the faces.
bool MaxNodeIoMesh::readSample(const i32 sample, Io::IMeshSnapshotReceiver& receiver) {
    if (mCancelled || !goOn(sample)) {
        return false;
    }
    ::Mesh* const source = meshOf(sample);
    if (source == nullptr) {
        return false;
    }
    // Explicit normals are specified and checked first, on a copy when the mesh is the object's own.
    ::Mesh copy;
    ::Mesh* mesh = source;
    if (!mDeleteMesh) {
        copy = *source;
        mesh = &copy;
    }
    MeshNormalSpec* const normals = mesh->SpecifyNormals();
    normals->SetParent(mesh);
    normals->CheckNormals();

    Stack<Pos> positions;
    positions.reserve(mesh->getNumVerts());
    for (const Point3& p : mesh->verts) {
        positions.push(Pos(p.x, p.y, p.z));
    }
    receiver.setPositions(positions);

    Stack<Dir> normalList;
    normalList.reserve(normals->GetNumNormals());
    for (i32 i = 0; i < normals->GetNumNormals(); ++i) {
        const Point3& n = normals->Normal(i);
        normalList.push(Dir(n.x, n.y, n.z));
    }
    receiver.setNormals(normalList);

    // The file keeps at most MESH_FACE_MAP_CHANNELS channels: the first texture channels that hold vertices.
    Stack<Io::MeshMapChannel> channels;
    Stack<i32> channelIds;
    for (i32 mp = 1; mp < mesh->getNumMaps() && channels.size() < Io::MESH_FACE_MAP_CHANNELS; ++mp) {
        // The map faces are read below with the mesh's face index, so a channel with a different
        // face count is skipped.
        if (!mesh->mapSupport(mp) || mesh->getNumMapVerts(mp) == 0 || mesh->getNumMapFaces(mp) != mesh->getNumFaces()) {
            continue;
        }
        Io::MeshMapChannel& channel = channels.emplace();
        channel.channel = mp;
        const UVVert* const vertices = mesh->mapVerts(mp);
        for (i32 i = 0; i < mesh->getNumMapVerts(mp); ++i) {
            channel.vertices.push(Io::MapVertex(vertices[i].x, vertices[i].y, vertices[i].z));
        }
        channelIds.push(mp);
    }
    receiver.setMapChannels(channels);

    Stack<Io::MeshFace> faces;
    faces.reserve(mesh->getNumFaces());
    for (i32 f = 0; f < mesh->getNumFaces(); ++f) {
        const Face& in = mesh->faces[size_t(f)];
        Io::MeshFace& out = faces.emplace();
        for (i32 corner = 0; corner < 3; ++corner) {
            out.vertices[corner] = u32(in.v[corner]);
            // A negative id would turn into a huge unsigned index, so it is stored as 0.
            out.normals[corner] = u32(std::max(normals->Face(f).GetNormalID(corner), 0));
        }
        for (i32 c = 0; c < channelIds.size(); ++c) {
            // c is the slot in the file, not the channel number: with channels 1 and 3 kept, slot
            // 0 reads channel 1 and slot 1 reads channel 3.
            const TVFace& mapFace = mesh->mapFaces(channelIds[c])[f];
            for (i32 corner = 0; corner < 3; ++corner) {
                out.mapFaces[c][corner] = u32(mapFace.t[corner]);
            }
        }
        out.materialId = in.getMatID();
        out.edgeVisibility = in.flags & EDGE_ALL;
    }
    receiver.setFaces(faces);
    return true;
}

} // namespace Tulmar::Vantor
