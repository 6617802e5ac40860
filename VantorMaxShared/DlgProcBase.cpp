/*
 * Turns the window messages of a rollout dialog into virtual hook calls. DlgProc runs route inside
 * an exception guard; route picks a handle method, which adds the current parameter block and
 * window and calls the matching on method. WM_INITDIALOG stores mHwnd and mMap, on which the
 * control, tooltip and rollout helpers rely, and WM_DESTROY clears them again. Tooltips are
 * deferred: opening the dialog or switching the language sets mTooltipsPending, and the next
 * WM_PAINT fills them in.
 */
#include "VantorMaxShared/DlgProcBase.h"

#include "VantorMaxShared/UiCallbackGuard.h"

#include "tulmar/core/Exception.h"
#include "tulmar/string/Format.h"
#include "tulmar/win/Module.h"
#include "tulmar/win/Resources.h"
#include "tulmar/win/TranslationTable.h"

namespace Tulmar::Vantor {

namespace {

constexpr const char16_t* SOURCE = u"SharedMaxUiUtils";

/// Entry `index` of a parameter's control-id list; a list too short raises the SDK's range error,
/// as the SDK's own table does.
int controlId(const ParamDef& def, const size_t index) {
    if (index >= def.ctrl_IDs.size()) {
        throw MaxSDK::Util::TabOutOfRangeException();
    }
    return def.ctrl_IDs[index];
}

// Parameter defaults are held in internal units while a spinner works in display units; with an
// angle dimension, a default of pi/2 radians becomes 90 degrees. Without a dimension the value
// passes unchanged.
float converted(const ParamDef& def, const float value) {
    return def.dim ? def.dim->Convert(value) : value;
}

// Owns one reference to a spinner control and releases it on leaving the scope. Copying is
// disabled because two owners would release the same control twice.
class SpinnerHandle {
public:
    explicit SpinnerHandle(HWND window)
        : mSpinner(GetISpinner(window)) {}
    SpinnerHandle(const SpinnerHandle&) = delete;
    SpinnerHandle& operator=(const SpinnerHandle&) = delete;
    ~SpinnerHandle() {
        if (mSpinner) {
            ReleaseISpinner(mSpinner);
        }
    }
    ISpinnerControl* operator->() const { return mSpinner; }
    explicit operator bool() const { return mSpinner != nullptr; }

private:
    ISpinnerControl* mSpinner;
};

template <typename T> void setResetValue(HWND dialog, const int id, const T value) {
    if (const SpinnerHandle spinner(GetDlgItem(dialog, id)); spinner) {
        spinner->SetResetValue(value);
    }
}

} // namespace

DlgProcBase::DlgProcBase() {
    // The callback only sets a flag, so a language switch does no window work here and needs no
    // open dialog.
    addCallback(TranslationTable::getInstance().registerCallback([this] { mTooltipsPending = true; }));
}

INT_PTR DlgProcBase::DlgProc(const TimeValue t, IParamMap2* map, HWND hWnd, const UINT msg, const WPARAM wParam,
                             const LPARAM lParam) {
    // The results of the drop and cursor hooks end in route and do not reach the map.
    runGuarded(u"Tulmar::Vantor::DlgProcBase::DlgProc", [&] { route(t, map, hWnd, msg, wParam, lParam); });
    return FALSE;
}

void DlgProcBase::route(const TimeValue t, IParamMap2* map, HWND hWnd, const UINT msg, const WPARAM wParam,
                        const LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        // The window and map are stored first because the spinner pass and the init hook both read
        // them through the members.
        mHwnd = hWnd;
        mMap = map;
        initSpinnerResetValues();
        handleInitDialog(t);
        mTooltipsPending = true;
        break;
    case WM_DESTROY:
        // The hook runs while the window and map are still set, so it can read the block and the
        // controls one last time; afterwards isAttached answers false.
        if (isAttached()) {
            handleDestroy(t);
        }
        mHwnd = nullptr;
        mMap = nullptr;
        break;
    case WM_PAINT:
        if (mTooltipsPending) {
            // The flag falls only after the hook has returned. If the hook throws, handlePaint is
            // skipped for this message and the tooltips are tried again at the next paint.
            handleInitTooltips();
            mTooltipsPending = false;
        }
        handlePaint(t);
        break;
    case WM_COMMAND:
        handleCommand(t, wParam, lParam);
        break;
    case WM_DROPFILES:
        handleDropFiles(t, wParam);
        break;
    case CC_SPINNER_CHANGE:
        handleSpinnerChange(t, wParam, lParam);
        break;
    case WM_SETCURSOR:
        handleSetCursor(t, wParam, lParam);
        break;
    default:
        break;
    }
}

void DlgProcBase::onInitDialog(TimeValue, IParamBlock2*, HWND) {}
// Like the other handle methods, this fetches the block from the map at the time of the message. A
// subclass overrides the on form to receive block and window, or the handle form to take over the
// whole step.
void DlgProcBase::handleInitDialog(const TimeValue t) {
    onInitDialog(t, paramMapParamBlock(), mHwnd);
}
void DlgProcBase::onDestroy(TimeValue, IParamBlock2*, HWND) {}
void DlgProcBase::handleDestroy(const TimeValue t) {
    onDestroy(t, paramMapParamBlock(), mHwnd);
}
void DlgProcBase::onCommand(TimeValue, IParamBlock2*, HWND, WPARAM, LPARAM) {}
void DlgProcBase::handleCommand(const TimeValue t, const WPARAM wParam, const LPARAM lParam) {
    onCommand(t, paramMapParamBlock(), mHwnd, wParam, lParam);
}
void DlgProcBase::onPaint(TimeValue, IParamBlock2*, HWND) {}
void DlgProcBase::handlePaint(const TimeValue t) {
    onPaint(t, paramMapParamBlock(), mHwnd);
}
INT_PTR DlgProcBase::onDropFiles(TimeValue, IParamBlock2*, HWND, WPARAM) {
    return FALSE;
}
INT_PTR DlgProcBase::handleDropFiles(const TimeValue t, const WPARAM wParam) {
    return onDropFiles(t, paramMapParamBlock(), mHwnd, wParam);
}
void DlgProcBase::onSpinnerChange(TimeValue, IParamBlock2*, HWND, WPARAM, LPARAM) {}
void DlgProcBase::handleSpinnerChange(const TimeValue t, const WPARAM wParam, const LPARAM lParam) {
    onSpinnerChange(t, paramMapParamBlock(), mHwnd, wParam, lParam);
}
INT_PTR DlgProcBase::onSetCursor(TimeValue, IParamBlock2*, HWND, WPARAM, LPARAM) {
    return FALSE;
}
INT_PTR DlgProcBase::handleSetCursor(const TimeValue t, const WPARAM wParam, const LPARAM lParam) {
    return onSetCursor(t, paramMapParamBlock(), mHwnd, wParam, lParam);
}
void DlgProcBase::initTooltips(IParamMap2*) {}
void DlgProcBase::handleInitTooltips() {
    initTooltips(mMap);
}

void DlgProcBase::setControlEnabled(const int id, const bool enable) {
    HWND item = GetDlgItem(mHwnd, id);
    // IsWindowEnabled answers with a BOOL, so it is reduced to true or false before the comparison
    // with enable.
    if ((IsWindowEnabled(item) != 0) != enable) {
        EnableWindow(item, enable);
    }
}

void DlgProcBase::setControlEnabled(HWND, const int id, const bool enable) {
    setControlEnabled(id, enable);
}

void DlgProcBase::setControlVisible(const int id, const bool visible) {
    HWND item = GetDlgItem(mHwnd, id);
    // The item's own flag: IsWindowVisible also answers false for a shown item of a rollout that is
    // not on screen (closed, scrolled away), which would leave it shown when it should be hidden.
    const bool shown = (GetWindowLongW(item, GWL_STYLE) & WS_VISIBLE) != 0;
    // The null test matters when showing: a missing item reads as style 0, thus as hidden, and
    // would otherwise go on to ShowWindow.
    if (item && shown != visible) {
        ShowWindow(item, visible ? SW_SHOW : SW_HIDE);
    }
}

void DlgProcBase::setControlVisible(HWND, const int id, const bool visible) {
    setControlVisible(id, visible);
}

void DlgProcBase::setParamTooltip(const ParamID paramId, const String& englishText, const int count) {
    setParamTooltipText(paramId, TranslationTable::getInstance().getLocalized(englishText), count);
}

void DlgProcBase::setParamTooltip(IParamMap2*, const ParamID paramId, const String& englishText, const int count) {
    setParamTooltip(paramId, englishText, count);
}

// Needs an open dialog, since mMap is used directly; initTooltips is called at such a time. A
// count of 0 sets nothing.
void DlgProcBase::setParamTooltipText(const ParamID paramId, const String& text, const int count) {
    const std::wstring wide = text.toWide();
    for (int index = 0; index < count; ++index) {
        mMap->SetTooltip(paramId, !text.isEmpty(), wide.c_str(), index);
    }
}

IParamBlock2* DlgProcBase::paramMapParamBlock() const {
    return mMap ? mMap->GetParamBlock() : nullptr;
}

// Matches by object address, so for a procedure that several rollouts share, the first of them in
// the descriptor is returned. Requires a map with a parameter block.
const ParamBlockRollout* DlgProcBase::ownRolloutSpec() const {
    for (const ParamBlockRollout& rollout : paramMapParamBlock()->GetDesc()->Rollouts()) {
        if (rollout.dlgProc == this) {
            return &rollout;
        }
    }
    return nullptr;
}

int DlgProcBase::rolloutPanelIndex() const {
    const ParamBlockRollout* spec = ownRolloutSpec();
    if (!spec) {
        throw StopException(SOURCE, 592);
    }
    IRollupWindow* rollup = mMap->GetIRollup();
    for (int index = 0; index < rollup->GetNumPanels(); ++index) {
        HWND dialog = rollup->GetPanelDlg(index);
        IRollupPanel* panel = dialog ? rollup->GetPanel(dialog) : nullptr;
        // Panels are recognised by their dialog template's resource id, because the rollup window
        // may also hold panels that belong to other procedures, which shifts the index.
        if (panel && panel->GetResID() == DWORD(spec->dialogId)) {
            return index;
        }
    }
    return -1;
}

void DlgProcBase::refreshOffLabel(const bool on) {
    const int index = rolloutPanelIndex();
    if (index < 0) {
        throw StopException(SOURCE, 627);
    }
    // The title is read afresh from the resources each time, so repeated calls do not pile up
    // prefixes.
    String title = WinApi::getStringResource(WinApi::getMyModuleHandle(), ownRolloutSpec()->titleId);
    if (!on) {
        title = String(u"[Off] ") + title;
    }
    // The cut comes after the prefix is added, so the 6 characters of "[Off] " count towards the
    // 26 and stay in front while the end of the name gives way.
    title = Str::ellipsize(title, 26, Str::EllipsisPosition::END);
    IRollupWindow* rollup = mMap->GetIRollup();
    rollup->SetPanelTitle(index, title.toWide().c_str());
    rollup->SetPanelOpen(index, on, TRUE);
}

void DlgProcBase::initSpinnerResetValues() {
    IParamBlock2* pb = paramMapParamBlock();
    ParamBlockDesc2* desc = pb->GetDesc();
    for (int index = 0; index < pb->NumParams(); ++index) {
        const ParamDef& def = desc->GetParamDefByIndex(index);
        if (def.ctrl_IDs.empty() || def.ctrl_type != TYPE_SPINNER) {
            continue;
        }
        // In a block with several maps, a parameter of another map has its controls in another
        // dialog, not in mHwnd.
        if ((desc->flags & P_MULTIMAP) && def.map_id != mMap->GetMapID()) {
            continue;
        }
        switch (int(def.type)) {
        case TYPE_FLOAT:
        case TYPE_ANGLE:
        case TYPE_WORLD:
            // A spinner parameter lists its edit field first and its spinner second, hence entry
            // 1.
            setResetValue(mHwnd, controlId(def, 1), converted(def, def.def.f));
            break;
        case TYPE_INT:
        case TYPE_TIMEVALUE:
            // With a dimension, the integer default is converted as a float and then cut towards
            // zero, so 2.9 would become 2.
            setResetValue(mHwnd, controlId(def, 1), def.dim ? int(converted(def, float(def.def.i))) : def.def.i);
            break;
        case TYPE_POINT3: {
            const float components[] = {def.def.p.x, def.def.p.y, def.def.p.z};
            for (size_t axis = 0; axis < 3; ++axis) {
                // Each axis has an edit and spinner pair, so axes 0, 1 and 2 use entries 1, 3 and
                // 5. An id of 0 marks an axis without a spinner.
                if (const int id = controlId(def, 2 * axis + 1); id != 0) {
                    setResetValue(mHwnd, id, converted(def, components[axis]));
                }
            }
            break;
        }
        case TYPE_FLOAT_TAB:
            // The list repeats edit and spinner pairs per table entry; six ids give spinners at 1,
            // 3 and 5, all reset to the one default of the table.
            for (size_t entry = 1; entry < def.ctrl_IDs.size(); entry += 2) {
                if (def.ctrl_IDs[entry] != 0) {
                    setResetValue(mHwnd, def.ctrl_IDs[entry], converted(def, def.def.f));
                }
            }
            break;
        default:
            // A spinner on any other parameter type needs its own case above: this throw leaves
            // route before handleInitDialog has run.
            throw StopException(SOURCE, 785);
        }
    }
}

void setLocalizedControlTooltip(ICustomControl* control, const String& englishText) {
    control->SetTooltip(true, TranslationTable::getInstance().getLocalized(englishText).toWide().c_str());
}

// Rollouts that share this object also share its mHwnd and mMap, which follow whichever of their
// dialogs opened or closed last, so they do not identify one rollout.
DlgProcBase* sharedEmptyDlgProc() {
    static DlgProcBase instance;
    return &instance;
}

} // namespace Tulmar::Vantor
