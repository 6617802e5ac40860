#pragma once

#include "gui/components/PropertyBinding.h"
#include "gui/components/TooltipMixin.h"

#include <wx/radiobut.h>

namespace Tulmar::Vantor::Wx {

/// One button of a radio group bound to a property: each button stands for one value and is on while the property
/// holds it. Only the button being switched on writes, so a click writes the property once.
class PropertyRadioButton : public PropertyBinding<TooltipMixin<wxRadioButton>> {
public:
    /// The first button of a group is made with `firstInGroup`.
    PropertyRadioButton(wxWindow* parent, Settings* settings, i32 propertyId, const String& label, Property value,
                        bool firstInGroup);

private:
    Property mValue;
};

} // namespace Tulmar::Vantor::Wx
