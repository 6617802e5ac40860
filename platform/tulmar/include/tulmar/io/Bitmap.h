#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/math/Pixel.h"

namespace Tulmar {

/// A bitmap of pixels of type T, stored row by row without gaps: pixel (x, y) is at y * width + x.
/// `Tag` tells bitmaps of the same pixel type but different meaning apart; 0 is the plain bitmap.
template <typename T, int Tag = 0> class BitmapImpl {
public:
    BitmapImpl() = default;
    BitmapImpl(const i32 width, const i32 height, const T& fill = T())
        : mWidth(std::max(width, 0))
        , mHeight(std::max(height, 0)) {
        mPixels.resize(i32(i64(mWidth) * mHeight), fill);
    }

    /// A bitmap whose pixels have no value yet: for a caller that writes every one before reading any.
    static BitmapImpl forOverwrite(const i32 width, const i32 height) {
        BitmapImpl bitmap;
        bitmap.mWidth = std::max(width, 0);
        bitmap.mHeight = std::max(height, 0);
        bitmap.mPixels.resizeForOverwrite(i32(i64(bitmap.mWidth) * bitmap.mHeight));
        return bitmap;
    }

    i32 width() const { return mWidth; }
    i32 height() const { return mHeight; }
    Pixel size() const { return {mWidth, mHeight}; }
    bool isEmpty() const { return mPixels.empty(); }

    T& operator()(const i32 x, const i32 y) { return mPixels[y * mWidth + x]; }
    const T& operator()(const i32 x, const i32 y) const { return mPixels[y * mWidth + x]; }

    Stack<T>& pixels() { return mPixels; }
    const Stack<T>& pixels() const { return mPixels; }
    T* data() { return mPixels.data(); }
    const T* data() const { return mPixels.data(); }

    friend bool operator==(const BitmapImpl& a, const BitmapImpl& b) = default;

private:
    Stack<T> mPixels;
    i32 mWidth = 0;
    i32 mHeight = 0;
};

} // namespace Tulmar
