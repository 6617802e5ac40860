#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::DataObjects {

/// An enumeration known to the type database by name: its named values and its storage size (1 or 4 bytes).
class ExtendedEnumDefinition {
public:
    struct Item {
        String name;
        i32 value;
        friend bool operator==(const Item&, const Item&) = default;
    };

    ExtendedEnumDefinition(String name, i32 storageBytes, Stack<Item> items);

    const String& name() const { return mName; }
    i32 storageBytes() const { return mStorageBytes; }
    const Stack<Item>& items() const { return mItems; }
    Optional<String> nameOf(i32 value) const;
    Optional<i32> valueOf(const String& name) const;
    bool contains(const i32 value) const { return nameOf(value).has_value(); }

    bool sameAs(const ExtendedEnumDefinition& other) const;

private:
    String mName;
    i32 mStorageBytes;
    Stack<Item> mItems;
};

} // namespace Tulmar::DataObjects
