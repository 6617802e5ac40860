/*
 * Ties a radio button to one value of a property: a posted value is compared with the button's own
 * to set its state, and switching the button on writes that value to the store.
 */
#include "gui/components/PropertyRadioButton.h"

#include "tulmarwx/Convert.h"

namespace Tulmar::Vantor::Wx {

PropertyRadioButton::PropertyRadioButton(wxWindow* parent, Settings* settings, const i32 propertyId,
                                         const String& label, Property value, const bool firstInGroup)
    : PropertyBinding(settings, propertyId, parent, wxID_ANY, Tulmar::Wx::toWxString(label), wxDefaultPosition,
                      wxDefaultSize, firstInGroup ? wxRB_GROUP : 0, wxDefaultValidator, wxRadioButtonNameStr)
    , mValue(std::move(value)) {
    // `SetValue` sends no wxEVT_RADIOBUTTON, so following the store does not write back to it.
    follow([this](i32, const Property& posted) { SetValue(Settings::propertyValuesEqual(posted, mValue)); });
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& event) {
        if (GetValue()) {
            store(mValue);
        }
        event.Skip();
    });
    postStoredValue();
}

} // namespace Tulmar::Vantor::Wx
