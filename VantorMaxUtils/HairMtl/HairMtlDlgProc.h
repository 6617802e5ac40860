#pragma once

#include "VantorMaxShared/SmallMapButtons.h"
#include "VantorMaxUtils/HairMtl/HairMtl.h"

#include <array>

namespace Tulmar::Vantor {

/// The procedure of one of the hair material's two rollouts: the small map buttons of "Basic
/// options" and the tooltips.
class HairMtlDlgProc : public SmallMapButtons<HairMtl> {
public:
    explicit HairMtlDlgProc(const MapID mapId)
        : SmallMapButtons(mapId, hairMtlMapSlots()) {}

    void initTooltips(IParamMap2* map) override;
};

/// The two procedures: "Basic options" and "Maps".
std::array<HairMtlDlgProc*, 2> hairMtlDlgProcs();

/// The accessor of the texmap and map-switch parameters: relabels the small buttons of the open
/// "Basic options" rollout when it shows the changed material.
using HairMtlMapsPBAccessor = MapsPBAccessor<HairMtl>;

} // namespace Tulmar::Vantor
