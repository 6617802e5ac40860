#include "tulmar/io/Files.h"

#include "PosixFile.h"
#include "tulmar/core/Exception.h"
#include "tulmar/core/System.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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
        if (errno != EEXIST) {
            return Unexpected(errno);
        }
    }
    return Unexpected(EEXIST);
}

} // namespace Detail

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

Expected<void> createDirectories(const Path& path) {
    std::error_code error;
    fs::create_directories(path.toStd(), error);
    if (error || !dirExists(path)) {
        return failure(u"Cannot create the folder", path, error ? error : std::make_error_code(std::errc::file_exists));
    }
    return {};
}

Expected<void> deletePath(const Path& path) {
    std::error_code error;
    fs::remove(path.toStd(), error);
    if (error) {
        return failure(u"Cannot delete", path, error);
    }
    return {};
}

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
            consider(*it, it->path().lexically_relative(folder.toStd()));
        }
    } else {
        for (fs::directory_iterator it(folder.toStd(), error); !error && it != fs::directory_iterator();
             it.increment(error)) {
            consider(*it, it->path().filename());
        }
    }
    std::sort(found.begin(), found.end());
    Stack<Path> result;
    result.reserve(i32(found.size()));
    for (Path& path : found) {
        result.push(std::move(path));
    }
    return result;
}

Path getUniqueFileName(const Path& path) {
    std::error_code error;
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

Expected<std::string> readWholeFile(const Path& path) {
    Detail::PosixFile file(::open(path.nativeUtf8().c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen()) {
        return Unexpected(String(u"Cannot open \"") + path.nativeStr() + u"\": " + systemError(errno) + u".");
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Unexpected(String(u"Cannot read \"") + path.nativeStr() + u"\": " + systemError(errno) + u".");
        }
        if (n == 0) {
            return bytes;
        }
        bytes.append(buffer, size_t(n));
    }
}

Expected<void> rewriteWholeFile(const Path& requested, const std::string& bytes) {
    // A link stays a link: the file it points to is the one replaced.
    std::error_code error;
    const Path path = fs::is_symlink(requested.toStd(), error)
                          ? Path::fromNative(fs::weakly_canonical(requested.toStd(), error).string())
                          : requested;
    const Path folder = path.parentDirectory().isEmpty() ? Path(u".") : path.parentDirectory();
    int fd = -1;
    const Expected<Path, int> temporary =
        Detail::createExclusiveFile(folder, String(u".") + path.fileName() + u".", u"tmp", 0666, fd);
    if (!temporary) {
        return Unexpected(String(u"Cannot write \"") + path.nativeStr() + u"\": " + systemError(temporary.error()) +
                          u".");
    }
    Detail::PosixFile file(fd);
    auto fail = [&](const int code) -> Expected<void> {
        file.close();
        ::unlink(temporary->nativeUtf8().c_str());
        return Unexpected(String(u"Cannot write \"") + path.nativeStr() + u"\": " + systemError(code) + u".");
    };
    struct stat existing {};
    if (::stat(path.nativeUtf8().c_str(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0) {
        return fail(errno);
    }
    if (!file.writeAll(bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        return fail(errno);
    }
    if (!file.close()) {
        return fail(errno);
    }
    if (::rename(temporary->nativeUtf8().c_str(), path.nativeUtf8().c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary->nativeUtf8().c_str());
        return Unexpected(String(u"Cannot replace \"") + path.nativeStr() + u"\": " + systemError(code) + u".");
    }
    return {};
}

} // namespace Tulmar::Io
