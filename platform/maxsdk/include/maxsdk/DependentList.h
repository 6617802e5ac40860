#pragma once

#include "maxsdk/ProbedTable.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

class ReferenceMaker;

namespace MaxStandIn {

/// A reference target's dependents: one entry per reference held to the target, in the order the references were
/// made. A scene's material has as many dependents as the scene has nodes that use it, and they go one by one when
/// the scene is released: an entry is added and removed in constant time, and the others keep their order.
class DependentList {
public:
    /// Visits the entries in order.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ReferenceMaker*;
        using difference_type = std::ptrdiff_t;
        using pointer = ReferenceMaker* const*;
        using reference = ReferenceMaker* const&;

        Iterator() = default;
        Iterator(ReferenceMaker* const* at, ReferenceMaker* const* end)
            : mAt(at)
            , mEnd(end) {
            skipRemoved();
        }
        reference operator*() const { return *mAt; }
        Iterator& operator++() {
            ++mAt;
            skipRemoved();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        void skipRemoved() {
            while (mAt != mEnd && *mAt == nullptr) {
                ++mAt;
            }
        }
        ReferenceMaker* const* mAt = nullptr;
        ReferenceMaker* const* mEnd = nullptr;
    };

    void add(ReferenceMaker* maker);
    /// Removes the earliest entry of `maker`; nothing when it has none.
    void removeOne(ReferenceMaker* maker);
    void clear();
    bool contains(ReferenceMaker* maker) const;

    std::size_t size() const { return mLive; }
    bool empty() const { return mLive == 0; }
    Iterator begin() const { return {mEntries.data() + mFirst, mEntries.data() + mEntries.size()}; }
    Iterator end() const { return {mEntries.data() + mEntries.size(), mEntries.data() + mEntries.size()}; }

private:
    /// A maker's earliest entry by its number (the count of entries added before it).
    struct FirstPlace {
        ReferenceMaker* maker = nullptr;
        std::size_t number = 0;
        /// The maker has later entries too (see Index::later).
        bool several = false;
    };
    struct FirstPlaceKeys {
        static bool empty(const FirstPlace& place) { return place.maker == nullptr; }
        static std::size_t hash(const FirstPlace& place) { return std::hash<ReferenceMaker*>{}(place.maker); }
    };
    struct Index {
        ProbedTable<FirstPlace, FirstPlaceKeys> first;
        /// The later entries' numbers, earliest first, of makers with several.
        std::unordered_map<ReferenceMaker*, std::vector<std::size_t>> later;
    };
    /// A short list is searched; from this length on it keeps an index.
    static constexpr std::size_t INDEXED_FROM = 16;

    void indexEntry(ReferenceMaker* maker, std::size_t number);
    /// Null when the index has no entry of `maker`.
    FirstPlace* firstPlace(ReferenceMaker* maker) const;
    void buildIndex();
    /// Drops removed entries from the list's ends, and from within once they outnumber the live ones.
    void dropRemoved();

    /// Removed entries of a long list stay as null until dropRemoved; a short list has none.
    std::vector<ReferenceMaker*> mEntries;
    /// The number of mEntries' first entry.
    std::size_t mBase = 0;
    /// Every entry before it is removed.
    std::size_t mFirst = 0;
    std::size_t mLive = 0;
    std::unique_ptr<Index> mIndex;
};

} // namespace MaxStandIn
