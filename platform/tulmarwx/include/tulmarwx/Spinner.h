#pragma once

#include "tulmar/core/String.h"
#include "tulmarwx/DimsWhenDisabled.h"

#include <wx/spinctrl.h>

namespace Tulmar::Wx {

/// A numeric field with spin arrows, which repeat while held, and the mouse wheel. A change, from the user or from
/// `setValue` with notify, sends wxEVT_SPINCTRLDOUBLE (to the spinner's own handlers, then its parents).
///
/// One arrow click, arrow key or wheel notch steps by a tenth of the value's order of magnitude (0.1 below 1, 1 from
/// 10, 100 from 1000), so that a few clicks make a visible change at any scale; never by less than `speed` when it
/// is above 0, nor than one unit of the last decimal.
class Spinner : public DimsWhenDisabled<wxSpinCtrlDouble> {
public:
    /// `precision` is the number of decimals; `speed` the smallest step (see the class).
    /// `width` is a wish: the spinner is never narrower than its entry and arrows need.
    Spinner(wxWindow* parent, wxWindowID id, i32 width, f32 min, f32 max, f32 initial, i32 precision, f32 speed);

    f32 getValue() const { return f32(GetValue()); }
    /// The value clamped to the range and rounded to the precision. With `notify` the event follows, also when the
    /// value is the same as before.
    void setValue(f32 value, bool notify);

    /// New range, default, precision and step. With `resetToDefault` the value becomes the default; otherwise the
    /// current value is kept, clamped to the new range (no event either way).
    void configure(f32 min, f32 max, f32 defaultValue, i32 precision, f32 speed, bool resetToDefault);

    f32 defaultValue() const { return mDefault; }
    i32 precision() const { return mPrecision; }
    void setTooltip(const String& text);

    /// The step the arrows take from the current value.
    f64 step() const;

private:
    void updateStep();
    void onWheel(wxMouseEvent& event);

    f32 mDefault;
    i32 mPrecision;
    f32 mSpeed;
};

} // namespace Tulmar::Wx
