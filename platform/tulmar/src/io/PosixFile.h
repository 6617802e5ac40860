#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/io/Path.h"

#include <cerrno>
#include <unistd.h>

namespace Tulmar::Io::Detail {

/// Owns a POSIX file descriptor.
class PosixFile {
public:
    explicit PosixFile(const int fd)
        : mFd(fd) {}
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    ~PosixFile() { close(); }

    bool isOpen() const { return mFd >= 0; }
    int fd() const { return mFd; }

    /// Writes everything, retrying after interruptions and partial writes; false with errno set on failure.
    bool writeAll(const void* data, size_t size) {
        const char* bytes = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::write(mFd, bytes, size);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            bytes += n;
            size -= size_t(n);
        }
        return true;
    }

    /// False with errno set when closing reports an error (data may not have reached the disk).
    bool close() {
        if (mFd < 0) {
            return true;
        }
        const int fd = mFd;
        mFd = -1;
        return ::close(fd) == 0;
    }

private:
    int mFd;
};

/// Creates a file that did not exist before, named `prefix`, random hex digits and ".extension", in `folder`,
/// with the permission bits `mode` (less the umask); `fd` receives the open descriptor (write only). The error
/// is the errno value.
Expected<Path, int> createExclusiveFile(const Path& folder, const String& prefix, const String& extension, int mode,
                                        int& fd);

} // namespace Tulmar::Io::Detail
