#include "imageIoStreams/StreamFileProxy.h"

#include <OpenImageIO/filesystem.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <random>
#include <utility>
#include <vector>

OIIO_NAMESPACE_BEGIN
namespace Streamutil {

namespace {

constexpr size_t chunkSize = 1048576;

// Sixteen hexadecimal digits from the system's random source, grouped as "xxxx-xxxx-xxxx-xxxx".
std::string randomName() {
    std::random_device source;
    static constexpr char digits[] = "0123456789abcdef";
    std::string name;
    for (int group = 0; group < 4; ++group) {
        if (group > 0) {
            name += '-';
        }
        const unsigned value = source();
        for (int digit = 0; digit < 4; ++digit) {
            name += digits[(value >> (digit * 4)) & 0xF];
        }
    }
    return name;
}

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

} // namespace

StreamFileProxy::StreamFileProxy() {
    const std::string directory = Filesystem::temp_directory_path();
    std::string name;
    try {
        name = randomName();
    } catch (const std::exception&) {
        // No random source: the path stays empty and every dump and feed fails at opening.
    }
    if (!directory.empty() && !name.empty()) {
        mPath = directory + "/" + name;
    }
}

StreamFileProxy::~StreamFileProxy() {
    removeFile();
}

StreamFileProxy::StreamFileProxy(StreamFileProxy&& other) noexcept
    : mPath(std::exchange(other.mPath, std::string()))
    , mCreated(std::exchange(other.mCreated, false)) {}

StreamFileProxy& StreamFileProxy::operator=(StreamFileProxy&& other) noexcept {
    if (this != &other) {
        removeFile();
        mPath = std::exchange(other.mPath, std::string());
        mCreated = std::exchange(other.mCreated, false);
    }
    return *this;
}

void StreamFileProxy::removeFile() {
    // Only a file this proxy created is ours to delete; a name it never wrote may belong to someone else.
    if (!mPath.empty() && mCreated) {
        std::string ignored;
        Filesystem::remove(mPath, ignored);
    }
    mPath.clear();
    mCreated = false;
}

bool StreamFileProxy::dumpStream(InputStream& stream) {
    if (mPath.empty()) {
        return false;
    }
    // The first dump creates the file and refuses one that already exists (or a link planted on the name);
    // later dumps rewrite the file this proxy made.
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | (mCreated ? 0 : O_EXCL);
    const int descriptor = ::open(mPath.c_str(), flags, 0600);
    if (descriptor < 0) {
        return false;
    }
    mCreated = true;
    FilePtr file(fdopen(descriptor, "wb"));
    if (!file) {
        ::close(descriptor);
        return false;
    }

    std::vector<char> buffer(chunkSize);
    stream.seekg(0);
    bool result = true;
    while (!stream.isEof()) {
        const size_t count = stream.read(buffer.data(), chunkSize);
        if (count < chunkSize && !stream.isEof()) {
            result = false;
            break;
        }
        if (fwrite(buffer.data(), 1, count, file.get()) < count || ferror(file.get())) {
            result = false;
            break;
        }
    }
    // A file that cannot be completed on disk is not a copy of the stream.
    if (fclose(file.release()) != 0) {
        result = false;
    }
    return result;
}

bool StreamFileProxy::feedStream(OutputStream& stream) {
    if (mPath.empty() || !mCreated) {
        return false;
    }
    FilePtr file(Filesystem::fopen(mPath, "rb"));
    if (!file) {
        return false;
    }

    std::vector<char> buffer(chunkSize);
    stream.seekp(0);
    if (feof(file.get())) {
        return true;
    }
    for (;;) {
        const size_t count = fread(buffer.data(), 1, chunkSize, file.get());
        if (ferror(file.get()) || !stream.write(buffer.data(), count)) {
            return false;
        }
        if (feof(file.get())) {
            return true;
        }
    }
}

} // namespace Streamutil
OIIO_NAMESPACE_END
