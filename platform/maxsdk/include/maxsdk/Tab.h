/*
 * Two growable arrays, each over its own std::vector, that differ in index type and in the
 * exception a bad index raises. Tab counts in int and sends indexed access through one shared
 * check, while the second class takes size_t and compares in place. Iteration uses raw pointers
 * without a check, and growth may leave these and earlier element references dangling.
 */
#pragma once

#include "maxsdk/Exceptions.h"

#include <algorithm>
#include <vector>

/// The SDK's table of plain values. Indexing outside the table raises TabOutOfRangeException.
template <typename T> class Tab {
public:
    int Count() const { return int(mItems.size()); }
    // A negative n empties the table; added items are value-initialised (zero for numbers), and
    // the unnamed flag has no effect.
    void SetCount(const int n, const bool = true) { mItems.resize(size_t(std::max(n, 0))); }
    // Reserves capacity only: Count() stays the same, so indices beyond it still raise.
    void Resize(const int n) { mItems.reserve(size_t(std::max(n, 0))); }
    void ZeroCount() { mItems.clear(); }
    /// Appends n items from `items`; returns the index of the first.
    int Append(const int n, const T* items, const int = 0) {
        // Read before inserting: with 3 items, appending 2 returns 3.
        const int at = Count();
        mItems.insert(mItems.end(), items, items + n);
        return at;
    }
    /// Inserts n items at `at`; returns `at`.
    int Insert(const int at, const int n, const T* items) {
        mItems.insert(mItems.begin() + at, items, items + n);
        return at;
    }
    /// Deletes n items from `start`; returns the new count.
    int Delete(const int start, const int n) {
        // Clamped to the table: with 5 items, Delete(3, 10) removes two and returns 3.
        const int end = std::min(Count(), start + n);
        if (start >= 0 && start < end) {
            mItems.erase(mItems.begin() + start, mItems.begin() + end);
        }
        return Count();
    }
    T& operator[](const int i) { return mItems[checked(i)]; }
    const T& operator[](const int i) const { return mItems[checked(i)]; }
    // Index Count() raises too, so this cannot give a one-past-the-end pointer.
    T* Addr(const int i) { return &mItems[checked(i)]; }
    T* begin() { return mItems.data(); }
    T* end() { return mItems.data() + mItems.size(); }
    const T* begin() const { return mItems.data(); }
    const T* end() const { return mItems.data() + mItems.size(); }

private:
    size_t checked(const int i) const {
        if (i < 0 || i >= Count()) {
            throw MaxSDK::Util::TabOutOfRangeException();
        }
        return size_t(i);
    }
    std::vector<T> mItems;
};

namespace MaxSDK {

/// The SDK's growable array with checked access.
template <typename T> class Array {
public:
    size_t length() const { return mItems.size(); }
    bool isEmpty() const { return mItems.empty(); }
    void append(const T& item) { mItems.push_back(item); }
    void setLengthUsed(const size_t n) { mItems.resize(n); }
    void removeAll() { mItems.clear(); }
    T& at(const size_t i) {
        // One comparison suffices, since a negative int converts to a huge size_t.
        if (i >= mItems.size()) {
            throw Util::OutOfRangeException(L"Argument index out of bounds, passed into a MaxSDK::Array::at()");
        }
        return mItems[i];
    }
    T& operator[](const size_t i) {
        if (i >= mItems.size()) {
            throw Util::OutOfRangeException(L"Argument index out of bounds, passed into a MaxSDK::Array::operator[]");
        }
        return mItems[i];
    }
    // Borrows the non-const overload to share its check; nothing is modified.
    const T& operator[](const size_t i) const { return const_cast<Array&>(*this)[i]; }
    T* begin() { return mItems.data(); }
    T* end() { return mItems.data() + mItems.size(); }

private:
    std::vector<T> mItems;
};

} // namespace MaxSDK
