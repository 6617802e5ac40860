#pragma once

// Triangle meshes: vertices, faces, map channels and normals.

#include "maxsdk/Matrix3.h"
#include "maxsdk/Ids.h"
#include "maxsdk/MeshNormals.h"

#include <vector>

class BaseInterface;

class GraphicsWindow;
struct HitRegion;
struct Material;

using MtlID = USHORT;
using UVVert = Point3;
using VertColor = Point3;

// Face flags. The material id sits in the upper 16 bits.
inline constexpr DWORD EDGE_A = 1u << 0;
inline constexpr DWORD EDGE_B = 1u << 1;
inline constexpr DWORD EDGE_C = 1u << 2;
inline constexpr DWORD EDGE_ALL = EDGE_A | EDGE_B | EDGE_C;
inline constexpr DWORD FACE_HIDDEN = 1u << 3;
inline constexpr int FACE_MATID_SHIFT = 16;
inline constexpr DWORD FACE_MATID_MASK = 0xFFFF;
inline constexpr int EDGE_INVIS = 0;
inline constexpr int EDGE_VIS = 1;

// Map channels: 0 holds vertex colours, 1 the default texture coordinates.
inline constexpr int MAX_MESHMAPS = 100;
inline constexpr int NUM_HIDDENMAPS = 2;

/// A triangle: three vertex indices, smoothing groups and flags.
class Face {
public:
    DWORD v[3] = {0, 0, 0};
    DWORD smGroup = 0;
    DWORD flags = EDGE_ALL;

    void setVerts(const int a, const int b, const int c) {
        v[0] = DWORD(a);
        v[1] = DWORD(b);
        v[2] = DWORD(c);
    }
    void setSmGroup(const DWORD group) { smGroup = group; }
    DWORD getSmGroup() const { return smGroup; }
    void setMatID(const MtlID id) { flags = (flags & 0xFFFFu) | (DWORD(id) << FACE_MATID_SHIFT); }
    MtlID getMatID() const { return MtlID((flags >> FACE_MATID_SHIFT) & FACE_MATID_MASK); }
    /// Visibility of the edges a→b, b→c and c→a.
    void setEdgeVisFlags(int va, int vb, int vc);
    void setEdgeVis(int edge, int visFlag);
    int getEdgeVis(const int edge) const { return (flags & (1u << edge)) ? EDGE_VIS : EDGE_INVIS; }
    void Hide() { flags |= FACE_HIDDEN; }
    void Show() { flags &= ~FACE_HIDDEN; }
    void SetHide(const bool hide) { hide ? Hide() : Show(); }
    bool Hidden() const { return (flags & FACE_HIDDEN) != 0; }
    DWORD getVert(const int corner) const { return v[corner]; }
};

/// A face of a map channel: three indices into the channel's vertices.
class TVFace {
public:
    DWORD t[3] = {0, 0, 0};
    TVFace() = default;
    TVFace(const DWORD a, const DWORD b, const DWORD c)
        : t{a, b, c} {}
    void setTVerts(const int a, const int b, const int c) {
        t[0] = DWORD(a);
        t[1] = DWORD(b);
        t[2] = DWORD(c);
    }
    DWORD getTVert(const int corner) const { return t[corner]; }
};

/// One vertex normal with the smoothing groups it serves.
class RNormal {
public:
    void setNormal(const Point3& n) { mNormal = n; }
    Point3& getNormal() { return mNormal; }
    const Point3& getNormal() const { return mNormal; }
    void setSmGroup(const DWORD group) { mSmGroup = group; }
    DWORD getSmGroup() const { return mSmGroup; }

private:
    Point3 mNormal;
    DWORD mSmGroup = 0;
};

inline constexpr DWORD NORCT_MASK = 0x1f;

/// The normals a vertex has after buildNormals: one per group of faces smoothed together. With one
/// normal it is `rn`; with more they are all in `ern`.
class RVertex {
public:
    DWORD rFlags = 0;
    RNormal rn;
    std::vector<RNormal> ern;
    int NormalCount() const { return int(rFlags & NORCT_MASK); }
    /// The normal serving smoothing groups `smGroup` (the first when none matches).
    const Point3& normalFor(DWORD smGroup) const;
};

/// The components Mesh::render draws: all of them.
inline constexpr int COMP_ALL = 0x00ff;

/// A triangle mesh. Map channel 0 is vertex colour (vertCol/vcFace), channel 1 the default texture
/// coordinates (tVerts/tvFace); further channels are reached through mapVerts/mapFaces.
class Mesh {
public:
    std::vector<Point3> verts;
    std::vector<Face> faces;
    std::vector<UVVert> tVerts;
    std::vector<TVFace> tvFace;
    std::vector<VertColor> vertCol;
    std::vector<TVFace> vcFace;

    Mesh() = default;
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    /// Empties the mesh.
    void Init();

    int getNumVerts() const { return int(verts.size()); }
    int getNumFaces() const { return int(faces.size()); }
    int getNumTVerts() const { return int(tVerts.size()); }
    /// Resizes; `keep` keeps the existing entries, else every entry is reset.
    BOOL setNumVerts(int n, BOOL keep = FALSE, BOOL synchSel = TRUE);
    BOOL setNumFaces(int n, BOOL keep = FALSE, BOOL synchSel = TRUE);
    BOOL setNumTVerts(int n, BOOL keep = FALSE);
    BOOL setNumTVFaces(int n, BOOL keep = FALSE, int oldCt = 0);
    BOOL setNumVertCol(int n, BOOL keep = FALSE);
    BOOL setNumVCFaces(int n, BOOL keep = FALSE, int oldCt = 0);
    void setVert(const int i, const Point3& p) { verts[size_t(i)] = p; }
    void setVert(const int i, const float x, const float y, const float z) { verts[size_t(i)] = Point3(x, y, z); }
    Point3& getVert(const int i) { return verts[size_t(i)]; }
    Point3* getVertPtr(const int i) { return &verts[size_t(i)]; }
    void setTVert(const int i, const UVVert& p) { tVerts[size_t(i)] = p; }
    UVVert& getTVert(const int i) { return tVerts[size_t(i)]; }
    void setMatID(const int face, const MtlID id) { faces[size_t(face)].setMatID(id); }
    MtlID getFaceMtlIndex(const int face) const { return faces[size_t(face)].getMatID(); }

    // Map channels (0 .. getNumMaps()-1).
    int getNumMaps() const { return mNumMaps; }
    /// Sets how many channels exist; channels beyond n are dropped, new ones unsupported.
    void setNumMaps(int n, BOOL keep = FALSE);
    BOOL mapSupport(int mp) const;
    /// Turns a channel on (growing the channel count when needed) or off (emptying it).
    void setMapSupport(int mp, BOOL support = TRUE);
    int getNumMapVerts(int mp) const;
    int getNumMapFaces(int mp) const;
    /// Turns the channel on and resizes its vertices.
    void setNumMapVerts(int mp, int n, BOOL keep = FALSE);
    /// Turns the channel on and resizes its faces.
    void setNumMapFaces(int mp, int n, BOOL keep = FALSE, int oldCt = 0);
    /// Null when the channel is not supported.
    UVVert* mapVerts(int mp);
    TVFace* mapFaces(int mp);

    // Normals.
    /// Face normals ((b-a)×(c-a), unit length) and, per vertex, one normal per group of faces that
    /// share smoothing groups; a face without smoothing groups uses its face normal at its corners.
    void buildNormals();
    /// Builds the normals when they are out of date.
    void checkNormals(BOOL illum = TRUE);
    Point3& getFaceNormal(const int face) { return mFaceNormals[size_t(face)]; }
    void setFaceNormal(const int face, const Point3& n) { mFaceNormals[size_t(face)] = n; }
    RVertex& getRVert(const int vertex) { return mRVerts[size_t(vertex)]; }
    RVertex* getRVertPtr(const int vertex) { return &mRVerts[size_t(vertex)]; }
    /// The first normal of the vertex.
    Point3& getNormal(int vertex);
    /// The normal at a face corner: the specified one when normals are specified, else the built
    /// one of the corner's smoothing group.
    Point3 getCornerNormal(int face, int corner);
    BOOL normalsBuilt() const { return mNormalsBuilt; }
    void setSmoothFlags(const int flags) { mSmoothFlags = flags; }
    int getSmoothFlags() const { return mSmoothFlags; }

    /// The explicit normals; null unless SpecifyNormals was called.
    MeshNormalSpec* GetSpecifiedNormals() { return mSpecified ? &mNormalSpec : nullptr; }
    /// Turns explicit normals on and returns them.
    MeshNormalSpec* SpecifyNormals();
    void ClearSpecifiedNormals();

    // Bounding box and caches.
    void buildBoundingBox();
    /// The box of the vertices, transformed by `tm` when given; built when out of date.
    Box3 getBoundingBox(Matrix3* tm = nullptr);
    void EnableEdgeList(const int on) { mEdgeList = on; }
    int EdgeListEnabled() const { return mEdgeList; }
    /// Drops the normals and the box.
    void InvalidateGeomCache();
    /// Drops the normals, the box and the strips.
    void InvalidateTopologyCache();
    void InvalidateStrips() { ++mStripInvalidations; }
    int stripInvalidations() const { return mStripInvalidations; }

    /// Draws the visible faces through `gw` (each a closed triangle in the current line colour; the
    /// recording window keeps them) with the material `ma`; in pick mode tests them instead.
    void render(GraphicsWindow* gw, Material* ma, RECT* rp, int compFlags, int numMat = 1);
    /// Whether a visible face lies in the hit region `hr` (the window is put in pick mode for it).
    BOOL select(GraphicsWindow* gw, Material* ma, HitRegion* hr, int abortOnHit = FALSE, int numMat = 1);

    void DeleteThis() { delete this; }

    /// The mesh's display interface (IMESH_DISPLAY2_INTERFACE_ID) when one is attached; null otherwise.
    BaseInterface* GetInterface(const Interface_ID& id);
    /// Stand-in only: attaches the object that answers the display interface (null detaches); not copied.
    void setDisplayInterfaceForTests(BaseInterface* display) { mDisplay = display; }

private:
    BaseInterface* mDisplay = nullptr;
    struct Channel {
        std::vector<UVVert> verts;
        std::vector<TVFace> faces;
        bool used = false;
    };
    std::vector<UVVert>* channelVerts(int mp);
    std::vector<TVFace>* channelFaces(int mp);
    const std::vector<UVVert>* channelVerts(int mp) const;
    const std::vector<TVFace>* channelFaces(int mp) const;
    bool channelUsed(int mp) const;
    void setChannelUsed(int mp, bool used);

    int mNumMaps = 2;
    bool mVcUsed = false;
    bool mTvUsed = false;
    std::vector<Channel> mChannels; // channels 2 and up
    std::vector<Point3> mFaceNormals;
    std::vector<RVertex> mRVerts;
    bool mNormalsBuilt = false;
    int mSmoothFlags = 0;
    bool mSpecified = false;
    MeshNormalSpec mNormalSpec;
    Box3 mBox;
    bool mBoxBuilt = false;
    int mEdgeList = 0;
    int mStripInvalidations = 0;
};
