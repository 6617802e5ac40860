/*
 * Handles paths purely as text with forward slashes and does not ask the file system about them.
 * The constructor converts backslashes, after which joining, splitting and normalizing look for
 * the forward slash alone.
 */
#include "tulmar/io/Path.h"

#include <ostream>

namespace Tulmar::Io {

Path::Path(const String& text)
    : mGeneric(text.replaceAll(u"\\", u"/")) {}

Path Path::fromNative(const std::string& native) {
    return Path(String::fromUtf8(native));
}

Path Path::operator/(const Path& other) const {
    // An absolute right side replaces the left. An empty left side must add no slash, which would
    // make the result absolute.
    if (other.isAbsolute() || isEmpty()) {
        return other;
    }
    if (other.isEmpty()) {
        return *this;
    }
    Path joined = *this;
    if (!mGeneric.endsWith(u"/")) {
        joined.mGeneric += u'/';
    }
    joined.mGeneric += other.mGeneric;
    return joined;
}

// Gives 0 when there is no separator, relying on findLast to return -1 then.
i32 Path::lastPartStart() const {
    const i32 slash = mGeneric.findLast(u"/");
    return slash + 1;
}

// Examples: a//b gives a, /b gives the root, a/b/ gives a/b, and a bare name gives an empty path.
Path Path::parentDirectory() const {
    const i32 start = lastPartStart();
    if (start == 0) {
        return Path();
    }
    i32 end = start - 1;
    // Repeated separators belong to the one boundary; the root keeps its separator.
    while (end > 0 && mGeneric[end - 1] == u'/') {
        --end;
    }
    if (end == 0) {
        Path root;
        root.mGeneric = u"/";
        return root;
    }
    Path parent;
    parent.mGeneric = mGeneric.substring(0, end);
    return parent;
}

String Path::fileName(const i32 flags) const {
    String name = mGeneric.substring(lastPartStart());
    if (flags & WITHOUT_EXTENSION) {
        const i32 dot = name.findLast(u".");
        // A dot at the start belongs to the name: .profile has no extension, while a.tar.gz loses
        // only .gz.
        if (dot > 0) {
            name = name.substring(0, dot);
        }
    }
    return name;
}

String Path::extension() const {
    const String name = fileName();
    const i32 dot = name.findLast(u".");
    return dot > 0 ? name.substring(dot + 1) : String();
}

Path Path::changeExtension(const String& extension) const {
    const i32 start = lastPartStart();
    const String name = mGeneric.substring(start);
    // Only the last part is searched, so a.b/c with png becomes a.b/c.png. An empty extension just
    // removes the old one.
    const i32 dot = name.findLast(u".");
    String base = mGeneric.substring(0, dot > 0 ? start + dot : mGeneric.size());
    if (!extension.isEmpty()) {
        if (!extension.startsWith(u".")) {
            base += u'.';
        }
        base += extension;
    }
    Path changed;
    changed.mGeneric = base;
    return changed;
}

// Resolves dots by text alone, so the result can name another place if a removed part is a
// symbolic link. Example: a/../../b/ becomes ../b/.
Path Path::normalized() const {
    if (isEmpty()) {
        return *this;
    }
    const bool absolute = isAbsolute();
    // Noted before the split, which loses the ending; a path ending in a dot part names a
    // directory too.
    const bool trailing = mGeneric.endsWith(u"/") || mGeneric.endsWith(u"/.") || mGeneric.endsWith(u"/..") ||
                          mGeneric == String(u".") || mGeneric == String(u"..");
    Stack<String> parts;
    for (const String& part : mGeneric.split(u"/", String::SplitMode::SKIP_EMPTY)) {
        if (part == String(u".")) {
            continue;
        }
        if (part == String(u"..")) {
            // Only a real name can be cancelled; leading .. parts of a relative path pile up
            // instead.
            if (!parts.empty() && parts.back() != String(u"..")) {
                parts.pop();
                continue;
            }
            if (absolute) {
                continue; // nothing above the root
            }
        }
        parts.push(part);
    }
    Path result;
    result.mGeneric = (absolute ? String(u"/") : String()) + String::join(parts, u"/");
    // A relative path that cancels out, such as a/.., is the current directory, not an empty path.
    if (result.mGeneric.isEmpty()) {
        result.mGeneric = u".";
    }
    if (trailing && !parts.empty() && !result.mGeneric.endsWith(u"/")) {
        result.mGeneric += u'/';
    }
    return result;
}

std::ostream& operator<<(std::ostream& stream, const Path& path) {
    return stream << path.genericStr();
}

} // namespace Tulmar::Io
