/*
 * Wraps C stdio streams for reading and writing regular files and turns system errors into
 * exceptions that name the path. Both constructors open a raw descriptor, check its type, switch
 * it back to blocking mode and only then hand it to fdopen, so a pipe or device is turned away
 * before data moves. The reader measures the file once, while opening, and atEnd relies on that
 * size. The writer can be closed early: close() reports the last write errors, and later writes,
 * seeks and flushes then fail with EBADF.
 */
#include "tulmar/io/FileStreams.h"

#include "tulmar/core/Exception.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tulmar::Io {

namespace {

// The error code is a parameter because callers often have to close a descriptor first, and that
// can overwrite errno.
[[noreturn]] void throwFileError(const char16_t* what, const Path& path, const int code) {
    throw Exception(String(what) + u" \"" + path.nativeStr() + u"\": " + String::fromUtf8(std::strerror(code)) + u".");
}

[[noreturn]] void throwNotRegular(const char16_t* what, const Path& path) {
    throw Exception(String(what) + u" \"" + path.nativeStr() + u"\": it is not a regular file.");
}

} // namespace

// A throwing constructor does not run the destructor, so each failure path after the open releases
// the descriptor or stream itself.
FileInputStream::FileInputStream(const Path& path)
    : mPath(path) {
    // Opened without blocking and checked before it is read: a pipe with no writer would hold the reader for
    // ever, and a device would never end.
    const int fd = ::open(path.nativeUtf8().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        throwFileError(u"Cannot open", path, errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        throwFileError(u"Cannot read", path, code);
    }
    // A directory opens for reading without an error, so it gets this far and is reported with the
    // system's own text for EISDIR.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        if (S_ISDIR(info.st_mode)) {
            throwFileError(u"Cannot read", path, EISDIR);
        }
        throwNotRegular(u"Cannot read", path);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the stream owns the descriptor, so from here on only fclose may release it; on
    // failure it still has to be closed by hand.
    mFile = ::fdopen(fd, "rb");
    if (!mFile) {
        const int code = errno;
        ::close(fd);
        throwFileError(u"Cannot open", path, code);
    }
    // The size is the offset of the end, after which the position returns to 0 for the first read.
    if (fseeko(mFile, 0, SEEK_END) != 0 || (mSize = ftello(mFile)) < 0 || fseeko(mFile, 0, SEEK_SET) != 0) {
        const int code = errno;
        std::fclose(mFile);
        throwFileError(u"Cannot read", path, code);
    }
}

FileInputStream::~FileInputStream() {
    std::fclose(mFile);
}

// Returns fewer bytes than asked for only when the file ends; a count of zero or less reads
// nothing.
i64 FileInputStream::read(void* buffer, const i64 byteCount) {
    if (byteCount <= 0) {
        return 0;
    }
    const size_t got = std::fread(buffer, 1, size_t(byteCount), mFile);
    // fread comes back short both at the end of the file and on an error, and ferror tells the two
    // apart.
    if (got < size_t(byteCount) && std::ferror(mFile)) {
        throwFileError(u"Cannot read", mPath, errno);
    }
    return i64(got);
}

// On a short read the bytes that were there are already in the buffer and the position has moved
// past them.
void FileInputStream::readExact(void* buffer, const i64 byteCount) {
    const i64 got = read(buffer, byteCount);
    if (got < byteCount) {
        // The position is taken back to where the read began: with 8 bytes wanted at 100 and 3
        // left, position() is now 103, and 103 - 3 gives 100.
        throw Exception(String(u"Unexpected end of file \"") + mPath.nativeStr() + u"\": " +
                        String::fromInt(byteCount) + u" bytes wanted at position " + String::fromInt(position() - got) +
                        u", " + String::fromInt(got) + u" left.");
    }
}

i64 FileInputStream::position() const {
    return ftello(mFile);
}

void FileInputStream::seek(const i64 position) {
    if (position < 0 || fseeko(mFile, position, SEEK_SET) != 0) {
        throwFileError(u"Cannot seek in", mPath, position < 0 ? EINVAL : errno);
    }
}

// Compares with the size found at opening, so it is true right after the last byte is read,
// without a failed read first. Bytes added to the file later do not count.
bool FileInputStream::atEnd() const {
    return position() >= mSize;
}

FileOutputStream::FileOutputStream(const Path& path, const i32 flags)
    : mPath(path) {
    // The flags must equal one of the two modes exactly; anything else is refused before the file
    // is created or touched.
    if (flags != APPEND && flags != CREATE_TRUNCATE) {
        throwFileError(u"Unsupported open mode for", path, EINVAL);
    }
    // Opened without blocking and checked before anything is cut or written: a pipe with no reader would hold the
    // writer for ever (without blocking it is refused with ENXIO), and a device is no place for a file.
    const std::string name = path.nativeUtf8();
    // O_TRUNC is left out on purpose of order: the content may only be cut once the descriptor is
    // known to be a regular file. The mode 0666 is narrowed by the process's umask.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY |
                                            (flags == APPEND ? O_APPEND : 0), 0666);
    struct stat info {};
    if (fd < 0) {
        const int code = errno;
        // Looks at the path again to give a pipe or device a clearer message than the bare error
        // code. A directory keeps the system's text.
        if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
            throwNotRegular(u"Cannot open", path);
        }
        throwFileError(u"Cannot open", path, code);
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throwNotRegular(u"Cannot open", path);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (flags == CREATE_TRUNCATE && ::ftruncate(fd, 0) != 0) {
        const int code = errno;
        ::close(fd);
        throwFileError(u"Cannot open", path, code);
    }
    // With fdopen the mode "wb" does not truncate, which is why ftruncate was called before.
    mFile = ::fdopen(fd, flags == APPEND ? "ab" : "wb");
    if (!mFile) {
        const int code = errno;
        ::close(fd);
        throwFileError(u"Cannot open", path, code);
    }
}

// Errors of the final flush are lost here, so a caller that must know whether the data was written
// calls close() first.
FileOutputStream::~FileOutputStream() {
    if (mFile) {
        std::fclose(mFile);
    }
}

void FileOutputStream::fail(const char16_t* what) const {
    throwFileError(what, mPath, mFile ? errno : EBADF);
}

// Data goes into the stream's buffer, so a full disk may show up only in a later write, flush() or
// close().
void FileOutputStream::write(const void* buffer, const i64 byteCount) {
    if (!mFile) {
        fail(u"Cannot write");
    }
    if (byteCount > 0 && std::fwrite(buffer, 1, size_t(byteCount), mFile) != size_t(byteCount)) {
        fail(u"Cannot write");
    }
}

i64 FileOutputStream::position() const {
    return mFile ? ftello(mFile) : -1;
}

// In append mode this moves the position, but O_APPEND still puts written data at the end of the
// file.
void FileOutputStream::seek(const i64 position) {
    if (!mFile || position < 0 || fseeko(mFile, position, SEEK_SET) != 0) {
        fail(u"Cannot seek in");
    }
}

void FileOutputStream::flush() {
    if (!mFile || std::fflush(mFile) != 0) {
        fail(u"Cannot write");
    }
}

void FileOutputStream::close() {
    if (!mFile) {
        return;
    }
    std::FILE* file = mFile;
    // Cleared before anything can fail, so that neither a second close() nor the destructor closes
    // the stream again, even if this call throws.
    mFile = nullptr;
    const bool flushed = std::fflush(file) == 0;
    // fclose may change errno, so the flush error is kept; it is the one reported when both calls
    // fail.
    const int code = errno;
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed) {
        throwFileError(u"Cannot write", mPath, flushed ? errno : code);
    }
}

} // namespace Tulmar::Io
