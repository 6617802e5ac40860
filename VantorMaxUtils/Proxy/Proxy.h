#pragma once

#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxUtils/Common/GeomObjectDisplay.h"
#include "VantorMaxUtils/Proxy/ProxySamples.h"

#include "tulmar/core/AutoPtr.h"
#include "tulmar/io/Path.h"
#include "vantor/files/IMeshFile.h"
#include "vantor/scene/IMeshToIGeometryGroupLoader.h"

#include "max.h"
#include "maxsdk/Nitrous.h"

#include <limits>

namespace Tulmar::Vantor {

inline const Class_ID PROXY_CLASS_ID(0x2b0264bc, 0x05ec07f5);

/// The parameters of "VantorProxyPb". The renderer reads 1 and 2 by id: keep their ids, types and ranges.
enum ProxyParam : ParamID {
    PROXY_FILENAME = 0,
    PROXY_CACHE_IN_RAM = 1,
    PROXY_PREVIZ_TYPE = 2,
    PROXY_POINTCLOUD_DENSITY = 3,
    PROXY_ICON_SIZE = 4,
    PROXY_ANIMATION_ENABLED = 5,
    PROXY_ANIMATION_MODE = 6,
    PROXY_ANIMATION_OFFSET = 7,
    PROXY_ANIMATION_SPEED = 8,
    PROXY_FILENAME_EDITBOX = 9,
};

/// How the viewports show a proxy ("previzType").
enum class ProxyPreviz : i32 { SOLID_BOX = 0, WIRE_BOX = 1, POINT_CLOUD = 2, FULL_MESH = 3 };

/// The block version this build writes; older blocks are upgraded after loading.
inline constexpr DWORD PROXY_BLOCK_VERSION = 548;

class Proxy;
struct ProxyTraits {
    using Class = Proxy;
    using Base = GeomObject;
    static constexpr SClass_ID SUPER_CLASS_ID = GEOMOBJECT_CLASS_ID;
};

/// A geometry object that stands for a mesh kept in a proxy file: the scene keeps the file name and the display
/// settings, the samples (one, or an animated sequence) are read from the file. The renderer plug-in reaches it by
/// Class_ID and calls only its virtual and inline members.
class Proxy : public PluginTemplate<ProxyTraits>, public GeomObjectDisplay {
public:
    static constexpr SClass_ID SUPER_CLASS_ID = GEOMOBJECT_CLASS_ID;
    static inline const Class_ID CLASS_ID = PROXY_CLASS_ID;

    explicit Proxy(ClassDesc2* desc);
    ~Proxy() override;

    using PluginTemplate::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) override;

    // Animatable and reference target.
    int RenderBegin(TimeValue t, ULONG flags = 0) override;
    int RenderEnd(TimeValue t) override;
    void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags) override;
    IOResult Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    // Objects.
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    const MCHAR* GetObjectName() override { return L"VantorProxy"; }
    void InitNodeName(MSTR& name) override { name = MSTR(L"Vantor Proxy"); }
    int CanConvertToType(Class_ID id) override;
    ::Object* ConvertToType(TimeValue t, Class_ID id) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = FALSE) override;
    BOOL PolygonCount(TimeValue t, int& numFaces, int& numVerts) override;
    ::Mesh* GetRenderMesh(TimeValue t, INode* node, View& view, BOOL& needDelete) override;
    Interval ObjectValidity(TimeValue t) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    ::Object* MakeShallowCopy(ULONG channels) override;

    // Nitrous.
#if VANTOR_MAX_VERSION >= 2015
    bool PrepareDisplay(const MaxSDK::Graphics::UpdateDisplayContext& context) override;
    bool UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                            MaxSDK::Graphics::UpdateNodeContext& nodeContext,
                            MaxSDK::Graphics::IRenderItemContainer& items) override;
#else
    bool UpdateDisplay(TimeValue t, const MaxSDK::Graphics::UpdateDisplayContext& context) override;
#endif

    // The proxy's own operations.
    /// Drops the file and every cached mesh, then opens `path` (a stored file name: empty, the null asset id or a
    /// name that does not resolve leaves the proxy empty).
    void onFilenameChanged(const String& path);
    /// Reacts to a change of a parameter (the block's accessor).
    void onParamChanged(ParamID id, TimeValue t);
    /// The system units changed: the file is opened again, so that its scale is taken anew.
    void onUnitsChange();
    /// Drops the cached meshes, box, bounds and point cloud.
    void unload();
    /// Fills the viewport cache for `t` (a static proxy reads its file once).
    void updateViewportCache(TimeValue t);
    /// Which samples show at `t`.
    ProxySampleSelection selectSamples(TimeValue t);
    /// The scale from the file's units to the scene's.
    f32 unitScale() const;
    /// The display method at time 0, clamped.
    ProxyPreviz previzType() const;
    /// Fills `mesh` for `t`; false when nothing shows then.
    bool buildMesh(TimeValue t, ::Mesh& mesh);

    /// The open mesh file; null when nothing was loaded.
    Io::IMeshFile* getFile() const {
        return file.get();
    }
    bool hasOpenFile() const {
        return file && file->isOpened();
    }
    const Tulmar::Io::Path& getLoadedPath() const {
        return loadedPath;
    }
    const ::Mesh& getViewportMesh() const {
        return viewportMesh;
    }
    bool isRendering() const {
        return rendering != 0;
    }
    void clearRedraw() {
        needsRedraw = 0;
    }

    /// The renderer's entry, for each motion-blur step: loads the samples at `t` as time step `step` into
    /// `loader`. False when nothing shows at `t` (no file, a hidden frame, a sample that cannot be read).
    /// Keep it the class's last virtual operation.
    virtual bool loadToGeometryGroupLoader(TimeValue t, i32 step, IMeshToIGeometryGroupLoader& loader);

private:
    ProxySampleTiming sampleTiming(TimeValue t) const;
    bool isAnimated() const;
    f32 iconSize(TimeValue t) const;
    /// The icon's box for the size at `t`.
    Box3 iconBox(TimeValue t) const;
    /// Draws (or, with the window in pick mode, hit-tests) the display method's shape.
    void drawLegacy(TimeValue t, INode* node, ViewExp* vpt);
    /// How many cloud points the displays show: the density's share of the cloud, never more than it holds.
    i32 displayedPointCount() const;

    AutoPtr<Io::IMeshFile> file;
    TimeValue cachedTime = TIME_NegInfinity;
    ::Mesh viewportMesh;
    Point3 boundsMin{std::numeric_limits<f32>::infinity(), std::numeric_limits<f32>::infinity(),
                     std::numeric_limits<f32>::infinity()};
    Point3 boundsMax{-std::numeric_limits<f32>::infinity(), -std::numeric_limits<f32>::infinity(),
                     -std::numeric_limits<f32>::infinity()};
    ::Mesh boxMesh;
    Stack<Point3> pointCloud;
    String requestedPath;
    Tulmar::Io::Path loadedPath;
    Byte needsRedraw = 1;
    Byte rendering = 0;
    Byte modeSwitchedForRender = 0;
    i32 lastPrevizType = 1;
};

} // namespace Tulmar::Vantor
