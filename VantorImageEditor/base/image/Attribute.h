#pragma once

#include "base/image/ItemInterfaceCommon.h"
#include "tulmar/math/Bucket.h"
#include "tulmar/math/Pixel.h"
#include "tulmar/math/Rgb.h"

#include <type_traits>
#include <utility>

namespace Tulmar::Vantor {

/// One named, typed item of an image's metadata.
class IAttribute : public ItemInterfaceCommon<IAttribute> {
public:
    /// True only for the same concrete type, the same name and an equal value.
    virtual bool equals(const IAttribute& other) const = 0;
};

namespace Detail {
template <typename T> bool attributeValuesEqual(const T& a, const T& b) {
    return a == b;
}
// Neither less than the other: a not-a-number value counts as equal, so merged images that both lack a figure agree.
inline bool attributeValuesEqual(const f32 a, const f32 b) {
    return !(a < b) && !(b < a);
}
inline bool attributeValuesEqual(const f64 a, const f64 b) {
    return !(a < b) && !(b < a);
}
// The fourth lane carries no meaning in a stored colour.
inline bool attributeValuesEqual(const Rgb& a, const Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
} // namespace Detail

/// An attribute holding one value of type T (int, float, double, Bucket, Pixel, Rgb or String).
template <typename T> class Attribute final : public IAttribute {
public:
    Attribute(String name, T value)
        : mName(std::move(name))
        , mValue(std::move(value)) {}

    std::unique_ptr<IAttribute> clone() const override { return std::make_unique<Attribute>(mName, mValue); }
    std::unique_ptr<IAttribute> moveOut() override {
        if constexpr (std::is_same_v<T, String>) {
            return std::make_unique<Attribute>(mName, std::exchange(mValue, String()));
        } else {
            return clone();
        }
    }
    const String& getName() const override { return mName; }
    bool equals(const IAttribute& other) const override {
        const auto* same = dynamic_cast<const Attribute*>(&other);
        return same != nullptr && same->mName == mName && Detail::attributeValuesEqual(mValue, same->mValue);
    }

    const T& value() const { return mValue; }
    void setValue(T value) { mValue = std::move(value); }

private:
    String mName;
    T mValue;
};

} // namespace Tulmar::Vantor
