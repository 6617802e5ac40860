/*
 * Ties the controls of a rollup dialog to the parameters of a block, in both directions. Opening a
 * map appends the rollup page, whose WM_INITDIALOG pairs controls with parameter elements and
 * shows their values; later messages from those controls write back to the block within an undo
 * step. A spinner drag holds one step open across its changes and accepts or cancels it at the
 * end. Block and map point at each other, so creating, moving and destroying a map also update the
 * block's pointer. A list of live maps lets a time change refresh them.
 */
#include "maxsdk/ParamMap.h"

#include "ControlRegistry.h"

#include "maxsdk/Hold.h"
#include "maxsdk/Interface.h"
#include "maxsdk/Renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace MaxStandIn::Detail;

namespace {

TimeValue currentTime() {
    return GetCOREInterface()->GetTime();
}

const MCHAR* const kChangeLabel = L"Parameter Change";

// The types bind() accepts for a spinner; a spinner declared for another type is left unbound.
bool isSpinnerType(const int type) {
    switch (type) {
    case TYPE_FLOAT:
    case TYPE_INT:
    case TYPE_ANGLE:
    case TYPE_PCNT_FRAC:
    case TYPE_WORLD:
    case TYPE_TIMEVALUE:
        return true;
    default:
        return false;
    }
}

// These types use the int overloads of the block's GetValue and SetValue and skip the dimension
// conversion.
bool isIntegerType(const int type) {
    return type == TYPE_INT || type == TYPE_TIMEVALUE;
}

/// One control bound to one element of a parameter.
struct Binding {
    ParamID id;
    int tab;
    int controlType;
    HWND control;
    HWND edit; // spinners only
};

// Borrows the block, the rollup window and the user's procedure without deleting them. Its own
// lifetime is controlled by openMap and DestroyCPParamMap2.
class ParamMap2 : public IParamMap2 {
public:
    ParamMap2(const MapID mapId, IParamBlock2* pb, ParamMap2UserDlgProc* proc)
        : mMapId(mapId)
        , mBlock(pb)
        , mProc(proc) {
        maps().push_back(this);
    }
    ~ParamMap2() override { std::erase(maps(), this); }

    static std::vector<ParamMap2*>& maps() {
        static std::vector<ParamMap2*> live;
        return live;
    }

    // Passes `this` as the dialog's creation parameter, which dialogProc picks up in
    // WM_INITDIALOG. The rollup is stored first, so the user's procedure can already ask for it
    // while the page is being built.
    bool open(IRollupWindow* rollup, HINSTANCE hInst, const MCHAR* dlgTemplate, const MCHAR* title, const DWORD flags,
              const int category) {
        mRollup = rollup;
        return rollup->AppendRollup(hInst, dlgTemplate, dialogProc, title, LPARAM(this), flags, category) >= 0;
    }

    // Has to run before the map is deleted, because the dialog stores a pointer to it. If the page
    // is already gone, mHwnd is null and the rollup is left alone.
    void close() {
        if (mHwnd && mRollup) {
            const int index = mRollup->GetPanelIndex(mHwnd);
            if (index >= 0) {
                mRollup->DeleteRollup(index, 1);
            }
        }
        // Another map may have been set on the block since, and its pointer must not be cleared.
        if (mBlock && mBlock->GetMap(mMapId) == this) {
            mBlock->SetMap(nullptr, mMapId);
        }
    }

    IParamBlock2* GetParamBlock() override { return mBlock; }
    BOOL SetParamBlock(IParamBlock2* pb) override {
        // Bindings name parameters by ID and are not rebuilt here, so the new block has to share
        // the descriptor of the old one.
        if (!pb || !mBlock || pb->GetDesc() != mBlock->GetDesc()) {
            return FALSE;
        }
        if (mBlock->GetMap(mMapId) == this) {
            mBlock->SetMap(nullptr, mMapId);
        }
        mBlock = pb;
        mBlock->SetMap(this, mMapId);
        // The user's procedure learns of the new block before UpdateUI calls its Update.
        if (mProc) {
            mProc->SetParamBlock(pb);
        }
        UpdateUI(currentTime());
        return TRUE;
    }
    MapID GetMapID() override { return mMapId; }
    void SetUserDlgProc(ParamMap2UserDlgProc* proc) override { mProc = proc; }
    ParamMap2UserDlgProc* GetUserDlgProc() override { return mProc; }
    HWND GetHWnd() override { return mHwnd; }
    IRollupWindow* GetIRollup() override { return mRollup; }
    void Invalidate() override { UpdateUI(currentTime()); }
    // Refreshes the controls of one element without calling the user's Update, unlike UpdateUI. A
    // radio parameter has several bindings, so the loop does not stop at the first match.
    void Invalidate(const ParamID id, const int tabIndex) override {
        for (const Binding& b : mBindings) {
            if (b.id == id && b.tab == tabIndex) {
                show(b, currentTime());
            }
        }
    }
    void UpdateUI(const TimeValue t) override {
        for (const Binding& b : mBindings) {
            show(b, t);
        }
        if (mProc && mHwnd) {
            Interval valid = FOREVER;
            mProc->Update(t, valid, this);
        }
    }
    // controlsOf includes a spinner's edit, so both halves are switched together.
    void Enable(const ParamID id, const BOOL onOff, const int tabIndex) override {
        for (HWND control : controlsOf(id, tabIndex)) {
            enableControl(control, onOff != 0);
        }
    }
    void SetTooltip(const ParamID id, const bool onOff, const MCHAR* text, const int tabIndex) override {
        for (HWND control : controlsOf(id, tabIndex)) {
            setTooltip(control, onOff, text);
        }
    }
    void SetRange(const ParamID id, const float low, const float high, const int tabIndex) override {
        for (const Binding& b : mBindings) {
            if (b.id == id && b.tab == tabIndex && b.controlType == TYPE_SPINNER) {
                // The limits apply to the displayed value, that is after the dimension's Convert.
                // TRUE pulls the shown value into range at once, but nothing is written to the
                // block.
                ISpinnerControl(b.control).SetLimits(low, high, TRUE);
            }
        }
    }

private:
    static INT_PTR CALLBACK dialogProc(HWND hwnd, const UINT msg, const WPARAM wParam, const LPARAM lParam) {
        ParamMap2* map = msg == WM_INITDIALOG ? reinterpret_cast<ParamMap2*>(lParam)
                                              : reinterpret_cast<ParamMap2*>(GetWindowLongPtrW(hwnd, DWLP_USER));
        // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, while no map is stored
        // yet.
        if (!map) {
            return FALSE;
        }
        if (msg == WM_INITDIALOG) {
            SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
            // bind() looks its controls up through mHwnd, so the handle has to be set first.
            map->mHwnd = hwnd;
            map->bind();
            for (const Binding& b : map->mBindings) {
                map->show(b, currentTime());
            }
        } else {
            map->handle(msg, wParam, lParam);
        }
        // Runs after the map's own handling, so the user's procedure finds the controls filled at
        // WM_INITDIALOG and the block already changed when a control reports a change.
        const INT_PTR result = map->mProc ? map->mProc->DlgProc(currentTime(), map, hwnd, msg, wParam, lParam) : FALSE;
        if (msg == WM_DESTROY) {
            // An unfinished drag is cancelled, as its undo step would otherwise stay open. This
            // comes before the bindings are cleared because the cancel refreshes the controls
            // through them.
            map->endDrag(false);
            map->mBindings.clear();
            map->mHwnd = nullptr;
        }
        return result;
    }

    // Pairs the dialog's controls with the block's parameters. A parameter is skipped if it
    // belongs to another map ID or names no controls, and a mix of control and value type not
    // handled below gets no binding.
    void bind() {
        mBindings.clear();
        ParamBlockDesc2* desc = mBlock->GetDesc();
        for (int index = 0; index < desc->Count(); ++index) {
            ParamDef& def = desc->GetParamDefByIndex(index);
            if (def.map_id != mMapId || def.ctrl_IDs.empty()) {
                continue;
            }
            const int base = def.type & ~TYPE_TAB;
            // A table gets bindings for the number of elements it has while the dialog is
            // initialised.
            const int elements = def.IsTable() ? mBlock->Count(def.ID) : 1;
            for (int tab = 0; tab < elements; ++tab) {
                // Each element uses two control IDs, edit first and spinner second. Element 1 thus
                // needs at least four IDs and takes those at index 2 and 3; elements beyond the
                // listed IDs stay unbound.
                if (def.ctrl_type == TYPE_SPINNER && isSpinnerType(base) &&
                    def.ctrl_IDs.size() >= size_t(2 * tab + 2)) {
                    bindSpinner(def, tab);
                } else if (def.ctrl_type == TYPE_SINGLECHEKBOX && base == TYPE_BOOL && tab == 0) {
                    mBindings.push_back({def.ID, 0, TYPE_SINGLECHEKBOX, GetDlgItem(mHwnd, def.ctrl_IDs[0]), nullptr});
                } else if (def.ctrl_type == TYPE_COLORSWATCH && (base == TYPE_RGBA || base == TYPE_FRGBA) && tab == 0) {
                    mBindings.push_back({def.ID, 0, TYPE_COLORSWATCH, GetDlgItem(mHwnd, def.ctrl_IDs[0]), nullptr});
                } else if (def.ctrl_type == TYPE_EDITBOX && base == TYPE_STRING && tab == 0) {
                    mBindings.push_back({def.ID, 0, TYPE_EDITBOX, GetDlgItem(mHwnd, def.ctrl_IDs[0]), nullptr});
                } else if (def.ctrl_type == TYPE_RADIO && base == TYPE_INT && tab == 0) {
                    // One binding per button, all with the same parameter ID, so a click can be
                    // traced to the button it came from.
                    for (const int button : def.ctrl_IDs) {
                        mBindings.push_back({def.ID, 0, TYPE_RADIO, GetDlgItem(mHwnd, button), nullptr});
                    }
                } else if (def.ctrl_type == TYPE_INT_COMBOBOX && base == TYPE_INT && tab == 0 &&
                           !def.combo_items.empty()) {
                    bindCombo(def);
                }
            }
        }
    }

    /// Fills the combo box with the definition's items (their texts from the class's module), each
    /// item keeping the value it stands for.
    void bindCombo(const ParamDef& def) {
        HWND combo = GetDlgItem(mHwnd, def.ctrl_IDs[0]);
        if (!combo) {
            return;
        }
        ClassDesc2* owner = mBlock->GetDesc()->cd;
        HINSTANCE module = owner ? owner->HInstance() : nullptr;
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        for (const ComboItem& item : def.combo_items) {
            // Zeroed first, so a text that cannot be loaded adds an empty item and the later ones
            // keep their values.
            wchar_t text[256] = {};
            LoadStringW(module, UINT(item.text), text, 256);
            const LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, LPARAM(text));
            // Uses the index returned by the insertion, since a sorting combo box may place the
            // item elsewhere than at the end.
            SendMessageW(combo, CB_SETITEMDATA, WPARAM(index), LPARAM(item.value));
        }
        mBindings.push_back({def.ID, 0, TYPE_INT_COMBOBOX, combo, nullptr});
    }

    void bindSpinner(ParamDef& def, const int tab) {
        HWND edit = GetDlgItem(mHwnd, def.ctrl_IDs[size_t(2 * tab)]);
        HWND spinnerWindow = GetDlgItem(mHwnd, def.ctrl_IDs[size_t(2 * tab + 1)]);
        // A missing window, or one that is not a spinner, gets no binding, so show() and commit()
        // can count on a spinner record having existed here.
        if (!findControl(spinnerWindow, ControlKind::Spinner)) {
            return;
        }
        const auto spinner = std::make_unique<ISpinnerControl>(spinnerWindow);
        const int base = def.type & ~TYPE_TAB;
        const bool integer = isIntegerType(base);
        // Linking also sets whether the spinner rounds to whole numbers, which affects each value
        // shown later.
        spinner->LinkToEdit(edit, integer ? EDITTYPE_INT : base == TYPE_WORLD ? EDITTYPE_UNIVERSE : EDITTYPE_FLOAT);
        if (def.flags & P_HAS_RANGE) {
            if (integer) {
                // FALSE leaves the present value alone, as show() sets the real one after binding
                // and SetValue then applies these limits.
                spinner->SetLimits(def.range_low.i, def.range_high.i, FALSE);
            } else {
                spinner->SetLimits(def.range_low.f, def.range_high.f, FALSE);
            }
        }
        mBindings.push_back({def.ID, tab, TYPE_SPINNER, spinnerWindow, edit});
    }

    // A dimension given in the definition wins; otherwise angles and percentages use their
    // standard ones and other types the default.
    static ParamDimension* dimensionOf(const ParamDef& def) {
        if (def.dim) {
            return def.dim;
        }
        switch (def.type & ~TYPE_TAB) {
        case TYPE_ANGLE:
            return stdAngleDim;
        case TYPE_PCNT_FRAC:
            return stdPercentDim;
        default:
            return defaultDim;
        }
    }

    // Copies one value from the block to its control. Spinners and swatches are set without
    // notification, since a message would come back through handle() and be committed as a user's
    // change.
    void show(const Binding& b, const TimeValue t) {
        ParamDef& def = mBlock->GetParamDef(b.id);
        Interval valid = FOREVER;
        switch (b.controlType) {
        case TYPE_SPINNER: {
            ISpinnerControl spinner(b.control);
            if (isIntegerType(def.type & ~TYPE_TAB)) {
                int value = 0;
                mBlock->GetValue(b.id, t, value, valid, b.tab);
                spinner.SetValue(value, FALSE);
            } else {
                float value = 0.f;
                mBlock->GetValue(b.id, t, value, valid, b.tab);
                // The block's value is converted to display units here; commit() reverses this
                // with UnConvert.
                spinner.SetValue(dimensionOf(def)->Convert(value), FALSE);
            }
            break;
        }
        case TYPE_SINGLECHEKBOX: {
            int value = 0;
            mBlock->GetValue(b.id, t, value, valid, b.tab);
            SendMessageW(b.control, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        }
        case TYPE_COLORSWATCH: {
            AColor value;
            mBlock->GetValue(b.id, t, value, valid, b.tab);
            IColorSwatch(b.control).SetAColor(value, FALSE);
            break;
        }
        case TYPE_EDITBOX: {
            const MCHAR* value = nullptr;
            mBlock->GetValue(b.id, t, value, valid, b.tab);
            SetWindowTextW(b.control, value ? value : L"");
            break;
        }
        case TYPE_RADIO: {
            int value = 0;
            mBlock->GetValue(b.id, t, value, valid, b.tab);
            // Each button is compared on its own, so a value that matches no button leaves them
            // all unchecked.
            SendMessageW(b.control, BM_SETCHECK, radioValue(def, b.control) == value ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        }
        case TYPE_INT_COMBOBOX: {
            int value = 0;
            mBlock->GetValue(b.id, t, value, valid, b.tab);
            // A value no item stands for shows no selection.
            int selection = -1;
            const int count = int(SendMessageW(b.control, CB_GETCOUNT, 0, 0));
            // Stops at the first match, so of two items with the same value the earlier one is
            // selected.
            for (int i = 0; i < count && selection < 0; ++i) {
                if (SendMessageW(b.control, CB_GETITEMDATA, WPARAM(i), 0) == LRESULT(value)) {
                    selection = i;
                }
            }
            SendMessageW(b.control, CB_SETCURSEL, WPARAM(selection), 0);
            break;
        }
        default:
            break;
        }
    }

    /// The value button `control` stores: its entry of the radio values, else its position among the buttons.
    int radioValue(const ParamDef& def, HWND control) const {
        // With radio values {10, 20} and three buttons, the first two store 10 and 20, and the
        // third, having no entry, stores its position 2.
        for (size_t i = 0; i < def.ctrl_IDs.size(); ++i) {
            if (GetDlgItem(mHwnd, def.ctrl_IDs[i]) == control) {
                return i < def.radio_values.size() ? def.radio_values[i] : int(i);
            }
        }
        return -1;
    }

    // Null if the control is not bound. The result points into mBindings and must not be kept once
    // that list changes.
    const Binding* bindingOf(HWND control) const {
        const auto found =
            std::find_if(mBindings.begin(), mBindings.end(), [&](const Binding& b) { return b.control == control; });
        return found != mBindings.end() ? &*found : nullptr;
    }

    /// Writes the control's value into the block: one undo step of its own unless a spinner drag
    /// is collecting the changes.
    void commit(const Binding& b) {
        // During a drag the step opened at button-down is still collecting, so neither Begin nor
        // Accept may be called for the single change.
        const bool own = !mDragging;
        if (own) {
            theHold.Begin();
        }
        const TimeValue t = currentTime();
        ParamDef& def = mBlock->GetParamDef(b.id);
        switch (b.controlType) {
        case TYPE_SPINNER: {
            // Reads the value from the control's record, where it is already rounded and limited,
            // and not from the text in the edit.
            const MaxStandIn::CustomControlState* state = MaxStandIn::customControlState(b.control);
            if (isIntegerType(def.type & ~TYPE_TAB)) {
                mBlock->SetValue(b.id, t, int(std::lround(state->value)), b.tab);
            } else {
                mBlock->SetValue(b.id, t, dimensionOf(def)->UnConvert(state->value), b.tab);
            }
            break;
        }
        case TYPE_SINGLECHEKBOX:
            mBlock->SetValue(b.id, t, int(SendMessageW(b.control, BM_GETCHECK, 0, 0) == BST_CHECKED), b.tab);
            break;
        case TYPE_RADIO:
            // Takes the value of the button that sent the click, without asking for check states.
            mBlock->SetValue(b.id, t, radioValue(def, b.control), b.tab);
            break;
        case TYPE_COLORSWATCH:
            if (const MaxStandIn::CustomControlState* state = MaxStandIn::customControlState(b.control)) {
                mBlock->SetValue(b.id, t, state->color, b.tab);
            }
            break;
        case TYPE_EDITBOX: {
            std::wstring text(size_t(GetWindowTextLengthW(b.control)) + 1, L'\0');
            text.resize(size_t(GetWindowTextW(b.control, text.data(), int(text.size()))));
            mBlock->SetValue(b.id, t, text.c_str(), b.tab);
            break;
        }
        case TYPE_INT_COMBOBOX: {
            const LRESULT selection = SendMessageW(b.control, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL returns a negative number if nothing is selected; the parameter then
            // keeps its value.
            if (selection >= 0) {
                mBlock->SetValue(b.id, t, int(SendMessageW(b.control, CB_GETITEMDATA, WPARAM(selection), 0)), b.tab);
            }
            break;
        }
        default:
            break;
        }
        if (own) {
            theHold.Accept(kChangeLabel);
        }
    }

    void endDrag(const bool accept) {
        // Makes a second end harmless, for example when the dialog is destroyed after button-up
        // has already closed the step.
        if (!mDragging) {
            return;
        }
        mDragging = false;
        if (accept) {
            theHold.Accept(kChangeLabel);
        } else {
            theHold.Cancel();
            // Cancelling takes back the values in the block while the controls still show the
            // dragged ones, so they are read again.
            UpdateUI(currentTime());
        }
    }

    void handle(const UINT msg, const WPARAM wParam, const LPARAM) {
        // The control messages carry the sender's ID in the low word, as notifyParent packs it.
        // Other messages go through the same lookup and are then dropped by the switch.
        const Binding* b = bindingOf(GetDlgItem(mHwnd, LOWORD(wParam)));
        if (!b) {
            return;
        }
        switch (msg) {
        case CC_SPINNER_BUTTONDOWN:
            // A second button-down during a drag must not open another step, as one button-up
            // closes just one.
            if (b->controlType == TYPE_SPINNER && !mDragging) {
                theHold.Begin();
                mDragging = true;
            }
            break;
        case CC_SPINNER_CHANGE:
            // Serves both cases: within a drag the change joins the open step, while a single
            // change, such as a reset, gets a step of its own.
            if (b->controlType == TYPE_SPINNER) {
                commit(*b);
            }
            break;
        case CC_SPINNER_BUTTONUP:
            if (b->controlType == TYPE_SPINNER) {
                // The high word tells whether the drag was accepted; zero takes all its changes
                // back.
                endDrag(HIWORD(wParam) != 0);
            }
            break;
        case WM_COMMAND:
            // WM_COMMAND also brings notifications that change no value, so the code in the high
            // word is checked before committing.
            if (((b->controlType == TYPE_SINGLECHEKBOX || b->controlType == TYPE_RADIO) &&
                 HIWORD(wParam) == BN_CLICKED) ||
                (b->controlType == TYPE_INT_COMBOBOX && HIWORD(wParam) == CBN_SELCHANGE)) {
                commit(*b);
            }
            break;
        case CC_COLOR_CHANGE:
            if (b->controlType == TYPE_COLORSWATCH) {
                commit(*b);
            }
            break;
        case WM_CUSTEDIT_ENTER:
            if (b->controlType == TYPE_EDITBOX) {
                commit(*b);
            }
            break;
        default:
            break;
        }
    }

    // Collects the windows that belong to one element, for enabling and tooltips. A spinner
    // contributes itself and its edit.
    std::vector<HWND> controlsOf(const ParamID id, const int tabIndex) {
        std::vector<HWND> controls;
        for (const Binding& b : mBindings) {
            if (b.id == id && b.tab == tabIndex) {
                controls.push_back(b.control);
                if (b.edit) {
                    controls.push_back(b.edit);
                }
            }
        }
        // Controls without a binding can still be reached through the IDs in the definition.
        // IDtoIndex is asked first, so an ID the block does not know gives an empty list.
        if (controls.empty() && mHwnd && mBlock->IDtoIndex(id) >= 0) {
            for (const int control : mBlock->GetParamDef(id).ctrl_IDs) {
                if (HWND window = GetDlgItem(mHwnd, control)) {
                    controls.push_back(window);
                }
            }
        }
        return controls;
    }

    MapID mMapId;
    IParamBlock2* mBlock;
    ParamMap2UserDlgProc* mProc;
    IRollupWindow* mRollup = nullptr;
    HWND mHwnd = nullptr;
    std::vector<Binding> mBindings;
    // True from a spinner's button-down until endDrag, the span in which theHold has this map's
    // step open.
    bool mDragging = false;
};

} // namespace

namespace {

// Returns a map owned by the caller, who ends it with DestroyCPParamMap2 or DestroyRParamMap2.
// Null means a missing block or rollup, or a page that could not be added.
IParamMap2* openMap(IRollupWindow* rollup, const MapID mapId, IParamBlock2* pb, HINSTANCE hInst,
                    const MCHAR* dlgTemplate, const MCHAR* title, const DWORD flags, ParamMap2UserDlgProc* dlgProc,
                    const int category) {
    if (!pb || !rollup) {
        return nullptr;
    }
    auto map = std::make_unique<ParamMap2>(mapId, pb, dlgProc);
    // Set before the dialog opens, as its procedure may ask the block for the map.
    IParamMap2* previous = pb->GetMap(mapId);
    pb->SetMap(map.get(), mapId);
    if (!map->open(rollup, hInst, dlgTemplate, title, flags, category)) {
        // The block gets back the map it had before. The failed one is deleted by its unique_ptr,
        // and its destructor takes it off the list of live maps.
        pb->SetMap(previous, mapId);
        return nullptr;
    }
    return map.release();
}

} // namespace

IParamMap2* CreateCPParamMap2(const MapID mapId, IParamBlock2* pb, Interface*, HINSTANCE hInst,
                              const MCHAR* dlgTemplate, const MCHAR* title, const DWORD flags,
                              ParamMap2UserDlgProc* dlgProc, HWND, const int category) {
    return openMap(MaxStandIn::commandPanelRollup(), mapId, pb, hInst, dlgTemplate, title, flags, dlgProc, category);
}

IParamMap2* CreateRParamMap2(const MapID mapId, IParamBlock2* pb, IRendParams* ip, HINSTANCE hInst,
                             const MCHAR* dlgTemplate, const MCHAR* title, const DWORD flags,
                             ParamMap2UserDlgProc* dlgProc, HWND, const int category) {
    // Without render parameters there is no rollup, and openMap turns that into a null result.
    return openMap(ip ? ip->GetIRollup() : nullptr, mapId, pb, hInst, dlgTemplate, title, flags, dlgProc, category);
}

void DestroyRParamMap2(IParamMap2* map) {
    DestroyCPParamMap2(map);
}

IParamMap2* CreateCPParamMap2(IParamBlock2* pb, Interface* ip, HINSTANCE hInst, const MCHAR* dlgTemplate,
                              const MCHAR* title, const DWORD flags, ParamMap2UserDlgProc* dlgProc, HWND hOldRollup,
                              const int category) {
    // A call without a map ID uses map 0.
    return CreateCPParamMap2(0, pb, ip, hInst, dlgTemplate, title, flags, dlgProc, hOldRollup, category);
}

void DestroyCPParamMap2(IParamMap2* map) {
    // Null, or a map of another class, fails the cast and is ignored. close() comes first so that
    // the dialog and the block let go of the map before it is deleted.
    if (auto* own = dynamic_cast<ParamMap2*>(map)) {
        own->close();
        delete own;
    }
}

namespace MaxStandIn {

void paramMapsTimeChanged(const TimeValue t) {
    // Walks a copy of the list, because a user's Update that opens another map would add to the
    // live list and invalidate the loop's iterators.
    for (ParamMap2* map : std::vector<ParamMap2*>(ParamMap2::maps())) {
        map->UpdateUI(t);
    }
}

} // namespace MaxStandIn
