#pragma once

#include "gui/components/PropertyBinding.h"
#include "gui/components/TooltipMixin.h"
#include "tulmarwx/CheckBox.h"

namespace Tulmar::Vantor::Wx {

/// A check box bound to a property with two values: checked writes one, unchecked the other. Any stored value but
/// the checked one shows unchecked.
class PropertyCheckBox : public PropertyBinding<TooltipMixin<Tulmar::Wx::CheckBox>> {
public:
    PropertyCheckBox(wxWindow* parent, Settings* settings, i32 propertyId, const String& label, Property checkedValue,
                     Property uncheckedValue);

    /// Frozen while it changes, so the skinned box repaints once.
    bool Enable(bool enable = true) override;

private:
    Property mCheckedValue;
    Property mUncheckedValue;
};

} // namespace Tulmar::Vantor::Wx
