/*
 * Remembers whether the material dialog and the command panel are shown and counts how often each
 * was opened. The Interface7 argument is ignored, so there is one state for the whole process.
 */
#include "maxsdk/PanelState.h"

namespace {

struct PanelState {
    bool mtlDlgShown = false;
    bool commandPanelShown = false;
    int mtlDlgOpens = 0;
    int commandPanelShows = 0;
};

PanelState& state() {
    static PanelState panels;
    return panels;
}

} // namespace

BOOL IsMtlDlgShowing(Interface7*) {
    return state().mtlDlgShown ? TRUE : FALSE;
}

void OpenMtlDlg(Interface7*) {
    if (!state().mtlDlgShown) {
        state().mtlDlgShown = true;
        ++state().mtlDlgOpens;
    }
}

void CloseMtlDlg(Interface7*) {
    state().mtlDlgShown = false;
}

int GetCommandPanelState(Interface7*) {
    return state().commandPanelShown ? 1 : 0;
}

void SetCommandPanelState(Interface7*, const int shown) {
    // Counts changes from hidden to shown, so the calls 1, 1, 0, 1 add 2.
    if (shown != 0 && !state().commandPanelShown) {
        ++state().commandPanelShows;
    }
    state().commandPanelShown = shown != 0;
}

namespace MaxStandIn {

int mtlDlgOpenCount() {
    return state().mtlDlgOpens;
}

int commandPanelShowCount() {
    return state().commandPanelShows;
}

void resetPanelState() {
    // Clears the counters along with the flags.
    state() = PanelState();
}

} // namespace MaxStandIn
