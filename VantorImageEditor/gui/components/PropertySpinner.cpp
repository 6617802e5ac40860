/*
 * Keeps a spinner and a numeric property in step in both directions: a spin event stores the shown
 * number, and a posted value goes through `apply`, which touches the display only when the number
 * differs. The float and int variants share this code and part at compile time.
 */
#include "gui/components/PropertySpinner.h"

#include <cmath>

namespace Tulmar::Vantor::Wx {

namespace {

// The spinner works in floats, so an int descriptor's limits and default are converted.
template <typename T> f32 readAs(const Property& value) {
    if constexpr (std::is_same_v<T, f32>) {
        return value.asFloat();
    } else {
        return f32(value.asInt());
    }
}

} // namespace

template <typename T>
PropertySpinner<T>::PropertySpinner(wxWindow* parent, Settings* settings, const PropertyDescriptor& descriptor,
                                    const i32 precision, const f32 speed, const i32 width)
    : PropertyBinding<Tulmar::Wx::Spinner>(settings, descriptor.id, parent, wxID_ANY, width,
                                           readAs<T>(descriptor.minimum), readAs<T>(descriptor.maximum),
                                           readAs<T>(descriptor.defaultValue), precision, speed) {
    follow([this](i32, const Property& value) { apply(value); });
    Bind(wxEVT_SPINCTRLDOUBLE, [this](wxSpinDoubleEvent& event) {
        if constexpr (std::is_same_v<T, f32>) {
            store(Property(getValue()));
        } else {
            // 2.7 is stored as 2, -2.7 as -2.
            store(Property(i32(std::trunc(getValue()))));
        }
        repaint();
        event.Skip();
    });
    postStoredValue();
}

template <typename T> void PropertySpinner<T>::apply(const Property& value) {
    const f32 shown = getValue();
    if constexpr (std::is_same_v<T, f32>) {
        const f32 v = value.asFloat();
        if (v == shown || std::isnan(v) || std::isnan(shown)) {
            return;
        }
        setValue(v, false);
    } else {
        const i32 n = value.asInt();
        // With 2.7 shown, a posted 2 changes nothing and the decimals stay; a posted 3 replaces
        // them.
        if (n == i32(std::trunc(shown))) {
            return;
        }
        setValue(f32(n), false);
    }
}

template class PropertySpinner<f32>;
template class PropertySpinner<i32>;

} // namespace Tulmar::Vantor::Wx
