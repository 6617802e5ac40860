#include "tulmarwx/Spinner.h"

#include "tulmarwx/Convert.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Wx {

Spinner::Spinner(wxWindow* parent, const wxWindowID id, const i32 width, const f32 min, const f32 max,
                 const f32 initial, const i32 precision, const f32 speed)
    : wxSpinCtrlDouble(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, min, max, initial)
    , mDefault(initial)
    , mPrecision(std::max(precision, 0)) {
    applyStep(mPrecision, speed);
    // GTK's spin button cannot be narrower than its entry and both arrow buttons.
    if (width > GetBestSize().x) {
        SetInitialSize(wxSize(width, -1));
    }
}

void Spinner::applyStep(const i32 precision, const f32 speed) {
    SetDigits(unsigned(precision));
    SetIncrement(speed > 0.f ? speed : std::pow(10.0, -precision));
}

void Spinner::setValue(const f32 value, const bool notify) {
    SetValue(double(value));
    if (notify) {
        wxSpinDoubleEvent event(wxEVT_SPINCTRLDOUBLE, GetId(), GetValue());
        event.SetEventObject(this);
        ProcessWindowEvent(event);
    }
}

void Spinner::configure(const f32 min, const f32 max, const f32 defaultValue, const i32 precision, const f32 speed,
                        const bool resetToDefault) {
    const double kept = GetValue();
    mDefault = defaultValue;
    mPrecision = std::max(precision, 0);
    SetRange(min, max);
    applyStep(mPrecision, speed);
    SetValue(resetToDefault ? double(defaultValue) : std::clamp(kept, double(min), double(max)));
}

void Spinner::setTooltip(const String& text) {
    SetToolTip(toWxString(text));
}

} // namespace Tulmar::Wx
