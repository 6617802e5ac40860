#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/Types.h"

#include <utility>

namespace Tulmar {

/// A value sampled over the shutter interval: either n samples, or (with no samples) one static
/// value. Callers that sample resize `samples()` to their count first and then fill it.
template <typename T> class AnimatedType {
public:
    AnimatedType() = default;
    /// A static value.
    AnimatedType(T value)
        : mStatic(std::move(value)) {}
    /// Samples; an empty stack means the static value (default-constructed).
    explicit AnimatedType(Stack<T> samples)
        : mSamples(std::move(samples)) {}

    bool isStatic() const { return mSamples.empty(); }
    /// The number of samples; 0 for a static value.
    i32 sampleCount() const { return mSamples.size(); }
    Stack<T>& samples() { return mSamples; }
    const Stack<T>& samples() const { return mSamples; }
    const T& staticValue() const { return mStatic; }
    void setStatic(T value) {
        mSamples.clear();
        mStatic = std::move(value);
    }

    /// Sample `index`, or the static value when there are no samples.
    const T& operator[](const i32 index) const { return isStatic() ? mStatic : mSamples[index]; }
    /// The first sample, or the static value.
    const T& first() const { return (*this)[0]; }

    friend bool operator==(const AnimatedType& a, const AnimatedType& b) {
        return a.mSamples == b.mSamples && (!a.isStatic() || a.mStatic == b.mStatic);
    }

private:
    Stack<T> mSamples;
    T mStatic{};
};

/// Regular when the static value, or every sample, is regular (`isRegular(T)` found by lookup).
template <typename T> bool isRegular(const AnimatedType<T>& value) {
    if (value.isStatic()) {
        return isRegular(value.staticValue());
    }
    for (const T& sample : value.samples()) {
        if (!isRegular(sample)) {
            return false;
        }
    }
    return true;
}

} // namespace Tulmar
