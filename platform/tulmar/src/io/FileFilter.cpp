/*
 * Builds wildcard patterns for file selection from lists of extensions written without a dot.
 */
#include "tulmar/io/FileFilter.h"

namespace Tulmar::Io {

const FileFilter FileFilter::ANY{u"All files", {u"*"}};
const FileFilter FileFilter::LUT_FILES{u"LUT files", {u"cube", u"3dl"}};
const FileFilter FileFilter::VANTOR_SETTINGS_FILE{u"Vantor settings files", {u"conf"}};

String FileFilter::pattern() const {
    Stack<String> patterns;
    for (const String& extension : extensions) {
        // The extensions cube and 3dl give *.cube;*.3dl, while * stays as it is, since *.* would
        // ask for a dot in the name.
        patterns.push(extension == String(u"*") ? String(u"*") : String(u"*.") + extension);
    }
    return String::join(patterns, u";");
}

} // namespace Tulmar::Io
