#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/TexmapChecks.h"
#include "VantorMaxUtils/Common/DisplayableTexmapMixin.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

namespace Tulmar::Vantor {

inline const Class_ID NORMAL_TEX_CLASS_ID = VANTOR_NORMAL_MAP_CLASS_ID;

/// The parameters of "VantorNormalPb"; saved scenes rely on their ids, types and defaults.
namespace NormalTexParams {
inline constexpr ParamID NORMAL_MAP = 500;
inline constexpr ParamID MULTIPLIER = 501;
inline constexpr ParamID ADD_GAMMA = NORMAL_MAP_ADD_GAMMA;
inline constexpr ParamID FLIP_RED = 503;
inline constexpr ParamID FLIP_GREEN = 504;
inline constexpr ParamID SWAP_RED_GREEN = 505;
/// Transient: whether the rollout warns of the input's gamma (its reads run the check).
inline constexpr ParamID GAMMA_WARNING = 506;
inline constexpr ParamID ADDITIONAL_BUMP = 507;
inline constexpr ParamID ADDITIONAL_BUMP_STRENGTH = 508;
inline constexpr ParamID ADDITIONAL_BUMP_ON = 509;
} // namespace NormalTexParams

/// The block version this build writes.
inline constexpr DWORD NORMAL_TEX_BLOCK_VERSION = 1983712;
/// The rollout's gamma warning.
inline constexpr int NORMAL_TEX_GAMMA_WARNING_CONTROL = 5815;

/// The normal map ("VantorNormal"): a tangent-space normal-map image as a bump, with channel flips, a strength and
/// an additional bump map.
class NormalTex : public DisplayableTexmapMixin<MapHolderTexmap<NormalTex>> {
public:
    /// The sub-map slots "Normal" (always on) and "Additional bump".
    explicit NormalTex(ClassDesc2* desc);

    /// Whether the rollout's gamma warning is shown: the check runs again at the first paint after anything it
    /// depends on may have changed.
    bool gammaWarningActive(TimeValue t);
    /// The input, the gamma switch or the warning changed, or a map was built: check again at the next paint.
    void invalidateGammaCheck() { mGammaCheckPending = true; }

protected:
    /// A new normal map from the block at `t`, warning the conversion of an input image of the wrong gamma.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;

private:
    bool mGammaCheckPending = true;
    bool mGammaWarningActive = false;
};

/// The procedure of the map's rollout: the gamma warning and the tooltip of the gamma switch.
class NormalTexDlgProc : public DlgProcBase {
public:
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;
};

RegisteredClassDesc<NormalTex>& normalTexClassDesc();
ParamBlockDesc2& normalTexBlockDesc();

} // namespace Tulmar::Vantor
