#include "maxsdk/DependentList.h"

#include <algorithm>
#include <cstdint>

namespace MaxStandIn {

void DependentList::add(ReferenceMaker* maker) {
    mEntries.push_back(maker);
    ++mLive;
    if (mIndex) {
        indexEntry(maker, mBase + mEntries.size() - 1);
    } else if (mEntries.size() >= INDEXED_FROM) {
        buildIndex();
    }
}

void DependentList::removeOne(ReferenceMaker* maker) {
    if (!mIndex) {
        if (const auto found = std::find(mEntries.begin(), mEntries.end(), maker); found != mEntries.end()) {
            mEntries.erase(found);
            --mLive;
        }
        return;
    }
    FirstPlaces::Slot* const slot = mIndex->first.find(maker);
    if (!slot) {
        return;
    }
    mEntries[slot->number - mBase] = nullptr;
    if (slot->several) {
        const auto later = mIndex->later.find(maker);
        slot->number = later->second.front();
        later->second.erase(later->second.begin());
        if (later->second.empty()) {
            mIndex->later.erase(later);
            slot->several = false;
        }
    } else {
        mIndex->first.erase(*slot);
    }
    --mLive;
    dropRemoved();
}

void DependentList::clear() {
    mEntries.clear();
    mBase = 0;
    mFirst = 0;
    mLive = 0;
    mIndex.reset();
}

bool DependentList::contains(ReferenceMaker* maker) const {
    if (mIndex) {
        return mIndex->first.contains(maker);
    }
    return std::find(mEntries.begin(), mEntries.end(), maker) != mEntries.end();
}

void DependentList::buildIndex() {
    mIndex = std::make_unique<Index>();
    for (std::size_t place = mFirst; place < mEntries.size(); ++place) {
        if (ReferenceMaker* maker = mEntries[place]) {
            indexEntry(maker, mBase + place);
        }
    }
}

void DependentList::indexEntry(ReferenceMaker* maker, const std::size_t number) {
    if (FirstPlaces::Slot* const slot = mIndex->first.find(maker)) {
        slot->several = true;
        mIndex->later[maker].push_back(number);
    } else {
        mIndex->first.insert(maker, number);
    }
}

void DependentList::dropRemoved() {
    if (mLive == 0) {
        // The numbers go on: the index may still be kept.
        mBase += mEntries.size();
        mEntries.clear();
        mFirst = 0;
        return;
    }
    while (mEntries[mFirst] == nullptr) {
        ++mFirst;
    }
    while (mEntries.back() == nullptr) {
        mEntries.pop_back();
    }
    // The front goes when it is the larger part, so that each entry is moved a bounded number of times; the numbers
    // of the others stay.
    if (mFirst > mEntries.size() - mFirst) {
        mEntries.erase(mEntries.begin(), mEntries.begin() + std::ptrdiff_t(mFirst));
        mBase += mFirst;
        mFirst = 0;
    }
    // Gaps within: renumbered, once they outnumber the live entries.
    const std::size_t gaps = mEntries.size() - mFirst - mLive;
    if (gaps > std::max(mLive, INDEXED_FROM)) {
        std::erase(mEntries, nullptr);
        mFirst = 0;
        buildIndex();
    }
}

namespace {

/// The table's least length: a list is indexed from 16 entries on.
constexpr std::size_t LEAST_SLOTS = 32;

} // namespace

DependentList::FirstPlaces::Slot* DependentList::FirstPlaces::find(ReferenceMaker* maker) {
    if (mSlots.empty()) {
        return nullptr;
    }
    Slot& slot = mSlots[place(maker)];
    return slot.maker ? &slot : nullptr;
}

bool DependentList::FirstPlaces::contains(ReferenceMaker* maker) const {
    return !mSlots.empty() && mSlots[place(maker)].maker != nullptr;
}

DependentList::FirstPlaces::Slot& DependentList::FirstPlaces::insert(ReferenceMaker* maker, const std::size_t number) {
    if ((mCount + 1) * 2 > mSlots.size()) {
        resize(std::max(LEAST_SLOTS, mSlots.size() * 2));
    }
    Slot& slot = mSlots[place(maker)];
    slot = Slot{maker, number, false};
    ++mCount;
    return slot;
}

void DependentList::FirstPlaces::erase(Slot& slot) {
    // The slots after it that could have been placed in it or before it move back, so that no search meets a gap
    // before what it looks for.
    const std::size_t mask = mSlots.size() - 1;
    std::size_t gap = std::size_t(&slot - mSlots.data());
    for (std::size_t next = (gap + 1) & mask; mSlots[next].maker; next = (next + 1) & mask) {
        const std::size_t wanted = home(mSlots[next].maker);
        // Moves when its home is not in (gap, next], cyclically.
        if (((next - wanted) & mask) >= ((next - gap) & mask)) {
            mSlots[gap] = mSlots[next];
            gap = next;
        }
    }
    mSlots[gap] = Slot{};
    --mCount;
    // A list that emptied out gives its memory back, a step at a time.
    if (mSlots.size() > LEAST_SLOTS && mCount * 8 < mSlots.size()) {
        resize(mSlots.size() / 2);
    }
}

std::size_t DependentList::FirstPlaces::home(ReferenceMaker* maker) const {
    // Makers are allocated objects: their low bits say little, a multiplication spreads the rest.
    const auto bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(maker)) * 0x9E3779B97F4A7C15ull;
    return std::size_t(bits ^ (bits >> 32)) & (mSlots.size() - 1);
}

std::size_t DependentList::FirstPlaces::place(ReferenceMaker* maker) const {
    const std::size_t mask = mSlots.size() - 1;
    std::size_t at = home(maker);
    while (mSlots[at].maker && mSlots[at].maker != maker) {
        at = (at + 1) & mask;
    }
    return at;
}

void DependentList::FirstPlaces::resize(const std::size_t capacity) {
    std::vector<Slot> former(capacity);
    former.swap(mSlots);
    for (const Slot& slot : former) {
        if (slot.maker) {
            mSlots[place(slot.maker)] = slot;
        }
    }
}

} // namespace MaxStandIn
