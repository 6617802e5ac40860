/*
 * Shows and renders a mesh kept in a proxy file as a scene object. onFilenameChanged opens the
 * file, and selectSamples turns a scene time into one or two samples and a blend weight. Drawing,
 * bounds and polygon counts go through updateViewportCache, which fills the bounds, box mesh,
 * point cloud and, if wanted, the full mesh for one time; rendering reads the file afresh unless
 * that mesh already fits. cachedTime says what the caches hold, and unload empties them together,
 * so a change that affects them must end in unload.
 */
#include "VantorMaxUtils/Proxy/Proxy.h"

#include "VantorMaxShared/CustomMarkerRenderItem.h"
#include "VantorMaxShared/LinesRenderItem.h"
#include "VantorMaxShared/MeshEdgeItem.h"
#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxShared/NodeColors.h"
#include "VantorMaxShared/ObjectDisplayInterface.h"
#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxUtils/Common/BlockAsset.h"
#include "VantorMaxUtils/Common/IconCreateCallback.h"
#include "VantorMaxUtils/Common/LegacyDisplayColor.h"
#include "VantorMaxUtils/Common/LegacyPick.h"
#include "VantorMaxUtils/Proxy/MaxMeshSample.h"
#include "VantorMaxUtils/Proxy/ProxyClassDesc.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tulmar::Vantor {

namespace {

/// The points sampled on the mesh of a file that stores no cloud.
constexpr i32 SAMPLED_CLOUD_POINTS = 10000;
/// The null asset id, as a stored file name.
constexpr const char16_t* NULL_ASSET_ID = u"{00000000-0000-0000-0000-000000000000}";

// The pointer is the one the constructor registered, so it has to be a live Proxy.
void unitsChanged(void* param, NotifyInfo*) {
    static_cast<Proxy*>(param)->onUnitsChange();
}

// One callback serves all proxies; GetCreateMouseCallBack binds it to the proxy being created
// before returning it.
ProxyCreateCallback& createCallback() {
    static ProxyCreateCallback callback;
    return callback;
}

/// The point cloud item of the Nitrous display: the cloud's shown share, through the node's transform. The item
/// keeps its own copy of that share: the viewport may draw it after the proxy dropped its cloud or was deleted.
class PointCloudItem : public CustomMarkerRenderItem {
public:
    PointCloudItem(const Stack<Point3>& points, const i32 count)
        : mPoints(points.begin(), points.begin() + std::clamp(count, 0, points.size())) {}

    void Realize(MaxSDK::Graphics::DrawContext& dc) override {
        // The markers are built anew on each call, or repeated calls would pile up copies of the
        // points.
        clearMarkers();
        INode* const node = dc.GetCurrentNode();
        const AColor color(nodeDisplayColor(node));
        if (!mPoints.empty()) {
            // The points are kept in object space and moved by the node's transform at the current
            // scene time; without a node they are used as they are.
            const Matrix3 tm = node != nullptr ? node->GetObjectTM(GetCOREInterface()->GetTime()) : Matrix3();
            SetMarkerType(DOT2_MRKR);
            for (const Point3& point : mPoints) {
                addMarker(tm.PointTransform(point), color);
            }
        }
        CustomMarkerRenderItem::Realize(dc);
    }

private:
    std::vector<Point3> mPoints;
};

/// The icon of a proxy without a file: a square of side 2s at z = 0 and its two diagonals (at 0.8 of the corners).
struct IconLines {
    Point3 square[4];
    Point3 first[2];
    Point3 second[2];
};

// For s = 10 the corners lie at 10 and -10, and the diagonals run between 8 and -8.
IconLines iconLines(const f32 s) {
    return {{Point3(s, s, 0.f), Point3(-s, s, 0.f), Point3(-s, -s, 0.f), Point3(s, -s, 0.f)},
            {Point3(0.8f * s, 0.8f * s, 0.f), Point3(-0.8f * s, -0.8f * s, 0.f)},
            {Point3(0.8f * s, -0.8f * s, 0.f), Point3(-0.8f * s, 0.8f * s, 0.f)}};
}

Point3 toPoint3(const Pos& p) {
    return Point3(p.x, p.y, p.z);
}

} // namespace

Proxy::Proxy(ClassDesc2* desc)
    : PluginTemplate(desc) {
    // The notification holds a raw pointer to this object; the destructor must remove it with the
    // same three arguments.
    RegisterNotification(unitsChanged, this, NOTIFY_UNITS_CHANGE);
}

Proxy::~Proxy() {
    // Comes first, so that a units change can no longer reach an object that is being taken apart.
    UnRegisterNotification(unitsChanged, this, NOTIFY_UNITS_CHANGE);
    DeleteAllRefsFromMe();
}

BaseInterface* Proxy::GetInterface(const Interface_ID id) {
    // The display interface gets the first chance to answer; ids it does not answer go on to the
    // base class.
    if (BaseInterface* const display = objectDisplayInterface(this, id)) {
        return display;
    }
    return PluginTemplate::GetInterface(id);
}

// ---- Parameters and loading ----------------------------------------------------------------------------------------

ProxyPreviz Proxy::previzType() const {
    // Without a block the type counts as 1, and a stored value outside 0 to 3 becomes WIRE_BOX, so
    // the switches on this type meet only known values.
    const int value = pblock != nullptr ? pblock->GetInt(PROXY_PREVIZ_TYPE, 0) : 1;
    return value >= 0 && value <= 3 ? ProxyPreviz(value) : ProxyPreviz::WIRE_BOX;
}

// Without an open file or a block the default timing is returned, so callers must still test for
// the file themselves.
ProxySampleTiming Proxy::sampleTiming(const TimeValue t) const {
    ProxySampleTiming timing;
    if (!hasOpenFile() || pblock == nullptr) {
        return timing;
    }
    timing.sampleCount = file->sampleCount();
    // Speed divides the step: a file step of 160 ticks at speed 2 becomes 80, so the samples pass
    // twice as fast.
    timing.ticksPerSample = proxyFileTicks(file->timeStepUs()) / f64(pblock->GetFloat(PROXY_ANIMATION_SPEED, t));
    // The offset is entered in frames: 2.5 frames at 160 ticks are 400 ticks.
    timing.offsetTicks = f64(pblock->GetFloat(PROXY_ANIMATION_OFFSET, t)) * f64(GetTicksPerFrame());
    timing.animationEnabled = pblock->GetInt(PROXY_ANIMATION_ENABLED, t) != 0;
    const int mode = pblock->GetInt(PROXY_ANIMATION_MODE, t);
    timing.mode = mode >= 0 && mode <= 3 ? ProxyAnimationMode(mode) : ProxyAnimationMode::REPEAT;
    return timing;
}

ProxySampleSelection Proxy::selectSamples(const TimeValue t) {
    return selectProxySamples(sampleTiming(t), t);
}

// A file with a single sample counts as still even with animation enabled, which lets
// updateViewportCache keep its result for all times.
bool Proxy::isAnimated() const {
    return hasOpenFile() && pblock != nullptr && pblock->GetInt(PROXY_ANIMATION_ENABLED, 0) != 0 &&
           file->sampleCount() > 1;
}

// Scene units per file unit. A scene in centimetres has 100 units per metre; a file with 1 unit
// per metre is then scaled by 100. A missing or non-positive file unit gives 1.
f32 Proxy::unitScale() const {
    const f64 units = hasOpenFile() ? file->units() : 0.;
    return units > 0. ? f32((1. / GetMasterScale(UNITS_METERS)) / units) : 1.f;
}

// Empties the caches but leaves the file open, so the next updateViewportCache can fill them
// again.
void Proxy::unload() {
    viewportMesh.Init();
    boxMesh.Init();
    // The minimum above the maximum marks the bounds as empty; GetLocalBoundBox recognises this
    // and falls back to the icon's box.
    boundsMin = Point3(std::numeric_limits<f32>::infinity(), std::numeric_limits<f32>::infinity(),
                       std::numeric_limits<f32>::infinity());
    boundsMax = -boundsMin;
    pointCloud.clear();
    // This value means that nothing is cached, and updateViewportCache tests for it.
    cachedTime = TIME_NegInfinity;
}

// The old file and its caches go first, so a path that is empty or cannot be resolved leaves a
// proxy without a file, shown as the icon.
void Proxy::onFilenameChanged(const String& path) {
    file = nullptr;
    unload();
    // Kept as given, before resolving, so a units change can load it again. `path` may be this
    // very member, so it must not be cleared before `path` has been read.
    requestedPath = path;
    loadedPath = Tulmar::Io::Path();
    if (!path.isEmpty() && path != NULL_ASSET_ID) {
        const MSTR resolved = IFileResolutionManager::GetInstance()->GetFullFilePath(
            path.toWide().c_str(), MaxSDK::AssetManagement::kExternalLink);
        if (!resolved.isNull()) {
            loadedPath = Tulmar::Io::Path(String(resolved.data()));
            file = Io::IMeshFile::create(loadedPath, Io::IMeshFile::AXIS_Z_UP, Io::getSystemFileSystem());
            // For an animated file with a preview other than the full mesh, caching in RAM is
            // switched off. Left on, updateViewportCache would read a whole mesh from the file at
            // each new time.
            if (file->isOpened() && pblock != nullptr && pblock->GetInt(PROXY_ANIMATION_ENABLED, 0) != 0 &&
                file->sampleCount() > 1 && previzType() != ProxyPreviz::FULL_MESH) {
                pblock->SetValue(PROXY_CACHE_IN_RAM, 0, 0);
            }
        }
    }
    proxyBlockDesc().InvalidateUI();
}

void Proxy::onParamChanged(const ParamID id, const TimeValue) {
    switch (id) {
    case PROXY_PREVIZ_TYPE: {
        proxyBlockDesc().InvalidateUI();
        const i32 value = i32(previzType());
        // Switching between values 0 and 1 keeps the cache, which serves both; going from 1 to 3,
        // or back, drops it, since the point cloud or full mesh may not have been built.
        if (lastPrevizType > 1 || value > 1) {
            unload();
        }
        lastPrevizType = value;
        break;
    }
    case PROXY_CACHE_IN_RAM:
        proxyBlockDesc().InvalidateUI();
        // The setting decides whether the full mesh is kept, so the cache has to be built again
        // under the new choice.
        unload();
        break;
    case PROXY_ANIMATION_ENABLED:
    case PROXY_ANIMATION_MODE:
    case PROXY_ANIMATION_OFFSET:
    case PROXY_ANIMATION_SPEED:
        // These change which sample belongs to a time, so a cache for the same time may now hold
        // the wrong one.
        unload();
        break;
    default:
        break;
    }
}

// The unit scale is baked into the cached meshes, points and bounds, so the file is resolved and
// opened again and the caches start empty.
void Proxy::onUnitsChange() {
    onFilenameChanged(requestedPath);
}

namespace {

/// Turns the pointcloud density of blocks older than 548 or newer than 649, which keep it as a percentage, into a
/// fraction (the loader deletes the callback after it ran).
class ProxyPostLoad : public PostLoadCallback {
public:
    explicit ProxyPostLoad(Proxy& proxy)
        : mProxy(proxy) {}

    void proc(ILoad*) override {
        IParamBlock2* const block = mProxy.GetParamBlock(0);
        auto* const info =
            block != nullptr ? static_cast<IParamBlock2PostLoadInfo*>(block->GetInterface(IPARAMBLOCK2POSTLOADINFO_ID))
                             : nullptr;
        if (info != nullptr && (info->GetVersion() < int(PROXY_BLOCK_VERSION) || info->GetVersion() > 649)) {
            // A stored 25 becomes 0.25, the share that displayedPointCount multiplies by.
            block->SetValue(PROXY_POINTCLOUD_DENSITY, 0, block->GetFloat(PROXY_POINTCLOUD_DENSITY, 0) * 0.01f);
        }
    }

private:
    Proxy& mProxy;
};

} // namespace

IOResult Proxy::Load(ILoad* iload) {
    needsRedraw = 0;
    // The density can be converted only once the block's own values are loaded, so the work waits
    // in a callback.
    iload->RegisterPostLoadCallback(new ProxyPostLoad(*this));
    // Chunks are opened and closed unread, up to the first result that is not IO_OK; the
    // parameters are in the block, not here.
    while (iload->OpenChunk() == IO_OK) {
        iload->CloseChunk();
    }
    return IO_OK;
}

RefTargetHandle Proxy::Clone(RemapDir& remap) {
    auto* const clone = static_cast<Proxy*>(PluginTemplate::Clone(remap));
    // The clone opens its own file from its own block, which also gives it fresh caches.
    clone->onFilenameChanged(readPbString(clone->pblock, PROXY_FILENAME, 0));
    return clone;
}

::Object* Proxy::MakeShallowCopy(ULONG) {
    TULMAR_STOP();
}

// ---- Rendering -----------------------------------------------------------------------------------------------------

int Proxy::RenderBegin(const TimeValue t, ULONG) {
    rendering = 1;
    const ProxySampleTiming timing = sampleTiming(t);
    if (hasOpenFile() && timing.mode == ProxyAnimationMode::HIDE_OUT_OF_RANGE) {
        // Index of the sample at the start time: at t = 800 with an offset of 160 and 80 ticks per
        // sample it is 8, which is in range for a file of 10 samples.
        const f64 frame = timing.isStatic() ? 0. : std::floor((f64(t) - timing.offsetTicks) / timing.ticksPerSample);
        // Visible at the start, the proxy is switched to freezing for the duration of the render.
        // Outside the range the hiding mode stays in force.
        if (frame >= 0. && frame < f64(timing.sampleCount)) {
            modeSwitchedForRender = 1;
            pblock->SetValue(PROXY_ANIMATION_MODE, 0, i32(ProxyAnimationMode::FREEZE_OUT_OF_RANGE));
        }
    }
    return 1;
}

int Proxy::RenderEnd(TimeValue) {
    // Only a mode that RenderBegin replaced is put back; a freezing mode chosen by the user is
    // left alone.
    if (modeSwitchedForRender && pblock != nullptr) {
        pblock->SetValue(PROXY_ANIMATION_MODE, 0, i32(ProxyAnimationMode::HIDE_OUT_OF_RANGE));
    }
    rendering = 0;
    modeSwitchedForRender = 0;
    return 1;
}

bool Proxy::loadToGeometryGroupLoader(const TimeValue t, const i32 step, IMeshToIGeometryGroupLoader& loader) {
    if (!hasOpenFile()) {
        return false;
    }
    const ProxySampleSelection selection = selectSamples(t);
    if (!selection.usable()) {
        return false;
    }
    const Tulmar::Detail::FunctionElapsedTime timer(u"PROXY: loading from HDD to Geometry group sample",
                                                    u"Proxy::loadToGeometryGroupLoader");
    // The same rule as in readProxyMesh: two samples are mixed only with a weight and a fixed
    // topology, so this path and the mesh path show the same shape.
    if (selection.weight != 0.f && !file->topologyChanges()) {
        return loader.loadTimeStepWithBlending(*file, selection.first, selection.second, selection.weight, step,
                                               unitScale());
    }
    return loader.loadTimeStep(*file, selection.first, step, unitScale());
}

// Reads straight into the caller's mesh without touching the viewport caches. The mesh is empty
// whenever the result is false.
bool Proxy::buildMesh(const TimeValue t, ::Mesh& mesh) {
    mesh.Init();
    if (!hasOpenFile()) {
        return false;
    }
    const ProxySampleSelection selection = selectSamples(t);
    return selection.usable() && readProxyMesh(*file, selection, file->topologyChanges(), unitScale(), mesh);
}

::Mesh* Proxy::GetRenderMesh(const TimeValue t, INode*, View&, BOOL& needDelete) {
    // The flag tells the caller who owns the result: it stays FALSE for the cached viewport mesh,
    // which must not be deleted, and becomes TRUE for a new mesh.
    needDelete = FALSE;
    if (!hasOpenFile() || !selectSamples(t).usable()) {
        return nullptr;
    }
    // The vertex test matters because the time can match while only a box or a point cloud was
    // cached.
    if (t == cachedTime && viewportMesh.getNumVerts() > 0) {
        return &viewportMesh;
    }
    const Tulmar::Detail::FunctionElapsedTime timer(u"PROXY: loading from HDD", u"Proxy::GetRenderMesh");
    auto* const mesh = new ::Mesh;
    // The result is not passed on: a read that fails yields an empty mesh, not a null pointer.
    buildMesh(t, *mesh);
    needDelete = TRUE;
    return mesh;
}

// Tells 3ds Max how long the object may be reused. Still proxies are valid forever, changing
// topology is valid at no time, and otherwise the interval follows the sample timing.
Interval Proxy::ObjectValidity(const TimeValue t) {
    const ProxySampleTiming timing = sampleTiming(t);
    if (!hasOpenFile() || timing.isStatic()) {
        return FOREVER;
    }
    if (file->topologyChanges()) {
        return NEVER;
    }
    // Tested after the topology, so a file with changing topology stays invalid during a render
    // too.
    if (rendering) {
        return FOREVER;
    }
    return proxySampleValidity(timing, t);
}

void Proxy::EnumAuxFiles(AssetEnumCallback& callback, const DWORD flags) {
    // The work flag marks objects already visited, so a proxy shared by several nodes is not
    // listed again.
    if ((flags & FILE_ENUM_CHECK_AWORK1) != 0 && TestAFlag(A_WORK1)) {
        return;
    }
    if (pblock != nullptr) {
        ProxyAssetAccessor accessor(*pblock, PROXY_FILENAME, MaxSDK::AssetManagement::kExternalLink);
        enumBlockAsset(callback, flags, accessor);
    }
    PluginTemplate::EnumAuxFiles(callback, flags);
}

// ---- Object queries ------------------------------------------------------------------------------------------------

CreateMouseCallBack* Proxy::GetCreateMouseCallBack() {
    ProxyCreateCallback& callback = createCallback();
    // The callback keeps a lambda that points at this proxy, and the next proxy that is created
    // replaces the binding.
    callback.bind(pblock, PROXY_ICON_SIZE, [this] { clearRedraw(); });
    return &callback;
}

int Proxy::CanConvertToType(const Class_ID id) {
    return id == triObjectClassID ? 1 : 0;
}

::Object* Proxy::ConvertToType(const TimeValue t, const Class_ID id) {
    ::Mesh mesh;
    switch (previzType()) {
    case ProxyPreviz::SOLID_BOX:
    case ProxyPreviz::WIRE_BOX:
        // boxMesh is only as recent as the cache, so it is brought to `t` before it is copied.
        updateViewportCache(t);
        mesh = boxMesh;
        break;
    case ProxyPreviz::FULL_MESH:
        // A cache for this very time saves reading the file; otherwise the mesh is built locally
        // and the cache stays as it is.
        if (t == cachedTime) {
            mesh = viewportMesh;
        } else {
            buildMesh(t, mesh);
        }
        break;
    case ProxyPreviz::POINT_CLOUD:
        break;
    }
    if (id == triObjectClassID) {
        TriObject* const tri = CreateNewTriObject();
        tri->mesh = mesh;
        return tri;
    }
    // An id other than the triangle object's gets a poly object.
    auto* const poly = new PolyObject;
    poly->mesh = mesh;
    return poly;
}

f32 Proxy::iconSize(const TimeValue t) const {
    return pblock != nullptr ? pblock->GetFloat(PROXY_ICON_SIZE, t) : 1.f;
}

// For an icon size of 10 the box runs from (-10, -10, 0) to (10, 10, 2). Sorting the corners keeps
// it valid for a negative size.
Box3 Proxy::iconBox(const TimeValue t) const {
    const f32 s = iconSize(t);
    const Point3 a(-s, -s, 0.f);
    const Point3 b(s, s, 0.2f * s);
    return Box3(Point3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)),
                Point3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)));
}

void Proxy::GetLocalBoundBox(const TimeValue t, INode*, ViewExp*, Box3& box) {
    updateViewportCache(t);
    // Equal minimum and maximum pass, so a flat mesh keeps its own box; the inverted bounds left
    // by unload fail.
    if (boundsMax.x >= boundsMin.x && boundsMax.y >= boundsMin.y && boundsMax.z >= boundsMin.z) {
        box = Box3(boundsMin, boundsMax);
    } else {
        box = iconBox(t);
    }
}

void Proxy::GetWorldBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    GetLocalBoundBox(t, node, vpt, box);
    if (node != nullptr) {
        const Matrix3 tm = node->GetObjectTM(t);
        box = box * tm;
    }
}

void Proxy::GetDeformBBox(const TimeValue t, Box3& box, Matrix3* tm, BOOL) {
    GetLocalBoundBox(t, nullptr, nullptr, box);
    if (tm != nullptr) {
        box = box * *tm;
    }
}

// The share of the cloud to draw: 10000 points at density 0.25 give 2500. The result never exceeds
// the cloud's size, and drawLegacy relies on that when it indexes the points.
i32 Proxy::displayedPointCount() const {
    const f32 density = pblock != nullptr ? pblock->GetFloat(PROXY_POINTCLOUD_DENSITY, 0) : 0.f;
    const f64 wanted = f64(pointCloud.size()) * f64(density);
    return wanted > 0. ? i32(std::min(wanted, f64(pointCloud.size()))) : 0;
}

BOOL Proxy::PolygonCount(const TimeValue t, int& numFaces, int& numVerts) {
    updateViewportCache(t);
    if (!hasOpenFile()) {
        numFaces = 0;
        // The icon has eight points: four for the square and two for each diagonal.
        numVerts = 8;
        return TRUE;
    }
    switch (previzType()) {
    case ProxyPreviz::SOLID_BOX:
        // Six sides of two triangles each.
        numFaces = 12;
        numVerts = 8;
        break;
    case ProxyPreviz::WIRE_BOX:
        numFaces = 0;
        numVerts = 8;
        break;
    case ProxyPreviz::POINT_CLOUD:
        numFaces = 0;
        numVerts = displayedPointCount();
        break;
    case ProxyPreviz::FULL_MESH:
        numFaces = viewportMesh.getNumFaces();
        numVerts = viewportMesh.getNumVerts();
        break;
    }
    return TRUE;
}

// ---- Viewport cache ------------------------------------------------------------------------------------------------

void Proxy::updateViewportCache(const TimeValue t) {
    // A still proxy keeps its first result for all times until unload; an animated one is
    // refreshed whenever the time differs.
    if (t == cachedTime || (cachedTime != TIME_NegInfinity && !isAnimated())) {
        return;
    }
    unload();
    // This return and the one for an unusable selection leave cachedTime unset, so the next call
    // tries again and meanwhile the bounds stay empty.
    if (!hasOpenFile() || pblock == nullptr) {
        return;
    }
    const ProxyPreviz previz = previzType();
    const bool fullMeshWanted = pblock->GetInt(PROXY_CACHE_IN_RAM, 0) != 0 || previz == ProxyPreviz::FULL_MESH;
    const ProxySampleSelection selection = selectSamples(t);
    if (!selection.usable()) {
        return;
    }
    // A wanted full mesh is built where it is kept; the point cloud of a file without one may need it too.
    ::Mesh sampled;
    ::Mesh& mesh = fullMeshWanted ? viewportMesh : sampled;
    bool built = fullMeshWanted && readProxyMesh(*file, selection, file->topologyChanges(), unitScale(), mesh);
    const f32 s = unitScale();
    // The bounds are blended only where the mesh is too, so that box and mesh agree. A top of 4
    // and one of 8 at weight 0.25 give 5.
    const f32 boundsBlend = file->topologyChanges() ? 0.f : selection.weight;
    AxisBox bounds = file->boundingBox(selection.first);
    if (boundsBlend != 0.f) {
        const AxisBox second = file->boundingBox(selection.second);
        bounds.min = bounds.min * (1.f - boundsBlend) + second.min * boundsBlend;
        bounds.max = bounds.max * (1.f - boundsBlend) + second.max * boundsBlend;
    }
    boundsMin = toPoint3(bounds.min * s);
    boundsMax = toPoint3(bounds.max * s);
    if (previz == ProxyPreviz::POINT_CLOUD) {
        // The whole stored cloud of the first sample is taken, without blending. Density is
        // applied when drawing, so changing it needs no reload.
        const Stack<Pos> stored = file->pointCloud(selection.first, 1.f);
        if (!stored.empty()) {
            for (const Pos& p : stored) {
                // Stored points are in file units and need scaling; those sampled from the mesh
                // below were already scaled by readProxyMesh.
                pointCloud.push(toPoint3(p * s));
            }
        } else {
            // The mesh may be here already when it was wanted for itself; it is read now only if
            // not.
            if (!built) {
                built = readProxyMesh(*file, selection, file->topologyChanges(), unitScale(), mesh);
            }
            for (const Pos& p : sampleMeshSurfacePoints(mesh, SAMPLED_CLOUD_POINTS)) {
                pointCloud.push(toPoint3(p));
            }
        }
    }
    if (fullMeshWanted && built) {
        viewportMesh.SpecifyNormals();
    }
    // Built from the scaled and blended bounds, so the box drawn is the one GetLocalBoundBox
    // reports.
    buildBoxMesh(AxisBox{Pos(boundsMin.x, boundsMin.y, boundsMin.z), Pos(boundsMax.x, boundsMax.y, boundsMax.z)},
                 boxMesh);
    // Set last, once everything is filled; from here on the early return above accepts the cache.
    cachedTime = t;
}

// ---- Legacy display ------------------------------------------------------------------------------------------------

void Proxy::drawLegacy(const TimeValue t, INode* node, ViewExp* vpt) {
    GraphicsWindow* const gw = vpt->getGW();
    const Color color = legacyDisplayColor(node);
    gw->setColor(LINE_COLOR, Point3(color.r, color.g, color.b));
    gw->setTransform(node != nullptr ? node->GetObjectTM(t) : Matrix3());
    if (!hasOpenFile()) {
        IconLines icon = iconLines(iconSize(t));
        // TRUE closes the square; the diagonals are open lines.
        gw->polyline(4, icon.square, nullptr, TRUE, nullptr);
        gw->polyline(2, icon.first, nullptr, FALSE, nullptr);
        gw->polyline(2, icon.second, nullptr, FALSE, nullptr);
        return;
    }
    // Without a node the window's current material is used and counted as one.
    Material* const material = node != nullptr ? node->Mtls() : gw->getMaterial();
    const int materials = node != nullptr ? node->NumMtls() : 1;
    switch (previzType()) {
    case ProxyPreviz::SOLID_BOX:
        // A degraded (box mode) display already shows the box; a hit test still needs it.
        if ((gw->getRndMode() & GW_BOX_MODE) == 0 || (gw->getRndLimits() & GW_PICK) != 0) {
            boxMesh.render(gw, material, nullptr, COMP_ALL, materials);
        }
        break;
    case ProxyPreviz::WIRE_BOX:
        drawBoxWireframe(
            *gw, AxisBox{Pos(boundsMin.x, boundsMin.y, boundsMin.z), Pos(boundsMax.x, boundsMax.y, boundsMax.z)});
        break;
    case ProxyPreviz::POINT_CLOUD: {
        const i32 count = displayedPointCount();
        for (i32 i = 0; i < count; ++i) {
            gw->marker(&pointCloud[i], DOT_MRKR);
        }
        break;
    }
    case ProxyPreviz::FULL_MESH:
        viewportMesh.render(gw, material, nullptr, COMP_ALL, materials);
        break;
    }
}

int Proxy::Display(const TimeValue t, INode* node, ViewExp* vpt, int) {
    if (vpt == nullptr) {
        return 0;
    }
    updateViewportCache(t);
    needsRedraw = 0;
    drawLegacy(t, node, vpt);
    return 0;
}

int Proxy::HitTest(const TimeValue t, INode* node, int type, int crossing, int, IPoint2* p, ViewExp* vpt) {
    if (vpt == nullptr || p == nullptr) {
        return 0;
    }
    updateViewportCache(t);
    GraphicsWindow* const gw = vpt->getGW();
    // Must exist before the drawing starts and until the hit code is read; it puts the window into
    // picking for the drawLegacy call below.
    const LegacyPick pick(gw, type, crossing, p);
    drawLegacy(t, node, vpt);
    return gw->checkHitCode();
}

// ---- Nitrous -------------------------------------------------------------------------------------------------------

#if VANTOR_MAX_VERSION >= 2015

bool Proxy::PrepareDisplay(const MaxSDK::Graphics::UpdateDisplayContext& context) {
    updateViewportCache(context.GetDisplayTime());
    return true;
}

bool Proxy::UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                               MaxSDK::Graphics::UpdateNodeContext& nodeContext,
                               MaxSDK::Graphics::IRenderItemContainer& items) {
    using namespace MaxSDK::Graphics;
    const TimeValue t = context.GetDisplayTime();
    // Costs little after PrepareDisplay, since a matching time returns at once, and keeps this
    // method correct when it is called alone.
    updateViewportCache(t);
    INode* const node = nodeContext.GetNode();
    if (!hasOpenFile()) {
        const AColor color(Color(DWORD(GetUIColor(COLOR_SELECTION))));
        const IconLines icon = iconLines(iconSize(t));
        auto* const lines = new LinesRenderItem;
        lines->AddLineStrip(icon.square, color, 4, true);
        lines->AddLineStrip(icon.first, color, 2, false);
        lines->AddLineStrip(icon.second, color, 2, false);
        addCustomRenderItem(items, lines);
        return true;
    }
    GenerateMeshRenderItemsContext generation;
    switch (previzType()) {
    case ProxyPreviz::SOLID_BOX:
        GenerateMeshRenderItems(boxMesh, generation, items);
        break;
    case ProxyPreviz::WIRE_BOX:
        addCustomRenderItem(items, new MeshEdgeItem(boxMesh));
        break;
    case ProxyPreviz::POINT_CLOUD:
        // The density is applied here, as the item copies just the displayed share of the points.
        addCustomRenderItem(items, new PointCloudItem(pointCloud, displayedPointCount()));
        break;
    case ProxyPreviz::FULL_MESH:
        // The filter looks at the node, so it is applied to this call's own generation context and
        // not to the shared mesh.
        generation.RemoveInvisibleMeshElementDescriptions(node);
        GenerateMeshRenderItems(viewportMesh, generation, items);
        break;
    }
    return true;
}

#else

bool Proxy::UpdateDisplay(const TimeValue t, const MaxSDK::Graphics::UpdateDisplayContext&) {
    using namespace MaxSDK::Graphics;
    updateViewportCache(t);
    // The item list outlives the call, so the former items have to go first or they would be drawn
    // along with the new ones.
    mItems.ClearAllRenderItems();
    if (!hasOpenFile()) {
        return true;
    }
    GenerateMeshRenderItemsContext generation;
    switch (previzType()) {
    case ProxyPreviz::SOLID_BOX:
        GenerateMeshRenderItems(boxMesh, generation, mItems);
        break;
    case ProxyPreviz::FULL_MESH:
        GenerateMeshRenderItems(viewportMesh, generation, mItems);
        break;
    // These two previews, like a proxy without a file, add no items to the list here.
    case ProxyPreviz::WIRE_BOX:
    case ProxyPreviz::POINT_CLOUD:
        break;
    }
    return true;
}

#endif

} // namespace Tulmar::Vantor
