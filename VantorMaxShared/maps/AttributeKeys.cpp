#include "VantorMaxShared/maps/AttributeKeys.h"

namespace Tulmar::Vantor {

u64 hashAttributeKey(const std::string_view bytes) {
    return continueAttributeKeyHash(0xcbf29ce484222325ull, bytes);
}

u64 continueAttributeKeyHash(const u64 state, const std::string_view bytes) {
    u64 h = state;
    for (const char byte : bytes) {
        const u64 c = u64(static_cast<unsigned char>(byte));
        h ^= (c << 32) | c;
        h *= 0x100000001b3ull;
        h ^= h >> 12;
        h ^= h << 25;
        h ^= h >> 27;
    }
    return h;
}

u64 hashAttributeKey(const String& key) {
    return hashAttributeKey(key.toAscii());
}

u64 userPropertyKey(const String& name) {
    return hashAttributeKey(String::fromAscii(AttributeKeys::USER_PROPERTY_PREFIX) + name.toLower());
}

} // namespace Tulmar::Vantor
