/*
 * A small map from 64-bit keys to values with a fixed capacity, kept in two parallel arrays whose
 * first mCount entries are in use and are searched from the front.
 */
#include "vantor/scene/MapCache.h"

namespace Tulmar {

i32 MapCache::indexOf(const u64 key) const {
    for (i32 i = 0; i < i32(mCount); ++i) {
        if (mKeys[i] == key) {
            return i;
        }
    }
    return -1;
}

Optional<MapCache::Value> MapCache::find(const u64 key) const {
    const i32 index = indexOf(key);
    return index < 0 ? NONE : Optional<Value>(mValues[index]);
}

bool MapCache::put(const u64 key, const Value& value) {
    if (mCount >= u32(CAPACITY)) {
        return false;
    }
    mKeys[mCount] = key;
    mValues[mCount] = value;
    ++mCount;
    return true;
}

bool MapCache::remove(const u64 key) {
    const i32 index = indexOf(key);
    if (index < 0) {
        return false;
    }
    // The last entry fills the gap, so order is not kept: removing index 1 of 4 entries moves
    // entry 3 there and leaves mCount at 3.
    --mCount;
    mKeys[index] = mKeys[mCount];
    mValues[index] = mValues[mCount];
    return true;
}

} // namespace Tulmar
