#pragma once

#include "gui/components/PropertyBinding.h"
#include "gui/components/TooltipMixin.h"
#include "tulmarwx/ColorPickerButton.h"

namespace Tulmar::Vantor::Wx {

/// A colour swatch bound to an `Rgb` property; its picker is titled `title`.
class PropertyColorPicker : public PropertyBinding<TooltipMixin<Tulmar::Wx::ColorPickerButton>> {
public:
    PropertyColorPicker(wxWindow* parent, Settings* settings, i32 propertyId, const String& title, i32 width);
};

} // namespace Tulmar::Vantor::Wx
