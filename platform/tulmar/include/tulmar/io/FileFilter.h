#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::Io {

/// One entry of a file dialog's type list: a description and the extensions it accepts (without the dot;
/// "*" accepts any file).
struct FileFilter {
    String name;
    Stack<String> extensions;

    /// The dialog pattern of the extensions, e.g. "*.cube;*.3dl".
    String pattern() const;

    static const FileFilter ANY;
    static const FileFilter LUT_FILES;
    static const FileFilter VANTOR_SETTINGS_FILE;

    friend bool operator==(const FileFilter& a, const FileFilter& b) = default;
};

} // namespace Tulmar::Io
