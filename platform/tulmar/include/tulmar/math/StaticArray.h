#pragma once

#include "tulmar/core/Types.h"

#include <algorithm>

namespace Tulmar {

/// A fixed-size array of N values, stored inline. An aggregate: `StaticArray<i32, 3> a = {1, 2, 3};`.
template <typename T, i32 N>
requires(N > 0) struct StaticArray {
    T items[N];

    static constexpr i32 size() { return N; }
    constexpr T& operator[](const i32 index) { return items[index]; }
    constexpr const T& operator[](const i32 index) const { return items[index]; }
    constexpr T* data() { return items; }
    constexpr const T* data() const { return items; }
    constexpr T* begin() { return items; }
    constexpr T* end() { return items + N; }
    constexpr const T* begin() const { return items; }
    constexpr const T* end() const { return items + N; }

    /// An array with every element equal to `value`.
    static constexpr StaticArray filled(const T& value) {
        StaticArray array{};
        std::fill(array.begin(), array.end(), value);
        return array;
    }

    friend constexpr bool operator==(const StaticArray& a, const StaticArray& b) {
        return std::equal(a.begin(), a.end(), b.begin());
    }
};

} // namespace Tulmar
