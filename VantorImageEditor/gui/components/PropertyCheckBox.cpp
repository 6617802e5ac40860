/*
 * Ties a tick to a two-valued property: store changes arrive through the event queue, the user's
 * changes are written straight back.
 */
#include "gui/components/PropertyCheckBox.h"

namespace Tulmar::Vantor::Wx {

PropertyCheckBox::PropertyCheckBox(wxWindow* parent, Settings* settings, const i32 propertyId, const String& label,
                                   Property checkedValue, Property uncheckedValue)
    : PropertyBinding(settings, propertyId, parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, true)
    , mCheckedValue(std::move(checkedValue))
    , mUncheckedValue(std::move(uncheckedValue)) {
    follow(
        [this](i32, const Property& value) { setValue(Settings::propertyValuesEqual(value, mCheckedValue), false); });
    setChangeFunction([this](const bool checked) { store(checked ? mCheckedValue : mUncheckedValue); });
    // Must come after follow, which sets the function called here; the box shows the stored state
    // only once the event loop handles it.
    postStoredValue();
}

bool PropertyCheckBox::Enable(const bool enable) {
    Freeze();
    const bool changed = PropertyBinding::Enable(enable);
    Thaw();
    return changed;
}

} // namespace Tulmar::Vantor::Wx
