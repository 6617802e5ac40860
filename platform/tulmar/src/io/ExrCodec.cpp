/*
 * Converts between RowImage and the bytes of an OpenEXR file held in memory. The two stream
 * classes let OpenEXR read from and write to a std::string, and the frame buffers let it access
 * the interleaved float pixels in place, without a separate plane for each channel. Standard
 * exceptions, such as those of the library, are rethrown as Exception with their text.
 */
#include "ImageCodecs.h"

#include "tulmar/core/Exception.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfInputFile.h>
#include <OpenEXR/ImfOutputFile.h>

#include <algorithm>
#include <cstring>
#include <exception>

namespace Tulmar::Detail {

namespace {

/// OpenEXR reads from memory; a read past the end throws, which is how OpenEXR learns of a truncated file.
class MemoryIStream : public Imf::IStream {
public:
    explicit MemoryIStream(const std::string& bytes)
        : Imf::IStream("image")
        , mBytes(bytes) {}

    bool read(char c[], const int n) override {
        // A seek may go past the end, so the position is capped before the subtraction, which
        // would otherwise wrap around. With 100 bytes, nothing remains at position 120; at
        // position 90 a read of 20 throws, and one of 10 returns false to say that the end is
        // reached.
        if (n < 0 || u64(n) > mBytes.size() - std::min<u64>(mPosition, mBytes.size())) {
            throw Exception(u"The file ends early.");
        }
        std::memcpy(c, mBytes.data() + mPosition, size_t(n));
        mPosition += u64(n);
        return mPosition < mBytes.size();
    }
    uint64_t tellg() override { return mPosition; }
    void seekg(const uint64_t position) override { mPosition = position; }

private:
    // Held by reference, so the string must outlive the stream.
    const std::string& mBytes;
    u64 mPosition = 0;
};

class MemoryOStream : public Imf::OStream {
public:
    MemoryOStream()
        : Imf::OStream("image") {}

    void write(const char c[], const int n) override {
        // OpenEXR seeks back to fill in its offset table, so a write may land inside the existing
        // bytes: 20 bytes at position 40 of 100 leave the size at 100.
        if (mPosition + u64(n) > mBytes.size()) {
            mBytes.resize(mPosition + u64(n));
        }
        std::memcpy(mBytes.data() + mPosition, c, size_t(n));
        mPosition += u64(n);
    }
    uint64_t tellp() override { return mPosition; }
    void seekp(const uint64_t position) override { mPosition = position; }

    std::string& bytes() { return mBytes; }

private:
    std::string mBytes;
    u64 mPosition = 0;
};

const char* const CHANNELS[] = {"R", "G", "B", "A"};

} // namespace

std::string encodeExr(const RowImage& image, const ImageSaveSettings& settings) {
    try {
        Imf::Header header(image.width, image.height);
        header.compression() = settings.compress ? Imf::ZIP_COMPRESSION : Imf::NO_COMPRESSION;
        Imf::FrameBuffer frameBuffer;
        // Imf::Slice takes a non-const pointer even for output, where the pixels are only read.
        char* base = const_cast<char*>(reinterpret_cast<const char*>(image.pixels.data()));
        const int channels = image.hasAlpha ? 4 : 3;
        for (int c = 0; c < channels; ++c) {
            header.channels().insert(CHANNELS[c], Imf::Channel(Imf::FLOAT));
            frameBuffer.insert(CHANNELS[c], Imf::Slice(Imf::FLOAT, base + c * sizeof(f32), sizeof(Rgb),
                                                       sizeof(Rgb) * size_t(image.width)));
        }
        MemoryOStream stream;
        {
            // The destructor of OutputFile writes the line offsets, so this scope must end before
            // the bytes are taken.
            Imf::OutputFile file(stream, header);
            file.setFrameBuffer(frameBuffer);
            file.writePixels(image.height);
        }
        return std::move(stream.bytes());
    } catch (const Exception&) {
        throw;
    } catch (const std::exception& e) {
        throw Exception(String::fromUtf8(e.what()));
    }
}

RowImage decodeExr(const std::string& bytes) {
    try {
        MemoryIStream stream(bytes);
        Imf::InputFile file(stream);
        const Imath::Box2i window = file.header().dataWindow();
        // The bounds of the window are inclusive, hence the 1: columns 10 to 19 make a width of
        // 10. The subtraction is done in i64 because extreme bounds would overflow int.
        const i64 width = i64(window.max.x) - window.min.x + 1;
        const i64 height = i64(window.max.y) - window.min.y + 1;
        checkImageSize(width, height);
        const Imf::ChannelList& channels = file.header().channels();
        if (!channels.findChannel("R") && !channels.findChannel("G") && !channels.findChannel("B")) {
            throw Exception(u"The file has no R, G or B channel.");
        }
        RowImage image;
        image.width = i32(width);
        image.height = i32(height);
        image.hasAlpha = channels.findChannel("A") != nullptr;
        image.pixels.resize(i32(width * height), Rgb(0.f, 0.f, 0.f, 1.f));
        // Slices address the data window, which need not start at (0, 0).
        char* origin = reinterpret_cast<char*>(image.pixels.data()) -
                       (i64(window.min.y) * width + window.min.x) * i64(sizeof(Rgb));
        Imf::FrameBuffer frameBuffer;
        // OpenEXR adds y times the row stride and x times the pixel stride to these pointers. For
        // a window 10 wide that starts at (10, 5), origin lies 60 pixels before the first one, and
        // pixel (10, 5) adds those 60 back.
        for (int c = 0; c < 4; ++c) {
            // A channel the file lacks is filled with the last argument: 0 for a colour and 1 for
            // alpha, which makes the image opaque.
            frameBuffer.insert(CHANNELS[c], Imf::Slice(Imf::FLOAT, origin + c * sizeof(f32), sizeof(Rgb),
                                                       sizeof(Rgb) * size_t(width), 1, 1, c == 3 ? 1.0 : 0.0));
        }
        file.setFrameBuffer(frameBuffer);
        file.readPixels(window.min.y, window.max.y);
        return image;
    } catch (const Exception&) {
        throw;
    } catch (const std::exception& e) {
        throw Exception(String::fromUtf8(e.what()));
    }
}

} // namespace Tulmar::Detail
