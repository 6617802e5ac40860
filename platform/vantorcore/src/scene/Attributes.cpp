/*
 * Stores attribute values by hash, each beside a pointer to its raw bytes.
 */
#include "vantor/scene/Attributes.h"

#include <algorithm>

namespace Tulmar::Vantor {

void AttributeSet::set(const u64 hash, AttributeValue value) {
    Entry& entry = mEntries[hash];
    // The value must be in place before its address is taken, since the move may change where the
    // bytes live.
    entry.value = std::move(value);
    // Entries of an unordered_map never move, so the address stays valid while the entry lives.
    entry.address = entry.value.bytes().data();
}

const AttributeValue* AttributeSet::get(const u64 hash) const {
    const auto found = mEntries.find(hash);
    return found == mEntries.end() ? nullptr : &found->second.value;
}

// Returns the location of the entry's address field, so a holder sees the new bytes after a later
// set() of the same hash.
const void* const* AttributeSet::find(const u64 hash) const {
    const auto found = mEntries.find(hash);
    return found == mEntries.end() ? nullptr : &found->second.address;
}

Stack<u64> AttributeSet::hashes() const {
    Stack<u64> result;
    for (const auto& [hash, entry] : mEntries) {
        result.push(hash);
    }
    // Map order is unspecified; sorting makes the result repeatable.
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace Tulmar::Vantor
