#pragma once

#include "tulmar/core/Memory.h"
#include "tulmar/core/Types.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Tulmar {

/// Growable array: a pointer, a 32-bit count and a 32-bit capacity. When full it grows to
/// max(count + 1, 1.5 * capacity), so capacities from empty run 1, 2, 3, 4, 6, 9, ...
/// The elements are at least 16-byte aligned.
template <typename T> class Stack {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    Stack() = default;
    Stack(std::initializer_list<T> items) {
        reserve(i32(items.size()));
        for (const T& item : items) {
            push(item);
        }
    }
    Stack(const Stack& other) {
        reserve(other.mCount);
        for (const T& item : other) {
            push(item);
        }
    }
    Stack(Stack&& other) noexcept
        : mData(std::exchange(other.mData, nullptr))
        , mCount(std::exchange(other.mCount, 0))
        , mCapacity(std::exchange(other.mCapacity, 0)) {}
    Stack& operator=(const Stack& other) {
        if (this != &other) {
            Stack copy(other);
            swap(copy);
        }
        return *this;
    }
    Stack& operator=(Stack&& other) noexcept {
        if (this != &other) {
            destroyAll();
            mData = std::exchange(other.mData, nullptr);
            mCount = std::exchange(other.mCount, 0);
            mCapacity = std::exchange(other.mCapacity, 0);
        }
        return *this;
    }
    ~Stack() { destroyAll(); }

    /// The capacity a stack of `capacity` grows to when it must hold `needed` items.
    static i32 grownCapacity(const i32 capacity, const i32 needed) {
        return std::max(needed, i32(i64(capacity) * 3 / 2));
    }

    i32 size() const { return mCount; }
    i32 capacity() const { return mCapacity; }
    bool empty() const { return mCount == 0; }
    T* data() { return mData; }
    const T* data() const { return mData; }

    T& operator[](const i32 index) { return mData[index]; }
    const T& operator[](const i32 index) const { return mData[index]; }
    T& back() { return mData[mCount - 1]; }
    const T& back() const { return mData[mCount - 1]; }

    iterator begin() { return mData; }
    iterator end() { return mData + mCount; }
    const_iterator begin() const { return mData; }
    const_iterator end() const { return mData + mCount; }

    template <typename... Args> T& emplace(Args&&... args) {
        if (mCount == mCapacity) {
            // Build first: args may refer to an element that the reallocation moves.
            T item(std::forward<Args>(args)...);
            reallocate(grownCapacity(mCapacity, mCount + 1));
            return *new (mData + mCount++) T(std::move(item));
        }
        return *new (mData + mCount++) T(std::forward<Args>(args)...);
    }
    T& push(const T& item) { return emplace(item); }
    T& push(T&& item) { return emplace(std::move(item)); }

    T pop() {
        T item = std::move(mData[mCount - 1]);
        mData[--mCount].~T();
        return item;
    }

    void reserve(const i32 capacity) {
        if (capacity > mCapacity) {
            reallocate(capacity);
        }
    }

    void resize(const i32 count, const T& value = T()) {
        if (count > mCapacity) {
            const T copy(value); // `value` may be an element that the reallocation moves
            reallocate(count);
            resize(count, copy);
            return;
        }
        while (mCount < count) {
            new (mData + mCount++) T(value);
        }
        while (mCount > count) {
            mData[--mCount].~T();
        }
    }

    /// Sets the count without giving new items a value, for plain data (pixels, pixel planes) that the caller writes
    /// whole before reading: the pages of a large block are then first touched by whoever fills them.
    void resizeForOverwrite(const i32 count)
        requires std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>
    {
        reserve(count);
        mCount = count;
    }

    void clear() {
        std::destroy_n(mData, mCount);
        mCount = 0;
    }

    void insert(const i32 index, T item) {
        emplace(std::move(item));
        std::rotate(mData + index, mData + mCount - 1, mData + mCount);
    }

    void removeAt(const i32 index) {
        std::move(mData + index + 1, mData + mCount, mData + index);
        mData[--mCount].~T();
    }

    i32 find(const T& item) const {
        for (i32 i = 0; i < mCount; ++i) {
            if (mData[i] == item) {
                return i;
            }
        }
        return -1;
    }
    bool contains(const T& item) const { return find(item) >= 0; }

    void swap(Stack& other) noexcept {
        std::swap(mData, other.mData);
        std::swap(mCount, other.mCount);
        std::swap(mCapacity, other.mCapacity);
    }

    friend bool operator==(const Stack& a, const Stack& b) {
        return a.mCount == b.mCount && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    // Element storage comes from the library's allocator (and so counts in its statistics),
    // aligned for vectorised access to pixel and vertex arrays.
    static constexpr size_t ALIGNMENT = std::max<size_t>(16, alignof(T));

    void reallocate(const i32 capacity) {
        T* data = static_cast<T*>(tulmarMalloc(sizeof(T) * size_t(capacity), ALIGNMENT));
        std::uninitialized_move_n(mData, mCount, data);
        std::destroy_n(mData, mCount);
        tulmarFree(mData);
        mData = data;
        mCapacity = capacity;
    }

    void destroyAll() {
        std::destroy_n(mData, mCount);
        tulmarFree(mData);
        mData = nullptr;
        mCount = mCapacity = 0;
    }

    T* mData = nullptr;
    i32 mCount = 0;
    i32 mCapacity = 0;
};

} // namespace Tulmar
