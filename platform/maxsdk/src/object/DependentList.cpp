#include "maxsdk/DependentList.h"

#include <algorithm>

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
    FirstPlace* const slot = firstPlace(maker);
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
        return firstPlace(maker) != nullptr;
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
    if (FirstPlace* const slot = firstPlace(maker)) {
        slot->several = true;
        mIndex->later[maker].push_back(number);
    } else {
        mIndex->first.insert(FirstPlace{maker, number, false});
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

DependentList::FirstPlace* DependentList::firstPlace(ReferenceMaker* maker) const {
    return mIndex->first.find(std::hash<ReferenceMaker*>{}(maker),
                              [maker](const FirstPlace& place) { return place.maker == maker; });
}

} // namespace MaxStandIn
