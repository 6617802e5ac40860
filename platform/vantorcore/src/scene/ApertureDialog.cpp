/*
 * Shows a contiguous range of settings as a scrollable form and passes changes on through
 * callbacks. Settings are loaded into an ApertureParams value, which the dialog copies; each
 * control event builds a changed copy and hands it to edit(), which stores it, refreshes the
 * controls and asks the callbacks to save. Control rows and stored values are both indexed by the
 * setting id minus FIRST_ID. Opening, showing, raising and setting data also leave an entry in
 * UiRecorder.
 */
#include "vantor/scene/ApertureDialog.h"

#include "tulmar/core/Exception.h"
#include "vantor/props/PropertyDescriptor.h"
#include "vantor/scene/UiRecorder.h"

#include <wx/checkbox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

const Property& ApertureParams::get(const i32 id) const {
    TULMAR_ASSERT(id >= FIRST_ID && id <= LAST_ID);
    // Ids are inclusive at both ends, so FIRST_ID maps to slot 0 and LAST_ID to the last slot.
    return mValues[id - FIRST_ID];
}

void ApertureParams::set(const i32 id, Property value) {
    TULMAR_ASSERT(id >= FIRST_ID && id <= LAST_ID);
    mValues[id - FIRST_ID] = std::move(value);
}

namespace LensEffectsParams {

ApertureParams loadApertureFromSettings(const ISettings& settings) {
    ApertureParams params;
    for (i32 id = ApertureParams::FIRST_ID; id <= ApertureParams::LAST_ID; ++id) {
        params.set(id, settings.getProperty(id));
    }
    return params;
}

void saveApertureToSettings(const ApertureParams& params, ISettings& settings) {
    // The old values are read before the first write, because the rollback below needs them.
    const ApertureParams previous = loadApertureFromSettings(settings);
    // Declared outside the try block so that the handler knows how far the writes got.
    i32 id = ApertureParams::FIRST_ID;
    try {
        for (; id <= ApertureParams::LAST_ID; ++id) {
            settings.setProperty(id, params.get(id));
        }
    } catch (...) {
        // Only ids below the failing one were written. If the third write throws, the first two
        // settings are put back and the third is left alone.
        for (i32 written = ApertureParams::FIRST_ID; written < id; ++written) {
            settings.setProperty(written, previous.get(written));
        }
        throw;
    }
}

} // namespace LensEffectsParams

namespace {

/// A row's label: the setting's key without its group, in words ("aperture blades").
wxString rowLabel(const PropertyDescriptor& descriptor) {
    wxString label = wxString::FromUTF8(descriptor.key.asUtf8());
    // The remainder is stored only when the prefix matches, so other keys keep their full text.
    // "lenseffects_aperture_blades" ends up as "aperture blades:".
    label.StartsWith("lenseffects_", &label);
    label.Replace("_", " ");
    return label + ":";
}

} // namespace

ApertureDialog::ApertureDialog(wxWindow* const parent, const String& title, const ApertureParams& params,
                               SharedPtr<IApertureDialogCallbacks> callbacks)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(title.asUtf8()), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , mTitle(title)
    , mParams(params)
    , mCallbacks(std::move(callbacks)) {
    UiRecorder::instance().record(String(u"ApertureDialog ") + title.quoted() + (parent ? u" parent" : u""));
    // The rows must exist before showParams(), which reads mControls.
    createRows();
    showParams();
    // The event is not skipped, so wxDialog's default close handling does not run and userClose()
    // decides what happens.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { userClose(); });
}

void ApertureDialog::createRows() {
    auto* panel = new wxScrolledWindow(this);
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(0, 1);
    for (i32 id = ApertureParams::FIRST_ID; id <= ApertureParams::LAST_ID; ++id) {
        const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
        // A gap in the id range would leave a row without a type or label, so every id needs a
        // descriptor.
        TULMAR_ASSERT(descriptor != nullptr);
        wxWindow* control = nullptr;
        if (descriptor->type == PropertyType::BOOL) {
            auto* box = new wxCheckBox(panel, wxID_ANY, wxString());
            box->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent& event) {
                // Copies mParams when the event fires, not when the row is built, so edits made in
                // other rows are kept.
                ApertureParams changed = mParams;
                changed.set(id, Property(event.IsChecked()));
                edit(changed);
            });
            control = box;
        } else {
            // Every type other than BOOL gets a number field: INT steps by 1 with no decimals, the
            // rest by 0.05 with two. Without a declared range the limits are -1e6 and 1e6.
            const bool whole = descriptor->type == PropertyType::INT;
            const f64 low = descriptor->hasRange() ? f64(descriptor->minimum.asFloat()) : -1e6;
            const f64 high = descriptor->hasRange() ? f64(descriptor->maximum.asFloat()) : 1e6;
            auto* field = new wxSpinCtrlDouble(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                               wxSP_ARROW_KEYS, low, high, low, whole ? 1.0 : 0.05);
            field->SetDigits(whole ? 0 : 2);
            field->Bind(wxEVT_SPINCTRLDOUBLE, [this, id, whole](wxSpinDoubleEvent& event) {
                ApertureParams changed = mParams;
                // The control reports a double, so the value is converted back to the setting's
                // own kind. For a whole field 5.0 is stored as the integer 5.
                changed.set(id, whole ? Property(i32(std::lround(event.GetValue()))) : Property(f32(event.GetValue())));
                edit(changed);
            });
            control = field;
        }
        grid->Add(new wxStaticText(panel, wxID_ANY, rowLabel(*descriptor)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
        mControls[size_t(id - ApertureParams::FIRST_ID)] = control;
    }
    auto* margin = new wxBoxSizer(wxVERTICAL);
    margin->Add(grid, 1, wxEXPAND | wxALL, 10);
    panel->SetSizer(margin);
    // A horizontal rate of 0 leaves only vertical scrolling.
    panel->SetScrollRate(0, 10);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(panel, 1, wxEXPAND);
    SetSizer(column);
    // As wide as the rows, and as tall as a screen of usual height shows without scrolling.
    SetClientSize(margin->GetMinSize().x + 20, std::min(margin->GetMinSize().y, 560));
}

void ApertureDialog::showParams() {
    for (i32 id = ApertureParams::FIRST_ID; id <= ApertureParams::LAST_ID; ++id) {
        wxWindow* control = mControls[size_t(id - ApertureParams::FIRST_ID)];
        const Property& value = mParams.get(id);
        if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
            // An empty value shows as an unchecked box, whereas a number field with an empty value
            // keeps what it displayed before.
            box->SetValue(!value.isEmpty() && value.asBool());
        } else if (auto* field = dynamic_cast<wxSpinCtrlDouble*>(control); field && !value.isEmpty()) {
            // The conversion follows the type of the stored value, not that of the descriptor.
            field->SetValue(value.getType() == PropertyType::INT ? f64(value.asInt()) : f64(value.asFloat()));
        }
    }
}

// Replaces the values from outside. Unlike edit(), it does not call saveAperture().
void ApertureDialog::setData(const ApertureParams& params) {
    mParams = params;
    showParams();
    UiRecorder::instance().record(u"ApertureDialog.setData");
}

bool ApertureDialog::Show(const bool show) {
    mShown = show;
    UiRecorder::instance().record(String(u"ApertureDialog.Show ") + (show ? u"1" : u"0"));
    return wxDialog::Show(show);
}

void ApertureDialog::Raise() {
    UiRecorder::instance().record(u"ApertureDialog.Raise");
    wxDialog::Raise();
}

// Common path for control events and reset(). The new values are stored and displayed before the
// callback runs, so the callback finds the dialog already up to date.
void ApertureDialog::edit(const ApertureParams& params) {
    mParams = params;
    showParams();
    if (mCallbacks) {
        mCallbacks->saveAperture(mParams);
    }
}

void ApertureDialog::reset() {
    // With no callbacks, or when they offer no reset values, the current parameters stay as they
    // are.
    const Optional<ApertureParams> target = mCallbacks ? mCallbacks->getResetAperture() : NONE;
    if (target) {
        edit(*target);
    }
}

// Hides the window without destroying it. The base class Show() is called directly, so no Show
// entry is recorded, and mShown is already false when the callback runs.
void ApertureDialog::userClose() {
    mShown = false;
    wxDialog::Show(false);
    if (mCallbacks) {
        mCallbacks->onDialogClosed();
    }
}

} // namespace Tulmar::Vantor
