#include "tulmar/io/StandardPaths.h"

#include "tulmar/io/Files.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Tulmar::Io {

namespace {

std::mutex& rootMutex() {
    static std::mutex mutex;
    return mutex;
}

Optional<Path>& rootOverride() {
    static Optional<Path> root;
    return root;
}

Path defaultBundleRoot() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return Path(u"share/vantor");
    }
    return Path::fromNative(program.parent_path().parent_path().string()) / Path(u"share/vantor");
}

} // namespace

Optional<Path> StandardPaths::temporary() {
    if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir) {
        const Path path = Path::fromNative(tmpdir);
        if (dirExists(path)) {
            return path;
        }
    }
    const uid_t uid = ::getuid();
    const Path path = Path(u"/tmp") / Path(String::fromUInt(uid));
    const std::string native = path.nativeUtf8();
    ::mkdir(native.c_str(), 0700);
    struct stat info {};
    if (::lstat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid) {
        return NONE;
    }
    return path;
}

Optional<Path> StandardPaths::lutBundle(const i32 type) {
    if (type != 0) {
        return NONE;
    }
    return bundleRoot() / Path(u"luts");
}

Optional<Path> StandardPaths::iesBundle() {
    return bundleRoot() / Path(u"ies");
}

Path StandardPaths::bundleRoot() {
    const std::lock_guard lock(rootMutex());
    return rootOverride() ? *rootOverride() : defaultBundleRoot();
}

void StandardPaths::setBundleRoot(const Path& root) {
    const std::lock_guard lock(rootMutex());
    rootOverride() = root;
}

} // namespace Tulmar::Io
