#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/data/PropertyValidator.h"

namespace Tulmar::DataObjects {

class GroupObject;

/// The value of a fresh group (without it: the type's own default).
template <typename T> struct DefaultValue {
    explicit DefaultValue(T value)
        : value(std::move(value)) {}
    T value;
};

/// Values are clamped (per component) into [minimum, maximum] before they are stored.
template <typename T> struct ClampToRange {
    ClampToRange(T minimum, T maximum)
        : minimum(std::move(minimum))
        , maximum(std::move(maximum)) {}
    T minimum;
    T maximum;
};

/// Values are raised (per component) to at least `minimum` before they are stored.
template <typename T> struct MinimumValue {
    explicit MinimumValue(T minimum)
        : minimum(std::move(minimum)) {}
    T minimum;
};

/// Writes are refused with an exception.
struct ReadOnly {};

/// A validator of the caller's own (for example a CompoundPropertyValidator).
template <typename T> struct WithValidator {
    explicit WithValidator(ValidatorPtr<T> validator)
        : validator(std::move(validator)) {}
    ValidatorPtr<T> validator;
};

/// The property's value is not kept in the group: reads call `getter`, writes call `setter`, whose answer
/// tells whether the value changed.
template <typename T> struct CustomAccessors {
    Function<T(const GroupObject&)> getter;
    Function<bool(GroupObject&, const T&)> setter;
};

} // namespace Tulmar::DataObjects
