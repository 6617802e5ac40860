/*
 * Runs a dialog template as a modal or modeless window and connects its items to renderer settings
 * through widgets. show creates the window, dialogProc ties it to the object, and initialize
 * places it and has the derived class create its controls. Messages go to the item's widget first
 * and then to onCommand. Values move between widgets and settings in bulk through loadBound and
 * storeBound, which the derived class calls. A modal dialog drops its widgets when its window is
 * destroyed, while a modeless one is hidden on close and keeps them until the destructor.
 */
#include "VantorMax/settings/dialogRollouts/IMaxDialog.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/MaxSettings.h"
#include "VantorMax/settings/dialogRollouts/IRollout.h"

#include "VantorMaxShared/ClassDesc.h"
#include "tulmar/win/TranslationTable.h"

namespace Tulmar::Vantor {

namespace {

/// The 3ds Max custom-control notifications that the base hands to the control's widget first.
constexpr UINT SPINNER_CHANGE = 1624;
constexpr UINT CUSTOM_EDIT_ENTER = 1627;

HINSTANCE pluginModule() {
    return IRollout::pluginModule();
}

} // namespace

// Stores its arguments only; the window comes with show. The placement is kept by reference and
// written again when the window goes, so it must outlive the dialog.
IMaxDialog::IMaxDialog(const HWND owner, const i32 modeless, const i32 resourceId, MaxSettings& settings,
                       DialogPlacement& placement)
    : mOwner(owner)
    , mModeless(modeless)
    , mResourceId(resourceId)
    , mPlacement(placement)
    , mSettings(settings) {}

IMaxDialog::~IMaxDialog() {
    if (mWindow != nullptr && mModeless != 0) {
        // The position has to be read while the window still exists. DestroyWindow sends
        // WM_DESTROY back into dialogProc before it returns, and by then mWindow is already null.
        recordPlacement();
        const HWND window = mWindow;
        mWindow = nullptr;
        DestroyWindow(window);
    }
}

INT_PTR IMaxDialog::show() {
    const LPCWSTR name = MAKEINTRESOURCEW(WORD(mResourceId));
    const HWND parent = GetCOREInterface()->GetMAXHWnd();
    if (mModeless == 0) {
        // Blocks until EndDialog; the widgets are created meanwhile, from WM_INITDIALOG.
        mModalResult = DialogBoxParamW(pluginModule(), name, parent, dialogProc, LPARAM(this));
        return mModalResult;
    }
    // A modeless dialog closed earlier is only hidden, so its window and widgets are shown again
    // without being rebuilt.
    if (mInitialized) {
        ShowWindow(mWindow, SW_SHOW);
        SetForegroundWindow(mWindow);
        return 0;
    }
    // The returned handle is not needed: dialogProc sets mWindow during WM_INITDIALOG, so a null
    // mWindow afterwards means that creation failed. The result is 0 either way.
    CreateDialogParamW(pluginModule(), name, parent, dialogProc, LPARAM(this));
    if (mWindow == nullptr) {
        return 0;
    }
    ShowWindow(mWindow, SW_SHOW);
    initialize();
    return 0;
}

void IMaxDialog::close(const INT_PTR result) {
    if (mModeless != 0) {
        ShowWindow(mWindow, SW_HIDE);
    } else {
        mInitialized = false;
        // Only the low byte of the result reaches the caller of show: 256 becomes 0 and -1 becomes
        // 255.
        EndDialog(mWindow, result & 0xff);
    }
}

void IMaxDialog::initialize() {
    // With no recorded position the window goes 10 pixels right of and 30 below the owner's top
    // left corner: an owner at (100, 200) gives (110, 230). Later openings reuse the recorded
    // position.
    if (!mPlacement.valid) {
        RECT owner{};
        GetWindowRect(mOwner, &owner);
        mPlacement = DialogPlacement{owner.left + 10, owner.top + 30, true};
    }
    SetWindowPos(mWindow, nullptr, mPlacement.x, mPlacement.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    mTooltips.attach(mWindow, pluginModule());
    // The two maps hold plain pointers into mWidgets, so all three are emptied together before
    // createControls fills them again.
    mWidgets.clear();
    mByProperty.clear();
    mByItem.clear();
    createControls();
    mInitialized = true;
    updateControls();
}

void IMaxDialog::recordPlacement() {
    RECT rect{};
    GetWindowRect(mWindow, &rect);
    mPlacement = DialogPlacement{rect.left, rect.top, true};
}

// Returns null for an item without a widget, whereas setControlEnabled needs a bound item because
// at() throws for an unknown one.
IWidget* IMaxDialog::widgetOfItem(const int item) const {
    const auto found = mByItem.find(item);
    return found != mByItem.end() ? found->second : nullptr;
}

void IMaxDialog::setControlEnabled(const int item, const bool enable) {
    mByItem.at(item)->setEnabled(enable);
}

void IMaxDialog::setPropertyEnabled(const i32 property, const bool enable) {
    mByProperty.find(property)->second->setEnabled(enable);
}

void IMaxDialog::enableTooltips(const bool on) {
    mTooltipsOn = on;
    relocalizeTooltips();
}

// Works from the untranslated texts kept by bind, so it can be repeated after each language
// change. While tooltips are off every item gets an empty text, and the kept texts allow them to
// be turned on again.
void IMaxDialog::relocalizeTooltips() {
    const TranslationTable& translations = TranslationTable::getInstance();
    for (const auto& [item, text] : mTooltipTexts) {
        mTooltips.addTooltip(item, mTooltipsOn ? translations.getLocalized(text) : String());
    }
}

// Takes ownership of the widget and files it under its property and each of its items. A negative
// property means none, which keeps the widget out of loadBound and storeBound. Several widgets may
// share a property, but an item keeps the first widget bound to it. The returned reference stays
// valid after the move, as only the owning pointer moves.
template <typename W>
W& IMaxDialog::bind(std::unique_ptr<W> widget, const i32 property, std::vector<int> items, const String& tooltip) {
    W& bound = *widget;
    if (property >= 0) {
        mByProperty.emplace(property, widget.get());
    }
    for (const int item : items) {
        mByItem.emplace(item, widget.get());
        if (!tooltip.isEmpty()) {
            mTooltipTexts[item] = tooltip;
            mTooltips.addTooltip(item, TranslationTable::getInstance().getLocalized(tooltip));
        }
    }
    mWidgets.push_back(std::move(widget));
    return bound;
}

NonRolloutButton& IMaxDialog::addButton(const int item, Function<void()> callback, const String& tooltip) {
    return bind(std::make_unique<NonRolloutButton>(mWindow, item, std::move(callback)), -1, {item}, tooltip);
}

CheckBox& IMaxDialog::addCheckBox(const i32 property, const int item, const String& tooltip) {
    return bind(std::make_unique<CheckBox>(mWindow, item, property), property, {item}, tooltip);
}

Spinner& IMaxDialog::addSpinner(const i32 property, const int edit, const int spinner, const String& tooltip) {
    return bind(std::make_unique<Spinner>(mWindow, edit, spinner, property), property, {edit, spinner}, tooltip);
}

ComboBox& IMaxDialog::addComboBox(const i32 property, const int item, Stack<std::pair<i32, String>> items,
                                  const String& tooltip) {
    return bind(std::make_unique<ComboBox>(mWindow, item, property, std::move(items)), property, {item}, tooltip);
}

ComboBox& IMaxDialog::addComboBox(const i32 property, const int item, const Stack<String>& texts,
                                  const String& tooltip) {
    Stack<std::pair<i32, String>> items;
    // Positions become values: {"A", "B"} turns into {0, "A"} and {1, "B"}.
    for (i32 i = 0; i < texts.size(); ++i) {
        items.push({i, texts[i]});
    }
    return addComboBox(property, item, std::move(items), tooltip);
}

Colorswatch& IMaxDialog::addColorswatch(const i32 property, const int item, const String& title,
                                        const String& tooltip, const i32 tableIndex) {
    return bind(std::make_unique<Colorswatch>(mWindow, item, property, title, tableIndex), property, {item}, tooltip);
}

MtlMapButton& IMaxDialog::addMtlMapButton(const i32 property, const int item, const MtlMapButton::Kind kind,
                                          const String& tooltip, const i32 tableIndex) {
    return bind(std::make_unique<MtlMapButton>(mWindow, item, property, kind, tableIndex), property, {item}, tooltip);
}

Textedit& IMaxDialog::addTextEdit(const i32 property, const int item, const String& tooltip) {
    return bind(std::make_unique<Textedit>(mWindow, item, property, mSettings), property, {item}, tooltip);
}

void IMaxDialog::loadBound(const std::set<i32>& except) {
    // The settings dialogs show the values of time 0, whatever the scene's time slider says.
    for (const auto& [property, widget] : mByProperty) {
        if (except.count(property) == 0) {
            widget->update(mSettings, 0);
        }
    }
}

// Visits widgets in order of property id. When two widgets share a property, both commit and the
// one bound last writes last.
void IMaxDialog::storeBound(const std::set<i32>& except) {
    const TimeValue t = GetCOREInterface()->GetTime();
    for (const auto& [property, widget] : mByProperty) {
        if (except.count(property) == 0) {
            widget->commit(mSettings, t);
        }
    }
}

INT_PTR CALLBACK IMaxDialog::dialogProc(const HWND window, const UINT message, const WPARAM wparam,
                                        const LPARAM lparam) {
    // The object arrives as the creation parameter of WM_INITDIALOG and is kept in the window from
    // then on. Messages sent earlier, such as WM_SETFONT, find no object and get the default
    // handling. mWindow must be set before handle runs, since initialize uses it.
    if (message == WM_INITDIALOG) {
        auto* const dialog = reinterpret_cast<IMaxDialog*>(lparam);
        SetWindowLongPtrW(window, DWLP_USER, LONG_PTR(dialog));
        dialog->mWindow = window;
    }
    auto* const dialog = reinterpret_cast<IMaxDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    if (dialog == nullptr) {
        return FALSE;
    }
    // Nothing may throw into the window system: a failure is reported and the message counts as handled.
    try {
        return dialog->handle(message, wparam, lparam);
    } catch (...) {
        reportInternalError(std::current_exception());
        return TRUE;
    }
}

INT_PTR IMaxDialog::handle(const UINT message, const WPARAM wparam, const LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        // A modeless dialog is initialised once shown.
        if (mModeless == 0) {
            initialize();
        }
        return TRUE;
    case WM_DESTROY:
        // A modeless dialog keeps its widgets; its destructor records the placement.
        if (mModeless == 0 && mWindow != nullptr) {
            // The placement is read while the window handle is still valid, and the maps are
            // emptied before the widgets they point to. The null mWindow tells the destructor that
            // nothing is left to destroy.
            recordPlacement();
            mByItem.clear();
            mByProperty.clear();
            mWidgets.clear();
            mInitialized = false;
            mWindow = nullptr;
        }
        return TRUE;
    case WM_CLOSE:
        // Closing is left to the derived class, which calls close when it wants the window to go.
        onClose();
        return TRUE;
    case WM_COMMAND:
    case SPINNER_CHANGE:
    case CUSTOM_EDIT_ENTER: {
        // The low word holds the control id for all three messages. The widget reacts first so
        // that onCommand finds it up to date. Unlike IRollout::dispatch, nothing is committed
        // here; storeBound does that.
        const auto found = mByItem.find(int(LOWORD(wparam)));
        if (found != mByItem.end()) {
            found->second->onMessage(message, wparam, lparam);
        }
        onCommand(wparam, lparam);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace Tulmar::Vantor
