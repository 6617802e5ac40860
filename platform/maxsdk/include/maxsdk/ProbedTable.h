#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace MaxStandIn {

/// Entries kept by a hash in one open-addressed array (linear probing, at most half full): an entry of a large table
/// is found with one look into memory, not by a walk along separately allocated nodes. Several entries may share a
/// hash. `Traits` says which entries are empty (`static bool empty(const T&)`; a default T is) and gives an entry's
/// hash (`static std::size_t hash(const T&)`).
template <typename T, typename Traits> class ProbedTable {
public:
    std::size_t size() const { return mCount; }

    /// The first entry that may have `hash` for which `match` answers true, null when there is none. `match` sees
    /// entries of other hashes too.
    template <typename Match> const T* find(const std::size_t hash, Match&& match) const {
        if (mSlots.empty()) {
            return nullptr;
        }
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t at = home(hash); !Traits::empty(mSlots[at]); at = (at + 1) & mask) {
            if (match(mSlots[at])) {
                return &mSlots[at];
            }
        }
        return nullptr;
    }
    template <typename Match> T* find(const std::size_t hash, Match&& match) {
        return const_cast<T*>(std::as_const(*this).find(hash, match));
    }

    /// Other entries may move.
    T& insert(const T& entry) {
        if ((mCount + 1) * 2 > mSlots.size()) {
            resize(std::max(LEAST_SLOTS, mSlots.size() * 2));
        }
        T& slot = mSlots[freeSlot(Traits::hash(entry))];
        slot = entry;
        ++mCount;
        return slot;
    }

    /// `entry` is one of the table's; other entries may move.
    void erase(T& entry) {
        // The entries after it that could have been placed in it or before it move back, so that no search meets a
        // gap before what it looks for.
        const std::size_t mask = mSlots.size() - 1;
        std::size_t gap = std::size_t(&entry - mSlots.data());
        for (std::size_t next = (gap + 1) & mask; !Traits::empty(mSlots[next]); next = (next + 1) & mask) {
            const std::size_t wanted = home(Traits::hash(mSlots[next]));
            // Moves when its home is not in (gap, next], cyclically.
            if (((next - wanted) & mask) >= ((next - gap) & mask)) {
                mSlots[gap] = mSlots[next];
                gap = next;
            }
        }
        mSlots[gap] = T{};
        --mCount;
        // A table that emptied out gives its memory back, a step at a time.
        if (mSlots.size() > LEAST_SLOTS && mCount * 8 < mSlots.size()) {
            resize(mSlots.size() / 2);
        }
    }

private:
    static constexpr std::size_t LEAST_SLOTS = 32;

    std::size_t home(const std::size_t hash) const {
        // Hashes of pointers and of short texts differ little in their low bits: a multiplication spreads the rest.
        const std::uint64_t bits = std::uint64_t(hash) * 0x9E3779B97F4A7C15ull;
        return std::size_t(bits ^ (bits >> 32)) & (mSlots.size() - 1);
    }

    std::size_t freeSlot(const std::size_t hash) const {
        const std::size_t mask = mSlots.size() - 1;
        std::size_t at = home(hash);
        while (!Traits::empty(mSlots[at])) {
            at = (at + 1) & mask;
        }
        return at;
    }

    void resize(const std::size_t capacity) {
        std::vector<T> former(capacity);
        former.swap(mSlots);
        for (const T& entry : former) {
            if (!Traits::empty(entry)) {
                mSlots[freeSlot(Traits::hash(entry))] = entry;
            }
        }
    }

    /// A power of two long; an empty entry ends a search.
    std::vector<T> mSlots;
    std::size_t mCount = 0;
};

} // namespace MaxStandIn
