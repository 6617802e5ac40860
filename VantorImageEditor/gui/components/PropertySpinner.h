#pragma once

#include "gui/components/PropertyBinding.h"
#include "tulmarwx/Spinner.h"
#include "vantor/props/PropertyDescriptor.h"

namespace Tulmar::Vantor::Wx {

/// A spinner bound to a float or int property; its range and its first shown value are the descriptor's. An int
/// spinner showing decimals writes and compares the value truncated toward zero; a NaN is never shown.
template <typename T> class PropertySpinner : public PropertyBinding<Tulmar::Wx::Spinner> {
    static_assert(std::is_same_v<T, f32> || std::is_same_v<T, i32>);

public:
    PropertySpinner(wxWindow* parent, Settings* settings, const PropertyDescriptor& descriptor, i32 precision,
                    f32 speed, i32 width);

private:
    void apply(const Property& value);
};

extern template class PropertySpinner<f32>;
extern template class PropertySpinner<i32>;

} // namespace Tulmar::Vantor::Wx
