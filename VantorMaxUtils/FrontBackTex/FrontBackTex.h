#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

namespace Tulmar::Vantor {

inline const Class_ID FRONT_BACK_TEX_CLASS_ID(0xabcd2067, 0x8723545d);

/// The parameters of "VantorFrontBackPb"; saved scenes rely on their ids, types and defaults.
namespace FrontBackTexParams {
inline constexpr ParamID FRONT_TEXMAP_ON = 100;
inline constexpr ParamID BACK_TEXMAP_ON = 101;
inline constexpr ParamID FRONT_TEXMAP = 102;
inline constexpr ParamID BACK_TEXMAP = 103;
inline constexpr ParamID FRONT_COLOR = 104;
inline constexpr ParamID BACK_COLOR = 105;
} // namespace FrontBackTexParams

/// The block version this build writes.
inline constexpr DWORD FRONT_BACK_TEX_BLOCK_VERSION = 1983712;

/// The front/back map ("VantorFrontBack"): one colour or map on the front of a surface, another on its back.
class FrontBackTex : public MapHolderTexmap<FrontBackTex> {
public:
    /// The sub-map slots "Front color" and "Back color", each with its switch.
    explicit FrontBackTex(ClassDesc2* desc);

protected:
    /// A new front/back map from the block at `t`, each side a colour-or-map with its switch.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

RegisteredClassDesc<FrontBackTex>& frontBackTexClassDesc();
ParamBlockDesc2& frontBackTexBlockDesc();

} // namespace Tulmar::Vantor
