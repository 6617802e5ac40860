#pragma once

#include "imageIoStreams/Streams.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace TestStreams {

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// An anonymous temporary C stream holding the given bytes, positioned at 0.
FilePtr fileWith(const std::string& bytes);
std::string readAll(FILE* file);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// An output stream in memory that records every write; it can refuse writes once the writer has sought back
// to an earlier position (as OpenEXR does when it finishes a file) or from the first write on.
class MemoryOutputStream : public OIIO::OutputStream {
public:
    enum class Fail { Never, AfterSeekBack, Always };
    explicit MemoryOutputStream(Fail fail = Fail::Never)
        : mFail(fail) {}

    bool write(const void* data, size_t length) override;
    void seekp(size_t position) override;
    size_t tellp() override { return mPosition; }

    std::string data;
    std::vector<size_t> writes;
    int seeks = 0;

private:
    Fail mFail;
    bool mSoughtBack = false;
    size_t mPosition = 0;
};

// An input stream whose reads deliver full chunks for a while, then come back short without end of file.
class ShortReadStream : public OIIO::InputStream {
public:
    explicit ShortReadStream(int fullReads)
        : mFullReads(fullReads) {}

    size_t read(void* buffer, size_t length) override;
    void seekg(size_t) override {}
    size_t tellg() override { return 0; }
    bool isEof() override { return false; }

private:
    int mFullReads;
};

} // namespace TestStreams
