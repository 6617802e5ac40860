#pragma once

#include "base/image/ItemInterfaceCommon.h"
#include "tulmar/core/Exception.h"
#include "tulmar/core/Stack.h"
#include "tulmar/math/Pixel.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Tulmar::Vantor {

/// One named pixel channel: width × height values, row-major, rows without gaps.
class IChannel : public ItemInterfaceCommon<IChannel> {
public:
    virtual u32 getWidth() const = 0;
    virtual u32 getHeight() const = 0;
    virtual i64 getValueCount() const = 0;
    void resize(const Pixel& size) { resize(u32(size.x), u32(size.y)); }
    virtual void resize(u32 width, u32 height) = 0;
};

/// Most values one channel can hold (its storage counts in signed 32 bits).
inline constexpr i64 MAX_CHANNEL_VALUES = std::numeric_limits<i32>::max();

template <typename T> class Channel final : public IChannel {
public:
    explicit Channel(String name)
        : mName(std::move(name)) {}

    std::unique_ptr<IChannel> clone() const override {
        auto copy = std::make_unique<Channel>(mName);
        copy->mData = mData;
        copy->mWidth = mWidth;
        copy->mHeight = mHeight;
        return copy;
    }
    std::unique_ptr<IChannel> moveOut() override {
        auto moved = std::make_unique<Channel>(mName);
        moved->mData = std::move(mData);
        moved->mWidth = std::exchange(mWidth, 0);
        moved->mHeight = std::exchange(mHeight, 0);
        mData = Stack<T>();
        return moved;
    }
    const String& getName() const override { return mName; }
    u32 getWidth() const override { return mWidth; }
    u32 getHeight() const override { return mHeight; }
    i64 getValueCount() const override { return mData.size(); }
    using IChannel::resize;

    /// Grows the storage by at least half its capacity and returns memory once the size falls below 90 % of the old
    /// one. New values are not meaningful: callers overwrite every value. A size beyond one channel's limit stops.
    void resize(const u32 width, const u32 height) override { resizeStorage(width, height, true); }

    /// As resize, but new values are left unset: for a decoder that writes every value, which then touches each page
    /// of the storage first (on its own threads) instead of a zero-fill on this one.
    void resizeForOverwrite(const u32 width, const u32 height) { resizeStorage(width, height, false); }

    T* data() { return mData.data(); }
    const T* data() const { return mData.data(); }
    i32 capacity() const { return mData.capacity(); }
    T& operator[](const i64 index) { return mData[i32(index)]; }
    const T& operator[](const i64 index) const { return mData[i32(index)]; }

private:
    void resizeStorage(const u32 width, const u32 height, const bool initialise) {
        if (width == mWidth && height == mHeight) {
            return;
        }
        const i64 wanted = i64(width) * i64(height);
        TULMAR_ASSERT(wanted <= MAX_CHANNEL_VALUES);
        const i32 n = i32(wanted);
        const i32 oldCount = mData.size();
        mWidth = width;
        mHeight = height;
        if (n > oldCount && mData.capacity() < n) {
            const i64 grown = i64(mData.capacity()) + mData.capacity() / 2;
            mData.reserve(i32(std::min<i64>(std::max<i64>(n, grown), MAX_CHANNEL_VALUES)));
        }
        if (f32(n) < 0.9f * f32(oldCount) && mData.capacity() > n) {
            Stack<T> smaller;
            smaller.resizeForOverwrite(n);
            std::copy_n(mData.data(), n, smaller.data());
            mData = std::move(smaller);
        } else if (initialise || n <= oldCount) {
            mData.resize(n);
        } else {
            mData.resizeForOverwrite(n);
        }
    }

    String mName;
    Stack<T> mData;
    u32 mWidth = 0;
    u32 mHeight = 0;
};

using FloatChannel = Channel<f32>;
using UIntChannel = Channel<u32>;

} // namespace Tulmar::Vantor
