#include "VantorMax/settings/dialogRollouts/Widgets.h"

#include "VantorMax/settings/MaxSettings.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

/// Stores `value` unless the store holds it already.
void writeChanged(MaxSettings& settings, const i32 property, const Property& value, const TimeValue t) {
    if (settings.readProperty(property, t, nullptr, 0, false) != value) {
        settings.writeProperty(property, value, t, 0);
    }
}

String editText(ICustEdit* edit) {
    MSTR text;
    edit->GetText(text);
    return String(text.data());
}

} // namespace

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
    SendMessageW(GetDlgItem(mDialog, mItem), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBox::isChecked() const {
    return SendMessageW(GetDlgItem(mDialog, mItem), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

Spinner::Spinner(const HWND dialog, const int edit, const int spinner, const i32 property)
    : mSpinner(GetISpinner(GetDlgItem(dialog, spinner)))
    , mEdit(GetICustEdit(GetDlgItem(dialog, edit)))
    , mProperty(property) {
    const PropertyDescriptor* const descriptor = PropertyDescriptor::get(property);
    mInteger = descriptor != nullptr && descriptor->type == PropertyType::INT;
    mSpinner->LinkToEdit(GetDlgItem(dialog, edit), mInteger ? EDITTYPE_INT : EDITTYPE_FLOAT);
    mSpinner->SetAutoScale(TRUE);
    if (descriptor != nullptr && descriptor->hasRange()) {
        mSpinner->SetLimits(descriptor->minimum.asFloat(), descriptor->maximum.asFloat(), FALSE);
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

void Spinner::commit(MaxSettings& settings, const TimeValue t) {
    const f64 value = storedValue();
    writeChanged(settings, mProperty, mInteger ? Property(i32(std::trunc(value))) : Property(f32(value)), t);
}

void Spinner::update(MaxSettings& settings, const TimeValue t) {
    const f64 value = f64(settings.readProperty(mProperty, t, nullptr, 0, false).asFloat()) / mScale;
    if (mInteger) {
        mSpinner->SetValue(int(std::trunc(value)), FALSE);
    } else {
        mSpinner->SetValue(float(value), FALSE);
    }
}

f64 Spinner::storedValue() const {
    return (mInteger ? f64(mSpinner->GetIVal()) : f64(mSpinner->GetFVal())) * mScale;
}

Textedit::Textedit(const HWND dialog, const int item, const i32 property)
    : mEdit(GetICustEdit(GetDlgItem(dialog, item)))
    , mProperty(property) {}

Textedit::~Textedit() {
    ReleaseICustEdit(mEdit);
}

void Textedit::setEnabled(const bool on) {
    mEdit->Enable(on ? TRUE : FALSE);
}

void Textedit::commit(MaxSettings& settings, const TimeValue t) {
    if (!mEdit->HasFocus()) {
        writeChanged(settings, mProperty, Property(text()), t);
    }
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

void NonRolloutButton::onMessage(const UINT, const WPARAM wparam, LPARAM) {
    if (HIWORD(wparam) == BN_CLICKED) {
        mCallback();
    }
}

ComboBox::ComboBox(const HWND dialog, const int item, const i32 property, Stack<std::pair<i32, String>> items)
    : mWindow(GetDlgItem(dialog, item))
    , mProperty(property)
    , mItems(std::move(items)) {
    for (const auto& [value, text] : mItems) {
        SendMessageW(mWindow, CB_ADDSTRING, 0, LPARAM(text.toWide().c_str()));
    }
}

void ComboBox::setEnabled(const bool on) {
    EnableWindow(mWindow, on ? TRUE : FALSE);
}

void ComboBox::commit(MaxSettings& settings, const TimeValue t) {
    if (const Optional<i32> value = getSelectedData()) {
        writeChanged(settings, mProperty, Property(*value), t);
    }
}

void ComboBox::update(MaxSettings& settings, const TimeValue t) {
    const i32 value = settings.readProperty(mProperty, t, nullptr, 0, false).asInt();
    int found = -1;
    for (int i = 0; i < mItems.size() && found < 0; ++i) {
        found = mItems[i].first == value ? i : -1;
    }
    select(found);
}

String ComboBox::getSelectedString() const {
    const int index = selection();
    return index >= 0 ? mItems[index].second : String();
}

Optional<i32> ComboBox::getSelectedData() const {
    const int index = selection();
    return index >= 0 ? Optional<i32>(mItems[index].first) : NONE;
}

void ComboBox::selectString(const String& text) {
    int found = -1;
    for (int i = 0; i < mItems.size() && found < 0; ++i) {
        found = mItems[i].second == text ? i : -1;
    }
    select(found);
}

int ComboBox::selection() const {
    const LRESULT index = SendMessageW(mWindow, CB_GETCURSEL, 0, 0);
    return index >= 0 && index < mItems.size() ? int(index) : -1;
}

void ComboBox::select(const int index) {
    SendMessageW(mWindow, CB_SETCURSEL, WPARAM(index), 0);
}

} // namespace Tulmar::Vantor
