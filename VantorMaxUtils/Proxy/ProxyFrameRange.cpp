/*
 * Decides which frames a proxy is made from, asking the user only when the object changes over
 * time. askProxyFrameRange() runs the modal dialog, and frameRangeProc() leaves its answer in the
 * Choice that lastChoice() keeps for the whole process. The dialog's return value says only
 * whether that answer counts, so the choice is read after the dialog has closed with 1.
 */
#include "VantorMaxUtils/Proxy/ProxyFrameRange.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/UiCallbackGuard.h"

#include <tuple>

namespace Tulmar::Vantor {

namespace {

// The values have to match the control ids of the dialog resource.
enum : int {
    DIALOG = 6299,
    CURRENT_FRAME = 6289,
    ACTIVE_SEGMENT = 6290,
    CUSTOM_RANGE = 6291,
    FROM_EDIT = 6292,
    FROM_SPIN = 6293,
    TO_EDIT = 6294,
    TO_SPIN = 6295,
    CANCEL = 6296,
    CREATE = 6297,
};

/// What the dialog showed last, for the next time (process-wide).
struct Choice {
    // Holds the control id of the chosen radio button, so it can be compared directly with the ids
    // when the dialog opens.
    int button = CURRENT_FRAME;
    int from = 0;
    int to = 0;
};

Choice& lastChoice() {
    static Choice choice;
    return choice;
}

// Fetches a spinner and ties it to its edit field as an integer. The caller has to give the
// control back with ReleaseISpinner().
ISpinnerControl* spinner(HWND dialog, const int spin, const int edit) {
    ISpinnerControl* const control = GetISpinner(GetDlgItem(dialog, spin));
    if (control != nullptr) {
        control->LinkToEdit(GetDlgItem(dialog, edit), EDITTYPE_INT);
    }
    return control;
}

int spinnerValue(HWND dialog, const int spin, const int edit) {
    ISpinnerControl* const control = spinner(dialog, spin, edit);
    // A spinner that cannot be found counts as 0.
    const int value = control != nullptr ? control->GetIVal() : 0;
    ReleaseISpinner(control);
    return value;
}

INT_PTR CALLBACK frameRangeProc(HWND dialog, const UINT message, const WPARAM wParam, LPARAM) {
    // Declared outside the guarded body so that there is a value to return even if that body ends
    // early.
    INT_PTR handled = FALSE;
    runGuarded(u"Tulmar::Vantor::frameRangeProc", [&] {
        Choice& choice = lastChoice();
        switch (message) {
        case WM_INITDIALOG: {
            CenterWindow(dialog, GetParent(dialog));
            // Sets all three buttons, so exactly the remembered one is checked.
            for (const int button : {CURRENT_FRAME, ACTIVE_SEGMENT, CUSTOM_RANGE}) {
                SendDlgItemMessageW(dialog, button, BM_SETCHECK, button == choice.button ? BST_CHECKED : BST_UNCHECKED,
                                    0);
            }
            for (const auto& [spin, edit, value] :
                 {std::tuple{FROM_SPIN, FROM_EDIT, choice.from}, std::tuple{TO_SPIN, TO_EDIT, choice.to}}) {
                ISpinnerControl* const control = spinner(dialog, spin, edit);
                if (control != nullptr) {
                    control->SetLimits(-999999999, 999999999, FALSE);
                    // FALSE keeps the spinner from sending a change message while it is being
                    // filled. The limits come first so that the value is set within them.
                    control->SetValue(value, FALSE);
                }
                ReleaseISpinner(control);
            }
            handled = TRUE;
            break;
        }
        case WM_ACTIVATEAPP:
            if (wParam) {
                SetForegroundWindow(dialog);
            }
            break;
        case CC_SPINNER_BUTTONUP: {
            // Once a spinner button is released, an end before the start is pulled up to it: from
            // 20 to 10 becomes 20 to 20. The start itself is not changed.
            const int from = spinnerValue(dialog, FROM_SPIN, FROM_EDIT);
            if (spinnerValue(dialog, TO_SPIN, TO_EDIT) < from) {
                ISpinnerControl* const to = spinner(dialog, TO_SPIN, TO_EDIT);
                if (to != nullptr) {
                    to->SetValue(from, FALSE);
                }
                ReleaseISpinner(to);
            }
            handled = TRUE;
            break;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == CREATE) {
                const auto checked = [dialog](const int button) {
                    return SendDlgItemMessageW(dialog, button, BM_GETCHECK, 0, 0) == BST_CHECKED;
                };
                // The choice is stored only on this path, so a cancelled dialog leaves the one
                // from the last creation in place.
                choice.button = checked(ACTIVE_SEGMENT) ? ACTIVE_SEGMENT
                                : checked(CUSTOM_RANGE) ? CUSTOM_RANGE
                                                        : CURRENT_FRAME;
                choice.from = spinnerValue(dialog, FROM_SPIN, FROM_EDIT);
                choice.to = spinnerValue(dialog, TO_SPIN, TO_EDIT);
                EndDialog(dialog, 1);
                handled = TRUE;
            } else if (LOWORD(wParam) == CANCEL || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, 0);
                handled = TRUE;
            }
            break;
        default:
            break;
        }
    });
    return handled;
}

} // namespace

Optional<ProxyFrameRange> askProxyFrameRange(INode* node) {
    Interface* const ip = GetCOREInterface();
    const TimeValue now = ip->GetTime();
    const i32 current = now / GetTicksPerFrame();
    // An object state valid for all time looks the same at each frame, so one frame is enough and
    // no dialog is needed.
    if (node != nullptr && node->EvalWorldState(now).Validity(now) == FOREVER) {
        return ProxyFrameRange{current, current};
    }
    // Only the create button ends the dialog with 1. Cancelling gives 0 and a dialog that cannot
    // be opened gives -1, and both mean no range.
    if (DialogBoxParamW(moduleInstance, MAKEINTRESOURCEW(DIALOG), ip->GetMAXHWnd(), frameRangeProc, 0) != 1) {
        return NONE;
    }
    const Choice& choice = lastChoice();
    switch (choice.button) {
    case ACTIVE_SEGMENT: {
        const Interval range = ip->GetAnimRange();
        // The scene's range is in ticks: 0 to 16000 at 160 ticks per frame becomes frames 0 to
        // 100.
        return ProxyFrameRange{range.Start() / GetTicksPerFrame(), range.End() / GetTicksPerFrame()};
    }
    case CUSTOM_RANGE:
        return ProxyFrameRange{choice.from, choice.to};
    default:
        return ProxyFrameRange{current, current};
    }
}

} // namespace Tulmar::Vantor
