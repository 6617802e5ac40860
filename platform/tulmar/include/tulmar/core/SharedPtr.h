#pragma once

#include "tulmar/core/Memory.h"
#include "tulmar/core/Types.h"

#include <algorithm>
#include <atomic>
#include <compare>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Tulmar {

template <typename T> class SharedPtr;
template <typename T> class WeakPtr;
template <typename T> class EnableSharedFromThis;

namespace Detail {

/// The one control block of a shared object: strong and weak counts that start at 1 each.
/// The strong references together hold one weak reference, so the block outlives the object
/// while any WeakPtr remains.
class SharedBlock {
public:
    SharedBlock() = default;
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    void addStrong() noexcept { mStrong.fetch_add(1, std::memory_order_relaxed); }
    /// Takes a strong reference unless the object is already gone (for WeakPtr::lock).
    bool tryAddStrong() noexcept {
        i32 count = mStrong.load(std::memory_order_relaxed);
        while (count > 0) {
            if (mStrong.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel, std::memory_order_relaxed)) {
                return true;
            }
        }
        return false;
    }
    void releaseStrong() noexcept {
        if (mStrong.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            disposeObject();
            releaseWeak();
        }
    }
    void addWeak() noexcept { mWeak.fetch_add(1, std::memory_order_relaxed); }
    void releaseWeak() noexcept {
        if (mWeak.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            destroyBlock();
        }
    }
    i32 strongCount() const noexcept { return mStrong.load(std::memory_order_relaxed); }

protected:
    virtual ~SharedBlock() = default;

private:
    virtual void disposeObject() noexcept = 0;
    virtual void destroyBlock() noexcept = 0;

    std::atomic<i32> mStrong{1};
    std::atomic<i32> mWeak{1};
};

/// Block of an object created elsewhere: keeps the pointer and the deleter that frees it.
template <typename Y, typename D> class PointerBlock final : public SharedBlock {
public:
    PointerBlock(Y* pointer, const D& deleter)
        : mPointer(pointer)
        , mDeleter(deleter) {}

private:
    void disposeObject() noexcept override { mDeleter(mPointer); }
    void destroyBlock() noexcept override { delete this; }

    Y* mPointer;
    D mDeleter;
};

/// Block and object in one allocation from tulmarMalloc: the object follows the block at a
/// 16-byte (or stricter) boundary.
template <typename T> class InplaceBlock final : public SharedBlock {
public:
    static constexpr size_t ALIGNMENT = std::max<size_t>(16, alignof(T));

    template <typename... Args> explicit InplaceBlock(Args&&... args) {
        ::new (static_cast<void*>(mStorage)) T(std::forward<Args>(args)...);
    }
    T* object() noexcept { return std::launder(reinterpret_cast<T*>(mStorage)); }

private:
    void disposeObject() noexcept override { object()->~T(); }
    void destroyBlock() noexcept override {
        this->~InplaceBlock();
        tulmarFree(this);
    }

    alignas(ALIGNMENT) unsigned char mStorage[sizeof(T)];
};

/// Matches exactly when a pointer converts to one unambiguous EnableSharedFromThis base.
template <typename X> const EnableSharedFromThis<X>* selfBase(const EnableSharedFromThis<X>* base) {
    return base;
}

struct AdoptStrong {};

} // namespace Detail

/// Shared ownership of an object through one atomic control block. A null pointer handed to a
/// constructor yields an empty SharedPtr and its deleter is never called.
/// One SharedPtr object is not safe to change from several threads at once; separate copies are.
template <typename T> class SharedPtr {
public:
    using element_type = T;

    SharedPtr() noexcept = default;
    SharedPtr(std::nullptr_t) noexcept {}

    template <typename Y>
    requires std::is_convertible_v<Y*, T*>
    explicit SharedPtr(Y* pointer)
        : SharedPtr(pointer, std::default_delete<Y>()) {}

    /// Takes ownership of `pointer`; `deleter(pointer)` runs when the last strong reference goes.
    /// If the control block cannot be allocated, the deleter runs at once and bad_alloc escapes.
    template <typename Y, typename D>
    requires std::is_convertible_v<Y*, T*> && std::is_invocable_v<D&, Y*> SharedPtr(Y* pointer, D deleter) {
        if (!pointer) {
            return;
        }
        try {
            mBlock = new Detail::PointerBlock<Y, D>(pointer, deleter);
        } catch (...) {
            deleter(pointer);
            throw;
        }
        mPointer = pointer;
        adoptSelfReference(pointer);
    }

    /// Shares `owner`'s control block but points at `pointer` (a part of the owned object or a
    /// cast of it).
    template <typename Y>
    SharedPtr(const SharedPtr<Y>& owner, T* pointer) noexcept
        : mPointer(pointer)
        , mBlock(owner.mBlock) {
        if (mBlock) {
            mBlock->addStrong();
        }
    }

    SharedPtr(const SharedPtr& other) noexcept
        : SharedPtr(other, other.mPointer) {}
    template <typename Y>
    requires std::is_convertible_v<Y*, T*> SharedPtr(const SharedPtr<Y>& other)
    noexcept
        : SharedPtr(other, other.mPointer) {}

    SharedPtr(SharedPtr&& other) noexcept
        : mPointer(std::exchange(other.mPointer, nullptr))
        , mBlock(std::exchange(other.mBlock, nullptr)) {}
    template <typename Y>
    requires std::is_convertible_v<Y*, T*> SharedPtr(SharedPtr<Y>&& other)
    noexcept
        : mPointer(std::exchange(other.mPointer, nullptr))
        , mBlock(std::exchange(other.mBlock, nullptr)) {}

    ~SharedPtr() {
        if (mBlock) {
            mBlock->releaseStrong();
        }
    }

    /// One assignment for copies, moves, conversions and nullptr.
    SharedPtr& operator=(SharedPtr other) noexcept {
        swap(other);
        return *this;
    }

    void reset() noexcept { SharedPtr().swap(*this); }
    template <typename Y> void reset(Y* pointer) { SharedPtr(pointer).swap(*this); }
    template <typename Y, typename D> void reset(Y* pointer, D deleter) {
        SharedPtr(pointer, std::move(deleter)).swap(*this);
    }

    void swap(SharedPtr& other) noexcept {
        std::swap(mPointer, other.mPointer);
        std::swap(mBlock, other.mBlock);
    }

    T* get() const noexcept { return mPointer; }
    T* operator->() const noexcept { return mPointer; }
    template <typename U = T>
    requires(!std::is_void_v<U>) U& operator*() const noexcept { return *mPointer; }
    explicit operator bool() const noexcept { return mPointer != nullptr; }
    /// Strong references to the object (0 when empty).
    i32 useCount() const noexcept { return mBlock ? mBlock->strongCount() : 0; }

private:
    template <typename U> friend class SharedPtr;
    template <typename U> friend class WeakPtr;
    template <typename U, typename... Args> friend SharedPtr<U> makeShared(Args&&... args);

    SharedPtr(T* pointer, Detail::SharedBlock* block, Detail::AdoptStrong) noexcept
        : mPointer(pointer)
        , mBlock(block) {}

    template <typename Y> void adoptSelfReference(Y* pointer) noexcept {
        if constexpr (requires { Detail::selfBase(pointer); }) {
            const auto* base = Detail::selfBase(pointer);
            using Self = typename std::remove_cvref_t<decltype(*base)>::SelfType;
            if (base->mWeakThis.expired()) {
                base->mWeakThis = WeakPtr<Self>(const_cast<Self*>(static_cast<const Self*>(pointer)), mBlock);
            }
        }
    }

    T* mPointer = nullptr;
    Detail::SharedBlock* mBlock = nullptr;
};

/// Creates a T in one 16-aligned allocation together with its control block.
template <typename T, typename... Args> SharedPtr<T> makeShared(Args&&... args) {
    using Block = Detail::InplaceBlock<T>;
    void* memory = tulmarMalloc(sizeof(Block), Block::ALIGNMENT);
    Block* block = nullptr;
    try {
        block = ::new (memory) Block(std::forward<Args>(args)...);
    } catch (...) {
        tulmarFree(memory);
        throw;
    }
    SharedPtr<T> result(block->object(), block, Detail::AdoptStrong());
    result.adoptSelfReference(block->object());
    return result;
}

/// A reference that does not keep the object alive; lock() gives a SharedPtr while it lives.
template <typename T> class WeakPtr {
public:
    using element_type = T;

    WeakPtr() noexcept = default;
    template <typename Y>
    requires std::is_convertible_v<Y*, T*> WeakPtr(const SharedPtr<Y>& shared)
    noexcept
        : WeakPtr(shared.mPointer, shared.mBlock) {}
    WeakPtr(const WeakPtr& other) noexcept
        : WeakPtr(other.mPointer, other.mBlock) {}
    // The object may be gone already; converting its pointer (through a virtual base, say)
    // is safe only while it is locked.
    template <typename Y>
    requires std::is_convertible_v<Y*, T*> WeakPtr(const WeakPtr<Y>& other)
    noexcept
        : WeakPtr(other.lock().get(), other.mBlock) {}
    WeakPtr(WeakPtr&& other) noexcept
        : mPointer(std::exchange(other.mPointer, nullptr))
        , mBlock(std::exchange(other.mBlock, nullptr)) {}
    template <typename Y>
    requires std::is_convertible_v<Y*, T*> WeakPtr(WeakPtr<Y>&& other)
    noexcept
        : mPointer(other.lock().get())
        , mBlock(std::exchange(other.mBlock, nullptr)) {
        other.mPointer = nullptr;
    }

    ~WeakPtr() {
        if (mBlock) {
            mBlock->releaseWeak();
        }
    }

    WeakPtr& operator=(WeakPtr other) noexcept {
        swap(other);
        return *this;
    }

    void reset() noexcept { WeakPtr().swap(*this); }
    void swap(WeakPtr& other) noexcept {
        std::swap(mPointer, other.mPointer);
        std::swap(mBlock, other.mBlock);
    }

    /// A strong reference, or an empty SharedPtr once the object is gone.
    SharedPtr<T> lock() const noexcept {
        if (mBlock && mBlock->tryAddStrong()) {
            return SharedPtr<T>(mPointer, mBlock, Detail::AdoptStrong());
        }
        return SharedPtr<T>();
    }
    bool expired() const noexcept { return useCount() == 0; }
    i32 useCount() const noexcept { return mBlock ? mBlock->strongCount() : 0; }

private:
    template <typename U> friend class WeakPtr;
    template <typename U> friend class SharedPtr;

    WeakPtr(T* pointer, Detail::SharedBlock* block) noexcept
        : mPointer(pointer)
        , mBlock(block) {
        if (mBlock) {
            mBlock->addWeak();
        }
    }

    T* mPointer = nullptr;
    Detail::SharedBlock* mBlock = nullptr;
};

/// Base of classes that hand out shared references to themselves. The weak self reference is
/// set when the object is first put into a SharedPtr (or made by makeShared).
template <typename T> class EnableSharedFromThis {
public:
    /// Throws std::bad_weak_ptr when no SharedPtr owns the object (for example in its constructor).
    SharedPtr<T> sharedFromThis() { return sharedOrThrow(mWeakThis); }
    SharedPtr<const T> sharedFromThis() const { return sharedOrThrow(WeakPtr<const T>(mWeakThis)); }
    WeakPtr<T> weakFromThis() noexcept { return mWeakThis; }
    WeakPtr<const T> weakFromThis() const noexcept { return mWeakThis; }

protected:
    EnableSharedFromThis() noexcept = default;
    // A copy is a new object: it gets its own self reference when it is shared.
    EnableSharedFromThis(const EnableSharedFromThis&) noexcept {}
    EnableSharedFromThis& operator=(const EnableSharedFromThis&) noexcept { return *this; }
    ~EnableSharedFromThis() = default;

private:
    template <typename U> friend class SharedPtr;
    using SelfType = T;

    template <typename U> static SharedPtr<U> sharedOrThrow(const WeakPtr<U>& weak) {
        SharedPtr<U> shared = weak.lock();
        if (!shared) {
            throw std::bad_weak_ptr();
        }
        return shared;
    }

    mutable WeakPtr<T> mWeakThis;
};

template <typename T, typename U> bool operator==(const SharedPtr<T>& a, const SharedPtr<U>& b) noexcept {
    return a.get() == b.get();
}
template <typename T> bool operator==(const SharedPtr<T>& a, std::nullptr_t) noexcept {
    return !a;
}
template <typename T, typename U>
std::strong_ordering operator<=>(const SharedPtr<T>& a, const SharedPtr<U>& b) noexcept {
    return std::compare_three_way()(a.get(), b.get());
}
template <typename T> std::strong_ordering operator<=>(const SharedPtr<T>& a, std::nullptr_t) noexcept {
    return std::compare_three_way()(a.get(), static_cast<T*>(nullptr));
}

template <typename T, typename U> SharedPtr<T> staticPointerCast(const SharedPtr<U>& pointer) noexcept {
    return SharedPtr<T>(pointer, static_cast<T*>(pointer.get()));
}

/// Empty when the object is not a T.
template <typename T, typename U> SharedPtr<T> dynamicPointerCast(const SharedPtr<U>& pointer) noexcept {
    if (T* cast = dynamic_cast<T*>(pointer.get())) {
        return SharedPtr<T>(pointer, cast);
    }
    return SharedPtr<T>();
}

} // namespace Tulmar

template <typename T> struct std::hash<Tulmar::SharedPtr<T>> {
    size_t operator()(const Tulmar::SharedPtr<T>& pointer) const noexcept { return std::hash<T*>()(pointer.get()); }
};
