#pragma once

#include "VantorMaxShared/DlgProcBase.h"

#include "tulmar/core/String.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The procedure of rollout `map` of the scatter block (one static object each, shared by all scatter objects).
DlgProcBase& scatterDlgProc(MapID map);

/// Sets the panel of `dialog` active (plain title, open) or inactive ("[Off] " title, closed).
void setRolloutActive(DlgProcBase& dialog, bool active = false);

/// Makes the rollout of `scatterType` active and the other two type rollouts inactive (those that are open).
void activateTypeRollouts(int scatterType);
/// Repaints the open Transformations rollout on the hosts that do not repaint a changed map button themselves.
void repaintTransformationsRollout();
/// Asks before a conversion of 250 instances or more; true to go on.
bool confirmConversion(const String& displayName, i32 instanceCount);
/// The renderer's scatter lister; nothing without the renderer.
void showScatterLister();
/// Shows the per-entry spinners of the open Objects rollout again.
void refreshObjectsRollout(TimeValue t);

} // namespace Tulmar::Vantor
