/*
 * Provides file queries, folder listing, unique and random names, bounded whole-file reads and
 * whole-file rewrites. Expected failures mostly come back as values holding a complete sentence,
 * while createRandomNamedFile throws. A rewrite goes through replaceFile: a locked temporary file
 * is made beside the target, filled by a callback, given the target's permissions, synced and
 * renamed over it. Until that rename the old content stays in place. The lock lets later rewrites
 * tell an abandoned temporary file from one still being written.
 */
#include "tulmar/io/Files.h"

#include "PosixFile.h"
#include "tulmar/core/Exception.h"
#include "tulmar/core/System.h"
#include "tulmar/io/FileStreams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace Tulmar::Io {

namespace {

String systemError(const int code) {
    return String::fromUtf8(std::strerror(code));
}

Unexpected<String> failure(const String& what, const Path& path, const std::error_code& error) {
    return Unexpected(what + u" \"" + path.nativeStr() + u"\": " + String::fromUtf8(error.message()) + u".");
}

// Gives two digits per byte, high half first, so the byte 0xA7 becomes "a7". The count must not
// exceed the 32 bytes of the buffer.
String randomHex(const i32 bytes) {
    unsigned char buffer[32];
    secureRandom(buffer, size_t(bytes));
    static const char16_t digits[] = u"0123456789abcdef";
    String text;
    for (i32 i = 0; i < bytes; ++i) {
        text += digits[buffer[i] >> 4];
        text += digits[buffer[i] & 15];
    }
    return text;
}

} // namespace

namespace Detail {

// On success the caller owns the descriptor left in fd; on failure fd is -1 and the error is an
// errno value. O_EXCL makes the check for an existing name and the creation one step, so two
// processes cannot end up with the same file.
Expected<Path, int> createExclusiveFile(const Path& folder, const String& prefix, const String& extension,
                                        const int mode, int& fd) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        String name = prefix + randomHex(8);
        if (!extension.isEmpty()) {
            name += String(u".") + extension;
        }
        const Path path = folder / name;
        fd = ::open(path.nativeUtf8().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            return path;
        }
        // Only a name collision is worth another random name; an error such as a missing folder
        // would just repeat.
        if (errno != EEXIST) {
            return Unexpected(errno);
        }
    }
    return Unexpected(EEXIST);
}

} // namespace Detail

// Follows links, and answers false for an empty path or when the file cannot be examined.
bool fileExists(const Path& path) {
    std::error_code error;
    return !path.isEmpty() && fs::is_regular_file(path.toStd(), error);
}

bool dirExists(const Path& path) {
    std::error_code error;
    return !path.isEmpty() && fs::is_directory(path.toStd(), error);
}

Expected<i64> fileSize(const Path& path) {
    std::error_code error;
    const auto size = fs::file_size(path.toStd(), error);
    if (error) {
        return failure(u"Cannot read the size of", path, error);
    }
    return i64(size);
}

Expected<void> copyFile(const Path& from, const Path& to) {
    std::error_code error;
    fs::copy_file(from.toStd(), to.toStd(), fs::copy_options::overwrite_existing, error);
    if (error) {
        return Unexpected(String(u"Cannot copy \"") + from.nativeStr() + u"\" to \"" + to.nativeStr() + u"\": " +
                          String::fromUtf8(error.message()) + u".");
    }
    return {};
}

// A folder that already exists counts as success.
Expected<void> createDirectories(const Path& path) {
    std::error_code error;
    fs::create_directories(path.toStd(), error);
    // The second check covers a path that is taken by something other than a folder without an
    // error being set; it is then reported as file_exists.
    if (error || !dirExists(path)) {
        return failure(u"Cannot create the folder", path, error ? error : std::make_error_code(std::errc::file_exists));
    }
    return {};
}

// A path that does not exist is not an error, but a folder that still has content is.
Expected<void> deletePath(const Path& path) {
    std::error_code error;
    fs::remove(path.toStd(), error);
    if (error) {
        return failure(u"Cannot delete", path, error);
    }
    return {};
}

// Extensions are compared without regard to case, and an empty list accepts every regular file. A
// folder that cannot be read gives an empty list, and an error on the way ends the walk with what
// was found so far.
Stack<Path> getFiles(const Path& folder, const Stack<String>& extensions, const i32 flags) {
    std::vector<Path> found;
    // Paths are built from the folder as given, so callers see their own spelling of it.
    auto consider = [&](const fs::directory_entry& entry, const fs::path& relative) {
        std::error_code error;
        if (!entry.is_regular_file(error)) {
            return;
        }
        Path path = folder / Path::fromNative(relative.generic_string());
        const String extension = path.extension();
        if (extensions.empty() || std::any_of(extensions.begin(), extensions.end(),
                                              [&](const String& wanted) { return wanted.equalsCi(extension); })) {
            found.push_back(std::move(path));
        }
    };
    std::error_code error;
    if (flags & RECURSIVE) {
        for (fs::recursive_directory_iterator it(folder.toStd(), fs::directory_options::skip_permission_denied, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            // Keeps the subfolders below the starting folder, so that joining them to it gives the
            // full path again.
            consider(*it, it->path().lexically_relative(folder.toStd()));
        }
    } else {
        for (fs::directory_iterator it(folder.toStd(), error); !error && it != fs::directory_iterator();
             it.increment(error)) {
            consider(*it, it->path().filename());
        }
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    Stack<Path> result;
    result.reserve(i32(found.size()));
    for (Path& path : found) {
        result.push(std::move(path));
    }
    return result;
}

// Returns the path itself if it is free. Otherwise, for a taken pic.png, it tries "pic (1).png",
// then "pic (2).png" and so on. Nothing is created, so the name is not reserved.
Path getUniqueFileName(const Path& path) {
    std::error_code error;
    // The status of the link itself is used, so a link whose target is gone still counts as a
    // taken name.
    if (!fs::exists(fs::symlink_status(path.toStd(), error))) {
        return path;
    }
    const String extension = path.extension();
    const Path base = path.changeExtension(String());
    for (i32 n = 1;; ++n) {
        Path candidate(base.genericStr() + u" (" + String::fromInt(n) + u")");
        if (!extension.isEmpty()) {
            candidate = candidate.changeExtension(extension);
        }
        if (!fs::exists(fs::symlink_status(candidate.toStd(), error))) {
            return candidate;
        }
    }
}

// Leaves an empty file on disk that only its owner can read and write; removing it is up to the
// caller.
Path createRandomNamedFile(const Path& folder, const String& extension) {
    int fd = -1;
    const Expected<Path, int> created = Detail::createExclusiveFile(folder, String(), extension, 0600, fd);
    if (!created) {
        throw Exception(String(u"Cannot create a file in \"") + folder.nativeStr() + u"\": " +
                        systemError(created.error()) + u".");
    }
    ::close(fd);
    return *created;
}

// The limit is inclusive: a file of exactly that many bytes is accepted.
Expected<std::string> readWholeFile(const Path& path, const i64 limit) {
    // Opened without blocking, so that a pipe with no writer cannot hold the caller; a regular file reads as usual.
    Detail::PosixFile file(::open(path.nativeUtf8().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.isOpen()) {
        return Unexpected(String(u"Cannot open \"") + path.nativeStr() + u"\": " + systemError(errno) + u".");
    }
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0) {
        return Unexpected(String(u"Cannot read \"") + path.nativeStr() + u"\": " + systemError(errno) + u".");
    }
    if (!S_ISREG(status.st_mode)) {
        return Unexpected(String(u"Cannot read \"") + path.nativeStr() + u"\": it is not a regular file.");
    }
    const auto tooLarge = [&] {
        return Unexpected(String(u"Cannot read \"") + path.nativeStr() + u"\": it is larger than " +
                          String::fromInt(limit) + u" bytes.");
    };
    // Refuses a file already known to be too large before memory is reserved for it.
    if (status.st_size > limit) {
        return tooLarge();
    }
    std::string bytes;
    bytes.reserve(size_t(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buffer, sizeof(buffer));
        // A signal interrupted the call before any data arrived, so it is simply repeated.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Unexpected(String(u"Cannot read \"") + path.nativeStr() + u"\": " + systemError(errno) + u".");
        }
        // The end is where read returns 0, not where the size reported by fstat says, so a file
        // that grew or shrank meanwhile is read to its actual end.
        if (n == 0) {
            return bytes;
        }
        // A file that grows while it is read is held to the limit too.
        if (i64(bytes.size()) + n > limit) {
            return tooLarge();
        }
        bytes.append(buffer, size_t(n));
    }
}

namespace {

/// Fills the open temporary file; the error is the whole text to report.
using TemporaryFiller = Function<Expected<void>(Detail::PosixFile& file, const Path& temporary)>;

// Creation and cleanup both use this prefix and must agree on it: for scene.xml the temporary file
// is named ".scene.xml." plus 16 hex digits and ".tmp".
String temporaryPrefix(const Path& path) {
    return String(u".") + path.fileName() + u".";
}

/// Removes the temporary files of earlier rewrites of `path` whose writers are gone: a writer holds a lock on its
/// temporary file until it is renamed, so a file that can be locked has no writer any more.
void removeStaleTemporaries(const Path& folder, const Path& path) {
    const String prefix = temporaryPrefix(path);
    for (const Path& candidate : getFiles(folder, {u"tmp"})) {
        // The length check keeps files of other targets out. For the target "a" the prefix ".a."
        // also fits ".a.b.", the start of a temporary file for "a.b", but that name has 25
        // characters instead of 3 + 16 + 4 = 23.
        const String name = candidate.fileName();
        // ".<name>." + 16 hex digits + ".tmp"
        if (!name.startsWith(prefix) || name.size() != prefix.size() + 16 + 4) {
            continue;
        }
        Detail::PosixFile file(::open(candidate.nativeUtf8().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        // LOCK_NB makes a file with a live writer fail at once instead of waiting for that writer
        // to finish.
        if (file.isOpen() && ::flock(file.fd(), LOCK_EX | LOCK_NB) == 0) {
            ::unlink(candidate.nativeUtf8().c_str());
        }
    }
}

// The fill callback gets both the open file and its path, so it can write through either. Each
// failure after the temporary file is created also removes it.
Expected<void> replaceFile(const Path& requested, const TemporaryFiller& fill) {
    // A link stays a link: the file it points to is the one replaced.
    std::error_code error;
    // weakly_canonical also resolves a link whose target does not exist yet, in which case the
    // rename creates that target.
    const Path path = fs::is_symlink(requested.toStd(), error)
                          ? Path::fromNative(fs::weakly_canonical(requested.toStd(), error).string())
                          : requested;
    const Path folder = path.parentDirectory().isEmpty() ? Path(u".") : path.parentDirectory();
    const auto cannotWrite = [&](const String& reason) {
        return Unexpected(String(u"Cannot write \"") + path.nativeStr() + u"\": " + reason);
    };
    // Renaming over a pipe or a device would replace it with a regular file and report success: only a regular
    // file (or a link to one, resolved above) is replaced.
    struct stat target {};
    if (::stat(path.nativeUtf8().c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        return cannotWrite(S_ISDIR(target.st_mode) ? systemError(EISDIR) + u"." : String(u"it is not a regular file."));
    }
    removeStaleTemporaries(folder, path);
    int fd = -1;
    // Created in the target's own folder because rename works only within one file system.
    const Expected<Path, int> temporary = Detail::createExclusiveFile(folder, temporaryPrefix(path), u"tmp", 0666, fd);
    if (!temporary) {
        return cannotWrite(systemError(temporary.error()) + u".");
    }
    Detail::PosixFile file(fd);
    // Used when the error text is already complete; fail below first puts the target's path in
    // front of a bare reason.
    const auto discard = [&](const String& text) -> Expected<void> {
        file.close();
        ::unlink(temporary->nativeUtf8().c_str());
        return Unexpected(text);
    };
    const auto fail = [&](const String& reason) { return discard(cannotWrite(reason).error); };
    // Marks the file as in use for removeStaleTemporaries of other writers; it is held until the
    // file is closed.
    if (::flock(fd, LOCK_EX) != 0) {
        return fail(systemError(errno) + u".");
    }
    if (const Expected<void> filled = fill(file, *temporary); !filled) {
        return discard(filled.error());
    }
    // Taken over once written: a read-only file's permissions would stop a writer that opens the file by name.
    struct stat existing {};
    // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644. If there
    // is no target yet, the new file keeps the mode it was created with.
    if (::stat(path.nativeUtf8().c_str(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0) {
        return fail(systemError(errno) + u".");
    }
    // The data must reach the disk before the name points to it, or a crash after the rename could
    // leave an incomplete file in place of the old one. This also covers data written through
    // another descriptor of the same file.
    if (::fsync(fd) != 0) {
        return fail(systemError(errno) + u".");
    }
    // Renamed while still locked, so that no other writer takes it for stale.
    if (::rename(temporary->nativeUtf8().c_str(), path.nativeUtf8().c_str()) != 0) {
        const int code = errno;
        file.close();
        ::unlink(temporary->nativeUtf8().c_str());
        return Unexpected(String(u"Cannot replace \"") + path.nativeStr() + u"\": " + systemError(code) + u".");
    }
    // Closing releases the lock, which is no longer needed now that the temporary name is gone.
    file.close();
    return {};
}

} // namespace

// Writes straight through the locked descriptor.
Expected<void> rewriteWholeFile(const Path& path, const std::string& bytes) {
    return replaceFile(path, [&](Detail::PosixFile& file, const Path&) -> Expected<void> {
        if (!file.writeAll(bytes.data(), bytes.size())) {
            return Unexpected(String(u"Cannot write \"") + path.nativeStr() + u"\": " + systemError(errno) + u".");
        }
        return {};
    });
}

// The stream opens the temporary file a second time by name. Truncating keeps the same file, and
// an flock lock belongs to the descriptor that took it, so closing the stream does not release it.
Expected<void> rewriteWholeFile(const Path& path, const Function<void(FileOutputStream& stream)>& write) {
    return replaceFile(path, [&](Detail::PosixFile&, const Path& temporary) -> Expected<void> {
        try {
            FileOutputStream stream(temporary, FileOutputStream::CREATE_TRUNCATE);
            write(stream);
            // Closed explicitly so that a failed last flush throws and stops the replacement; the
            // destructor would swallow it.
            stream.close();
            return {};
        } catch (const std::exception& e) {
            // An exception from the callback becomes the returned error, and the target is left as
            // it was.
            return Unexpected(tulmarExceptionToString(e));
        }
    });
}

} // namespace Tulmar::Io
