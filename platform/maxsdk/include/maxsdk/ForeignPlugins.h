#pragma once

// Interfaces of other firms' scatter and instancing plug-ins, as renderers call them, with the
// record layouts those plug-ins hand out. The recording stand-ins are in ForeignPluginFakes.h.

#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/Matrix3.h"
#include "maxsdk/Object.h"
#include "maxsdk/ParamTypes.h"

#include <cstddef>
#include <cstdint>

class ICurve;
class Mtl;
class Texmap;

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

/// The instancer interface of INSTANCER_PLUGIN_CLASS_ID: the class-level interface (GetInterface with
/// GEOMOBJECT_CLASS_ID, the class and this id) reads the elements of an instancer node between
/// BeginRender and EndRender; the instancer objects answer the same id (GetInterface) to say that
/// they have elements.
#define INSTANCER_INTERFACE_ID Interface_ID(0x54617e51, 0x67454c0c)

namespace Instancer {

/// One instance: its source node, placement (world) and material.
struct Element {
    INode* source = nullptr;
    Matrix3 tm;
    Mtl* mtl = nullptr;
};

class IInstancerRender : public FPStaticInterface {
public:
    using FPStaticInterface::FPStaticInterface;
    /// Makes the node's elements at t available; FALSE when the node holds no instancer object.
    virtual BOOL BeginRender(INode* node, TimeValue t) = 0;
    /// The elements of the node (empty outside BeginRender/EndRender). Read them with at(), which
    /// raises the out-of-range exception for an index outside the array.
    virtual MaxSDK::Array<Element>& GetElements(INode* node) = 0;
    virtual void EndRender(INode* node) = 0;
};

} // namespace Instancer

/// The strand interface of a hair object (GetInterface with this id): its strands as chains of
/// cubic Bezier segments, with value channels along each strand.
#define STRAND_INTERFACE_ID Interface_ID(0x6694463, 0x383448f4)

namespace Strands {

/// A segment's four control points; a segment starts at the end point of the one before it.
struct Segment {
    Point3 points[4];
    float startThickness = 0.f;
    float endThickness = 0.f;
};

class IStrandSource : public BaseInterface {
public:
    Interface_ID GetID() override { return STRAND_INTERFACE_ID; }
    virtual int NumStrands() = 0;
    /// 0 for a strand index outside the object.
    virtual int NumSegments(int strand) = 0;
    virtual int NumChannels(int strand) = 0;
    /// A default segment for an index outside the strand.
    virtual Segment GetSegment(int strand, int segment) = 0;
    /// The channel's value at `u` along the strand (0 at its root, 1 at its tip), which is added to
    /// the strand's base value of that channel.
    virtual float EvalChannel(int strand, int channel, float u) = 0;
    virtual float GetChannelBase(int strand, int channel) = 0;
};

} // namespace Strands

/// The element interfaces of an instancing object (Animatable::GetInterface with these ids): its
/// elements in groups, as the object was last evaluated, and their mapping coordinates.
inline constexpr ULONG I_ELEMENT_GROUPS = 69959;
inline constexpr ULONG I_ELEMENT_MAPPING = 69960;

namespace Elements {

/// One element: the shape it shows, its placement at the time the object was evaluated and where
/// along the value curve it sits.
struct Element {
    int shape = 0;
    Matrix3 tm;
    float curvePosition = 0.f;
};

/// Answers GetInterface(I_ELEMENT_GROUPS). An element's value is GetBaseValue() times the value
/// curve at its position (when there is a curve) times the mono value map at its mapping coordinates
/// (when there is a map), at least 0.
class IElementGroups {
public:
    virtual ~IElementGroups() = default;
    virtual int NumGroups() = 0;
    /// 0 for a group index outside the object.
    virtual int NumElements(int group) = 0;
    /// A default element for an index outside the group.
    virtual Element GetElement(int group, int element) = 0;
    virtual float GetBaseValue() = 0;
    /// Null when the value is not scaled by a curve; its curve 0 is read.
    virtual ICurve* GetValueCurve() = 0;
    /// Null when the value is not scaled by a map.
    virtual Texmap* GetValueMap() = 0;
};

/// Answers GetInterface(I_ELEMENT_MAPPING): the elements' mapping coordinates per channel (from 1).
class IElementMapping {
public:
    virtual ~IElementMapping() = default;
    virtual int NumMapChannels() = 0;
    /// Zero for a channel, group or element the object does not have.
    virtual Point3 GetUVW(int group, int element, int channel) = 0;
};

} // namespace Elements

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

namespace HairAndFur {

/// The hair modifier. Its parameter block 0 holds the export mode (78, a string: the hair is
/// exported only when it reads "None"), whether to use the modifier's own material (71) and that
/// material (72).
inline const Class_ID HAIR_MOD_CLASS_ID(0x08d69a9a, 0x1c3bcf66);
inline constexpr ParamID PARAM_USE_OWN_MTL = 71;
inline constexpr ParamID PARAM_MTL = 72;
inline constexpr ParamID PARAM_EXPORT_MODE = 78;

/// The core interface that writes the scene's hair strands to a file: function FN_WRITE_STRANDS with
/// the file path (TYPE_STRING), the time (TYPE_INT) and a flag (TYPE_INT).
#define HAIR_FP_INTERFACE_ID Interface_ID(0x4aa37035, 0x0f3a686d)
inline constexpr FunctionID FN_WRITE_STRANDS = 15;

} // namespace HairAndFur

namespace Orvo {

/// The other renderer's light: its first parameter block holds parameters 0 to 39 (those below
/// are the ones read; the rest are floats), its reference 1 the geometry of a mesh light.
inline const Class_ID ORVO_LIGHT_CLASS_ID(0x3c5575a1, 0x5fd602df);
/// The other renderer's volume grid, which answers the fluid simulator's interfaces.
inline const Class_ID ORVO_VOLUME_GRID_CLASS_ID(0x7a100fac, 0x92fb1bcc);
enum LightParam : ParamID {
    LIGHT_ON = 0,
    LIGHT_TYPE = 1,
    LIGHT_SIZE0 = 2,
    LIGHT_SIZE1 = 3,
    LIGHT_COLOR = 7,
    LIGHT_INTENSITY = 8,
    LIGHT_EMISSION_SWITCH = 9,
    LIGHT_INVISIBLE = 10,
    LIGHT_UNIT = 12,
    LIGHT_TEXMAP = 18,
    LIGHT_TEXMAP_ON = 19,
    LIGHT_VISIBILITY_A = 25,
    LIGHT_VISIBILITY_B = 30,
    LIGHT_EMISSION_SETUP = 32,
    LIGHT_DIRECTIONALITY = 36,
    LIGHT_TEMPERATURE = 38,
    LIGHT_COLOR_MODE = 39,
    LIGHT_PARAM_COUNT = 40,
};
// Light types (LIGHT_TYPE).
inline constexpr int LIGHT_PLANE = 0;
inline constexpr int LIGHT_SPHERE = 2;
inline constexpr int LIGHT_MESH = 3;
inline constexpr int LIGHT_DISC = 4;

} // namespace Orvo

namespace EmberonFD {

/// The simulator's particle object; its volume-grid objects are the other three classes.
inline const Class_ID PARTICLE_CLASS_ID(0x2ccd1923, 0x342e7058);
inline const Class_ID GRID_CLASS_ID_A(0x3d0e8887, 0x7cf284dd);
inline const Class_ID GRID_CLASS_ID_B(0x36ce56e3, 0x293601bd);
inline const Class_ID GRID_CLASS_ID_C(0x3fd938d0, 0x69a6747f);
/// The parameter block every simulator object has.
inline constexpr BlockID PARAM_BLOCK_ID = 0x1234;

// The numeric interfaces (Animatable::GetInterface(ULONG)) of the simulator objects.
inline constexpr ULONG I_VERSION = 0x7e2deee2;
inline constexpr ULONG I_PARTICLES = 0x6e406fb0;
inline constexpr ULONG I_FOAM_GRID = 0x307cbfdd;
inline constexpr ULONG I_VOLUME_GRID = 0x2894ff44;
inline constexpr ULONG I_INTERACTIVE = 0x0d09eaa6;

/// The installed version: major, minor and patch as hexadecimal digit groups (0x41002 is 4.10.02).
class IVersion {
public:
    virtual ~IVersion() = default;
    virtual unsigned GetVersion() = 0;
};

/// Named per-particle channels ("positions", "radii", "velocities") of one node's particles.
class IChannelSource {
public:
    virtual ~IChannelSource() = default;
    virtual bool HasData() = 0;
    virtual int ParticleCount() = 0;
    virtual bool HasChannel(const char* name) = 0;
    /// The channel's values, `components` floats per particle; null for a missing channel.
    virtual const float* GetChannel(const char* name, int& components) = 0;
    /// Frees the source; it must not be used afterwards.
    virtual void Release() = 0;
};

class IParticles {
public:
    virtual ~IParticles() = default;
    /// A new channel source for the node's particles (released by the caller); null without particles.
    virtual IChannelSource* GetChannelSource(INode* node) = 0;
};

/// A voxel grid of the simulator.
class IGrid {
public:
    virtual ~IGrid() = default;
    /// The three colour channels at a world position: extinction, scattering and emission, in that
    /// order, three floats each. `flags` and `mode` select what is evaluated.
    virtual void Evaluate(const Point3& p, int flags, int mode, float out[9]) = 0;
    /// FALSE when the grid reports no transform.
    virtual BOOL GetTransform(Matrix3& tm) = 0;
    virtual Matrix3 GetReferenceTransform() = 0;
    virtual void GetResolution(int& x, int& y, int& z) = 0;
    virtual Box3 GetBoundingBox() = 0;
};

/// Both grid interfaces (foam and volume) hand out the grid of a node, or without a node the
/// object's own grid.
class IGridSource {
public:
    virtual ~IGridSource() = default;
    virtual IGrid* GetGrid(INode* node) = 0;
};

/// Preparation of an object (and of its companion) for interactive rendering.
class IInteractive {
public:
    virtual ~IInteractive() = default;
    virtual IInteractive* GetCompanion() = 0;
    virtual void PrepareFirst() = 0;
    virtual void PrepareSecond() = 0;
    virtual void Enable(int on) = 0;
    virtual void SetTime(double t) = 0;
    virtual void Begin(double t, int on, int motionBlur, double shutterOpen, double shutterClose) = 0;
};

} // namespace EmberonFD

/// The fluid simulator of another maker whose objects renderers only detect (and report).
inline const Class_ID FUMEFX_CLASS_ID(0x35cb3c1b, 0x56b616b1);

/// The ivy generator object of another maker.
inline const Class_ID IVY_GENERATOR_CLASS_ID(0x56ef068b, 0xb079cd7e);
