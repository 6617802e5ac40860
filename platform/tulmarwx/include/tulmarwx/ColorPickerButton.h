#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Rgb.h"
#include "tulmarwx/Decorations.h"

#include <wx/panel.h>

namespace Tulmar::Wx {

/// A swatch of a colour. A click opens the colour picker (modal, titled with the button's title); accepting it sets
/// the colour with notify. A change with notify sends wxEVT_COLOURPICKER_CHANGED, whose handling calls the change
/// function with the colour; the event then goes on to the parents.
class ColorPickerButton : public wxPanel, public TooltipWindow {
public:
    ColorPickerButton(wxWindow* parent, const String& title, const wxSize& size, bool skinned = true);

    void setChangeFunction(Function<void(const Rgb&)> onChange) { mOnChange = std::move(onChange); }
    const Rgb& getColor() const { return mColor; }
    /// With `notify` the event and the change function follow, also when the colour is the same as before.
    void setColor(const Rgb& color, bool notify);
    /// What a click does: the picker, then the chosen colour.
    void openPicker();
    bool isSkinned() const { return mSkinned; }

private:
    String mTitle;
    Rgb mColor{0.f, 0.f, 0.f, 1.f};
    Function<void(const Rgb&)> mOnChange;
    bool mSkinned;
};

} // namespace Tulmar::Wx
