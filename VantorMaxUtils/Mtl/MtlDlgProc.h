#pragma once

#include "VantorMaxShared/SmallMapButtons.h"
#include "VantorMaxUtils/Mtl/Mtl.h"

#include <array>

namespace Tulmar::Vantor {

/// The procedure of one of the physical material's four rollouts: its small map buttons, the
/// controls that do not apply greyed out at each paint, and the tooltips.
class MtlDlgProc : public SmallMapButtons<Mtl> {
public:
    explicit MtlDlgProc(MapID mapId);

    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;

private:
    void enableBasic(TimeValue t, IParamBlock2* pb, bool volumetric);
};

/// The four procedures: "Basic options", "Volumetrics and SSS", "Advanced options", "Maps".
std::array<MtlDlgProc*, 4> mtlDlgProcs();

/// The accessor of `mediaMode`: a change repaints the open rollouts, whose rules depend on it.
class RefreshUiAccessor : public PBAccessor {
public:
    void Set(PB2Value&, ReferenceMaker* owner, ParamID, int, TimeValue) override;
};

} // namespace Tulmar::Vantor
