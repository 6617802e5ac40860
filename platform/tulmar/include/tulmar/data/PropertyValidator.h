#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Stack.h"
#include "tulmar/data/ValueType.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

namespace Tulmar::DataObjects {

/// Decides whether a value may be stored in a property, and may adjust it first (a clamp).
class IPropertyValidator : public Polymorphic {
public:
    virtual const Detail::ValueTypeInfo& valueType() const = 0;
    /// `value` holds a value of valueType(). True: store the (possibly adjusted) value; false: refuse it.
    virtual bool validateAny(std::any& value) const = 0;
    /// Whether both validators accept and adjust values alike (used to compare layouts).
    virtual bool sameAs(const IPropertyValidator& other) const = 0;
};

template <typename T> class PropertyValidator : public IPropertyValidator {
public:
    virtual bool validate(T& value) const = 0;

    const Detail::ValueTypeInfo& valueType() const final { return Detail::valueTypeInfo<T>(); }
    bool validateAny(std::any& value) const final { return validate(*std::any_cast<T>(&value)); }
};

template <typename T> using ValidatorPtr = std::shared_ptr<const PropertyValidator<T>>;

namespace Detail {

/// Runs `f(component, lowComponent, highComponent)` on each component of a scalar or a vector with x, y (and z);
/// false as soon as one call refuses.
template <typename T, typename F> bool forEachComponent(T& value, const T& low, const T& high, F&& f) {
    if constexpr (std::is_arithmetic_v<T>) {
        return f(value, low, high);
    } else if constexpr (HasXyz<T>) {
        return f(value.x, low.x, high.x) && f(value.y, low.y, high.y) && f(value.z, low.z, high.z);
    } else {
        static_assert(HasXy<T>, "range validators take numbers or vectors with x and y");
        return f(value.x, low.x, high.x) && f(value.y, low.y, high.y);
    }
}

template <typename C> bool isNotANumber(const C component) {
    if constexpr (std::is_floating_point_v<C>) {
        return std::isnan(component);
    } else {
        return false;
    }
}

} // namespace Detail

/// Clamps each component into [minimum, maximum]. A NaN component is refused: clamping would keep it.
template <typename T> class ClampValueToRangeValidator final : public PropertyValidator<T> {
public:
    ClampValueToRangeValidator(T minimum, T maximum)
        : mMinimum(std::move(minimum))
        , mMaximum(std::move(maximum)) {}

    bool validate(T& value) const override {
        return Detail::forEachComponent(value, mMinimum, mMaximum, [](auto& c, const auto& low, const auto& high) {
            if (Detail::isNotANumber(c)) {
                return false;
            }
            c = std::clamp(c, low, high);
            return true;
        });
    }
    bool sameAs(const IPropertyValidator& other) const override {
        const auto* same = dynamic_cast<const ClampValueToRangeValidator*>(&other);
        return same && same->mMinimum == mMinimum && same->mMaximum == mMaximum;
    }

private:
    T mMinimum;
    T mMaximum;
};

/// Raises each component to at least the minimum: max(v, m). A NaN component is refused.
template <typename T> class MinimumValueValidator final : public PropertyValidator<T> {
public:
    explicit MinimumValueValidator(T minimum)
        : mMinimum(std::move(minimum)) {}

    bool validate(T& value) const override {
        return Detail::forEachComponent(value, mMinimum, mMinimum, [](auto& c, const auto& low, const auto&) {
            if (Detail::isNotANumber(c)) {
                return false;
            }
            c = std::max(c, low);
            return true;
        });
    }
    bool sameAs(const IPropertyValidator& other) const override {
        const auto* same = dynamic_cast<const MinimumValueValidator*>(&other);
        return same && same->mMinimum == mMinimum;
    }

private:
    T mMinimum;
};

/// Runs its validators in order on the value; the value is stored only when every one accepts it.
template <typename T> class CompoundPropertyValidator final : public PropertyValidator<T> {
public:
    explicit CompoundPropertyValidator(Stack<ValidatorPtr<T>> validators)
        : mValidators(std::move(validators)) {}

    bool validate(T& value) const override {
        return std::all_of(mValidators.begin(), mValidators.end(), [&](const auto& v) { return v->validate(value); });
    }
    bool sameAs(const IPropertyValidator& other) const override {
        const auto* same = dynamic_cast<const CompoundPropertyValidator*>(&other);
        if (!same || same->mValidators.size() != mValidators.size()) {
            return false;
        }
        for (i32 i = 0; i < mValidators.size(); ++i) {
            if (!mValidators[i]->sameAs(*same->mValidators[i])) {
                return false;
            }
        }
        return true;
    }

private:
    Stack<ValidatorPtr<T>> mValidators;
};

} // namespace Tulmar::DataObjects
