/*
 * Holds the named integer values of an enumeration and translates between name and value by
 * walking one item list, whose uniqueness the constructor asserts.
 */
#include "tulmar/data/ExtendedEnum.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::DataObjects {

ExtendedEnumDefinition::ExtendedEnumDefinition(String name, const i32 storageBytes, Stack<Item> items)
    : mName(std::move(name))
    , mStorageBytes(storageBytes)
    , mItems(std::move(items)) {
    TULMAR_ASSERT(storageBytes == 1 || storageBytes == 4);
    for (i32 i = 0; i < mItems.size(); ++i) {
        // Comparing with the earlier items alone covers each pair once: item 2 is checked against
        // items 0 and 1.
        for (i32 j = 0; j < i; ++j) {
            // A repeated name or value would make the name of a value (or the reverse) ambiguous.
            TULMAR_ASSERT(mItems[i].name != mItems[j].name && mItems[i].value != mItems[j].value);
        }
    }
}

Optional<String> ExtendedEnumDefinition::nameOf(const i32 value) const {
    for (const Item& item : mItems) {
        if (item.value == value) {
            return item.name;
        }
    }
    return NONE;
}

Optional<i32> ExtendedEnumDefinition::valueOf(const String& name) const {
    for (const Item& item : mItems) {
        if (item.name == name) {
            return item.value;
        }
    }
    return NONE;
}

// TypeDatabase asserts this when a type is registered again, so the storage size has to agree as
// well as the names and values.
bool ExtendedEnumDefinition::sameAs(const ExtendedEnumDefinition& other) const {
    return mName == other.mName && mStorageBytes == other.mStorageBytes && mItems == other.mItems;
}

} // namespace Tulmar::DataObjects
