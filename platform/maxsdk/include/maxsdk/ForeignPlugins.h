#pragma once

// Interfaces of other firms' scatter and instancing plug-ins, as renderers call them, with the
// record layouts those plug-ins hand out. The recording stand-ins are in ForeignPluginFakes.h.

#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/Matrix3.h"
#include "maxsdk/Object.h"

#include <cstddef>
#include <cstdint>

class Mtl;

/// A placement as the plug-ins store it: the four rows of a Matrix3, without its flags.
struct PluginMatrix {
    float rows[4][3];
    Matrix3 toMatrix3() const {
        return Matrix3(Point3(rows[0][0], rows[0][1], rows[0][2]), Point3(rows[1][0], rows[1][1], rows[1][2]),
                       Point3(rows[2][0], rows[2][1], rows[2][2]), Point3(rows[3][0], rows[3][1], rows[3][2]));
    }
    static PluginMatrix from(const Matrix3& m) {
        PluginMatrix out{};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 3; ++c) {
                out.rows[r][c] = m[r][c];
            }
        }
        return out;
    }
};
static_assert(sizeof(PluginMatrix) == 48);

/// What a renderer hands a geometry plug-in's class interface to register itself.
struct GeomPluginRegistration {
    std::int32_t code = 0;
    std::int32_t reserved[15] = {};
};

/// The class-level interface of a geometry plug-in (found with GetInterface(GEOMOBJECT_CLASS_ID,
/// class, interface)). Its first operation prepares the plug-in; the third takes a registration.
class IGeomPluginClass : public FPStaticInterface {
public:
    using FPStaticInterface::FPStaticInterface;
    virtual void Prepare() = 0;
    virtual int GetVersion() = 0;
    virtual void RegisterRenderer(const GeomPluginRegistration& registration) = 0;
};

namespace ForestPack {

inline const Class_ID FOREST_CLASS_ID(0x79fe41c2, 0x1d7b4fb1);
#define FOREST_CLASS_INTERFACE_ID Interface_ID(0x5c920a09, 0x6ce40001)
#define FOREST_OBJECT_INTERFACE_ID Interface_ID(0x6afe7c5e, 0x15813e00)

/// One render item (144 bytes): placement in the Forest node's object space, source node, material,
/// persistent id and colour.
struct RenderItem {
    PluginMatrix tm;
    std::uint8_t pad0[8];
    INode* node;
    Mtl* mtl;
    std::uint32_t id;
    float color[3];
    std::uint8_t pad1[56];
};
static_assert(sizeof(RenderItem) == 144);
static_assert(offsetof(RenderItem, node) == 56 && offsetof(RenderItem, mtl) == 64 && offsetof(RenderItem, id) == 72 &&
              offsetof(RenderItem, color) == 76);

/// What a Forest object answers for FOREST_OBJECT_INTERFACE_ID. Items are valid from BeginRender
/// until ReleaseItems.
class IForestObject : public BaseInterface {
public:
    Interface_ID GetID() override { return FOREST_OBJECT_INTERFACE_ID; }
    virtual void BeginRender(TimeValue t) = 0;
    /// The items and their count.
    virtual RenderItem* GetRenderItems(int& count) = 0;
    virtual void ReleaseItems() = 0;
    virtual void EndRender(TimeValue t) = 0;
};

} // namespace ForestPack

/// The second geometry plug-in whose class interface a renderer registers with.
inline const Class_ID INSTANCER_PLUGIN_CLASS_ID(0x39712def, 0x10a72959);
#define INSTANCER_PLUGIN_CLASS_INTERFACE_ID Interface_ID(0x2bd6594f, 0x5e6509d6)

/// A scatter class hosted in the scene: parameter block 0 holds its host node (parameter 0) and
/// source node (parameter 1); the object interface gives two matrices per instance.
inline const Class_ID HOSTED_SCATTER_CLASS_ID(0x26b2253c, 0x76cc7706);
#define HOSTED_SCATTER_INTERFACE_ID Interface_ID(0x721e2b6b, 0x125523d8)

class IHostedScatter : public BaseInterface {
public:
    Interface_ID GetID() override { return HOSTED_SCATTER_INTERFACE_ID; }
    virtual int GetInstanceCount() = 0;
    /// The first of the instance's two matrices (applied first).
    virtual Matrix3 GetInstanceBaseTM(int i) = 0;
    virtual Matrix3 GetInstanceTM(int i) = 0;
};

namespace NeatScatter {

inline const Class_ID NEATSCATTER_CLASS_ID(0x5de96704, 0x47bf1311);
#define NEATSCATTER_RENDER_INTERFACE_ID Interface_ID(0x6bee496e, 0x5de7387b)

/// One instance (72 bytes): source node at 8, world placement at 16.
struct Instance {
    std::uint8_t pad0[8];
    INode* node;
    PluginMatrix tm;
    std::uint8_t pad1[8];
};
static_assert(sizeof(Instance) == 72);
static_assert(offsetof(Instance, node) == 8 && offsetof(Instance, tm) == 16);

/// Valid between the object's RenderBegin and RenderEnd.
class NeatScatterRenderInterface : public BaseInterface {
public:
    Interface_ID GetID() override { return NEATSCATTER_RENDER_INTERFACE_ID; }
    virtual int GetInstanceCount() = 0;
    virtual const Instance* GetInstances() = 0;
};

} // namespace NeatScatter

namespace SiNiInstancer {

inline const Class_ID DISPERSE_CLASS_ID(0x5ada1d16, 0x0a7d61a6);
inline const Class_ID SCATTER_CLASS_ID(0x44d846f8, 0x0f96323d);
inline const Class_ID CLONE_CLASS_ID(0x44d601f8, 0x0f43253d);
#define SINI_DISPERSE_INTERFACE_ID Interface_ID(0x034c35e4, 0x75307f7e)
#define SINI_SCATTER_INTERFACE_ID Interface_ID(0x4cb7295f, 0x71a17358)
#define SINI_CLONE_INTERFACE_ID Interface_ID(0x602c557f, 0x4bf751ad)

/// What the three instancers share; each names its source accessor itself.
class RenderFP : public BaseInterface {
public:
    /// Renderers support versions in [1, 2).
    virtual float GetVersion() = 0;
    virtual int GetSourceCount() = 0;
    virtual int GetInstanceCount() = 0;
    virtual bool IsInstanceValid(int j) = 0;
    /// Index into the distinct sources, in order of first appearance.
    virtual int GetInstanceSourceIndex(int j) = 0;
    virtual Matrix3 GetSourceTM(INode* source) = 0;
    virtual Matrix3 GetInstanceTM(int j) = 0;
    virtual Mtl* GetInstanceMtl(int j) = 0;
};

class DisperseRenderFP : public RenderFP {
public:
    Interface_ID GetID() override { return SINI_DISPERSE_INTERFACE_ID; }
    virtual INode* GetDisperseSource(int i) = 0;
};

class ScatterRenderFP : public RenderFP {
public:
    Interface_ID GetID() override { return SINI_SCATTER_INTERFACE_ID; }
    virtual INode* GetScatterSource(int i) = 0;
};

class SiCloneRenderFP : public RenderFP {
public:
    Interface_ID GetID() override { return SINI_CLONE_INTERFACE_ID; }
    virtual INode* GetCloneSource(int i) = 0;
};

} // namespace SiNiInstancer

namespace MultiScatter {

inline const Class_ID MULTISCATTER_CLASS_ID(0x22c14099, 0x358a09fe);
/// The module whose exported functions give the proxies.
inline constexpr const wchar_t* MODULE_NAME = L"MultiScatter.dlo";

/// One proxy (104 bytes): world placement, node at 56, id at 72, colour at 80.
struct Proxy {
    PluginMatrix tm;
    std::uint8_t pad0[8];
    INode* node;
    std::uint8_t pad1[8];
    std::uint32_t id;
    std::uint8_t pad2[4];
    float color[3];
    std::uint8_t pad3[12];
};
static_assert(sizeof(Proxy) == 104);
static_assert(offsetof(Proxy, node) == 56 && offsetof(Proxy, id) == 72 && offsetof(Proxy, color) == 80);

// The module's four exports (C linkage).
using CalculateScatterProxyFn = void (*)(TimeValue t);
using FreeScatterProxyFn = void (*)();
using GetScatterProxyCountFn = int (*)();
using GetScatterProxyFn = Proxy* (*)();

} // namespace MultiScatter
