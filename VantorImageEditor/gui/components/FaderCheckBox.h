#pragma once

#include "tulmarwx/CheckBox.h"

namespace Tulmar::Vantor::Wx {

/// A check box that keyboard navigation passes over, so Tab moves between a row's value controls.
class FaderCheckBox : public Tulmar::Wx::CheckBox {
public:
    using Tulmar::Wx::CheckBox::CheckBox;

    bool AcceptsFocusFromKeyboard() const override { return false; }
};

} // namespace Tulmar::Vantor::Wx
