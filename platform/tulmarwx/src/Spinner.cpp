#include "tulmarwx/Spinner.h"

#include "tulmarwx/Convert.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Wx {

Spinner::Spinner(wxWindow* parent, const wxWindowID id, const i32 width, const f32 min, const f32 max,
                 const f32 initial, const i32 precision, const f32 speed)
    : DimsWhenDisabled<wxSpinCtrlDouble>(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                         min, max, initial)
    , mDefault(initial)
    , mPrecision(std::max(precision, 0))
    , mSpeed(speed) {
    SetDigits(unsigned(mPrecision));
    updateStep();
    // GTK's spin button cannot be narrower than its entry and both arrow buttons.
    if (width > GetBestSize().x) {
        SetInitialSize(wxSize(width, -1));
    }
    Bind(wxEVT_SPINCTRLDOUBLE, [this](wxSpinDoubleEvent& event) {
        updateStep();
        event.Skip();
    });
    Bind(wxEVT_MOUSEWHEEL, &Spinner::onWheel, this);
}

f64 Spinner::step() const {
    const f64 magnitude = std::abs(GetValue());
    const f64 scale = magnitude >= 1.0 ? std::pow(10.0, std::floor(std::log10(magnitude))) : 1.0;
    return std::max({0.1 * scale, f64(mSpeed), std::pow(10.0, -mPrecision)});
}

void Spinner::updateStep() {
    SetIncrement(step());
}

void Spinner::onWheel(wxMouseEvent& event) {
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelRotation() == 0) {
        event.Skip();
        return;
    }
    const f64 direction = event.GetWheelRotation() > 0 ? 1.0 : -1.0;
    const f64 value = std::clamp(GetValue() + direction * step(), GetMin(), GetMax());
    if (value != GetValue()) {
        setValue(f32(value), true);
    }
}

void Spinner::setValue(const f32 value, const bool notify) {
    SetValue(double(value));
    updateStep();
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
    mSpeed = speed;
    SetRange(min, max);
    SetDigits(unsigned(mPrecision));
    SetValue(resetToDefault ? double(defaultValue) : std::clamp(kept, double(min), double(max)));
    updateStep();
}

void Spinner::setTooltip(const String& text) {
    SetToolTip(toWxString(text));
}

} // namespace Tulmar::Wx
