#pragma once

// The material editor's dialog and the command panel as the core interface shows them. Without a
// user interface the stand-in keeps whether each is shown and counts how often each was shown
// again, so that a test can see a plug-in rebuild them (after a change of language, for example).

#include "maxsdk/Interface.h"

BOOL IsMtlDlgShowing(Interface7* ip);
void OpenMtlDlg(Interface7* ip);
void CloseMtlDlg(Interface7* ip);
/// Nonzero while the command panel is shown.
int GetCommandPanelState(Interface7* ip);
/// 0 hides the command panel, anything else shows it.
void SetCommandPanelState(Interface7* ip, int state);

namespace MaxStandIn {

/// How often the material editor and the command panel went from hidden to shown.
int mtlDlgOpenCount();
int commandPanelShowCount();
/// Both hidden, counts zero.
void resetPanelState();

} // namespace MaxStandIn
