#pragma once

#include "tulmar/core/Types.h"

#include <functional>
#include <typeinfo>

namespace Tulmar {

/// A pointer to an object of a type this library does not know (a host node, a plug-in's
/// private record), tagged with a hash of the pointer's type so that it can only be read back
/// as that type. The handle neither owns nor dereferences the object.
class OpaqueHandle {
public:
    OpaqueHandle() = default;
    /// A handle of `pointer`, tagged with the type `T*`.
    template <typename T> static OpaqueHandle of(T* pointer) {
        return OpaqueHandle(const_cast<void*>(static_cast<const void*>(pointer)), typeHash<T>());
    }
    OpaqueHandle(void* pointer, const u64 typeHash)
        : mPointer(pointer)
        , mTypeHash(typeHash) {}

    /// The hash that `of<T>` stores: the same within a process for the same T, whichever
    /// library computes it.
    template <typename T> static u64 typeHash() { return u64(typeid(T*).hash_code()); }

    void* pointer() const { return mPointer; }
    u64 typeHash() const { return mTypeHash; }
    bool isNull() const { return mPointer == nullptr; }
    template <typename T> bool holds() const { return mTypeHash == typeHash<T>(); }
    /// The pointer when the handle was made for a `T*`, else null.
    template <typename T> T* get() const { return holds<T>() ? static_cast<T*>(mPointer) : nullptr; }

    friend bool operator==(const OpaqueHandle& a, const OpaqueHandle& b) = default;

private:
    void* mPointer = nullptr;
    u64 mTypeHash = 0;
};

} // namespace Tulmar

template <> struct std::hash<Tulmar::OpaqueHandle> {
    size_t operator()(const Tulmar::OpaqueHandle& handle) const noexcept {
        return std::hash<void*>()(handle.pointer()) ^ size_t(handle.typeHash() * 0x9e3779b97f4a7c15ull);
    }
};
