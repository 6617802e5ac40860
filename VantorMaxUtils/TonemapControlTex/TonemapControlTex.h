#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/DisplayableTexmapMixin.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

namespace Tulmar::Vantor {

inline const Class_ID TONEMAP_CONTROL_TEX_CLASS_ID(0x16b80e6f, 0x6b4075da);

/// The parameters of "VantorTonemapControlTex"; saved scenes rely on their ids, types and defaults.
namespace TonemapControlTexParams {
inline constexpr ParamID INPUT_TEXMAP = 100;
inline constexpr ParamID EXPOSURE_AFFECTED = 101;
inline constexpr ParamID LUT_AFFECTED = 102;
inline constexpr ParamID TONE_MAPPING_AFFECTED = 103;
} // namespace TonemapControlTexParams

/// The block version this build writes.
inline constexpr DWORD TONEMAP_CONTROL_TEX_BLOCK_VERSION = 20171218;

/// The tone-map control map ("VantorTonemapControl"): passes its input through, keeping the frame buffer's
/// switched-off colour-mapping steps (exposure, tone mapping, LUT) off it.
class TonemapControlTex : public DisplayableTexmapMixin<MapHolderTexmap<TonemapControlTex>> {
public:
    /// The one sub-map slot, "Input", always on.
    explicit TonemapControlTex(ClassDesc2* desc);

protected:
    /// A new tone-map control map from the block at `t`: the three switches and the converted input over black.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

/// The procedure of the map's rollout; it has no behaviour of its own.
class TonemapControlTexDlgProc : public DlgProcBase {};

RegisteredClassDesc<TonemapControlTex>& tonemapControlTexClassDesc();
ParamBlockDesc2& tonemapControlTexBlockDesc();

} // namespace Tulmar::Vantor
