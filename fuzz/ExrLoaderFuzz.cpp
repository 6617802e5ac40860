// The image editor's layered EXR loader, with its attribute mapping and element list, over any file.

#include "FuzzSupport.h"

#include "base/image/ExrHeaderScan.h"
#include "base/image/ExrLayoutChecks.h"
#include "base/image/ExrLoader.h"

namespace {

/// The decoder sizes its channels from the data windows: files beyond the fuzzer's pixel budget are skipped before
/// anything is decoded, the product taken in 64 bits. The loader's own header scan and checks come first, so that
/// every header they refuse still reaches the loader and its refusal is what is tested; the budget only skips what
/// they let through.
bool withinPixelBudget(const Tulmar::Io::Path& path) {
    std::vector<Tulmar::Vantor::ExrPartLayout> parts;
    try {
        Tulmar::Io::FileInputStream stream(path);
        parts = Tulmar::Vantor::scanExrHeaders(stream);
        // The loader below decodes without threads.
        Tulmar::Vantor::checkExrLayouts(parts, stream.size(), 0);
    } catch (...) {
        return true;
    }
    int64_t total = 0;
    for (const Tulmar::Vantor::ExrPartLayout& part : parts) {
        const int64_t width = int64_t(part.dataWindow.max.x) - part.dataWindow.min.x + 1;
        const int64_t height = int64_t(part.dataWindow.max.y) - part.dataWindow.min.y + 1;
        if (width <= 0 || height <= 0) {
            continue;
        }
        if (width > Tulmar::Fuzz::MAX_FUZZ_PIXELS || height > Tulmar::Fuzz::MAX_FUZZ_PIXELS) {
            return false;
        }
        total += width * height;
        if (total > Tulmar::Fuzz::MAX_FUZZ_PIXELS) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    const Tulmar::Io::Path path = Tulmar::Fuzz::writeInput(data, size, "vxr");
    if (!withinPixelBudget(path)) {
        return 0;
    }
    Tulmar::Vantor::ExrLoader loader;
    const Tulmar::Expected<Tulmar::Vantor::ChannelImage> image = loader.load(path);
    if (!image) {
        Tulmar::Fuzz::touch(image.error().data(), size_t(image.error().size()) * 2);
        return 0;
    }
    for (const auto& [name, attribute] : image->attributes()) {
        Tulmar::Fuzz::touch(name.data(), size_t(name.size()) * 2);
        Tulmar::Fuzz::touchValue(attribute->equals(*attribute));
    }
    for (const auto& [name, channel] : image->channels()) {
        Tulmar::Fuzz::touch(name.data(), size_t(name.size()) * 2);
        Tulmar::Fuzz::touchValue(channel->getValueCount());
        Tulmar::Fuzz::touchValue(int64_t(channel->getWidth()) * channel->getHeight());
    }
    return 0;
}
