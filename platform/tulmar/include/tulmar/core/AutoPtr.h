#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Tulmar {

/// Sole ownership of a heap object: move-only, deletes the object when it goes or is reset.
template <typename T> class AutoPtr {
public:
    AutoPtr() noexcept = default;
    AutoPtr(std::nullptr_t) noexcept {}
    explicit AutoPtr(T* pointer) noexcept
        : mPointer(pointer) {}
    AutoPtr(AutoPtr&& other) noexcept
        : mPointer(other.release()) {}
    template <typename Y>
    requires std::is_convertible_v<Y*, T*> AutoPtr(AutoPtr<Y>&& other)
    noexcept
        : mPointer(other.release()) {}
    AutoPtr(const AutoPtr&) = delete;
    ~AutoPtr() { delete mPointer; }

    /// Moves, conversions from AutoPtr<Derived> and nullptr.
    AutoPtr& operator=(AutoPtr other) noexcept {
        std::swap(mPointer, other.mPointer);
        return *this;
    }

    /// Deletes the current object (if any) and owns `pointer` instead.
    void reset(T* pointer = nullptr) noexcept {
        T* old = std::exchange(mPointer, pointer);
        delete old;
    }
    /// Gives up ownership without deleting.
    [[nodiscard]] T* release() noexcept { return std::exchange(mPointer, nullptr); }

    T* get() const noexcept { return mPointer; }
    T* operator->() const noexcept { return mPointer; }
    T& operator*() const noexcept { return *mPointer; }
    explicit operator bool() const noexcept { return mPointer != nullptr; }

private:
    T* mPointer = nullptr;
};

} // namespace Tulmar
