#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

namespace Tulmar::Vantor {

class AoTex;
/// The template traits of the map (those every map of the library shares).
using AoTexTraits = TexmapTraits<AoTex>;

inline const Class_ID AO_TEX_CLASS_ID(0x26ea4249, 0x404b4b59);

/// The parameters of "VantorAoPb"; saved scenes rely on their ids, types and defaults.
namespace AoTexParams {
inline constexpr ParamID COLOR_OCCLUDED = 0;
inline constexpr ParamID COLOR_UNOCCLUDED = 1;
inline constexpr ParamID SAMPLES_COUNT = 2;
inline constexpr ParamID MAX_DISTANCE = 3;
inline constexpr ParamID COLOR_SPREAD = 4;
inline constexpr ParamID RAY_DIRECTIONALITY = 5;
/// Only read from old scenes, by the post-load upgrade.
inline constexpr ParamID REMOVED_PARAM = 6;
inline constexpr ParamID TEXMAP_OCCLUDED = 10;
inline constexpr ParamID TEXMAP_UNOCCLUDED = 11;
inline constexpr ParamID TEXMAP_DISTANCE = 12;
inline constexpr ParamID EXCLUDE_MODE = 13;
inline constexpr ParamID EXCLUDE_LIST = 14;
inline constexpr ParamID INCLUDE_MOD = 15;
inline constexpr ParamID TEXMAP_OCCLUDED_ON = 16;
inline constexpr ParamID TEXMAP_UNOCCLUDED_ON = 17;
inline constexpr ParamID TEXMAP_DISTANCE_ON = 18;
inline constexpr ParamID DIRECTION_OFFSETS = 19;
inline constexpr ParamID NORMAL_MODE = 20;
} // namespace AoTexParams

/// The block version this build writes; blocks saved outside 1983713 .. 1983813 are upgraded after loading.
inline constexpr DWORD AO_TEX_BLOCK_VERSION = 1983713;

/// The ambient-occlusion map ("VantorAO"): blends an occluded and an unoccluded input by how much geometry within a
/// distance blocks the hemisphere over the shaded point.
class AoTex : public MapHolderTexmap<AoTex> {
public:
    /// The three sub-map slots: occluded, unoccluded and distance.
    explicit AoTex(ClassDesc2* desc);

    /// Registers the post-load upgrade of old blocks, then reads the base data.
    IOResult Load(ILoad* iload) override;

protected:
    /// A new ambient-occlusion map from the block at `t`, its sub-maps converted with the context's converter. A
    /// normal mode outside its range converts as Outside; an exclude mode outside 0 to 3 stops.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

RegisteredClassDesc<AoTex>& aoTexClassDesc();
ParamBlockDesc2& aoTexBlockDesc();

} // namespace Tulmar::Vantor
