/*
 * Turns attribute names into 64-bit keys by mixing in one byte at a time, so the result depends on
 * byte order.
 */
#include "vantor/scene/AttributeKey.h"

namespace Tulmar::Vantor {

u64 hashCoreAttributeKey(const std::string_view bytes) {
    u64 h = 0xcbf29ce484222325ull;
    for (const char byte : bytes) {
        // Going through unsigned char keeps bytes above 0x7f from sign-extending into the upper
        // bits.
        const u64 c = u64(static_cast<unsigned char>(byte));
        h ^= (c << 32) | c;
        h *= 0x100000001b3ull;
        h ^= h >> 12;
        h ^= h << 25;
        h ^= h >> 27;
    }
    return h;
}

u64 hashCoreAttributeKey(const String& key) {
    return hashCoreAttributeKey(key.toAscii());
}

u64 coreUserPropertyKey(const String& name) {
    // Only the name is lowercased, so names differing in case share a key.
    return hashCoreAttributeKey(String::fromAscii(CoreAttributeKeys::USER_PROPERTY_PREFIX) + name.toLower());
}

} // namespace Tulmar::Vantor
