#include "TestStreams.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace TestStreams {

FilePtr fileWith(const std::string& bytes) {
    FilePtr file(tmpfile());
    fwrite(bytes.data(), 1, bytes.size(), file.get());
    rewind(file.get());
    return file;
}

std::string readAll(FILE* file) {
    rewind(file);
    std::string bytes;
    char buffer[65536];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, count);
    }
    return bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool fileExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool MemoryOutputStream::write(const void* bytes, size_t length) {
    if (mFail == Fail::Always || (mFail == Fail::AfterSeekBack && mSoughtBack)) {
        return false;
    }
    writes.push_back(length);
    if (data.size() < mPosition + length) {
        data.resize(mPosition + length);
    }
    if (length > 0) {
        std::memcpy(data.data() + mPosition, bytes, length);
    }
    mPosition += length;
    return true;
}

void MemoryOutputStream::seekp(size_t position) {
    ++seeks;
    mSoughtBack = mSoughtBack || position < mPosition;
    mPosition = position;
}

size_t ShortReadStream::read(void* buffer, size_t length) {
    const size_t count = mFullReads-- > 0 ? length : length / 2;
    std::memset(buffer, 'x', count);
    return count;
}

} // namespace TestStreams
