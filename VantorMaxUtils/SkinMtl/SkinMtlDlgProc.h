#pragma once

#include "VantorMaxShared/SmallMapButtons.h"
#include "VantorMaxUtils/SkinMtl/SkinMtl.h"

#include <array>

namespace Tulmar::Vantor {

/// The procedure of one of the skin material's three rollouts: the small map buttons of "Basic
/// options", its water-level spinner following its switch, and the tooltips.
class SkinMtlDlgProc : public SmallMapButtons<SkinMtl> {
public:
    explicit SkinMtlDlgProc(const MapID mapId)
        : SmallMapButtons(mapId, skinMtlMapSlots()) {}

    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;
};

/// The three procedures: "Basic options", "Advanced options" and "Maps".
std::array<SkinMtlDlgProc*, 3> skinMtlDlgProcs();

/// The accessor of the texmap and map-switch parameters: relabels the small buttons of the open
/// "Basic options" rollout when it shows the changed material.
using SkinMtlMapsPBAccessor = MapsPBAccessor<SkinMtl>;

} // namespace Tulmar::Vantor
