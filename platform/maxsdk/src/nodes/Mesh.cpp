/*
 * Implements a triangle mesh with map channels, normals, a bounding box, drawing and hit testing.
 * Channel 0 lives in vertCol and vcFace, channel 1 in tVerts and tvFace, and higher ones in
 * mChannels; channelVerts and channelFaces hide that split from the other methods. Normals and the
 * box are caches, built when first asked for and marked stale when vertices or faces are resized.
 * Code that writes to verts or faces directly has to call the matching Invalidate method itself.
 * Explicit normals, once specified, win over the built ones.
 */
#include "maxsdk/Mesh.h"

#include "maxsdk/Nitrous.h"

#include "maxsdk/GraphicsWindow.h"

#include <algorithm>

namespace {

// Without keep the old items go first, so that all n come out fresh; with keep, growing from 3 to
// 5 preserves three and adds two. A negative n counts as 0.
template <typename T> void resize(std::vector<T>& items, const int n, const BOOL keep) {
    if (!keep) {
        items.clear();
    }
    items.resize(size_t(std::max(n, 0)));
}

} // namespace

// Clears the three edge bits before setting them, so that an edge passed as 0 becomes invisible;
// the other flags stay.
void Face::setEdgeVisFlags(const int va, const int vb, const int vc) {
    flags &= ~EDGE_ALL;
    flags |= (va ? EDGE_A : 0u) | (vb ? EDGE_B : 0u) | (vc ? EDGE_C : 0u);
}

// The edge number is the bit position, so edge 2 changes the bit of value 4. Only 0 to 2 name
// edges.
void Face::setEdgeVis(const int edge, const int visFlag) {
    const DWORD bit = 1u << edge;
    flags = visFlag ? (flags | bit) : (flags & ~bit);
}

// A single normal sits in rn, several in ern. Groups are bit masks, so a face in groups 6 matches
// a normal with mask 2. The first match wins, and without one the first normal serves.
const Point3& RVertex::normalFor(const DWORD smGroup) const {
    if (NormalCount() <= 1) {
        return rn.getNormal();
    }
    for (const RNormal& n : ern) {
        if (n.getSmGroup() & smGroup) {
            return n.getNormal();
        }
    }
    return ern.front().getNormal();
}

Mesh::Mesh(const Mesh& other) {
    *this = other;
}

BaseInterface* Mesh::GetInterface(const Interface_ID& id) {
    return id == MaxSDK::Graphics::IMESH_DISPLAY2_INTERFACE_ID ? mDisplay : nullptr;
}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) {
        return *this;
    }
    verts = other.verts;
    faces = other.faces;
    tVerts = other.tVerts;
    tvFace = other.tvFace;
    vertCol = other.vertCol;
    vcFace = other.vcFace;
    mNumMaps = other.mNumMaps;
    mVcUsed = other.mVcUsed;
    mTvUsed = other.mTvUsed;
    mChannels = other.mChannels;
    mFaceNormals = other.mFaceNormals;
    mRVerts = other.mRVerts;
    mNormalsBuilt = other.mNormalsBuilt;
    mSmoothFlags = other.mSmoothFlags;
    mSpecified = other.mSpecified;
    mNormalSpec = other.mNormalSpec;
    // The copy's explicit normals belong to the copy.
    mNormalSpec.SetParent(this);
    mBox = other.mBox;
    mBoxBuilt = other.mBoxBuilt;
    mEdgeList = other.mEdgeList;
    return *this;
}

Mesh::~Mesh() = default;

// Resets by assigning a default mesh, so it clears exactly what operator= copies. A new member has
// to be added there to be reset here.
void Mesh::Init() {
    *this = Mesh();
}

// The face list is unchanged, so only the normals and the box go stale; setNumFaces also drops the
// strips.
BOOL Mesh::setNumVerts(const int n, const BOOL keep, BOOL) {
    resize(verts, n, keep);
    InvalidateGeomCache();
    return TRUE;
}

BOOL Mesh::setNumFaces(const int n, const BOOL keep, BOOL) {
    resize(faces, n, keep);
    InvalidateTopologyCache();
    return TRUE;
}

// The texture vertex calls work on channel 1 and the vertex colour calls below on channel 0.
BOOL Mesh::setNumTVerts(const int n, const BOOL keep) {
    setNumMapVerts(1, n, keep);
    return TRUE;
}

BOOL Mesh::setNumTVFaces(const int n, const BOOL keep, int) {
    setNumMapFaces(1, n, keep);
    return TRUE;
}

BOOL Mesh::setNumVertCol(const int n, const BOOL keep) {
    setNumMapVerts(0, n, keep);
    return TRUE;
}

BOOL Mesh::setNumVCFaces(const int n, const BOOL keep, int) {
    setNumMapFaces(0, n, keep);
    return TRUE;
}

// Reuses the const lookup. Casting the const away is allowed because this object is not const
// here.
std::vector<UVVert>* Mesh::channelVerts(const int mp) {
    return const_cast<std::vector<UVVert>*>(static_cast<const Mesh*>(this)->channelVerts(mp));
}

std::vector<TVFace>* Mesh::channelFaces(const int mp) {
    return const_cast<std::vector<TVFace>*>(static_cast<const Mesh*>(this)->channelFaces(mp));
}

const std::vector<UVVert>* Mesh::channelVerts(const int mp) const {
    if (mp == 0) {
        return &vertCol;
    }
    if (mp == 1) {
        return &tVerts;
    }
    // mNumMaps counts channels 0 and 1 too, so mChannels has two entries fewer: channel 5 is at
    // index 3. A channel outside the range gives null.
    return mp > 1 && mp < mNumMaps ? &mChannels[size_t(mp - 2)].verts : nullptr;
}

const std::vector<TVFace>* Mesh::channelFaces(const int mp) const {
    if (mp == 0) {
        return &vcFace;
    }
    if (mp == 1) {
        return &tvFace;
    }
    return mp > 1 && mp < mNumMaps ? &mChannels[size_t(mp - 2)].faces : nullptr;
}

// Channels 0 and 1 also count as used when they have faces, whatever their flag says; higher
// channels go by the flag alone.
bool Mesh::channelUsed(const int mp) const {
    if (mp == 0) {
        return mVcUsed || !vcFace.empty();
    }
    if (mp == 1) {
        return mTvUsed || !tvFace.empty();
    }
    return mp > 1 && mp < mNumMaps && mChannels[size_t(mp - 2)].used;
}

void Mesh::setChannelUsed(const int mp, const bool used) {
    if (mp == 0) {
        mVcUsed = used;
    } else if (mp == 1) {
        mTvUsed = used;
    } else {
        // The channel must exist already; setMapSupport grows the list before it comes here.
        mChannels[size_t(mp - 2)].used = used;
    }
}

// An n of 5 leaves three entries in mChannels. Without keep, channels 0 and 1 are emptied and
// marked unused, since they can't be removed.
void Mesh::setNumMaps(const int n, const BOOL keep) {
    // Channels 0 and 1 always exist.
    const int count = std::clamp(n, 2, MAX_MESHMAPS);
    if (!keep) {
        mChannels.clear();
        for (int mp = 0; mp < 2; ++mp) {
            setMapSupport(mp, FALSE);
        }
    }
    mChannels.resize(size_t(count - 2));
    mNumMaps = count;
}

BOOL Mesh::mapSupport(const int mp) const {
    return channelUsed(mp);
}

void Mesh::setMapSupport(const int mp, const BOOL support) {
    if (mp < 0 || mp >= MAX_MESHMAPS) {
        return;
    }
    // Turning on channel 4 of a mesh with two channels grows the count to 5, which creates 2 and 3
    // on the way.
    if (support && mp >= mNumMaps) {
        setNumMaps(mp + 1, TRUE);
    }
    // Reached when a channel that doesn't exist is turned off; the lookups below would give null
    // for it.
    if (mp >= mNumMaps) {
        return;
    }
    if (!support) {
        channelVerts(mp)->clear();
        channelFaces(mp)->clear();
    } else if (int(channelFaces(mp)->size()) != getNumFaces()) {
        // A new channel gets one map face per face, as the mesh's faces are mapped through it.
        channelFaces(mp)->resize(faces.size());
    }
    setChannelUsed(mp, support);
}

int Mesh::getNumMapVerts(const int mp) const {
    const auto* v = channelVerts(mp);
    return v && channelUsed(mp) ? int(v->size()) : 0;
}

int Mesh::getNumMapFaces(const int mp) const {
    const auto* f = channelFaces(mp);
    return f && channelUsed(mp) ? int(f->size()) : 0;
}

void Mesh::setNumMapVerts(const int mp, const int n, const BOOL keep) {
    if (mp < 0 || mp >= MAX_MESHMAPS) {
        return;
    }
    // Support comes first because a channel past the end has no vertex list to resize until it is
    // created.
    if (!mapSupport(mp)) {
        setMapSupport(mp, TRUE);
    }
    resize(*channelVerts(mp), n, keep);
}

void Mesh::setNumMapFaces(const int mp, const int n, const BOOL keep, int) {
    if (mp < 0 || mp >= MAX_MESHMAPS) {
        return;
    }
    if (!mapSupport(mp)) {
        setMapSupport(mp, TRUE);
    }
    resize(*channelFaces(mp), n, keep);
}

// The pointer goes stale when the channel is resized or turned off.
UVVert* Mesh::mapVerts(const int mp) {
    return channelUsed(mp) ? channelVerts(mp)->data() : nullptr;
}

TVFace* Mesh::mapFaces(const int mp) {
    return channelUsed(mp) ? channelFaces(mp)->data() : nullptr;
}

// Gives each face a normal, then each vertex one normal per cluster of faces with overlapping
// smoothing groups. A face joins the first cluster that shares a bit and widens its mask: after
// faces with groups 1 and 3 the mask is 3, so a face with group 2 joins too. Faces without a group
// add nothing to the vertices.
void Mesh::buildNormals() {
    mFaceNormals.assign(faces.size(), Point3());
    mRVerts.assign(verts.size(), RVertex());
    // Per vertex, groups of faces that share smoothing groups, with their summed face normals.
    struct Group {
        DWORD smGroup;
        Point3 sum;
    };
    std::vector<std::vector<Group>> groups(verts.size());
    for (size_t f = 0; f < faces.size(); ++f) {
        const Face& face = faces[f];
        // A face that names a missing vertex keeps its default normal and is left out of the sums.
        if (face.v[0] >= verts.size() || face.v[1] >= verts.size() || face.v[2] >= verts.size()) {
            continue;
        }
        const Point3& a = verts[face.v[0]];
        // Normalized before it is summed, so large and small faces weigh the same in a vertex
        // normal.
        const Point3 n = ((verts[face.v[1]] - a) ^ (verts[face.v[2]] - a)).Normalize();
        mFaceNormals[f] = n;
        if (face.smGroup == 0) {
            continue;
        }
        for (const DWORD v : face.v) {
            auto& list = groups[v];
            auto found =
                std::find_if(list.begin(), list.end(), [&](const Group& g) { return g.smGroup & face.smGroup; });
            if (found == list.end()) {
                list.push_back({face.smGroup, n});
            } else {
                found->smGroup |= face.smGroup;
                found->sum += n;
            }
        }
    }
    for (size_t v = 0; v < verts.size(); ++v) {
        RVertex& rv = mRVerts[v];
        const auto& list = groups[v];
        // The count tells readers where to look, so it has to agree with the branch below: one
        // normal goes to rn, several to ern.
        rv.rFlags = DWORD(list.size()) & NORCT_MASK;
        if (list.size() == 1) {
            rv.rn.setNormal(list[0].sum.Normalize());
            rv.rn.setSmGroup(list[0].smGroup);
        } else {
            for (const Group& g : list) {
                RNormal n;
                n.setNormal(g.sum.Normalize());
                n.setSmGroup(g.smGroup);
                rv.ern.push_back(n);
            }
        }
    }
    mNormalsBuilt = true;
}

void Mesh::checkNormals(BOOL) {
    if (!mNormalsBuilt) {
        buildNormals();
    }
}

// Returns a reference into the cache, which the next rebuild replaces. A vertex with several
// normals gives its first.
Point3& Mesh::getNormal(const int vertex) {
    checkNormals();
    RVertex& rv = mRVerts[size_t(vertex)];
    return rv.NormalCount() > 1 ? rv.ern.front().getNormal() : rv.rn.getNormal();
}

// Tries the explicit normal first, then the flat face normal for a face without smoothing groups,
// and last the vertex normal that matches the face's groups.
Point3 Mesh::getCornerNormal(const int face, const int corner) {
    if (mSpecified) {
        if (const Point3* n = mNormalSpec.cornerNormal(face, corner)) {
            return *n;
        }
    }
    checkNormals();
    const Face& f = faces[size_t(face)];
    if (f.smGroup == 0) {
        return mFaceNormals[size_t(face)];
    }
    return mRVerts[f.v[corner]].normalFor(f.smGroup);
}

MeshNormalSpec* Mesh::SpecifyNormals() {
    mSpecified = true;
    mNormalSpec.SetParent(this);
    return &mNormalSpec;
}

void Mesh::ClearSpecifiedNormals() {
    mSpecified = false;
    mNormalSpec.ClearAll();
}

void Mesh::buildBoundingBox() {
    mBox.Init();
    for (const Point3& p : verts) {
        mBox += p;
    }
    mBoxBuilt = true;
}

// With a matrix each vertex is transformed, because a box around the transformed cached box could
// be larger than the mesh needs. That result is not cached.
Box3 Mesh::getBoundingBox(Matrix3* tm) {
    if (tm) {
        Box3 box;
        for (const Point3& p : verts) {
            box += tm->PointTransform(p);
        }
        return box;
    }
    if (!mBoxBuilt) {
        buildBoundingBox();
    }
    return mBox;
}

void Mesh::InvalidateGeomCache() {
    mNormalsBuilt = false;
    mBoxBuilt = false;
}

void Mesh::InvalidateTopologyCache() {
    InvalidateGeomCache();
    InvalidateStrips();
}

void Mesh::render(GraphicsWindow* gw, Material* ma, RECT*, int, int) {
    if (gw == nullptr) {
        return;
    }
    if (ma != nullptr) {
        gw->setMaterial(*ma);
    }
    // Each visible face is drawn as a closed outline of three points; faces with an index past the
    // vertices are skipped.
    for (const Face& face : faces) {
        if (face.Hidden() || face.v[0] >= verts.size() || face.v[1] >= verts.size() || face.v[2] >= verts.size()) {
            continue;
        }
        Point3 corners[3] = {verts[face.v[0]], verts[face.v[1]], verts[face.v[2]]};
        gw->polyline(3, corners, nullptr, TRUE, nullptr);
    }
}

// Tests for a hit by drawing with GW_PICK set. The hit code is cleared before drawing, or a hit
// from an earlier test would count, and the previous limits are put back before the result is
// read.
BOOL Mesh::select(GraphicsWindow* gw, Material* ma, HitRegion* hr, int, int numMat) {
    if (gw == nullptr || hr == nullptr) {
        return FALSE;
    }
    const DWORD limits = gw->getRndLimits();
    gw->setRndLimits(limits | GW_PICK);
    gw->setHitRegion(hr);
    gw->clearHitCode();
    render(gw, ma, nullptr, 0, numMat);
    gw->setRndLimits(limits);
    return gw->checkHitCode();
}
