#pragma once

#include "gui/components/PropertyBinding.h"
#include "gui/components/TooltipMixin.h"
#include "tulmarwx/ComboBox.h"

#include <span>

namespace Tulmar::Vantor::Wx {

/// A list bound to a property: each item stands for one value of a list the owner supplies (`setValues`), and the
/// item of the stored value is selected. A stored value that is not in the list goes to `onUnmatchedValue`, which
/// the owner must set right after construction; the owner also shows the first value (`update`) once the list is
/// set.
class PropertyComboBox : public PropertyBinding<TooltipMixin<Tulmar::Wx::ComboBox>> {
public:
    PropertyComboBox(wxWindow* parent, Settings* settings, i32 propertyId, i32 width);

    /// Replaces the list; item labels are the formatter's texts, cut in the middle to fit the width. Selects
    /// nothing.
    void setValues(std::span<const Property> values);
    /// Selects the item of the store's current value now; with `notify` the selection is reported as a user's is.
    void update(bool notify);
    /// The value of the selected item, or none when nothing is selected.
    Optional<const Property*> selectedValue() const;

    /// The border follows the enabled state.
    bool Enable(bool enable = true) override;

    /// The label of a value; the settings-file text at first.
    Function<String(const Property&)> formatter;
    /// Told (id, stored value) when the stored value is none of the list's. It is not called again from inside
    /// itself, whatever the handler changes.
    Function<void(i32 id, const Property& value)> onUnmatchedValue;

private:
    void onSelect(i32 itemId);

    Stack<Property> mValues;
};

} // namespace Tulmar::Vantor::Wx
