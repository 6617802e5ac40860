#pragma once

#include "tulmar/core/SharedPtr.h"

#include <type_traits>

namespace Tulmar {

/// A shared handle to an entity, as a property value: two holders are equal when they hold the same object.
template <typename T> class EntityHolder {
public:
    EntityHolder() = default;
    EntityHolder(SharedPtr<T> pointer)
        : mPointer(std::move(pointer)) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> EntityHolder(const EntityHolder<U>& other)
        : mPointer(other.pointer()) {}

    const SharedPtr<T>& pointer() const { return mPointer; }
    T* get() const { return mPointer.get(); }
    T* operator->() const { return mPointer.get(); }
    T& operator*() const { return *mPointer; }
    explicit operator bool() const { return mPointer.get() != nullptr; }

    template <typename U> friend bool operator==(const EntityHolder& a, const EntityHolder<U>& b) {
        return a.get() == b.get();
    }

private:
    SharedPtr<T> mPointer;
};

} // namespace Tulmar
