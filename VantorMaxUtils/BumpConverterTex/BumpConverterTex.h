#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

namespace Tulmar::Vantor {

class BumpConverterTex;
/// The template traits of the map (those every map of the library shares).
using BumpConverterTexTraits = TexmapTraits<BumpConverterTex>;

inline const Class_ID BUMP_CONVERTER_TEX_CLASS_ID(0x1fef46af, 0x025b0aeb);

/// The parameters of "VantorBumpConverterPb"; saved scenes rely on their ids, types and defaults.
namespace BumpConverterTexParams {
inline constexpr ParamID INPUT = 1;
inline constexpr ParamID STRENGTH = 2;
inline constexpr ParamID BLUR = 3;
} // namespace BumpConverterTexParams

/// The block version this build writes.
inline constexpr DWORD BUMP_CONVERTER_TEX_BLOCK_VERSION = 20170606;

/// The bump converter ("VantorBumpConverter"): makes the render core derive a bump from any input map, with its own
/// strength and blurring radius.
class BumpConverterTex : public MapHolderTexmap<BumpConverterTex> {
public:
    /// The one sub-map slot, "Input", always on.
    explicit BumpConverterTex(ClassDesc2* desc);

protected:
    /// A new bump-converter map from the block at `t`: the input converted with the context's converter and its map
    /// channel (none and 0 without an input), the strength and the blur, unclamped.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

/// The procedure of the map's rollout: tooltips on the strength and the blur.
class BumpConverterTexDlgProc : public DlgProcBase {
public:
    void initTooltips(IParamMap2* map) override;
};

RegisteredClassDesc<BumpConverterTex>& bumpConverterTexClassDesc();
BumpConverterTexDlgProc& bumpConverterTexDlgProc();
ParamBlockDesc2& bumpConverterTexBlockDesc();

} // namespace Tulmar::Vantor
