#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

namespace Tulmar::Vantor {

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
    using MapHolderTexmap::MapHolderTexmap;

protected:
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

/// The procedure of the map's rollout.
class DistanceTexDlgProc : public DlgProcBase {};

RegisteredClassDesc<DistanceTex>& distanceTexClassDesc();
DistanceTexDlgProc& distanceTexDlgProc();
ParamBlockDesc2& distanceTexBlockDesc();
/// The view of the map's mesh queries: 640 x 480, identity view transform.
View& distanceTexNullView();

} // namespace Tulmar::Vantor
