#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/Common/ForwardedDisplayTexmap.h"

namespace Tulmar::Vantor {

inline const Class_ID RAY_SWITCH_TEX_CLASS_ID(0x26581a55, 0x5e138d35);

/// The parameters of "RaySwitchTexPb"; saved scenes rely on their ids, types and defaults. Entry k (0 global
/// illumination, 1 reflect, 2 refract, 3 direct visibility) is colour FIRST_COLOR + k with map FIRST_TEXMAP + k.
namespace RaySwitchTexParams {
inline constexpr ParamID FIRST_COLOR = 100;
inline constexpr ParamID FIRST_TEXMAP = 110;
inline constexpr ParamID GI_TEXMAP = 110;
inline constexpr ParamID REFLECT_TEXMAP = 111;
inline constexpr ParamID REFRACT_TEXMAP = 112;
inline constexpr ParamID DIRECT_TEXMAP = 113;
} // namespace RaySwitchTexParams

/// The block version this build writes.
inline constexpr DWORD RAY_SWITCH_TEX_BLOCK_VERSION = 1983712;

/// The ray-switch map ("VantorRaySwitch"): a colour or map per kind of ray reaching the point.
class RaySwitchTex : public ForwardedDisplayTexmap<RaySwitchTex> {
public:
    /// The four sub-map slots, always on.
    explicit RaySwitchTex(ClassDesc2* desc);

    /// The viewport shows the first map of direct, global illumination, reflect and refract.
    Texmap* displayTexmap() override;

protected:
    /// A new ray-switcher map from the four entries at `t`.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

RegisteredClassDesc<RaySwitchTex>& raySwitchTexClassDesc();
ParamBlockDesc2& raySwitchTexBlockDesc();

} // namespace Tulmar::Vantor
