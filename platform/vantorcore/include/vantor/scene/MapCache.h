#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/Types.h"
#include "tulmar/math/StaticArray.h"

namespace Tulmar {

/// Per-evaluation memo of map results, handed by the render core to every map evaluation of one shading point:
/// seven 64-bit keys, seven four-float values and a count. It never grows: once full, further results are simply
/// not remembered.
class MapCache {
public:
    static constexpr i32 CAPACITY = 7;
    using Value = StaticArray<f32, 4>;

    i32 size() const { return i32(mCount); }
    /// The value stored under the key (the first one when several were).
    Optional<Value> find(u64 key) const;
    /// Appends the entry; false (and nothing stored) when the cache is full.
    bool put(u64 key, const Value& value);
    /// Removes the first entry of the key, moving the last entry into its place; false when there was none.
    bool remove(u64 key);
    void clear() { mCount = 0; }

private:
    i32 indexOf(u64 key) const;

    u64 mKeys[CAPACITY] = {};
    Value mValues[CAPACITY] = {};
    u32 mCount = 0;
};

} // namespace Tulmar
