#pragma once

#include "tulmar/core/String.h"

#include <filesystem>

namespace Tulmar::Io {

/// A file-system path. It is kept in generic form: "/" separates the parts and a "\" given on input is read
/// as a separator too, so paths written for either convention work. A trailing separator is kept: "out/" names
/// a folder and has no file name. The native form uses the native separator, which is "/" here.
class Path {
public:
    /// Flags of `fileName`.
    enum FileNameFlags : i32 {
        WHOLE_NAME = 0,
        /// Leave out the extension (the text from the last "." of the name on).
        WITHOUT_EXTENSION = 1,
    };

    static constexpr char16_t NATIVE_SEPARATOR = u'/';

    Path() = default;
    Path(const String& text);
    Path(const char16_t* text)
        : Path(String(text)) {}
    /// From a native path as the operating system gives it (UTF-8 bytes).
    static Path fromNative(const std::string& native);

    bool isEmpty() const { return mGeneric.isEmpty(); }
    bool isAbsolute() const { return mGeneric.startsWith(u"/"); }

    /// This path followed by `other`; an absolute `other` replaces it.
    Path operator/(const Path& other) const;
    Path& operator/=(const Path& other) { return *this = *this / other; }

    /// The folder holding the last part, without a trailing separator: "a/b.txt" gives "a", and "a/b/" (whose
    /// last part is empty) gives "a/b". Empty for a single relative part; the root's parent is the root.
    Path parentDirectory() const;
    /// The last part; empty when the path ends in a separator.
    String fileName(i32 flags = WHOLE_NAME) const;
    /// The file name without its extension.
    String stem() const { return fileName(WITHOUT_EXTENSION); }
    /// The text after the last "." of the file name, without the dot; empty when there is none. A leading dot
    /// (".profile") does not start an extension.
    String extension() const;
    /// The same path with the extension replaced by `extension` (given without or with its dot); an empty
    /// `extension` removes it.
    Path changeExtension(const String& extension) const;
    /// "." parts and repeated separators removed, ".." resolved against the part before it (kept where nothing
    /// precedes it in a relative path). The trailing separator is kept.
    Path normalized() const;

    const String& genericStr() const { return mGeneric; }
    String nativeStr() const { return mGeneric; }
    /// The native form as the operating system takes it (UTF-8; unencodable units become U+FFFD).
    std::string nativeUtf8() const { return mGeneric.asUtf8(); }
    std::filesystem::path toStd() const { return std::filesystem::path(nativeUtf8()); }

    friend bool operator==(const Path& a, const Path& b) = default;
    friend auto operator<=>(const Path& a, const Path& b) { return a.mGeneric <=> b.mGeneric; }

private:
    /// Index where the last part begins.
    i32 lastPartStart() const;

    String mGeneric;
};

/// Free form used by callers that hold a path as text.
inline Path changeExtension(const Path& path, const String& extension) {
    return path.changeExtension(extension);
}

std::ostream& operator<<(std::ostream& stream, const Path& path);

} // namespace Tulmar::Io

template <> struct std::hash<Tulmar::Io::Path> {
    size_t operator()(const Tulmar::Io::Path& path) const noexcept {
        return std::hash<Tulmar::String>()(path.genericStr());
    }
};
