#pragma once

#include <csignal>
#include <cstdint>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace Tulmar::Testing {

/// While it lives, the process's soft limit of `resource` is `value`; the previous limit comes back at the end.
class ResourceLimit {
public:
    ResourceLimit(const int resource, const rlim_t value)
        : mResource(resource) {
        ::getrlimit(mResource, &mPrevious);
        const rlimit limited{value, mPrevious.rlim_max};
        mActive = ::setrlimit(mResource, &limited) == 0;
    }
    ~ResourceLimit() { ::setrlimit(mResource, &mPrevious); }
    ResourceLimit(const ResourceLimit&) = delete;
    ResourceLimit& operator=(const ResourceLimit&) = delete;
    bool isActive() const { return mActive; }

private:
    int mResource;
    rlimit mPrevious{};
    bool mActive = false;
};

/// While it lives, no file of the process grows beyond `bytes`: a write past that fails with EFBIG, as on a full
/// device (the signal the kernel would send is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(const rlim_t bytes)
        : mPreviousHandler(std::signal(SIGXFSZ, SIG_IGN))
        , mLimit(RLIMIT_FSIZE, bytes) {}
    ~FileSizeLimit() { std::signal(SIGXFSZ, mPreviousHandler); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isActive() const { return mLimit.isActive(); }

private:
    void (*mPreviousHandler)(int);
    ResourceLimit mLimit;
};

/// Caps the process's address space a little above what it uses now, so that a reservation sized by a crafted
/// input fails (as a different error) instead of passing unseen.
class AddressSpaceCap {
public:
    explicit AddressSpaceCap(const std::uint64_t headroom)
        : mLimit(RLIMIT_AS, rlim_t(usedBytes() + headroom)) {}

private:
    static std::uint64_t usedBytes() {
        std::uint64_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        return pages * std::uint64_t(::sysconf(_SC_PAGESIZE));
    }

    ResourceLimit mLimit;
};

} // namespace Tulmar::Testing
