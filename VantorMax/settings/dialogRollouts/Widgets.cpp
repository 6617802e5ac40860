/*
 * Connects dialog controls of Windows and 3ds Max to properties in the settings. Widgets bound to
 * a property share one cycle: update reads the settings and sets the control, commit reads the
 * control and writes the settings. Except for TimeSpinner, they skip the write when the settings
 * already hold the shown value. SDK controls are set with notification off, so that an update does
 * not come back as an edit. Widgets that obtain an SDK control interface in their constructor
 * release it in their destructor.
 */
#include "VantorMax/settings/dialogRollouts/Widgets.h"

#include "VantorMax/settings/CoreParamBlockDesc2.h"
#include "VantorMax/settings/MaxSettings.h"

#include "tulmar/core/Exception.h"
#include "vantor/props/PropertyDescriptor.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

/// Stores `value` unless the store holds it already.
void writeChanged(MaxSettings& settings, const i32 property, const Property& value, const TimeValue t) {
    if (settings.readProperty(property, t, nullptr, 0, false) != value) {
        settings.writeProperty(property, value, t, 0);
    }
}

/// What a spinner may show of a property: its core descriptor's, or else its parameter definition's.
struct NumericRange {
    // Decides whether the spinner is used through its integer or its float calls.
    bool integer = false;
    f64 defaultValue = 0.0;
    f64 minimum = 0.0;
    f64 maximum = 0.0;
    // False when the property has no range; minimum and maximum then stay 0 and must not be used
    // as limits.
    bool limited = false;
};

/// `floatOnly`: a parameter definition must be of a float kind (a spinner shows nothing else of the block).
NumericRange numericRange(const i32 property, const bool floatOnly) {
    // The core descriptor takes precedence; the scene block's definition is consulted only for ids
    // without one.
    if (const PropertyDescriptor* const descriptor = PropertyDescriptor::get(property)) {
        const bool integer = descriptor->type == PropertyType::INT;
        const auto number = [integer](const Property& value) {
            return integer ? f64(value.asInt()) : f64(value.asFloat());
        };
        if (!descriptor->hasRange()) {
            return {integer, number(descriptor->defaultValue)};
        }
        return {integer, number(descriptor->defaultValue), number(descriptor->minimum), number(descriptor->maximum),
                true};
    }
    const ParamDef* const definition = findParamDef(property);
    const bool isFloat = definition != nullptr && (definition->type == TYPE_FLOAT || definition->type == TYPE_WORLD);
    // The lines below dereference the definition, so an unknown id has to end here. A non-float
    // parameter ends here too when the caller accepts floats only.
    if (definition == nullptr || (floatOnly && !isFloat)) {
        TULMAR_STOP();
    }
    // PB2Value is a union, so the member read has to match the type of the definition.
    const auto number = [isFloat](const PB2Value& value) { return isFloat ? f64(value.f) : f64(value.i); };
    return {!isFloat, number(definition->def), number(definition->range_low), number(definition->range_high), true};
}

/// A list entry at or past the end of its list is neither shown nor stored.
bool outsideTable(const MaxSettings& settings, const i32 property, const i32 tableIndex) {
    // Only a table parameter of an existing scene block can be outside; in other cases the answer
    // is false and the caller goes on. With a count of 3, index 2 is inside and index 3 is
    // outside.
    const ParamDef* const definition = findParamDef(property);
    IParamBlock2* const block = settings.getParamBlock();
    return definition != nullptr && block != nullptr && definition->IsTable() &&
           tableIndex >= block->Count(ParamID(property));
}

String editText(ICustEdit* edit) {
    MSTR text;
    edit->GetText(text);
    return String(text.data());
}

} // namespace

// Keeps the dialog and the control id and looks the window up at each use, so there is nothing to
// release.
CheckBox::CheckBox(const HWND dialog, const int item, const i32 property)
    : mDialog(dialog)
    , mItem(item)
    , mProperty(property) {}

void CheckBox::setEnabled(const bool on) {
    EnableWindow(GetDlgItem(mDialog, mItem), on ? TRUE : FALSE);
}

void CheckBox::commit(MaxSettings& settings, const TimeValue t) {
    writeChanged(settings, mProperty, Property(isChecked()), t);
}

void CheckBox::update(MaxSettings& settings, const TimeValue t) {
    const bool on = settings.readProperty(mProperty, t, nullptr, 0, false).asBool();
    // BM_SETCHECK sends no click notification, so showing a value is not taken for a user's click.
    SendMessageW(GetDlgItem(mDialog, mItem), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBox::isChecked() const {
    return SendMessageW(GetDlgItem(mDialog, mItem), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Default value and limits come from the property itself. The shown number is the stored one
// divided by the scale: with scale 0.01, a stored range of 0 to 1 is shown as 0 to 100.
Spinner::Spinner(const HWND dialog, const int edit, const int spinner, const i32 property, const f64 scale,
                 const bool worldUnits, const f32 step)
    : mSpinner(GetISpinner(GetDlgItem(dialog, spinner)))
    , mEdit(GetICustEdit(GetDlgItem(dialog, edit)))
    , mScale(scale)
    , mProperty(property) {
    const NumericRange range = numericRange(property, true);
    mInteger = range.integer;
    const f64 k = 1.0 / scale;
    if (mInteger) {
        // The edit type decides whether the spinner works with integers or floats, so the link is
        // made before value and limits are set.
        mSpinner->LinkToEdit(GetDlgItem(dialog, edit), EDITTYPE_INT);
        mSpinner->SetValue(int(range.defaultValue * k), FALSE);
        if (range.limited) {
            // The bounds are cut to -2^30 and 2^30 - 1; the width of that range, 2147483647, still
            // fits a signed 32-bit integer. At scale 1, a maximum of 2000000000 becomes
            // 1073741823.
            mSpinner->SetLimits(std::max(int(range.minimum * k), -1073741824),
                                std::min(int(range.maximum * k), 1073741823), TRUE);
        }
    } else {
        // EDITTYPE_UNIVERSE shows a length in the user's display units, while the value itself
        // stays in system units.
        mSpinner->LinkToEdit(GetDlgItem(dialog, edit), worldUnits ? EDITTYPE_UNIVERSE : EDITTYPE_FLOAT);
        mSpinner->SetValue(float(range.defaultValue * k), FALSE);
        if (range.limited) {
            // The last argument also limits the value already set, so the default ends up inside
            // the range.
            mSpinner->SetLimits(float(range.minimum * k), float(range.maximum * k), TRUE);
        }
    }
    // -1 stands for no fixed step; the spinner then scales its step with the value.
    if (step != -1.f) {
        mSpinner->SetAutoScale(FALSE);
        mSpinner->SetScale(step);
    } else {
        mSpinner->SetAutoScale(TRUE);
    }
}

Spinner::~Spinner() {
    ReleaseICustEdit(mEdit);
    ReleaseISpinner(mSpinner);
}

void Spinner::setEnabled(const bool on) {
    mSpinner->Enable(on ? TRUE : FALSE);
    mEdit->Enable(on ? TRUE : FALSE);
}

// The float is narrowed to the precision of the settings before it is compared. With scale 0.01, a
// shown 10 gives 0.1 in f64, which differs from a stored f32 0.1 and would look like a change each
// time.
void Spinner::commit(MaxSettings& settings, const TimeValue t) {
    const f64 value = storedValue();
    if (mInteger) {
        // A fraction left by the scale is cut off: a shown 7 at scale 0.5 is stored as 3.
        writeChanged(settings, mProperty, Property(i32(std::trunc(value))), t);
        return;
    }
    // A NaN on either side counts as no change: it would otherwise be written again at every message.
    const f32 shown = f32(value);
    const f32 stored = settings.readProperty(mProperty, t, nullptr, 0, false).asFloat();
    if (!std::isnan(shown) && !std::isnan(stored) && shown != stored) {
        settings.writeProperty(mProperty, Property(shown), t, 0);
    }
}

void Spinner::update(MaxSettings& settings, const TimeValue t) {
    const Property stored = settings.readProperty(mProperty, t, nullptr, 0, false);
    // An integer read as a float would lose everything past 2^24 (pass limits and photon counts go to 1e9).
    if (mInteger) {
        mSpinner->SetValue(int(std::trunc(f64(stored.asInt()) / mScale)), FALSE);
    } else {
        mSpinner->SetValue(float(f64(stored.asFloat()) / mScale), FALSE);
    }
    // A parameter of the scene block may be animated: the spinner shows a key at this time as 3ds Max does.
    IParamBlock2* const block = settings.getParamBlock();
    if (block != nullptr && findParamDef(mProperty) != nullptr) {
        mSpinner->SetKeyBrackets(block->KeyFrameAtTime(ParamID(mProperty), t));
    }
}

// Reverses the division done in update, using the getter that matches the spinner's type.
f64 Spinner::storedValue() const {
    return (mInteger ? f64(mSpinner->GetIVal()) : f64(mSpinner->GetFVal())) * mScale;
}

// Takes the limits in shown units, without applying the scale, and replaces those from the
// constructor. The current value is pulled into them.
void Spinner::setLimits(const f32 minimum, const f32 maximum) {
    mSpinner->SetLimits(minimum, maximum, TRUE);
}

Textedit::Textedit(const HWND dialog, const int item, const i32 property, MaxSettings& settings)
    : mEdit(GetICustEdit(GetDlgItem(dialog, item)))
    , mProperty(property)
    , mSettings(settings) {}

Textedit::~Textedit() {
    ReleaseICustEdit(mEdit);
}

void Textedit::setEnabled(const bool on) {
    mEdit->Enable(on ? TRUE : FALSE);
}

// Writes nothing while the field has the focus, so that a half-typed text is not stored. The enter
// message handled in onMessage writes regardless of the focus.
void Textedit::commit(MaxSettings& settings, const TimeValue t) {
    if (!mEdit->HasFocus()) {
        writeText(settings, t);
    }
}

void Textedit::onMessage(const UINT message, WPARAM, LPARAM) {
    if (message == WM_CUSTEDIT_ENTER) {
        // A message brings no settings with it, which is why this widget keeps a reference to them
        // from its constructor.
        writeText(mSettings, GetCOREInterface()->GetTime());
    }
}

void Textedit::writeText(MaxSettings& settings, const TimeValue t) {
    writeChanged(settings, mProperty, Property(text()), t);
}

void Textedit::update(MaxSettings& settings, const TimeValue t) {
    setText(settings.readProperty(mProperty, t, nullptr, 0, false).asString());
}

String Textedit::text() const {
    return editText(mEdit);
}

void Textedit::setText(const String& text) {
    mEdit->SetText(text.toWide().c_str());
}

NonRolloutButton::NonRolloutButton(const HWND dialog, const int item, Function<void()> callback)
    : mButton(GetICustButton(GetDlgItem(dialog, item)))
    , mCallback(std::move(callback)) {}

NonRolloutButton::~NonRolloutButton() {
    ReleaseICustButton(mButton);
}

void NonRolloutButton::setEnabled(const bool on) {
    mButton->Enable(on ? TRUE : FALSE);
}

// The high word of wparam carries the notification code; codes other than a click are ignored.
void NonRolloutButton::onMessage(const UINT, const WPARAM wparam, LPARAM) {
    if (HIWORD(wparam) == BN_CLICKED) {
        mCallback();
    }
}

// An item pairs the stored value with its text. The texts are added in the order of mItems, and a
// list index is used directly as an index into mItems, so the control must not sort its entries.
ComboBox::ComboBox(const HWND dialog, const int item, const i32 property, Stack<std::pair<i32, String>> items,
                   const bool firstForUnknown)
    : mWindow(GetDlgItem(dialog, item))
    , mProperty(property)
    , mItems(std::move(items))
    , mFirstForUnknown(firstForUnknown) {
    // Entries already in the control would shift the indices, so the list is emptied first.
    SendMessageW(mWindow, CB_RESETCONTENT, 0, 0);
    for (const auto& [value, text] : mItems) {
        SendMessageW(mWindow, CB_ADDSTRING, 0, LPARAM(text.toWide().c_str()));
    }
}

void ComboBox::setEnabled(const bool on) {
    EnableWindow(mWindow, on ? TRUE : FALSE);
}

void ComboBox::commit(MaxSettings& settings, const TimeValue t) {
    // Without a selection nothing is written, so a stored value that the list does not know
    // survives.
    if (const Optional<i32> value = getSelectedData()) {
        writeChanged(settings, mProperty, Property(*value), t);
    }
}

void ComboBox::update(MaxSettings& settings, const TimeValue t) {
    const i32 value = settings.readProperty(mProperty, t, nullptr, 0, false).asInt();
    int found = -1;
    // The search ends at the first match, so of two items with the same value the earlier one is
    // shown.
    for (int i = 0; i < mItems.size() && found < 0; ++i) {
        found = mItems[i].first == value ? i : -1;
    }
    // For an unknown value, -1 clears the selection. With mFirstForUnknown, entry 0 is selected
    // instead, and the next commit stores its value.
    select(found < 0 && mFirstForUnknown ? 0 : found);
}

String ComboBox::getSelectedString() const {
    const int index = selection();
    return index >= 0 ? mItems[index].second : String();
}

Optional<i32> ComboBox::getSelectedData() const {
    const int index = selection();
    return index >= 0 ? Optional<i32>(mItems[index].first) : NONE;
}

// Looks for the exact text and clears the selection when it is not in the list. Only the control
// changes; the settings follow with a later commit.
void ComboBox::selectString(const String& text) {
    int found = -1;
    for (int i = 0; i < mItems.size() && found < 0; ++i) {
        found = mItems[i].second == text ? i : -1;
    }
    select(found);
}

// CB_GETCURSEL returns -1 when nothing is selected. The upper bound keeps the result usable as an
// index into mItems.
int ComboBox::selection() const {
    const LRESULT index = SendMessageW(mWindow, CB_GETCURSEL, 0, 0);
    return index >= 0 && index < mItems.size() ? int(index) : -1;
}

void ComboBox::select(const int index) {
    SendMessageW(mWindow, CB_SETCURSEL, WPARAM(index), 0);
}

Colorswatch::Colorswatch(const HWND dialog, const int item, const i32 property, const String& title,
                         const i32 tableIndex)
    : mSwatch(GetIColorSwatch(GetDlgItem(dialog, item)))
    , mProperty(property)
    , mTableIndex(tableIndex) {
    mSwatch->SetAColor(AColor(0.f, 0.f, 0.f, 1.f), FALSE);
    mSwatch->SetTitle(title.toWide().c_str());
}

Colorswatch::~Colorswatch() {
    ReleaseIColorSwatch(mSwatch);
}

void Colorswatch::setEnabled(const bool on) {
    mSwatch->Enable(on ? TRUE : FALSE);
}

void Colorswatch::commit(MaxSettings& settings, const TimeValue t) {
    if (outsideTable(settings, mProperty, mTableIndex)) {
        return;
    }
    const AColor shown = mSwatch->GetAColor();
    const Rgb stored = settings.readProperty(mProperty, t, nullptr, mTableIndex, false).asRgb();
    // Only the three color channels are compared and stored; update sets alpha to 1.
    if (shown.r != stored.r || shown.g != stored.g || shown.b != stored.b) {
        settings.writeProperty(mProperty, Property(Rgb(shown.r, shown.g, shown.b)), t, mTableIndex);
    }
}

void Colorswatch::update(MaxSettings& settings, const TimeValue t) {
    if (outsideTable(settings, mProperty, mTableIndex)) {
        return;
    }
    const Rgb stored = settings.readProperty(mProperty, t, nullptr, mTableIndex, false).asRgb();
    mSwatch->SetAColor(AColor(stored.r, stored.g, stored.b, 1.f), FALSE);
}

Textarea::Textarea(const HWND dialog, const int item, const i32 property)
    : mEdit(GetDlgItem(dialog, item))
    , mProperty(property) {}

void Textarea::setEnabled(const bool on) {
    EnableWindow(mEdit, on ? TRUE : FALSE);
}

// mEditing is true from gaining to losing the focus, so text still being typed is held back until
// a commit after the focus has left.
void Textarea::commit(MaxSettings& settings, const TimeValue t) {
    if (!mEditing) {
        writeChanged(settings, mProperty, Property(text()), t);
    }
}

void Textarea::update(MaxSettings& settings, const TimeValue t) {
    SetWindowTextW(mEdit, settings.readProperty(mProperty, t, nullptr, 0, false).asString().toWide().c_str());
}

// With the accelerators on, typed letters could trigger 3ds Max keyboard shortcuts. Both branches
// belong together: without the second, the shortcuts would stay off after the field is left.
void Textarea::onMessage(const UINT, const WPARAM wparam, LPARAM) {
    if (HIWORD(wparam) == EN_SETFOCUS) {
        mEditing = true;
        GetCOREInterface()->DisableAccelerators();
    } else if (HIWORD(wparam) == EN_KILLFOCUS) {
        mEditing = false;
        GetCOREInterface()->EnableAccelerators();
    }
}

String Textarea::text() const {
    // Read again into twice the room while the text fills it.
    std::wstring buffer(512, L'\0');
    int length = GetWindowTextW(mEdit, buffer.data(), int(buffer.size()));
    // The returned length leaves out the terminator, so size - 1 means that the buffer is full and
    // the text may be cut. A text of 600 characters first gives 511, then fits into 1024 and gives
    // 600.
    while (length == int(buffer.size()) - 1) {
        buffer.assign(buffer.size() * 2, L'\0');
        length = GetWindowTextW(mEdit, buffer.data(), int(buffer.size()));
    }
    return String(std::wstring(buffer.data(), size_t(length)));
}

PickFromSceneButton::PickFromSceneButton(const HWND dialog, const int item, IParamBlock2* const block,
                                         const i32 nodeListProperty) {
    // A press while nodes are selected adds the selection.
    mPicker.attach(block, dialog, item, ParamID(nodeListProperty), true);
}

// Disabling also ends a running pick, which would otherwise go on although its button is greyed
// out.
void PickFromSceneButton::setEnabled(const bool on) {
    mPicker.button()->Enable(on ? TRUE : FALSE);
    if (!on) {
        mPicker.endPickMode();
    }
}

void PickFromSceneButton::onMessage(const UINT, const WPARAM wparam, LPARAM) {
    if (HIWORD(wparam) == BN_CLICKED || HIWORD(wparam) == BN_RIGHTCLICK) {
        mPicker.onButton(HIWORD(wparam) == BN_RIGHTCLICK);
    }
}

// Without notifyRightClicks the button reports no right clicks, and the action then sees left
// clicks only.
Button::Button(const HWND dialog, const int item, IRollout& rollout, Action action, const bool notifyRightClicks)
    : mButton(GetICustButton(GetDlgItem(dialog, item)))
    , mRollout(rollout)
    , mAction(std::move(action)) {
    mButton->SetRightClickNotify(notifyRightClicks ? TRUE : FALSE);
}

Button::~Button() {
    ReleaseICustButton(mButton);
}

void Button::setEnabled(const bool on) {
    mButton->Enable(on ? TRUE : FALSE);
}

void Button::setText(const String& text) {
    mButton->SetText(text.toWide().c_str());
}

// The action's second argument is true for a left click and false for a right click.
void Button::onMessage(const UINT, const WPARAM wparam, LPARAM) {
    if (HIWORD(wparam) == BN_CLICKED || HIWORD(wparam) == BN_RIGHTCLICK) {
        mAction(mRollout, HIWORD(wparam) == BN_CLICKED);
    }
}

Radio::Radio(const HWND dialog, Stack<Item> items, const i32 property)
    : mDialog(dialog)
    , mItems(std::move(items))
    , mProperty(property) {}

void Radio::setEnabled(const bool on) {
    for (const Item& item : mItems) {
        EnableWindow(GetDlgItem(mDialog, item.control), on ? TRUE : FALSE);
    }
}

// Runs from the last item to the first, so if several buttons report being checked, the first one
// in the list decides.
void Radio::commit(MaxSettings& settings, const TimeValue t) {
    i32 value = -1;
    for (int i = mItems.size() - 1; i >= 0; --i) {
        if (SendMessageW(GetDlgItem(mDialog, mItems[i].control), BM_GETCHECK, 0, 0) == BST_CHECKED) {
            value = mItems[i].value;
        }
    }
    writeChanged(settings, mProperty, Property(value), t);
}

void Radio::update(MaxSettings& settings, const TimeValue t) {
    const i32 value = settings.readProperty(mProperty, t, nullptr, 0, false).asInt();
    // Each button is set, not just the matching one, because BM_SETCHECK does not uncheck the
    // others of a group.
    for (const Item& item : mItems) {
        SendMessageW(GetDlgItem(mDialog, item.control), BM_SETCHECK, item.value == value ? BST_CHECKED : BST_UNCHECKED,
                     0);
    }
}

namespace {

// Milliseconds per unit; the property holds the time as a whole number of milliseconds.
constexpr i32 HOUR = 3600000;
constexpr i32 MINUTE = 60000;
constexpr i32 SECOND = 1000;

// An edit id of 0 marks a field that the dialog does not have. Null then stands for it, so users
// of the result must test for null.
ISpinnerControl* linkedSpinner(const HWND dialog, const TimeSpinner::Pair pair) {
    if (pair.edit == 0) {
        return nullptr;
    }
    ISpinnerControl* const spinner = GetISpinner(GetDlgItem(dialog, pair.spinner));
    spinner->LinkToEdit(GetDlgItem(dialog, pair.edit), EDITTYPE_INT);
    return spinner;
}

} // namespace

// A field's limits depend on which larger fields exist. With a maximum of 36000000 ms (10 hours)
// and all three fields, hours go up to 9 and minutes and seconds to 59, so 9:59:59 is the most.
// Without an hours field, the minutes go up to 599.
TimeSpinner::TimeSpinner(const HWND dialog, const Pair hours, const Pair minutes, const Pair seconds,
                         const i32 property)
    : mSeconds(linkedSpinner(dialog, seconds))
    , mMinutes(linkedSpinner(dialog, minutes))
    , mHours(linkedSpinner(dialog, hours))
    , mProperty(property) {
    // Unlike Spinner, this also accepts an integer parameter of the scene block, since the time is
    // a whole number.
    const NumericRange range = numericRange(property, false);
    const i32 minimum = i32(range.minimum);
    const i32 maximum = i32(range.maximum);
    if (mHours != nullptr) {
        mHours->SetLimits(minimum / HOUR, maximum / HOUR - (mMinutes != nullptr ? 1 : 0), FALSE);
    }
    if (mMinutes != nullptr) {
        mMinutes->SetLimits(0, mHours != nullptr ? 59 : maximum / MINUTE - 1, FALSE);
    }
    if (mSeconds != nullptr) {
        mSeconds->SetLimits(minimum / SECOND, mMinutes != nullptr ? 59 : maximum / SECOND, FALSE);
    }
    show(i32(range.defaultValue));
}

TimeSpinner::~TimeSpinner() {
    for (ISpinnerControl* const spinner : {mSeconds, mMinutes, mHours}) {
        if (spinner != nullptr) {
            ReleaseISpinner(spinner);
        }
    }
}

void TimeSpinner::setEnabled(const bool on) {
    for (ISpinnerControl* const spinner : {mSeconds, mMinutes, mHours}) {
        if (spinner != nullptr) {
            spinner->Enable(on ? TRUE : FALSE);
        }
    }
}

// The reverse of show(): 1 hour, 2 minutes and 5 seconds give 3600000 + 120000 + 5000 = 3725000. A
// missing field counts as 0.
void TimeSpinner::commit(MaxSettings& settings, const TimeValue t) {
    const auto shown = [](ISpinnerControl* const spinner) { return spinner != nullptr ? spinner->GetIVal() : 0; };
    settings.writeProperty(mProperty,
                           Property(shown(mSeconds) * SECOND + shown(mMinutes) * MINUTE + shown(mHours) * HOUR), t, 0);
}

void TimeSpinner::update(MaxSettings& settings, const TimeValue t) {
    show(settings.readProperty(mProperty, t, nullptr, 0, false).asInt());
}

// Splits the time over the fields that exist. 3725000 ms are 1 hour, 62 - 60 = 2 minutes and 3725
// - 62 * 60 = 5 seconds. Without an hours field, hours is 0 and the minutes keep all 62.
void TimeSpinner::show(const i32 milliseconds) {
    const i32 hours = mHours != nullptr ? milliseconds / HOUR : 0;
    const i32 minutes = milliseconds / MINUTE - hours * 60;
    if (mHours != nullptr) {
        mHours->SetValue(int(hours), FALSE);
    }
    if (mMinutes != nullptr) {
        mMinutes->SetValue(int(minutes), FALSE);
    }
    if (mSeconds != nullptr) {
        const i32 seconds = milliseconds / SECOND - (milliseconds / MINUTE) * 60;
        // Without a minutes field, the seconds take its share as well: 5 + 2 * 60 = 125 next to an
        // hours field, or 5 + 62 * 60 = 3725 alone.
        mSeconds->SetValue(int(seconds + (mMinutes != nullptr ? 0 : minutes * 60)), FALSE);
    }
}

} // namespace Tulmar::Vantor

namespace Tulmar::Vantor {

void setWindowShown(const HWND window, const bool shown) {
    // The window's own style: IsWindowVisible also answers for the parents, which may be hidden themselves.
    if (((GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0) != shown) {
        ShowWindow(window, shown ? SW_SHOW : SW_HIDE);
    }
}

/// The button's drag-and-drop manager, which also holds the shown object: a drop of the button's super class takes
/// the object and sends the dialog the button's command, so that the dialog writes it.
class MtlMapButton::DragAndDrop final : public DADMgr {
public:
    DragAndDrop(const HWND dialog, const int item, const Kind kind)
        : mKind(kind)
        , mItem(item)
        , mDialog(dialog)
        , mButton(GetICustButton(GetDlgItem(dialog, item))) {
        mButton->SetDADMgr(this);
    }
    ~DragAndDrop() override {
        // The button holds a plain pointer to this manager and must drop it before the object is
        // gone.
        mButton->SetDADMgr(nullptr);
        ReleaseICustButton(mButton);
    }

    SClass_ID GetDragType(HWND, POINT) override { return type(); }
    BOOL OkToDrop(ReferenceTarget*, HWND, HWND, POINT, const SClass_ID type, BOOL) override {
        return type == this->type();
    }
    ReferenceTarget* GetInstance(HWND, POINT, SClass_ID) override { return current(); }
    void Drop(ReferenceTarget* const dropped, HWND, POINT, const SClass_ID type, DADMgr*, BOOL) override {
        if (type != this->type()) {
            return;
        }
        // The object is shown before the command goes out, so that the dialog's handler already
        // finds it here. SendMessageW returns only after the command has been handled; `dropping`
        // is therefore set for that whole time and keeps onMessage from opening the browser.
        show(static_cast<MtlBase*>(dropped));
        dropping = true;
        SendMessageW(mDialog, WM_COMMAND, MAKEWPARAM(mItem, BN_CLICKED), LPARAM(mButton->GetHwnd()));
        dropping = false;
    }

    SClass_ID type() const { return mKind == MAP ? TEXMAP_CLASS_ID : MATERIAL_CLASS_ID; }
    Kind kind() const { return mKind; }
    MtlBase* current() const { return mKind == MAP ? static_cast<MtlBase*>(map) : static_cast<MtlBase*>(material); }
    // The casts are unchecked, so the object must be of the button's super class: Drop and
    // onMessage test it, and update uses the getter for the kind. Null is allowed and shows as
    // "None".
    void show(MtlBase* const object) {
        if (mKind == MAP) {
            map = static_cast<Texmap*>(object);
        } else {
            material = static_cast<Mtl*>(object);
        }
        mButton->SetText(object != nullptr ? object->GetFullName().data() : L"None");
    }
    void enable(const bool on) { mButton->Enable(on ? TRUE : FALSE); }
    HWND dialog() const { return mDialog; }

    // show() fills only the pointer that belongs to the button's kind; the other stays null.
    Texmap* map = nullptr;
    Mtl* material = nullptr;
    bool dropping = false;

private:
    Kind mKind;
    int mItem;
    HWND mDialog;
    ICustButton* mButton;
};

MtlMapButton::MtlMapButton(const HWND dialog, const int item, const i32 property, const Kind kind,
                           const i32 tableIndex)
    : mDragAndDrop(std::make_unique<DragAndDrop>(dialog, item, kind))
    , mProperty(property)
    , mTableIndex(tableIndex) {}

// Defined here, where DragAndDrop is a complete type, because unique_ptr needs that to delete it.
MtlMapButton::~MtlMapButton() = default;

void MtlMapButton::setEnabled(const bool on) {
    mDragAndDrop->enable(on);
}

void MtlMapButton::update(MaxSettings& settings, TimeValue) {
    if (outsideTable(settings, mProperty, mTableIndex)) {
        return;
    }
    if (mDragAndDrop->kind() == MAP) {
        mDragAndDrop->show(settings.getTexmapParam(mProperty, mTableIndex));
    } else {
        mDragAndDrop->show(settings.getMtlParam(mProperty, mTableIndex));
    }
}

// Compares object pointers, so only a different map or material counts as a change, not an edit
// inside the same one.
void MtlMapButton::commit(MaxSettings& settings, TimeValue) {
    if (outsideTable(settings, mProperty, mTableIndex)) {
        return;
    }
    if (mDragAndDrop->kind() == MAP) {
        if (settings.getTexmapParam(mProperty, mTableIndex) != mDragAndDrop->map) {
            settings.setParamOrOverride(mProperty, mDragAndDrop->map, mTableIndex);
        }
    } else if (settings.getMtlParam(mProperty, mTableIndex) != mDragAndDrop->material) {
        settings.setPblockParam(mProperty, mDragAndDrop->material, mTableIndex);
    }
}

// A click opens the material browser. The choice is only shown here; commit is what writes it to
// the settings.
void MtlMapButton::onMessage(UINT, WPARAM, LPARAM) {
    if (mDragAndDrop->dropping) {
        return;
    }
    // Browse flags: maps 14, materials 13.
    const DWORD flags = mDragAndDrop->kind() == MAP ? 14 : 13;
    BOOL newObject = FALSE;
    BOOL cancel = FALSE;
    MtlBase* const chosen = GetCOREInterface()->DoMaterialBrowseDlg(mDragAndDrop->dialog(), flags, newObject, cancel);
    // A cancelled or empty choice, or one of the wrong super class, leaves the shown object as it
    // was.
    if (cancel == FALSE && chosen != nullptr && chosen->SuperClassID() == mDragAndDrop->type()) {
        mDragAndDrop->show(chosen);
    }
}

} // namespace Tulmar::Vantor
