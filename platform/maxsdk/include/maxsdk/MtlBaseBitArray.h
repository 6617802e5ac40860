#pragma once

#include "maxsdk/Types.h"

#include <vector>

/// A resizable array of bits; reading outside the array gives 0 and setting outside it does nothing.
class BitArray {
public:
    BitArray() = default;
    explicit BitArray(const int n) { SetSize(n); }

    int GetSize() const { return int(mBits.size()); }
    /// Grows with cleared bits (or shrinks); `save` keeps the bits that remain.
    void SetSize(const int n, const int save = 0) {
        if (!save) {
            mBits.clear();
        }
        mBits.resize(size_t(n < 0 ? 0 : n), false);
    }
    int operator[](const int i) const { return i >= 0 && i < GetSize() && mBits[size_t(i)] ? 1 : 0; }
    void Set(const int i) { Set(i, 1); }
    void Set(const int i, const int on) {
        if (i >= 0 && i < GetSize()) {
            mBits[size_t(i)] = on != 0;
        }
    }
    void Clear(const int i) { Set(i, 0); }
    void SetAll() { mBits.assign(mBits.size(), true); }
    void ClearAll() { mBits.assign(mBits.size(), false); }
    int NumberSet() const {
        int n = 0;
        for (const bool bit : mBits) {
            n += bit ? 1 : 0;
        }
        return n;
    }
    bool IsEmpty() const { return NumberSet() == 0; }
    friend bool operator==(const BitArray& a, const BitArray& b) { return a.mBits == b.mBits; }

private:
    std::vector<bool> mBits;
};
