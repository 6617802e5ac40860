#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/io/Path.h"

namespace Tulmar::Io {

/// Folders the system keeps its files in.
class StandardPaths {
public:
    /// The user's temporary folder: $TMPDIR when it names a folder, else /tmp/<uid>, created for the user alone
    /// (mode 0700) when missing. NONE when neither can be had, or when /tmp/<uid> is not a real folder owned by
    /// the user (another user could have planted it, or a link in its place).
    static Optional<Path> temporary();

    /// The folder of the bundled LUT files; `type` 0 is the only kind. NONE for another type.
    static Optional<Path> lutBundle(i32 type);
    /// The folder of the bundled IES light profiles.
    static Optional<Path> iesBundle();

    /// The folder the bundles live in: by default "share/vantor" beside the folder of the running program,
    /// which hosts and tests may replace.
    static Path bundleRoot();
    static void setBundleRoot(const Path& root);
};

} // namespace Tulmar::Io
