#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/thread/Locks.h"

#include <unordered_map>

namespace Tulmar::Vantor {

/// A cache from a 3ds Max object (by its address) to what was made of it, with its own lock, for threads that make
/// values concurrently. Look-ups take the read lock and insertions the write lock; an entry inserted first stays.
template <typename Key, typename Value> class IdentityCache : public Noncopyable {
public:
    IdentityCache()
        : mEntries(8) {
        mEntries.max_load_factor(1.f);
    }

    Optional<Value> find(Key* key) const {
        ReadLockGuard guard(mLock);
        const auto found = mEntries.find(key);
        return found == mEntries.end() ? Optional<Value>() : Optional<Value>(found->second);
    }
    /// The entry for `key`: `value`, unless another thread inserted one first.
    Value insert(Key* key, const Value& value) {
        WriteLockGuard guard(mLock);
        return mEntries.emplace(key, value).first->second;
    }
    void clear() {
        WriteLockGuard guard(mLock);
        mEntries.clear();
    }

private:
    std::unordered_map<Key*, Value> mEntries;
    mutable ReaderWriterLock mLock;
};

} // namespace Tulmar::Vantor
