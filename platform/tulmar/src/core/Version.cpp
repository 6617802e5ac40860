/*
 * Formats version numbers as text and packs them into one integer.
 */
#include "tulmar/core/Version.h"

namespace Tulmar {

String VersionInfo::toString(const String& format) const {
    const String pattern = format.isEmpty() ? String(u"{major}.{minor}") : format;
    return pattern.replaceAll(u"{major}", String::fromUInt(major))
        .replaceAll(u"{minor}", String::fromUInt(minor))
        .replaceAll(u"{buildType}", String::fromUInt(u8(buildType)));
}

u64 VersionInfo::toU64() const {
    // Major takes the top byte and minor the next, so 1.2 starts with 0x0102; the low 40 bits stay
    // zero.
    return (u64(major) << 56) | (u64(minor) << 48) | (u64(buildType) << 40);
}

VersionInfo getLibVersion() {
    return VersionInfo{1, 0, BuildType::DAILY_BUILD};
}

} // namespace Tulmar
