#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/NodeListControl.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

#include "tintlib/DistanceMap.h"
#include "tulmar/core/Stack.h"

#include <memory>
#include <mutex>

namespace Tulmar::Vantor {

class DistanceTex;
/// The template traits of the map (those every map of the library shares).
using DistanceTexTraits = TexmapTraits<DistanceTex>;

inline const Class_ID DISTANCE_TEX_CLASS_ID(0xad8723a3, 0xcccec0d7);

/// The parameters of "VantorDistancePb"; saved scenes rely on their ids, types and defaults.
namespace DistanceTexParams {
inline constexpr ParamID NODES = 101;
inline constexpr ParamID COLOR_NEAR = 102;
inline constexpr ParamID COLOR_FAR = 103;
inline constexpr ParamID TEXMAP_NEAR = 104;
inline constexpr ParamID TEXMAP_FAR = 105;
inline constexpr ParamID DISTANCE_NEAR = 106;
inline constexpr ParamID DISTANCE_FAR = 107;
inline constexpr ParamID DISTANCE_SCALE_TEXMAP = 109;
inline constexpr ParamID TEXMAP_NEAR_ON = 110;
inline constexpr ParamID TEXMAP_FAR_ON = 111;
inline constexpr ParamID DISTANCE_SCALE_TEXMAP_ON = 112;
inline constexpr ParamID COLOR_INSIDE = 113;
inline constexpr ParamID TEXMAP_INSIDE = 114;
inline constexpr ParamID TEXMAP_INSIDE_ON = 115;
inline constexpr ParamID USE_INSIDE = 116;
inline constexpr ParamID SCATTER_WARNING = 117;
inline constexpr ParamID INSIDE_MODE = 118;
} // namespace DistanceTexParams

/// The block version this build writes.
inline constexpr DWORD DISTANCE_TEX_BLOCK_VERSION = 20190325;

/// The distance map ("VantorDistance"): blends between a near and a far input by the distance to chosen objects.
class DistanceTex : public MapHolderTexmap<DistanceTex> {
public:
    /// Its sub-maps: "Near color", "Far color", "Distance scale" and "Inside color", each with its switch.
    explicit DistanceTex(ClassDesc2* desc);

    /// A material-editor preview only marks itself; a production render gathers the listed geometry now and again at
    /// each conversion until it ends.
    int RenderBegin(TimeValue t, ULONG flags) override;
    int RenderEnd(TimeValue t) override;
    /// Gathers the listed geometry at `t`.
    int LoadMapFiles(TimeValue t) override;
    /// Also schedules the upgrade of an old scene's inside mode once the block is loaded.
    IOResult Load(ILoad* iload) override;
    /// The template's clone with the gathered geometry and the flags.
    RefTargetHandle Clone(RemapDir& remap) override;
    /// Also narrowed by the listed nodes' objects and transforms.
    Interval Validity(TimeValue t) override;

    /// Replaces the geometry list by the listed nodes' geometry at `t` in world space. Main thread. A gathering that
    /// reaches the map again (a listed node evaluating it) finds the list of the last gathering.
    void rebuildGeometry(TimeValue t);
    /// Whether a dependent evaluates the map in the viewport (it then shows the listed nodes as they are now).
    bool hasViewportUser();
    /// A copy of the list of the last gathering.
    Stack<TriangleGeometry> geometry() const;
    /// Whether the last gathering cut a scatter object at the record limit (the rollout's warning).
    bool scatterLimitReached() const { return mScatterLimitReached; }

protected:
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;

private:
    /// Guards the list: the renderer converts on worker threads while the main thread may gather. Never held while
    /// nodes are evaluated.
    mutable std::mutex mGeometryLock;
    Stack<TriangleGeometry> mGeometry;
    bool mScatterLimitReached = false;
    /// A gathering is running (main thread).
    bool mGathering = false;
    bool mRendering = false;
    bool mRenderingInMaterialEditor = false;
};

/// The procedure of the map's rollout.
class DistanceTexDlgProc : public DlgProcBase {
public:
    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    /// The "List..." caption summarises the list; the inside controls follow `useInside`, and the scatter warning
    /// shows while the last gathering cut a scatter object.
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;

private:
    std::unique_ptr<NodeListControl> mList;
};

RegisteredClassDesc<DistanceTex>& distanceTexClassDesc();
DistanceTexDlgProc& distanceTexDlgProc();
ParamBlockDesc2& distanceTexBlockDesc();
/// The view of the map's mesh queries: 640 x 480, identity view transform.
View& distanceTexNullView();

} // namespace Tulmar::Vantor
