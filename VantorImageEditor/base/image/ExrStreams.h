#pragma once

#include "tulmar/io/FileStreams.h"

#include <OpenEXR/ImfIO.h>

namespace Tulmar::Vantor {

/// Lets OpenEXR read the base library's file stream, so that paths with any characters open. A short read throws,
/// as OpenEXR's own streams do, so a truncated file is never decoded from bytes that were not read.
class ExrIStreamAdapter : public Imf::IStream {
public:
    ExrIStreamAdapter(const std::string& fileName, Io::FileInputStream& stream)
        : Imf::IStream(fileName.c_str())
        , mStream(&stream) {}

    bool read(char buffer[], int count) override;
    uint64_t tellg() override;
    void seekg(uint64_t position) override;

private:
    Io::FileInputStream* mStream;
};

/// Lets OpenEXR write into the base library's file stream.
class ExrOStreamAdapter : public Imf::OStream {
public:
    ExrOStreamAdapter(const std::string& fileName, Io::FileOutputStream& stream)
        : Imf::OStream(fileName.c_str())
        , mStream(&stream) {}

    void write(const char buffer[], int count) override;
    uint64_t tellp() override;
    void seekp(uint64_t position) override;

private:
    Io::FileOutputStream* mStream;
};

/// The worker-thread count OpenEXR gets for one load or save: the processors (at least 2) when `flags` bit 0 is set.
void setExrThreadCount(u32 flags);

} // namespace Tulmar::Vantor
