#pragma once

#include "tulmar/core/String.h"
#include "tulmar/core/Types.h"

namespace Tulmar {

/// How a build was released; the values are part of the version record.
enum class BuildType : u8 {
    DAILY_BUILD = 16,
    RELEASE_CANDIDATE = 32,
    STABLE_RELEASE = 48,
};

/// The library's version record: major and minor number and the build type, one byte each.
struct VersionInfo {
    u8 major = 0;
    u8 minor = 0;
    BuildType buildType = BuildType::DAILY_BUILD;

    /// With an empty format "major.minor"; otherwise the format with "{major}", "{minor}" and
    /// "{buildType}" (the numeric value) replaced.
    String toString(const String& format) const;
    /// The record as one number: major in the top byte, then minor, then the build type, so
    /// that later versions give larger numbers.
    u64 toU64() const;
};

VersionInfo getLibVersion();

} // namespace Tulmar
