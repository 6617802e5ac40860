/*
 * Hosts one rollout page of the render settings and keeps its widgets in step with the settings.
 * dialogProc ties the window to the object, but widgets are created only at the first WM_PAINT,
 * when refresh calls initialize. Each add method makes a widget and files it under its properties
 * and its control ids, so messages can find it by control and derived code by property. A control
 * message passes through dispatch, which lets the widget react, commits its value at the current
 * time and then informs the derived class.
 */
#include "VantorMax/settings/dialogRollouts/IRollout.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/MaxSettings.h"

#include "VantorMaxShared/ClassDesc.h"
#include "tulmar/win/TranslationTable.h"

namespace Tulmar::Vantor {

namespace {

/// The 3ds Max custom-control notifications a rollout hands to the control's widget: spinner change, colour
/// change, custom control notification 1635 and Enter in a custom edit.
constexpr UINT CUSTOM_CONTROL_NOTIFICATIONS[] = {CC_SPINNER_CHANGE, CC_COLOR_CHANGE, WM_USER + 611, WM_CUSTEDIT_ENTER};

TimeValue now() {
    return GetCOREInterface()->GetTime();
}

} // namespace

// Uses the handle held by the environment when there is one, else the instance of this module, so
// templates can also be loaded before the environment exists.
HINSTANCE IRollout::pluginModule() {
    const MaxEnvironment* const environment = MaxEnvironment::instance();
    return environment != nullptr && environment->getModuleHandle() != nullptr ? environment->getModuleHandle()
                                                                               : moduleInstance;
}

IRollout::IRollout(MaxSettings& settings, const int templateId, const int rolloutId, const int tabIndex,
                   const String& title, const int flags)
    : mFlags(flags)
    , mSettings(settings)
    , mTemplateId(templateId)
    , mRolloutId(rolloutId)
    , mTitle(title)
    , mTabIndex(tabIndex) {
    // Hands the initial flag to the tooltip helper so that both agree from the start;
    // setTooltipsEnabled forwards changes only.
    mTooltips.setTooltipsEnabled(mTooltipsEnabled);
}

// The widgets end before the maps that name them; their translation callbacks end with them.
IRollout::~IRollout() = default;

void IRollout::onControlMessage(int, UINT, WPARAM, LPARAM) {}

// Called for each WM_PAINT. A page that is not painted creates no widgets, so code that needs them
// cannot rely on the window alone.
void IRollout::refresh() {
    if (!mInitialized) {
        initialize();
    }
    onPaintImpl();
}

// Before initialization there are no widgets to switch, and initialize does this update itself at
// its end.
void IRollout::requestEnabledUpdate() {
    if (mInitialized) {
        updateEnabledStates();
    }
}

void IRollout::initialize() {
    // Set before the widgets are made, so that a paint arriving meanwhile does not start a second
    // initialization.
    mInitialized = true;
    initParamsDlg();
    updateEnabledStates();
}

void IRollout::setTooltip(const String& text, const int control) {
    mTooltips.addTooltip(control, text);
    // Remembered separately because a control can have a tooltip without having a widget;
    // describedControls reports both kinds.
    mTooltipControls.insert(control);
}

std::vector<int> IRollout::describedControls() const {
    // The set removes duplicates and sorts: tooltips on 3 and 5 with widgets on 3 and 9 give 3, 5,
    // 9.
    std::set<int> controls = mTooltipControls;
    for (const auto& [control, widget] : mByControl) {
        controls.insert(control);
    }
    return {controls.begin(), controls.end()};
}

// Searches backwards from control to widget to property. The result is -1 for a control without a
// widget and also for a widget filed only under a negative key, such as a button.
i32 IRollout::boundProperty(const int control) const {
    const auto found = mByControl.find(control);
    if (found == mByControl.end()) {
        return -1;
    }
    for (const auto& [property, widget] : mByProperty) {
        if (widget == found->second && property >= 0) {
            return property;
        }
    }
    return -1;
}

void IRollout::setTooltipsEnabled(const bool enabled) {
    if (enabled != mTooltipsEnabled) {
        mTooltipsEnabled = enabled;
        mTooltips.setTooltipsEnabled(enabled);
    }
}

// Negative keys work too: widgetOf(-1) finds the first widget that was added without a property.
// Returns null when nothing is filed under the key.
IWidget* IRollout::widgetOf(const i32 property) const {
    const auto found = mByProperty.find(property);
    return found != mByProperty.end() ? found->second : nullptr;
}

void IRollout::registerWidget(std::unique_ptr<IWidget> widget, const std::vector<i32>& properties,
                              const std::vector<int>& controls, const String& tooltip) {
    IWidget* const registered = widget.get();
    // Shows the stored value at once, before any message can make dispatch commit the widget's
    // content to the settings.
    registered->update(mSettings, now());
    mWidgets.push_back(std::move(widget));
    for (const i32 property : properties) {
        // A later widget for the same property replaces the earlier one in the map, though
        // mWidgets keeps both alive.
        mByProperty[property] = registered;
    }
    for (const int control : controls) {
        mByControl[control] = registered;
        followTranslation(*registered, tooltip, control);
    }
}

void IRollout::followTranslation(IWidget& widget, const String& tooltip, const int control) {
    if (tooltip.isEmpty()) {
        return;
    }
    // The text and control id are captured by value because the callback outlives this call. It
    // also captures this, so the registration is handed to the widget and ends with it, before the
    // rollout is gone.
    const auto localize = [this, tooltip, control] {
        setTooltip(TranslationTable::getInstance().getLocalized(tooltip), control);
    };
    // Sets the tooltip in the current language now; the registered callback repeats it later.
    localize();
    widget.addCallback(TranslationTable::getInstance().registerCallback(localize));
}

template <typename W>
W& IRollout::add(std::unique_ptr<W> widget, std::vector<i32> properties, const std::vector<int>& controls,
                 const String& tooltip) {
    W& added = *widget;
    if (properties.empty()) {
        // Gives a widget without a property a key of its own, counting down from -1: with -1 and
        // -2 taken, the next gets -3. The key therefore depends on the order of the add calls,
        // which matters to code that looks such a widget up.
        i32 free = -1;
        while (mByProperty.count(free) != 0) {
            --free;
        }
        properties.push_back(free);
    }
    registerWidget(std::move(widget), properties, controls, tooltip);
    return added;
}

Button& IRollout::addButton(const int control, Button::Action action, const bool notifyRightClicks,
                            const String& tooltip) {
    return add(std::make_unique<Button>(mWindow, control, *this, std::move(action), notifyRightClicks), {}, {control},
               tooltip);
}

CheckBox& IRollout::addCheckBox(const i32 property, const int control, const String& tooltip) {
    return add(std::make_unique<CheckBox>(mWindow, control, property), {property}, {control}, tooltip);
}

Colorswatch& IRollout::addColorswatch(const i32 property, const int control, const String& pickerTitle,
                                      const String& tooltip) {
    return add(std::make_unique<Colorswatch>(mWindow, control, property, pickerTitle), {property}, {control},
               tooltip);
}

ComboBox& IRollout::addComboBox(const i32 property, const int control, const Stack<ComboItem>& items,
                                const String& tooltip) {
    Stack<std::pair<i32, String>> pairs;
    for (const ComboItem& item : items) {
        pairs.push({item.data, item.text});
    }
    return add(std::make_unique<ComboBox>(mWindow, control, property, std::move(pairs), true), {property}, {control},
               tooltip);
}

MtlMapButton& IRollout::addMtlMapButton(const i32 property, const int control, const MtlMapButton::Kind kind,
                                        const String& tooltip) {
    return add(std::make_unique<MtlMapButton>(mWindow, control, property, kind), {property}, {control}, tooltip);
}

// The node list property goes to the button only. The widget is filed under a negative key, so
// widgetOf(nodeListProperty) does not find it.
PickFromSceneButton& IRollout::addPickFromSceneButton(const int control, const i32 nodeListProperty,
                                                      const String& tooltip) {
    return add(std::make_unique<PickFromSceneButton>(mWindow, control, mSettings.getParamBlock(), nodeListProperty),
               {}, {control}, tooltip);
}

Radio& IRollout::addRadio(const i32 property, Stack<Radio::Item> items) {
    // Copied first because the items are moved into the widget, while their tooltips are needed
    // afterwards. All buttons of the group lead to one widget, but each has its own tooltip, so
    // add gets an empty one.
    const Stack<Radio::Item> tooltips = items;
    std::vector<int> controls;
    for (const Radio::Item& item : items) {
        controls.push_back(item.control);
    }
    Radio& radio = add(std::make_unique<Radio>(mWindow, std::move(items), property), {property}, controls, {});
    for (const Radio::Item& item : tooltips) {
        followTranslation(radio, item.tooltip, item.control);
    }
    return radio;
}

// Both control ids are filed for the one widget, so typing in the edit box and using the arrows
// reach it alike.
Spinner& IRollout::addSpinner(const i32 property, const int edit, const int spinner, const String& tooltip,
                              const f64 scale, const bool worldUnits, const f32 step) {
    return add(std::make_unique<Spinner>(mWindow, edit, spinner, property, scale, worldUnits, step), {property},
               {edit, spinner}, tooltip);
}

Textarea& IRollout::addTextarea(const i32 property, const int control) {
    return add(std::make_unique<Textarea>(mWindow, control, property), {property}, {control}, {});
}

Textedit& IRollout::addTextedit(const i32 property, const int control, const String& tooltip) {
    return add(std::make_unique<Textedit>(mWindow, control, property, mSettings), {property}, {control}, tooltip);
}

TimeSpinner& IRollout::addTimeSpinner(const i32 property, const TimeSpinner::Pair hours,
                                      const TimeSpinner::Pair minutes, const TimeSpinner::Pair seconds,
                                      const String& tooltip) {
    std::vector<int> controls;
    for (const TimeSpinner::Pair pair : {hours, minutes, seconds}) {
        // A pair whose edit id is 0 is absent from the dialog. With minutes and seconds only, four
        // control ids are registered.
        if (pair.edit != 0) {
            controls.insert(controls.end(), {pair.edit, pair.spinner});
        }
    }
    return add(std::make_unique<TimeSpinner>(mWindow, hours, minutes, seconds, property), {property}, controls,
               tooltip);
}

void IRollout::addDependentDialog(IMaxDialog* const dialog) {
    mDependentDialogs.insert(dialog);
}

INT_PTR CALLBACK IRollout::dialogProc(const HWND window, const UINT message, const WPARAM wparam,
                                      const LPARAM lparam) {
    auto* rollout = reinterpret_cast<IRollout*>(GetWindowLongPtrW(window, DWLP_USER));
    // The first message with an object is WM_INITDIALOG, which carries it as its parameter. It is
    // answered here and not passed to handle, since widgets wait for the first paint; earlier
    // messages get the default handling.
    if (rollout == nullptr) {
        if (message != WM_INITDIALOG) {
            return FALSE;
        }
        rollout = reinterpret_cast<IRollout*>(lparam);
        SetWindowLongPtrW(window, DWLP_USER, LONG_PTR(rollout));
        rollout->mWindow = window;
        rollout->mTooltips.attach(window, pluginModule());
        return TRUE;
    }
    // Nothing may throw into the window system: a failure is reported and the message counts as handled.
    try {
        return rollout->handle(message, wparam, lparam);
    } catch (...) {
        reportInternalError(std::current_exception());
        return TRUE;
    }
}

INT_PTR IRollout::handle(const UINT message, const WPARAM wparam, const LPARAM lparam) {
    switch (message) {
    case WM_PAINT:
        refresh();
        // FALSE leaves the painting to the dialog manager, which also validates the window.
        // Claiming the message would leave the area invalid, and WM_PAINT would keep coming.
        return FALSE;
    case WM_DESTROY:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return TRUE;
    case WM_COMMAND:
        dispatch(int(LOWORD(wparam)), true, message, wparam, lparam);
        return TRUE;
    case WM_NOTIFY: {
        // The codes are defined as unsigned values below zero, so both sides are cast to int to
        // compare alike.
        const int code = int(reinterpret_cast<const NMHDR*>(lparam)->code);
        // A key pressed in a list view reaches its widget too: without it Delete could not remove list rows.
        if (code == int(LVN_ITEMCHANGED) || code == int(LVN_COLUMNCLICK) || code == int(LVN_ENDLABELEDITW) ||
            code == int(LVN_KEYDOWN)) {
            dispatch(int(LOWORD(wparam)), true, message, wparam, lparam);
        } else if (code == int(NM_CLICK) || code == int(NM_RETURN)) {
            // A plain click or Enter changes no value, so it skips the widget and the commit and
            // goes to onControlMessage alone.
            dispatch(int(LOWORD(wparam)), false, message, wparam, lparam);
        }
        return TRUE;
    }
    default:
        for (const UINT notification : CUSTOM_CONTROL_NOTIFICATIONS) {
            if (message == notification) {
                dispatch(int(LOWORD(wparam)), true, message, wparam, lparam);
                return TRUE;
            }
        }
        return FALSE;
    }
}

// The order matters: the widget takes the message, its value is committed, and only then does
// onControlMessage run, so the derived class reads the new setting. A control without a widget
// still reaches onControlMessage.
void IRollout::dispatch(const int control, const bool toWidget, const UINT message, const WPARAM wparam,
                        const LPARAM lparam) {
    const auto found = mByControl.find(control);
    if (toWidget && found != mByControl.end()) {
        found->second->onMessage(message, wparam, lparam);
        found->second->commit(mSettings, now());
    }
    onControlMessage(control, message, wparam, lparam);
}

} // namespace Tulmar::Vantor
