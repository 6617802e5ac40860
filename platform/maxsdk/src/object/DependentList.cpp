#include "maxsdk/DependentList.h"

#include <algorithm>

namespace MaxStandIn {

void DependentList::add(ReferenceMaker* maker) {
    mEntries.push_back(maker);
    ++mLive;
    if (mIndex) {
        const std::size_t number = mBase + mEntries.size() - 1;
        if (const auto [found, added] = mIndex->try_emplace(maker, Places{number, {}}); !added) {
            found->second.later.push_back(number);
        }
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
    const auto found = mIndex->find(maker);
    if (found == mIndex->end()) {
        return;
    }
    Places& places = found->second;
    mEntries[places.first - mBase] = nullptr;
    if (places.later.empty()) {
        mIndex->erase(found);
    } else {
        places.first = places.later.front();
        places.later.erase(places.later.begin());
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
        return mIndex->count(maker) != 0;
    }
    return std::find(mEntries.begin(), mEntries.end(), maker) != mEntries.end();
}

void DependentList::buildIndex() {
    mIndex = std::make_unique<Index>();
    for (std::size_t place = mFirst; place < mEntries.size(); ++place) {
        if (ReferenceMaker* maker = mEntries[place]) {
            const std::size_t number = mBase + place;
            if (const auto [found, added] = mIndex->try_emplace(maker, Places{number, {}}); !added) {
                found->second.later.push_back(number);
            }
        }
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

} // namespace MaxStandIn
