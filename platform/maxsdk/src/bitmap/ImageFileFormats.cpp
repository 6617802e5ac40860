#include "maxsdk/ImageFileFormats.h"

#include "maxsdk/Bitmap.h"
#include "maxsdk/BitmapIO.h"
#include "maxsdk/ClassDesc.h"
#include "maxsdk/SceneText.h"

#include <OpenImageIO/imageio.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace MaxStandIn {

namespace {

/// One file format the application reads with its own image I/O plug-ins.
struct FormatEntry {
    const wchar_t* description;
    const wchar_t* shortName;
    std::vector<const wchar_t*> extensions;
    bool highDynamicRange;
    ULONG classWord;
};

const std::array<FormatEntry, 9>& formatEntries() {
    static const std::array<FormatEntry, 9> entries{{
        {L"BMP Image File", L"BMP", {L"bmp"}, false, 0x7E5B0001},
        {L"JPEG File", L"JPEG", {L"jpg", L"jpe", L"jpeg"}, false, 0x7E5B0002},
        {L"PNG Image File", L"PNG", {L"png"}, false, 0x7E5B0003},
        {L"OpenEXR Image File", L"OpenEXR", {L"exr"}, true, 0x7E5B0004},
        {L"Radiance Image File (HDRI)", L"HDRI", {L"hdr", L"pic"}, true, 0x7E5B0005},
        {L"Targa Image File", L"Targa", {L"tga", L"vda", L"icb", L"vst"}, false, 0x7E5B0006},
        {L"TIF Image File", L"TIFF", {L"tif", L"tiff"}, false, 0x7E5B0007},
        {L"DDS Image File", L"DDS", {L"dds"}, false, 0x7E5B0008},
        {L"Photoshop Image File", L"PSD", {L"psd"}, false, 0x7E5B0009},
    }};
    return entries;
}

/// Images above this many pixels are refused before anything is sized, as a damaged header could ask for any size.
constexpr long long MAX_PIXELS = 1ll << 28;

/// Reads one format's files into bitmaps; writing is not offered.
class ImageFileReader final : public BitmapIO {
public:
    explicit ImageFileReader(const FormatEntry& entry)
        : mEntry(entry) {}

    int ExtCount() override { return int(mEntry.extensions.size()); }
    const MCHAR* Ext(const int n) override {
        return n >= 0 && n < ExtCount() ? mEntry.extensions[size_t(n)] : L"";
    }
    const MCHAR* LongDesc() override { return mEntry.description; }
    const MCHAR* ShortDesc() override { return mEntry.shortName; }
    int Capability() override { return int(BMMIO_READER | BMMIO_EXTENSION); }

    BMMRES GetImageInfo(BitmapInfo* info) override {
        if (!info) {
            return BMMRES_INVALIDUSAGE;
        }
        std::string reason;
        const std::unique_ptr<OIIO::ImageInput> input = open(*info, reason);
        if (!input) {
            return ProcessImageIOError(info, fromUtf8(reason).c_str());
        }
        describe(input->spec(), *info);
        return BMMRES_SUCCESS;
    }

    BitmapStorage* Load(BitmapInfo* info, Bitmap* bitmap, BMMRES* status) override {
        BMMRES result = BMMRES_SUCCESS;
        BitmapStorage* storage = info && bitmap ? read(*info, *bitmap, result) : nullptr;
        if (!info || !bitmap) {
            result = BMMRES_INVALIDUSAGE;
        }
        if (status) {
            *status = result;
        }
        return storage;
    }

private:
    /// The file of `info`: its resolved path when the asset manager finds one, else its name as given.
    static std::string pathOf(const BitmapInfo& info) {
        const MSTR resolved = info.GetAsset().GetFullFilePath();
        return toUtf8(resolved.Length() > 0 ? resolved.data() : info.Name());
    }

    /// The opened file; null with the reason (naming the file) when it is missing or no image of this format.
    std::unique_ptr<OIIO::ImageInput> open(const BitmapInfo& info, std::string& reason) const {
        const std::string path = pathOf(info);
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(path, ignored)) {
            reason = "The image file \"" + path + "\" was not found.";
            return nullptr;
        }
        // The pixels as the file holds them: the Bitmap map applies the file's alpha itself, by its own setting.
        OIIO::ImageSpec config;
        config.attribute("oiio:UnassociatedAlpha", 1);
        std::unique_ptr<OIIO::ImageInput> input = OIIO::ImageInput::open(path, &config);
        if (!input) {
            reason = "The image file \"" + path + "\" cannot be read: " + OIIO::geterror();
            return nullptr;
        }
        const OIIO::ImageSpec& spec = input->spec();
        if (spec.width <= 0 || spec.height <= 0 || spec.nchannels <= 0 ||
            (long long)spec.width * spec.height > MAX_PIXELS) {
            reason = "The image file \"" + path + "\" has a size that cannot be read.";
            return nullptr;
        }
        return input;
    }

    /// The channel of the file's alpha; -1 when it has none. Two channels are grey and alpha, four or more RGBA.
    static int alphaChannel(const OIIO::ImageSpec& spec) {
        return spec.alpha_channel >= 0 ? spec.alpha_channel : spec.nchannels == 2 ? 1 : spec.nchannels >= 4 ? 3 : -1;
    }

    /// The image's size, its storage type, and whether it has alpha.
    void describe(const OIIO::ImageSpec& spec, BitmapInfo& info) const {
        info.SetWidth(spec.width);
        info.SetHeight(spec.height);
        info.SetType(mEntry.highDynamicRange ? BMM_FLOAT_RGBA_32 : BMM_TRUE_64);
        if (alphaChannel(spec) >= 0) {
            info.SetFlags(MAP_HAS_ALPHA);
        } else {
            info.ResetFlags(MAP_HAS_ALPHA);
        }
    }

    BitmapStorage* read(BitmapInfo& info, Bitmap& bitmap, BMMRES& result) const {
        std::string reason;
        const std::unique_ptr<OIIO::ImageInput> input = open(info, reason);
        std::vector<float> pixels;
        if (input) {
            const OIIO::ImageSpec& spec = input->spec();
            pixels.resize(size_t(spec.width) * size_t(spec.height) * size_t(spec.nchannels));
            if (!input->read_image(0, 0, 0, spec.nchannels, OIIO::TypeDesc::FLOAT, pixels.data())) {
                reason = "The image file \"" + pathOf(info) + "\" is damaged: " + input->geterror();
            }
        }
        if (!reason.empty()) {
            ProcessImageIOError(&info, fromUtf8(reason).c_str());
            result = input ? BMMRES_CORRUPTFILE : BMMRES_INVALIDFORMAT;
            return nullptr;
        }
        const OIIO::ImageSpec& spec = input->spec();
        describe(spec, info);
        BitmapStorage* storage = BMMCreateStorage(bitmap.Manager(), UINT(info.Type()));
        if (!storage || !storage->Allocate(&info, bitmap.Manager(), BMM_OPEN_R)) {
            if (storage) {
                storage->DeleteThis();
            }
            result = BMMRES_MEMORYERROR;
            return nullptr;
        }
        // The storage's type has alpha; the image says whether it has.
        const int alpha = alphaChannel(spec);
        if (alpha < 0) {
            storage->ClearFlags(MAP_HAS_ALPHA);
        }
        // One or two channels are grey, three or more red, green and blue.
        const int channels = spec.nchannels;
        const bool grey = channels < 3;
        std::vector<BMM_Color_fl> row(size_t(spec.width));
        for (int y = 0; y < spec.height; ++y) {
            for (int x = 0; x < spec.width; ++x) {
                const float* p = &pixels[(size_t(y) * size_t(spec.width) + size_t(x)) * size_t(channels)];
                row[size_t(x)] = BMM_Color_fl{p[0], grey ? p[0] : p[1], grey ? p[0] : p[2], alpha >= 0 ? p[alpha] : 1.f};
            }
            storage->PutPixels(0, y, spec.width, row.data());
        }
        return storage;
    }

    const FormatEntry& mEntry;
};

class ImageFileReaderDesc final : public ClassDesc {
public:
    explicit ImageFileReaderDesc(const FormatEntry& entry)
        : mEntry(entry) {}
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return new ImageFileReader(mEntry); }
    const MCHAR* ClassName() override { return mEntry.description; }
    SClass_ID SuperClassID() override { return BMM_IO_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(mEntry.classWord, 0); }
    const MCHAR* Category() override { return L"Bitmap I/O"; }
    const MCHAR* InternalName() override { return mEntry.shortName; }

private:
    const FormatEntry& mEntry;
};

} // namespace

std::vector<ClassDesc*> imageFileFormatClasses() {
    static std::vector<std::unique_ptr<ImageFileReaderDesc>> descs = [] {
        std::vector<std::unique_ptr<ImageFileReaderDesc>> made;
        for (const FormatEntry& entry : formatEntries()) {
            made.push_back(std::make_unique<ImageFileReaderDesc>(entry));
        }
        return made;
    }();
    std::vector<ClassDesc*> classes;
    for (const auto& desc : descs) {
        classes.push_back(desc.get());
    }
    return classes;
}

} // namespace MaxStandIn
