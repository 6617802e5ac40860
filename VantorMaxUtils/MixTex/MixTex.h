#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/DisplayableTexmapMixin.h"
#include "VantorMaxUtils/Common/UvGenTexmapTemplate.h"

namespace Tulmar::Vantor {

inline const Class_ID MIX_TEX_CLASS_ID(0x6847286f, 0x3fffaab4);

/// The parameters of "VantorMixPb"; saved scenes rely on their ids, types and defaults (the misspelt names too).
namespace MixTexParams {
inline constexpr ParamID MIX_OPERATION = 200;
inline constexpr ParamID MIX_AMOUNT = 201;
inline constexpr ParamID MULTIPLIER_TOP = 202;
inline constexpr ParamID SCALE_BOTTOM = 203;
inline constexpr ParamID OFFSET_TOP = 204;
inline constexpr ParamID OFFSET_BOTTOM = 205;
inline constexpr ParamID TEXMAP_TOP = 206;
inline constexpr ParamID TEXMAP_BOTTOM = 207;
inline constexpr ParamID COLOR_TOP = 208;
inline constexpr ParamID COLOR_BOTTOM = 209;
inline constexpr ParamID TEXMAP_MIX = 210;
inline constexpr ParamID TEXMAP_MIX_ON = 211;
inline constexpr ParamID TEXMAP_TOP_ON = 212;
inline constexpr ParamID TEXMAP_BOTTOM_ON = 213;
inline constexpr ParamID MIX_IN_SRGB = 214;
} // namespace MixTexParams

/// The block version this build writes.
inline constexpr DWORD MIX_TEX_BLOCK_VERSION = 1983714;

/// The mix map ("VantorMix"): a top layer composited over a base layer with one of 21 operations, weighted by a mix
/// amount or map.
class MixTex : public DisplayableTexmapMixin<UvGenMapHolderTexmap<MixTex>> {
public:
    /// The sub-map slots "Top", "Bottom" and "Mix", each with its switch.
    explicit MixTex(ClassDesc2* desc);

    /// Older scenes are upgraded once the whole scene is loaded (see upgradeLoadedBlock).
    IOResult Load(ILoad* iload) override;

    /// What a block loaded from a scene needs: blocks of versions before 1983713 (or unversioned, or beyond the
    /// versions this build reads as they stand) without the sRGB switch get it off, and the operations after the
    /// two removed ones (before 1983714) move down by two.
    void upgradeLoadedBlock();

protected:
    /// A new mix map from the block and the UVGen at `t`.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

/// The procedure of the map's rollout: the tooltip of the sRGB switch.
class MixTexDlgProc : public DlgProcBase {
public:
    void initTooltips(IParamMap2* map) override;
};

RegisteredClassDesc<MixTex>& mixTexClassDesc();
ParamBlockDesc2& mixTexBlockDesc();

} // namespace Tulmar::Vantor
