/*
 * Ties a colour swatch to one property, in both directions.
 */
#include "gui/components/PropertyColorPicker.h"

namespace Tulmar::Vantor::Wx {

PropertyColorPicker::PropertyColorPicker(wxWindow* parent, Settings* settings, const i32 propertyId,
                                         const String& title, const i32 width)
    : PropertyBinding(settings, propertyId, parent, title, wxSize(width, 17), true) {
    follow([this](i32, const Property& value) { setColor(value.asRgb(), false); });
    setChangeFunction([this](const Rgb& color) { store(Property(color)); });
    // Relies on follow having run; the swatch takes the stored colour when the queued change is
    // handled.
    postStoredValue();
}

} // namespace Tulmar::Vantor::Wx
