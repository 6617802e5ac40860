#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/Types.h"

#include <cstring>
#include <type_traits>
#include <unordered_map>

namespace Tulmar::Vantor {

/// What an attribute's bytes hold, so that a reader asking for the wrong type finds nothing.
enum class AttributeType : u8 {
    INT32 = 0,
    UINT32 = 1,
    UINT64 = 2,
    FLOAT = 3,
    /// Four floats.
    COLOR = 4,
    /// A Tulmar::OpaqueHandle.
    HANDLE = 5,
    /// A record of the writer's own layout (a particle record, a material state).
    RECORD = 6,
};

/// One attribute value: its type and its bytes.
class AttributeValue {
public:
    AttributeValue() = default;
    AttributeValue(const AttributeType type, Stack<Byte> bytes)
        : mType(type)
        , mBytes(std::move(bytes)) {}

    /// The bytes of a trivially copyable value.
    template <typename T> static AttributeValue of(const AttributeType type, const T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "attributes hold plain bytes");
        Stack<Byte> bytes;
        bytes.resize(i32(sizeof(T)));
        std::memcpy(bytes.data(), &value, sizeof(T));
        return AttributeValue(type, std::move(bytes));
    }

    AttributeType type() const { return mType; }
    const Stack<Byte>& bytes() const { return mBytes; }

    /// The value read back as T; nothing when the type differs or the bytes are too few for a T.
    template <typename T> Optional<T> as(const AttributeType type) const {
        static_assert(std::is_trivially_copyable_v<T>, "attributes hold plain bytes");
        if (type != mType || mBytes.size() < i32(sizeof(T))) {
            return NONE;
        }
        T value;
        std::memcpy(&value, mBytes.data(), sizeof(T));
        return value;
    }

    friend bool operator==(const AttributeValue& a, const AttributeValue& b) = default;

private:
    AttributeType mType = AttributeType::RECORD;
    Stack<Byte> mBytes;
};

/// The attributes of one instance by key hash. A stored value keeps its address until it is replaced or the set
/// is cleared, so that shading code can hold the pointer that `find` hands out.
class AttributeSet : public Noncopyable {
public:
    AttributeSet() = default;

    /// Stores (or replaces) the value under the hash.
    void set(u64 hash, AttributeValue value);
    void clear() { mEntries.clear(); }
    i32 size() const { return i32(mEntries.size()); }

    const AttributeValue* get(u64 hash) const;
    /// The shading-time form of a look-up: a pointer to the pointer to the stored bytes, or null when absent.
    const void* const* find(u64 hash) const;
    Stack<u64> hashes() const;

private:
    struct Entry {
        AttributeValue value;
        const void* address = nullptr;
    };
    std::unordered_map<u64, Entry> mEntries;
};

} // namespace Tulmar::Vantor
