#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/ExcludeListButtons.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

namespace Tulmar::Vantor {

class RoundEdgesTex;
/// The template traits of the map (those every map of the library shares).
using RoundEdgesTexTraits = TexmapTraits<RoundEdgesTex>;

inline const Class_ID ROUND_EDGES_TEX_CLASS_ID(0xcaca4382, 0x1928372d);

/// The parameters of "RoundEdgesTex"; saved scenes rely on their ids, types and defaults.
namespace RoundEdgesTexParams {
inline constexpr ParamID RADIUS = 600;
inline constexpr ParamID SAMPLES = 601;
inline constexpr ParamID MAP_RADIUS = 602;
inline constexpr ParamID MAP_ON_RADIUS = 603;
inline constexpr ParamID MAP_ADDITIONAL_BUMP = 604;
inline constexpr ParamID MAP_ON_ADDITIONAL = 605;
inline constexpr ParamID MAP_STRENGTH_ADDITIONAL = 606;
/// 0 no excludes, 1 same object only, 2 the exclude list, 3 same material only.
inline constexpr ParamID EXCLUDE_MODE = 607;
inline constexpr ParamID EXCLUDE_LIST = 608;
inline constexpr ParamID INCLUDE_MOD = 609;
inline constexpr ParamID LEGACY = 610;
/// 0 precise, 1 fast.
inline constexpr ParamID ALGORITHM = 611;
} // namespace RoundEdgesTexParams

/// The block version this build writes.
inline constexpr DWORD ROUND_EDGES_TEX_BLOCK_VERSION = 1983715;
inline constexpr int ROUND_EDGES_PRECISE = 0;
inline constexpr int ROUND_EDGES_EXCLUDE_LIST = 2;

/// The round-edges map ("VantorRoundEdges"): a bump that rounds the geometry's sharp edges at render time.
class RoundEdgesTex : public MapHolderTexmap<RoundEdgesTex> {
public:
    /// The sub-map slots "Additional bump" and "Radius", each with its switch.
    explicit RoundEdgesTex(ClassDesc2* desc);

    /// Older scenes get the algorithm they rendered with.
    IOResult Load(ILoad* iload) override;
    void upgradeLoadedBlock();

protected:
    /// A new round-edges map from the block at `t` (the exclude list as stored, whatever the algorithm).
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

/// The procedure of the map's rollout: the precise mode's controls, the exclude list's buttons and caption.
class RoundEdgesDlgProc : public DlgProcBase {
public:
    RoundEdgesDlgProc();
    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;

private:
    ExcludeListButtons mExcludeList;
};

RegisteredClassDesc<RoundEdgesTex>& roundEdgesTexClassDesc();
ParamBlockDesc2& roundEdgesTexBlockDesc();

} // namespace Tulmar::Vantor
