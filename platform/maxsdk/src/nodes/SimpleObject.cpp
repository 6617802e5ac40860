/*
 * Implements the parametric primitives: box, sphere, cylinder and plane. Each keeps its sizes and
 * counts in a parameter block and builds its mesh from them on demand. A change of the block marks
 * the mesh stale by setting ivalid to NEVER; the next query calls UpdateMesh(), which has
 * BuildMesh() read the block through BlockReader, collect the geometry in MeshBuilder and hand it
 * to the cached mesh. The reader also sets the time interval for which that mesh holds. Class
 * descriptors create the objects, and parameter descriptions shared per type supply the defaults.
 */
#include "maxsdk/SimpleObject.h"

#include "BuiltInClass.h"

#include "maxsdk/ObjectTri.h"
#include "maxsdk/ParamBlock.h"
#include "maxsdk/ParamBlockDesc.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

SimpleObject2::~SimpleObject2() {
    // Released here because the virtual GetReference() and SetReference() still reach this class;
    // in a base destructor they no longer would.
    DeleteAllRefsFromMe();
}

void SimpleObject2::UpdateMesh(const TimeValue t) {
    // The interval is that of the parameters read at the last build. With nothing animated it is
    // FOREVER and one build serves all times, while NEVER contains no time and forces a build.
    if (!ivalid.InInterval(t)) {
        BuildMesh(t);
    }
}

Interval SimpleObject2::ObjectValidity(const TimeValue t) {
    // After a parameter change ivalid is NEVER, so the mesh has to be brought up to date before
    // the interval says anything about `t`.
    UpdateMesh(t);
    return ivalid;
}

int SimpleObject2::CanConvertToType(const Class_ID obtype) {
    return obtype == ClassID() || obtype == triObjectClassID;
}

// Returns the object itself, a new TriObject or null. A caller may only delete a result that
// differs from the source.
Object* SimpleObject2::ConvertToType(const TimeValue t, const Class_ID obtype) {
    if (obtype == ClassID()) {
        return this;
    }
    if (obtype != triObjectClassID) {
        return nullptr;
    }
    UpdateMesh(t);
    TriObject* tri = CreateNewTriObject();
    tri->mesh = mesh;
    // The copied mesh is a snapshot at `t`, so it carries the interval in which it equals the
    // primitive's own.
    tri->SetValidity(ivalid);
    return tri;
}

Mesh* SimpleObject2::GetRenderMesh(const TimeValue t, INode*, View&, BOOL& needDelete) {
    // The pointer leads to the cached mesh, which a later call with a time outside ivalid rebuilds
    // in place.
    UpdateMesh(t);
    needDelete = FALSE;
    return &mesh;
}

void SimpleObject2::GetLocalBoundBox(const TimeValue t, INode*, ViewExp*, Box3& box) {
    UpdateMesh(t);
    box = mesh.getBoundingBox();
}

BOOL SimpleObject2::PolygonCount(const TimeValue t, int& numFaces, int& numVerts) {
    UpdateMesh(t);
    numFaces = mesh.getNumFaces();
    numVerts = mesh.getNumVerts();
    return TRUE;
}

IParamBlock2* SimpleObject2::GetParamBlock(const int i) {
    return i == 0 ? pblock2 : nullptr;
}

IParamBlock2* SimpleObject2::GetParamBlockByID(const BlockID id) {
    return pblock2 && pblock2->GetDesc()->ID == id ? pblock2 : nullptr;
}

RefTargetHandle SimpleObject2::GetReference(const int i) {
    return i == 0 ? pblock2 : nullptr;
}

// Also reached from the constructors through ReplaceReference(). The mesh belongs to the former
// block, hence the reset of ivalid; a target that is no parameter block is stored as null.
void SimpleObject2::SetReference(const int i, RefTargetHandle target) {
    if (i == 0) {
        pblock2 = dynamic_cast<IParamBlock2*>(target);
        ivalid = NEVER;
    }
}

RefResult SimpleObject2::NotifyRefChanged(const Interval&, RefTargetHandle target, PartID&, const RefMessage message,
                                          BOOL) {
    // Just marks the mesh as stale, so several changes in a row cost a single rebuild at the next
    // query.
    if (target == pblock2 && message == REFMSG_CHANGE) {
        ivalid = NEVER;
    }
    return REF_SUCCEED;
}

namespace {

constexpr float PI = std::numbers::pi_v<float>;

/// Collects vertices, texture vertices and faces, then hands them to the mesh at once.
class MeshBuilder {
public:
    // The returned index is what tri() and quad() take as a corner; vertices are not merged, so
    // equal points added twice stay separate.
    int vert(const Point3& p) {
        mVerts.push_back(p);
        return int(mVerts.size()) - 1;
    }
    int tvert(const float u, const float v) {
        mTVerts.emplace_back(u, v, 0.f);
        return int(mTVerts.size()) - 1;
    }
    /// One triangle with its texture corners; `hiddenEdge` (0 to 2, or -1) is the edge left invisible,
    /// the diagonal of a quad.
    void tri(const int a, const int b, const int c, const int ta, const int tb, const int tc, const DWORD smGroup,
             const MtlID matId, const int hiddenEdge = -1) {
        Face face;
        face.setVerts(a, b, c);
        face.setSmGroup(smGroup);
        face.setMatID(matId);
        if (hiddenEdge >= 0) {
            face.setEdgeVis(hiddenEdge, EDGE_INVIS);
        }
        mFaces.push_back(face);
        // One texture face per face, in the same order: a mesh pairs them by index.
        mTFaces.emplace_back(DWORD(ta), DWORD(tb), DWORD(tc));
    }
    /// A quad a-b-c-d (counter-clockwise seen from its front) as two triangles split along a-c.
    void quad(const int a, const int b, const int c, const int d, const int ta, const int tb, const int tc,
              const int td, const DWORD smGroup, const MtlID matId) {
        // Edge 2 runs from the third corner back to the first and edge 0 from the first to the
        // second, so both triangles hide their shared diagonal a-c.
        tri(a, b, c, ta, tb, tc, smGroup, matId, 2);
        tri(a, c, d, ta, tc, td, smGroup, matId, 0);
    }
    /// A flat grid from `origin` spanning `u` in `nu` steps and `v` in `nv` steps; its front faces u × v.
    void grid(const Point3& origin, const Point3& u, const int nu, const Point3& v, const int nv, const DWORD smGroup,
              const MtlID matId) {
        // Indices are relative to what the builder already holds, which lets several grids go into
        // one mesh.
        const int first = int(mVerts.size());
        const int firstT = int(mTVerts.size());
        for (int j = 0; j <= nv; ++j) {
            for (int i = 0; i <= nu; ++i) {
                const float s = float(i) / float(nu);
                const float r = float(j) / float(nv);
                vert(origin + u * s + v * r);
                tvert(s, r);
            }
        }
        // Rows hold nu + 1 vertices: with two steps along `u`, at(1, 1) is 1 * 3 + 1 = 4.
        const auto at = [nu](const int i, const int j) { return j * (nu + 1) + i; };
        for (int j = 0; j < nv; ++j) {
            for (int i = 0; i < nu; ++i) {
                // Goes round the cell from `u` towards `v`, which gives the front side its
                // direction.
                const int q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                quad(first + q[0], first + q[1], first + q[2], first + q[3], firstT + q[0], firstT + q[1],
                     firstT + q[2], firstT + q[3], smGroup, matId);
            }
        }
    }

    void finish(Mesh& mesh, const bool mapCoords) const {
        // Empties the mesh first, so nothing of the previous build remains, such as texture
        // vertices when mapping has been switched off.
        mesh.Init();
        // The arrays must have their size before std::copy writes into them, here and for the
        // others below.
        mesh.setNumVerts(int(mVerts.size()));
        std::copy(mVerts.begin(), mVerts.end(), mesh.verts.begin());
        mesh.setNumFaces(int(mFaces.size()));
        std::copy(mFaces.begin(), mFaces.end(), mesh.faces.begin());
        if (mapCoords) {
            mesh.setNumTVerts(int(mTVerts.size()));
            std::copy(mTVerts.begin(), mTVerts.end(), mesh.tVerts.begin());
            mesh.setNumTVFaces(int(mTFaces.size()));
            std::copy(mTFaces.begin(), mTFaces.end(), mesh.tvFace.begin());
        }
        // Comes last, because the arrays were written directly and anything cached about the
        // former faces no longer applies.
        mesh.InvalidateTopologyCache();
    }

private:
    std::vector<Point3> mVerts;
    std::vector<UVVert> mTVerts;
    std::vector<Face> mFaces;
    std::vector<TVFace> mTFaces;
};

/// The most segments (and sides) of a box, sphere or cylinder, cap segments of a cylinder and segments of a plane
/// that 3ds Max builds.
constexpr int MAX_SEGMENTS = 200;
constexpr int MAX_CAP_SEGMENTS = 100;
constexpr int MAX_PLANE_SEGMENTS = 1000;

/// Reads the block's values at t and narrows the object's validity to where they hold.
class BlockReader {
public:
    BlockReader(IParamBlock2* block, const TimeValue t, Interval& valid)
        : mBlock(block)
        , mTime(t)
        , mValid(valid) {
        // GetValue() intersects the interval with that of the value it reads. Starting from the
        // old ivalid, usually NEVER here, the result could never grow again.
        mValid = FOREVER;
    }
    float real(const ParamID id) {
        float value = 0.f;
        mBlock->GetValue(id, mTime, value, mValid);
        return value;
    }
    int whole(const ParamID id, const int least) {
        int value = 0;
        mBlock->GetValue(id, mTime, value, mValid);
        // Raises a value that is too low: a stored 0 for the sides of a cylinder becomes 3, and
        // count() likewise brings 500 down to 200.
        return std::max(value, least);
    }
    /// A segment or side count, limited to the range 3ds Max's own primitives build with whatever the block holds:
    /// a stored count beyond it would make a mesh of unbounded size.
    int count(const ParamID id, const int least, const int most) { return std::min(whole(id, least), most); }

private:
    IParamBlock2* mBlock;
    TimeValue mTime;
    Interval& mValid;
};

Point3 onCircle(const float radius, const float angle, const float z) {
    return Point3(radius * std::cos(angle), radius * std::sin(angle), z);
}

class BoxObject : public SimpleObject2 {
public:
    BoxObject();
    Class_ID ClassID() override { return Class_ID(BOXOBJ_CLASS_ID, 0); }
    void GetClassName(MSTR& name) override { name = MSTR(L"Box"); }
    void InitNodeName(MSTR& name) override { name = MSTR(L"Box"); }
    // The base lies on z = 0, centred on the origin, with width along x and length along y. Each
    // side is a grid whose u × v points outwards, so swapping its two spans would turn it inside
    // out; the segment counts have to move with their spans, as in the bottom. Every side has its
    // own smoothing group, which keeps the box's edges sharp, and its own material ID.
    void BuildMesh(const TimeValue t) override {
        BlockReader in(pblock2, t, ivalid);
        const float l = in.real(box_length);
        const float w = in.real(box_width);
        const float h = in.real(box_height);
        const int ws = in.count(box_wsegs, 1, MAX_SEGMENTS);
        const int ls = in.count(box_lsegs, 1, MAX_SEGMENTS);
        const int hs = in.count(box_hsegs, 1, MAX_SEGMENTS);
        const bool uv = in.whole(box_mapcoords, 0) != 0;
        const float x = w / 2;
        const float y = l / 2;
        MeshBuilder b;
        b.grid({-x, -y, h}, {w, 0.f, 0.f}, ws, {0.f, l, 0.f}, ls, 1u << 1, 0);     // top
        b.grid({-x, -y, 0.f}, {0.f, l, 0.f}, ls, {w, 0.f, 0.f}, ws, 1u << 2, 1);   // bottom
        b.grid({x, y, 0.f}, {-w, 0.f, 0.f}, ws, {0.f, 0.f, h}, hs, 1u << 3, 2);    // back
        b.grid({x, -y, 0.f}, {0.f, l, 0.f}, ls, {0.f, 0.f, h}, hs, 1u << 4, 3);    // right
        b.grid({-x, -y, 0.f}, {w, 0.f, 0.f}, ws, {0.f, 0.f, h}, hs, 1u << 5, 4);   // front
        b.grid({-x, y, 0.f}, {0.f, -l, 0.f}, ls, {0.f, 0.f, h}, hs, 1u << 6, 5);   // left
        b.finish(mesh, uv);
    }
};

class SphereObject : public SimpleObject2 {
public:
    SphereObject();
    Class_ID ClassID() override { return Class_ID(SPHERE_CLASS_ID, 0); }
    void GetClassName(MSTR& name) override { name = MSTR(L"Sphere"); }
    void InitNodeName(MSTR& name) override { name = MSTR(L"Sphere"); }
    // Four segments give two rings and thus an octahedron: 6 vertices and 8 triangles. The default
    // of 32 gives 16 rings, 2 + 15 * 32 = 482 vertices and 960 triangles.
    void BuildMesh(const TimeValue t) override {
        BlockReader in(pblock2, t, ivalid);
        const float r = in.real(sphere_radius);
        // At least 4, so that `rings` is 2 or more and a ring lies between the poles.
        const int n = in.count(sphere_segs, 4, MAX_SEGMENTS);
        const DWORD sm = in.whole(sphere_smooth, 0) ? 1u : 0u;
        const bool uv = in.whole(sphere_mapcoords, 0) != 0;
        const int rings = n / 2;
        MeshBuilder b;
        // Vertex (k, i): ring k from the north pole (0 and `rings` are the poles), i round the axis.
        std::vector<int> v((rings + 1) * n);
        // One more per ring than there are vertices: the seam needs both u = 0 and u = 1 at the
        // same point.
        std::vector<int> tv((rings + 1) * (n + 1));
        for (int k = 0; k <= rings; ++k) {
            const float theta = PI * float(k) / float(rings);
            for (int i = 0; i < n; ++i) {
                const bool pole = k == 0 || k == rings;
                // A pole is a single vertex. It is made at i = 0, and the other entries of its
                // ring repeat that index.
                v[k * n + i] = pole && i > 0 ? v[k * n] : b.vert(onCircle(r * std::sin(theta), 2 * PI * float(i) / float(n), r * std::cos(theta)));
            }
            for (int i = 0; i <= n; ++i) {
                tv[k * (n + 1) + i] = b.tvert(float(i) / float(n), 1.f - float(k) / float(rings));
            }
        }
        // Positions wrap round, so i = n is vertex 0 again; T does not wrap and reaches the extra
        // seam vertex.
        const auto V = [&](const int k, const int i) { return v[k * n + i % n]; };
        const auto T = [&](const int k, const int i) { return tv[k * (n + 1) + i]; };
        for (int i = 0; i < n; ++i) {
            // Each slice closes with one triangle at either pole, as a quad there would have two
            // corners on the same vertex.
            b.tri(V(0, i), V(1, i), V(1, i + 1), T(0, i), T(1, i), T(1, i + 1), sm, 0);
            // Does not run when there are just two rings, where the pole triangles already meet at
            // the equator.
            for (int k = 1; k + 1 < rings; ++k) {
                b.quad(V(k, i), V(k + 1, i), V(k + 1, i + 1), V(k, i + 1), T(k, i), T(k + 1, i), T(k + 1, i + 1),
                       T(k, i + 1), sm, 0);
            }
            b.tri(V(rings - 1, i), V(rings, i), V(rings - 1, i + 1), T(rings - 1, i), T(rings, i), T(rings - 1, i + 1),
                  sm, 0);
        }
        b.finish(mesh, uv);
    }
};

class CylinderObject : public SimpleObject2 {
public:
    CylinderObject();
    Class_ID ClassID() override { return Class_ID(CYLINDER_CLASS_ID, 0); }
    void GetClassName(MSTR& name) override { name = MSTR(L"Cylinder"); }
    void InitNodeName(MSTR& name) override { name = MSTR(L"Cylinder"); }
    // Side and caps have separate vertices along the rim. With the defaults of 5 height segments,
    // 1 cap segment and 18 sides, that is 6 * 18 for the side and 19 for each cap, 146 in all.
    void BuildMesh(const TimeValue t) override {
        BlockReader in(pblock2, t, ivalid);
        const float r = in.real(cyl_radius);
        const float h = in.real(cyl_height);
        const int hs = in.count(cyl_hsegs, 1, MAX_SEGMENTS);
        const int cs = in.count(cyl_capsegs, 1, MAX_CAP_SEGMENTS);
        const int n = in.count(cyl_sides, 3, MAX_SEGMENTS);
        const DWORD sm = in.whole(cyl_smooth, 0) ? 1u : 0u;
        const bool uv = in.whole(cyl_mapcoords, 0) != 0;
        MeshBuilder b;
        // The side: rings j from the base up, each with a texture seam vertex at its end.
        std::vector<int> v, tv;
        for (int j = 0; j <= hs; ++j) {
            for (int i = 0; i <= n; ++i) {
                const float z = h * float(j) / float(hs);
                // The last step round adds a texture vertex alone, since its position is that of i
                // = 0.
                if (i < n) {
                    v.push_back(b.vert(onCircle(r, 2 * PI * float(i) / float(n), z)));
                }
                tv.push_back(b.tvert(float(i) / float(n), float(j) / float(hs)));
            }
        }
        for (int j = 0; j < hs; ++j) {
            for (int i = 0; i < n; ++i) {
                // The row lengths differ: n vertices but n + 1 texture vertices per ring. With 18
                // sides, V(1, 18) is index 18, while T(1, 18) is index 37.
                const auto V = [&](const int jj, const int ii) { return v[jj * n + ii % n]; };
                const auto T = [&](const int jj, const int ii) { return tv[jj * (n + 1) + ii]; };
                b.quad(V(j, i), V(j, i + 1), V(j + 1, i + 1), V(j + 1, i), T(j, i), T(j, i + 1), T(j + 1, i + 1),
                       T(j + 1, i), sm, 2);
            }
        }
        // The caps, the base's facing down.
        for (const bool top : {false, true}) {
            const float z = top ? h : 0.f;
            // The side uses group 1 or none, so the caps' groups 2 and 4 keep the rim sharp and
            // never blend with it.
            const DWORD capGroup = top ? 2u : 4u;
            const MtlID capId = top ? 0 : 1;
            // The centre, then rings out to the rim; a texture vertex beside each vertex, mapped flat.
            std::vector<int> cv, ct;
            const auto add = [&](const Point3& p) {
                cv.push_back(b.vert(p));
                ct.push_back(b.tvert(0.5f + p.x / (2 * r), 0.5f + p.y / (2 * r)));
            };
            add(Point3(0.f, 0.f, z));
            for (int m = 1; m <= cs; ++m) {
                for (int i = 0; i < n; ++i) {
                    add(onCircle(r * float(m) / float(cs), 2 * PI * float(i) / float(n), z));
                }
            }
            // Index 0 is the centre and ring m starts at 1 + (m - 1) * n. With 18 sides, C(2, 3)
            // is 1 + 18 + 3 = 22, and C(1, 18) wraps back to 1.
            const auto C = [&](const int m, const int i) { return m == 0 ? 0 : 1 + (m - 1) * n + i % n; };
            // Seen from outside a cap, its corners run the other way on the base.
            const auto capTri = [&](const int a, const int c, const int d) {
                top ? b.tri(cv[a], cv[c], cv[d], ct[a], ct[c], ct[d], capGroup, capId)
                    : b.tri(cv[a], cv[d], cv[c], ct[a], ct[d], ct[c], capGroup, capId);
            };
            const auto capQuad = [&](const int a, const int c, const int d, const int e) {
                // Both orders start at `a` and have `d` third, so the quad is split along the same
                // diagonal on either cap.
                top ? b.quad(cv[a], cv[c], cv[d], cv[e], ct[a], ct[c], ct[d], ct[e], capGroup, capId)
                    : b.quad(cv[a], cv[e], cv[d], cv[c], ct[a], ct[e], ct[d], ct[c], capGroup, capId);
            };
            for (int i = 0; i < n; ++i) {
                // The innermost ring is a fan round the centre; with one cap segment it is the
                // whole cap and the loop below does not run.
                capTri(C(0, i), C(1, i), C(1, i + 1));
                for (int m = 1; m < cs; ++m) {
                    capQuad(C(m, i), C(m + 1, i), C(m + 1, i + 1), C(m, i + 1));
                }
            }
        }
        b.finish(mesh, uv);
    }
};

class PlaneObject : public SimpleObject2 {
public:
    PlaneObject();
    Class_ID ClassID() override { return PLANE_CLASS_ID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"Plane"); }
    void InitNodeName(MSTR& name) override { name = MSTR(L"Plane"); }
    // A single grid centred on the origin and facing up the z axis. At the limit of 1000 segments
    // each way it has 1001 * 1001 = 1,002,001 vertices and 2,000,000 triangles.
    void BuildMesh(const TimeValue t) override {
        BlockReader in(pblock2, t, ivalid);
        const float l = in.real(plane_length);
        const float w = in.real(plane_width);
        const int ls = in.count(plane_lsegs, 1, MAX_PLANE_SEGMENTS);
        const int ws = in.count(plane_wsegs, 1, MAX_PLANE_SEGMENTS);
        const bool uv = in.whole(plane_mapcoords, 0) != 0;
        MeshBuilder b;
        b.grid({-w / 2, -l / 2, 0.f}, {w, 0.f, 0.f}, ws, {0.f, l, 0.f}, ls, 1, 0);
        b.finish(mesh, uv);
    }
};

using MaxStandIn::Detail::BuiltInClass;

// The descriptors stand at namespace scope because both the getters at the end and the parameter
// descriptions refer to them by address. Their IDs must match what ClassID() of the created object
// returns.
BuiltInClass boxDesc(L"Box", GEOMOBJECT_CLASS_ID, Class_ID(BOXOBJ_CLASS_ID, 0), L"Standard Primitives",
                     []() -> Animatable* { return new BoxObject(); });
BuiltInClass sphereDesc(L"Sphere", GEOMOBJECT_CLASS_ID, Class_ID(SPHERE_CLASS_ID, 0), L"Standard Primitives",
                        []() -> Animatable* { return new SphereObject(); });
BuiltInClass cylinderDesc(L"Cylinder", GEOMOBJECT_CLASS_ID, Class_ID(CYLINDER_CLASS_ID, 0), L"Standard Primitives",
                          []() -> Animatable* { return new CylinderObject(); });
BuiltInClass planeDesc(L"Plane", GEOMOBJECT_CLASS_ID, PLANE_CLASS_ID, L"Standard Primitives",
                       []() -> Animatable* { return new PlaneObject(); });

/// One parameter of a primitive's block: sizes are world distances, counts whole numbers, switches booleans (not
/// animatable).
struct PrimitiveParam {
    ParamID id;
    const MCHAR* name;
    ParamType2 type;
    // The default value; for counts and switches it is converted to int.
    float value;
};

ParamBlockDesc2* primitiveBlock(const MCHAR* name, ClassDesc2& owner, std::initializer_list<PrimitiveParam> params) {
    // Stays allocated for good: the callers keep it in a function static, and the blocks of all
    // objects of the type refer to it.
    auto* d = new ParamBlockDesc2(0, name, 0, &owner, 0);
    for (const PrimitiveParam& p : params) {
        ParamDef& def = d->AddParam(p.id, p.name, p.type, p.type == TYPE_BOOL ? 0 : P_ANIMATABLE, 0);
        if (p.type == TYPE_WORLD) {
            def.Default(p.value);
        } else {
            // The cast selects the integer default, so a count of 32 is not stored as a float.
            def.Default(int(p.value));
        }
    }
    return d;
}

ParamBlockDesc2& boxBlock() {
    // Built once, on the first call, and shared by all boxes. The parameter IDs are those
    // BuildMesh() reads, so a parameter added there needs an entry here.
    static ParamBlockDesc2* desc = primitiveBlock(L"BoxParameters", boxDesc,
                                                  {{box_length, L"length", TYPE_WORLD, 25.f},
                                                   {box_width, L"width", TYPE_WORLD, 25.f},
                                                   {box_height, L"height", TYPE_WORLD, 25.f},
                                                   {box_wsegs, L"widthsegs", TYPE_INT, 1},
                                                   {box_lsegs, L"lengthsegs", TYPE_INT, 1},
                                                   {box_hsegs, L"heightsegs", TYPE_INT, 1},
                                                   {box_mapcoords, L"mapcoords", TYPE_BOOL, 1}});
    return *desc;
}

ParamBlockDesc2& sphereBlock() {
    static ParamBlockDesc2* desc = primitiveBlock(L"SphereParameters", sphereDesc,
                                                  {{sphere_radius, L"radius", TYPE_WORLD, 25.f},
                                                   {sphere_segs, L"segs", TYPE_INT, 32},
                                                   {sphere_smooth, L"smooth", TYPE_BOOL, 1},
                                                   {sphere_mapcoords, L"mapcoords", TYPE_BOOL, 1}});
    return *desc;
}

ParamBlockDesc2& cylinderBlock() {
    static ParamBlockDesc2* desc = primitiveBlock(L"CylinderParameters", cylinderDesc,
                                                  {{cyl_radius, L"radius", TYPE_WORLD, 15.f},
                                                   {cyl_height, L"height", TYPE_WORLD, 25.f},
                                                   {cyl_hsegs, L"heightsegs", TYPE_INT, 5},
                                                   {cyl_capsegs, L"capsegs", TYPE_INT, 1},
                                                   {cyl_sides, L"sides", TYPE_INT, 18},
                                                   {cyl_smooth, L"smooth", TYPE_BOOL, 1},
                                                   {cyl_mapcoords, L"mapcoords", TYPE_BOOL, 1}});
    return *desc;
}

ParamBlockDesc2& planeBlock() {
    static ParamBlockDesc2* desc = primitiveBlock(L"PlaneParameters", planeDesc,
                                                  {{plane_length, L"length", TYPE_WORLD, 25.f},
                                                   {plane_width, L"width", TYPE_WORLD, 25.f},
                                                   {plane_lsegs, L"lengthsegs", TYPE_INT, 4},
                                                   {plane_wsegs, L"widthsegs", TYPE_INT, 4},
                                                   {plane_mapcoords, L"mapcoords", TYPE_BOOL, 1}});
    return *desc;
}

BoxObject::BoxObject() {
    // Ends in SetReference(), which stores the block in pblock2 and marks the mesh stale. The
    // block has to be there before the first query, since BuildMesh() takes its values from it.
    ReplaceReference(0, CreateParameterBlock2(&boxBlock(), this));
}
SphereObject::SphereObject() {
    ReplaceReference(0, CreateParameterBlock2(&sphereBlock(), this));
}
CylinderObject::CylinderObject() {
    ReplaceReference(0, CreateParameterBlock2(&cylinderBlock(), this));
}
PlaneObject::PlaneObject() {
    ReplaceReference(0, CreateParameterBlock2(&planeBlock(), this));
}

} // namespace

// Hands out the address of a namespace-scope object, so the caller does not own it.
ClassDesc* GetBoxobjDesc() {
    return &boxDesc;
}
ClassDesc* GetSphereDesc() {
    return &sphereDesc;
}
ClassDesc* GetCylinderDesc() {
    return &cylinderDesc;
}
ClassDesc* GetPlaneDesc() {
    return &planeDesc;
}
