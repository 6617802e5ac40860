#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

namespace Tulmar::Vantor {

class UserPropertyTex;
/// The template traits of the map (those every map of the library shares).
using UserPropertyTexTraits = TexmapTraits<UserPropertyTex>;

inline const Class_ID USER_PROPERTY_TEX_CLASS_ID(0x16841681, 0x98435138);

/// The parameters of "VantorUserPropertyTexPb"; saved scenes rely on their ids, types and defaults.
namespace UserPropertyTexParams {
inline constexpr ParamID NAME = 100;
inline constexpr ParamID DEFAULT_COLOR = 101;
inline constexpr ParamID DEFAULT_MONO = 102;
} // namespace UserPropertyTexParams

/// The block version this build writes.
inline constexpr DWORD USER_PROPERTY_TEX_BLOCK_VERSION = 1983712;

/// The user-property map ("VantorUserProperty"): per object, the colour or value of one of its user properties.
class UserPropertyTex : public MapHolderTexmap<UserPropertyTex> {
public:
    using MapHolderTexmap::MapHolderTexmap;

protected:
    /// A new user-property map from the block at `t`: the name trimmed and in lower case, and the defaults.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

/// The procedure of the map's rollout: tooltips only.
class UserPropertyTexDlgProc : public DlgProcBase {
public:
    void initTooltips(IParamMap2* map) override;
};

RegisteredClassDesc<UserPropertyTex>& userPropertyTexClassDesc();
ParamBlockDesc2& userPropertyTexBlockDesc();

} // namespace Tulmar::Vantor
