/*
 * Loads images from files or memory into a bottom-up array of float RGBA texels. load and decode
 * both go through read, which does the decoding with OpenImageIO; load also shares textures
 * through a process-wide cache keyed by path, size and modification time. Failures come back as a
 * texture object holding an error text, so callers check isLoaded rather than expecting a null
 * pointer.
 */
#include "tintlib/ImageTexture.h"

#include "tulmar/core/Exception.h"

#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace Tulmar {

namespace {

/// OpenImageIO's error texts end in newlines and may span several lines; the user sees one sentence.
String cleanReason(const std::string& text, const char16_t* fallback) {
    // Without a newline, find returns npos and substr keeps the whole text. A text that starts
    // with a newline gives an empty line and so the fallback.
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line.empty() ? String(fallback) : String::fromUtf8(line);
}

/// Whether the bytes start as a PNG file but do not end with its closing chunk, that is, were cut short. The image
/// library's PNG reader loses memory on the error path that such a file takes, so it is refused before that.
bool isPngCutShort(const std::string_view head, const std::string_view tail) {
    static constexpr char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
    static constexpr char END[] = "\0\0\0\0IEND\xae\x42\x60\x82";
    // The lengths are explicit because END begins with zero bytes, at which a view built from a
    // plain C string would stop, and because the arrays' own terminators must not be compared.
    return head == std::string_view(SIGNATURE, 8) && tail != std::string_view(END, 12);
}

/// The first 8 and the last 12 bytes of a file (fewer for a short one).
std::pair<std::string, std::string> fileEnds(const Io::Path& path) {
    std::ifstream file(path.toStd(), std::ios::binary);
    std::string head(8, '\0');
    file.read(head.data(), 8);
    head.resize(size_t(file.gcount()));
    // Reading a file shorter than 8 bytes sets the fail bit, and the seeks below would then do
    // nothing until it is cleared.
    file.clear();
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    std::string tail(size_t(std::min<std::streamoff>(size, 12)), '\0');
    file.seekg(size - std::streamoff(tail.size()));
    file.read(tail.data(), std::streamsize(tail.size()));
    return {head, tail};
}

// Guards gCache, which load may use from several threads. The entries are weak, so the cache never
// keeps a texture alive after its last user has let go of it.
std::mutex gCacheLock;
std::map<std::string, WeakPtr<const ImageTexture>> gCache;

} // namespace

// Builds the result for every failure: a texture without texels that carries the path and the
// reason.
SharedPtr<const ImageTexture> ImageTexture::failed(const Io::Path& path, String reason) {
    const SharedPtr<ImageTexture> texture(new ImageTexture());
    texture->mPath = path;
    texture->mError = std::move(reason);
    return texture;
}

SharedPtr<const ImageTexture> ImageTexture::load(const Io::Path& path) {
    if (path.isEmpty()) {
        return failed(path, u"No file name was given.");
    }
    // The error_code overloads report file system problems as values, so a file that vanishes
    // between these calls ends in a failed texture and not in an exception.
    std::error_code error;
    const std::filesystem::path file = path.toStd();
    if (!std::filesystem::is_regular_file(file, error)) {
        return failed(path, u"The file does not exist.");
    }
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        return failed(path, String::fromUtf8(error.message()));
    }
    const auto time = std::filesystem::last_write_time(file, error);
    if (error) {
        return failed(path, String::fromUtf8(error.message()));
    }
    // A changed file has another size or time, so a reload after saving over it reads it again.
    const std::string key =
        path.nativeUtf8() + '\n' + std::to_string(size) + '\n' + std::to_string(time.time_since_epoch().count());
    {
        const std::lock_guard guard(gCacheLock);
        const auto found = gCache.find(key);
        if (found != gCache.end()) {
            // The entry may outlive its texture; lock then returns null and the file is read
            // again.
            if (SharedPtr<const ImageTexture> shared = found->second.lock()) {
                return shared;
            }
        }
    }
    // Decoding runs without the lock, so a large image does not hold up other loads. Two threads
    // asking for the same new file may both decode it; the later one replaces the cache entry and
    // both results stay valid.
    SharedPtr<const ImageTexture> texture = read(path, path.fileName(), nullptr, 0);
    // Failures are not cached, so the next call tries the file again.
    if (texture->isLoaded()) {
        const std::lock_guard guard(gCacheLock);
        // Clears out dead entries, including those left under the old key of a file that has since
        // changed.
        std::erase_if(gCache, [](const auto& entry) { return entry.second.expired(); });
        gCache[key] = WeakPtr<const ImageTexture>(texture);
    }
    return texture;
}

// Decodes an image held in memory. The result bypasses the cache, so each call makes a new
// texture.
SharedPtr<const ImageTexture> ImageTexture::decode(const Stack<u8>& bytes, const ImageFormat format) {
    if (bytes.empty()) {
        return failed(Io::Path(), u"The image data is empty.");
    }
    // The reader is chosen by the name's extension.
    return read(Io::Path(), u"memory." + imageFormatName(format), bytes.data(), bytes.size());
}

// Does the work for load and decode: a null memory pointer means the file at path is read,
// otherwise memorySize bytes are decoded and fileName only supplies the extension. Standard
// exceptions are turned into failed textures here.
SharedPtr<const ImageTexture> ImageTexture::read(const Io::Path& path, const String& fileName, const void* memory,
                                                 const i64 memorySize) {
    try {
        // Colours are kept as stored (not multiplied by alpha), so that they can be linearised before that.
        OIIO::ImageSpec config;
        config.attribute("oiio:UnassociatedAlpha", 1);
        // Declared before input, and so destroyed after it, because input reads through this proxy
        // for as long as it exists.
        std::unique_ptr<OIIO::Filesystem::IOMemReader> proxy;
        if (memory) {
            proxy = std::make_unique<OIIO::Filesystem::IOMemReader>(const_cast<void*>(memory), size_t(memorySize));
            // The attribute is passed by address: OpenImageIO copies the pointer value out of this
            // variable, not the reader itself.
            void* pointer = proxy.get();
            config.attribute("oiio:ioproxy", OIIO::TypeDesc::PTR, &pointer);
        }
        if (fileName.toLower().endsWith(u".png")) {
            const auto* bytes = static_cast<const char*>(memory);
            // Short buffers are handled by the min and max: 5 bytes give the same 5 bytes as head
            // and as tail.
            const auto [head, tail] =
                memory ? std::pair(std::string(bytes, size_t(std::min<i64>(memorySize, 8))),
                                   std::string(bytes + std::max<i64>(memorySize - 12, 0),
                                               size_t(std::min<i64>(memorySize, 12))))
                       : fileEnds(path);
            if (isPngCutShort(head, tail)) {
                return failed(path, u"The image data is damaged.");
            }
        }
        const std::string name = memory ? fileName.asUtf8() : path.nativeUtf8();
        std::unique_ptr<OIIO::ImageInput> input = OIIO::ImageInput::open(name, &config);
        if (!input) {
            return failed(path, cleanReason(OIIO::geterror(), u"The file is not an image of a known format."));
        }
        const OIIO::ImageSpec& spec = input->spec();
        if (spec.width <= 0 || spec.height <= 0 || spec.nchannels <= 0) {
            return failed(path, u"The image has no pixels.");
        }
        // The product is taken in 64 bits because two sides that each pass could overflow 32. The
        // check precedes the pixel buffer, so an oversized header does not cause a huge
        // allocation.
        if (spec.width > MAX_SIDE || spec.height > MAX_SIDE || i64(spec.width) * spec.height > MAX_TEXELS) {
            return failed(path, u"The image is too large (" + String::fromInt(spec.width) + u" * " +
                                    String::fromInt(spec.height) + u" pixels).");
        }
        const i32 channels = spec.nchannels;
        std::vector<f32> pixels(size_t(spec.width) * size_t(spec.height) * size_t(channels));
        if (!input->read_image(0, 0, 0, channels, OIIO::TypeDesc::FLOAT, pixels.data())) {
            return failed(path, cleanReason(input->geterror(), u"The image data is damaged."));
        }
        const SharedPtr<ImageTexture> texture(new ImageTexture());
        texture->mPath = path;
        texture->mWidth = spec.width;
        texture->mHeight = spec.height;
        texture->mFloatingPoint = spec.format.is_floating_point();
        // The channel that the file declares as alpha wins. Otherwise two channels are taken as
        // grey plus alpha (index 1), four or more as RGB plus alpha (index 3), and one or three as
        // having none.
        const i32 alpha = spec.alpha_channel >= 0 ? spec.alpha_channel : (channels == 2 ? 1 : channels >= 4 ? 3 : -1);
        texture->mHasAlpha = alpha >= 0;
        texture->mTexels.resize(spec.width * spec.height);
        for (i32 y = 0; y < spec.height; ++y) {
            // The file's first row is the top of the image.
            const f32* row = pixels.data() + size_t(spec.height - 1 - y) * size_t(spec.width) * size_t(channels);
            for (i32 x = 0; x < spec.width; ++x) {
                const f32* p = row + size_t(x) * size_t(channels);
                // One or two channels carry no RGB triple, so the first is repeated; reading p[2]
                // there would leave the pixel.
                const bool grey = channels < 3;
                RgbAlpha& texel = texture->mTexels[y * spec.width + x];
                texel.color = grey ? Rgb(p[0], p[0], p[0]) : Rgb(p[0], p[1], p[2]);
                texel.alpha = alpha >= 0 ? p[alpha] : 1.f;
            }
        }
        return texture;
    } catch (const std::exception& e) {
        return failed(path, tulmarExceptionToString(e));
    }
}

// Coordinates must lie inside the image, so wrapping or clamping is up to the caller. y = 0 is the
// bottom row.
RgbAlpha ImageTexture::texel(const i32 x, const i32 y) const {
    TULMAR_ASSERT(x >= 0 && x < mWidth && y >= 0 && y < mHeight);
    return mTexels[y * mWidth + x];
}

} // namespace Tulmar
