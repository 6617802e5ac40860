/*
 * Brings key texts into one form before hashing, so that writers and readers meet.
 */
#include "VantorMaxShared/maps/AttributeKeys.h"

namespace Tulmar::Vantor {

u64 hashAttributeKey(const String& key) {
    return hashAttributeKey(key.toAscii());
}

u64 userPropertyKey(const String& name) {
    // Lower-casing makes names that differ only in case share a key: "Dirt" and "dirt" both hash
    // "shadLib.instUser.dirt".
    return hashAttributeKey(String::fromAscii(AttributeKeys::USER_PROPERTY_PREFIX) + name.toLower());
}

} // namespace Tulmar::Vantor
