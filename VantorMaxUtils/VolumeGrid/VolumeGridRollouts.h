#pragma once

#include "VantorMaxShared/DlgProcBase.h"

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/win/ComboBoxWrapper.h"

#include "max.h"

namespace Tulmar::Vantor {

class VolumeGrid;

/// The dialog items of the volume grid's rollouts that its code refers to by id.
enum VolumeGridControl : int {
    VG_LOAD_BUTTON = 16357,
    VG_RELOAD_BUTTON = 16367,
    VG_HELP_BUTTON = 16384,
    VG_OFFSET_SPIN = 16365,
    VG_SPEED_SPIN = 16363,
    VG_LOAD_NEAREST_CHECK = 16366,
    VG_EMISSION_COMBO = 16402,
    VG_SCATTERING_COMBO = 16399,
    VG_ABSORPTION_COMBO = 16376,
    VG_VELOCITY_COMBO = 16395,
    VG_EMISSION_MAPPING_BUTTON = 16406,
    VG_SCATTERING_MAPPING_BUTTON = 16411,
    VG_ABSORPTION_MAPPING_BUTTON = 16407,
    VG_MULTIPLIER_SPIN = 16394,
    VG_QUALITY_SPIN = 16388,
    VG_STATS_EDIT = 16396,
};

/// A combo box of the grid names a channel parameter can take; the parameter holds the chosen item's position.
class ChannelComboBox {
public:
    ChannelComboBox(HWND dialog, int controlId, ParamID param)
        : mBox(WinApi::ComboBoxWrapper::fromChild(dialog, controlId))
        , mParam(param) {}

    ParamID param() const { return mParam; }
    /// Enables or disables the box and lists `names`; with items, the parameter's value at `t` is selected.
    void fill(const Stack<String>& names, bool enabled, IParamBlock2* pb, TimeValue t);
    /// Selects `value` clamped to the items; nothing without items.
    void select(i32 value);
    /// The user picked an item: the parameter takes its position, or −1 when the box is empty.
    void changed(IParamBlock2* pb, TimeValue t);

private:
    WinApi::ComboBoxWrapper mBox;
    ParamID mParam;
};

/// The procedures of the five rollouts, one process-wide object each.
DlgProcBase* volumeGridMainDlgProc();
DlgProcBase* volumeGridAnimationDlgProc();
DlgProcBase* volumeGridShadingDlgProc();
DlgProcBase* volumeGridRenderingDlgProc();
DlgProcBase* volumeGridStatsDlgProc();

/// The block's accessor: how parameter changes reach the cached frame, the preview and the open rollouts.
PBAccessor* volumeGridPBAccessor();

/// The integer parameter `id` at `t`, clamped to 0..`high`.
i32 clampedParam(IParamBlock2* pb, ParamID id, i32 high, TimeValue t);

/// The volume grid whose block `pb` is; null for another owner.
VolumeGrid* volumeGridOf(IParamBlock2* pb);

/// The mapping scale the colour-mapping dialog suggests for a channel: 1 over the channel's largest value in the
/// cached frame (as radiance of that temperature in blackbody mode).
f32 suggestedMappingScale(VolumeGrid& grid, ParamID channel, bool blackbody);

/// The preview colour of the blackbody mapping for value `v` over divisor `s`.
Rgb blackbodyPreviewColor(f32 v, f32 s);

/// Whether the statistics edit shows its vertical scroll bar for `text` (more than 18 lines).
bool statsNeedScrollBar(const String& text);

} // namespace Tulmar::Vantor
