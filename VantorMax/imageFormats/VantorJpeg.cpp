#include "VantorMax/imageFormats/VantorJpeg.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/imageFormats/ImageFormats.h"
#include "VantorMax/imageFormats/JpegMetadata.h"

#include "VantorMaxShared/ClassDesc.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"

#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace Tulmar::Vantor {

namespace {

const char16_t* const SOURCE = u"imageFormats/VantorJpeg";
constexpr i32 LOAD_LINE = 73;
constexpr i32 SCANLINE_TRACE_LINE = 174;
constexpr i32 ABOUT_TRACE_LINE = 339;
constexpr int SHARE_DENY_WRITE = 0x40;
constexpr unsigned APP1 = JPEG_APP0 + 1;
/// The most a marker's payload can hold (its 16-bit length counts itself).
constexpr size_t MAX_MARKER_PAYLOAD = 65533;
constexpr wchar_t ZERO_WIDTH_SPACE = L'\u200B';

/// libjpeg reports a fatal error by calling `error_exit`, which must not return: it jumps back to the write
/// that failed, so only that write ends.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    manager->base.format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

/// The file name without zero-width spaces; when the name had some, a free name beside any existing file.
std::wstring outputFileName(const std::wstring& numbered) {
    std::wstring name;
    name.reserve(numbered.size());
    for (const wchar_t c : numbered) {
        if (c != ZERO_WIDTH_SPACE) {
            name.push_back(c);
        }
    }
    if (name.size() == numbered.size()) {
        return name;
    }
    return Io::getUniqueFileName(Io::Path(String(name))).nativeStr().toWide();
}

/// Compresses `height` rows of `storage` into `file`. Only plain data lives in this frame, so that the error jump
/// skips no destructor. Answers false with libjpeg's message in `manager`.
bool compress(jpeg_compress_struct& jpeg, ErrorManager& manager, FILE* file, BitmapStorage& storage,
              const JpegOptions& options, const std::vector<u8>& exif, BMM_Color_fl* floatRow, JSAMPLE* byteRow) {
    if (setjmp(manager.jump) != 0) {
        return false;
    }
    const int width = storage.Width();
    jpeg_stdio_dest(&jpeg, file);
    jpeg.image_width = JDIMENSION(width);
    jpeg.image_height = JDIMENSION(storage.Height());
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_default_colorspace(&jpeg);
    jpeg.arith_code = FALSE;
    jpeg.optimize_coding = TRUE;
    jpeg.CCIR601_sampling = FALSE;
    jpeg.smoothing_factor = options.smoothing;
    jpeg_set_quality(&jpeg, options.quality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    if (!exif.empty()) {
        jpeg_write_marker(&jpeg, APP1, exif.data(), unsigned(exif.size()));
    }
    while (jpeg.next_scanline < jpeg.image_height) {
        const int y = int(jpeg.next_scanline);
        if (isDevelopmentEnviro()) {
            DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::VantorJpeg::Write", SOURCE, SCANLINE_TRACE_LINE,
                                        String(u"Writing scanline ") + String::fromInt(y));
        }
        storage.GetPixels(0, y, width, floatRow);
        for (int x = 0; x < width; ++x) {
            byteRow[3 * x] = jpegComponent(floatRow[x].r);
            byteRow[3 * x + 1] = jpegComponent(floatRow[x].g);
            byteRow[3 * x + 2] = jpegComponent(floatRow[x].b);
        }
        JSAMPROW rows[1] = {byteRow};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    return true;
}

} // namespace

namespace {

u8 gammaComponent(const f32 clamped) {
    return u8(std::pow(clamped, 0.45454544f) * 255.f);
}

/// The conversion by lookup: the byte at the start of a value's bucket of its upper bit pattern, then one step
/// up when the value reaches the next byte's threshold. The conversion is monotonic, and a bucket spans less than
/// one byte step, so this gives exactly its bytes without a power per component.
struct GammaTable {
    static constexpr u32 SHIFT = 12;

    GammaTable()
        : buckets((std::bit_cast<u32>(1.f) >> SHIFT) + 1) {
        for (int k = 1; k < 256; ++k) {
            // Non-negative floats order as their bit patterns: search those for the first that reaches k.
            u32 low = 0;
            u32 high = std::bit_cast<u32>(1.f);
            while (low < high) {
                const u32 middle = low + (high - low) / 2;
                if (gammaComponent(std::bit_cast<f32>(middle)) >= k) {
                    high = middle;
                } else {
                    low = middle + 1;
                }
            }
            thresholds[size_t(k)] = std::bit_cast<f32>(low);
        }
        // Past the last byte nothing reaches further.
        thresholds[256] = 2.f;
        for (size_t i = 0; i < buckets.size(); ++i) {
            buckets[i] = gammaComponent(std::bit_cast<f32>(u32(i) << SHIFT));
        }
    }

    u8 operator()(const f32 clamped) const {
        const u8 start = buckets[std::bit_cast<u32>(clamped) >> SHIFT];
        return u8(start + (thresholds[size_t(start) + 1] <= clamped ? 1 : 0));
    }

    std::vector<u8> buckets;
    f32 thresholds[257] = {};
};

const GammaTable gammaTable;

} // namespace

u8 jpegComponent(const f32 value) {
    // NaN fails both comparisons and becomes 0 like any value below the range.
    return gammaTable(value >= 0.f ? std::min(value, 1.f) : 0.f);
}

VantorJpeg::VantorJpeg() {
    bi.SetDevice(VANTOR_JPEG_FORMAT_NAME.toWide().c_str());
}

int VantorJpeg::ExtCount() {
    return int(std::size(JPEG_EXTENSIONS));
}

const MCHAR* VantorJpeg::Ext(const int n) {
    return n >= 0 && n < ExtCount() ? JPEG_EXTENSIONS[n] : L"";
}

const MCHAR* VantorJpeg::LongDesc() {
    static const std::wstring description = VANTOR_JPEG_FORMAT_NAME.toWide();
    return description.c_str();
}

const MCHAR* VantorJpeg::ShortDesc() {
    return LongDesc();
}

const MCHAR* VantorJpeg::AuthorName() {
    return FORMAT_AUTHOR_NAME;
}

int VantorJpeg::Capability() {
    return int(FORMAT_CAPABILITY);
}

void VantorJpeg::ShowAbout(HWND) {
    DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::VantorJpeg::ShowAbout", SOURCE, ABOUT_TRACE_LINE,
                                u"trace");
}

BOOL VantorJpeg::ShowControl(const HWND parent, DWORD) {
    return DialogBoxParamW(moduleInstance, MAKEINTRESOURCEW(JPEG_OPTIONS_DIALOG), parent, JpegQualityDlgProc,
                           reinterpret_cast<LPARAM>(this)) != 0;
}

BOOL VantorJpeg::LoadConfigure(void* data, const DWORD size) {
    if (data == nullptr || size < 3) {
        return FALSE;
    }
    const auto* bytes = static_cast<const u8*>(data);
    mOptions.quality = bytes[0];
    mOptions.smoothing = bytes[1];
    mOptions.configured = bytes[2];
    return TRUE;
}

BOOL VantorJpeg::SaveConfigure(void* data) {
    if (data == nullptr) {
        return FALSE;
    }
    mOptions.configured = 1;
    auto* bytes = static_cast<u8*>(data);
    bytes[0] = mOptions.quality;
    bytes[1] = mOptions.smoothing;
    bytes[2] = mOptions.configured;
    return TRUE;
}

BitmapStorage* VantorJpeg::Load(BitmapInfo*, Bitmap*, BMMRES*) {
    throw StopException(SOURCE, LOAD_LINE);
}

BMMRES VantorJpeg::OpenOutput(BitmapInfo* info, Bitmap* bitmap) {
    return openFormatOutput(*this, info, bitmap);
}

BMMRES VantorJpeg::Write(const int frame) {
    const std::optional<std::wstring> numbered = numberedOutputName(*this, frame);
    if (!numbered) {
        return ProcessImageIOError(&bi, BMMRES_NUMBEREDFILENAMEERROR);
    }
    BitmapStorage* storage = map != nullptr ? map->Storage() : nullptr;
    if (storage == nullptr || storage->Width() <= 0 || storage->Height() <= 0) {
        return ProcessImageIOError(&bi, L"The image to write as JPEG has no pixels.");
    }
    std::vector<u8> exif = buildJpegExifPayload(map);
    if (exif.size() > MAX_MARKER_PAYLOAD) {
        logWarning(0, String(u"The render metadata does not fit a JPEG marker and is left out of ") +
                          String(bi.Name()) + String(u"."));
        exif.clear();
    }

    const std::wstring name = outputFileName(*numbered);
    FILE* file = _wfsopen(name.c_str(), L"wb", SHARE_DENY_WRITE);
    if (file == nullptr) {
        return BMMRES_INTERNALERROR;
    }
    std::vector<BMM_Color_fl> floatRow(size_t(storage->Width()));
    std::vector<JSAMPLE> byteRow(size_t(storage->Width()) * 3);
    jpeg_compress_struct jpeg{};
    ErrorManager manager{};
    jpeg.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = onJpegError;
    jpeg_create_compress(&jpeg);
    const bool written = compress(jpeg, manager, file, *storage, mOptions, exif, floatRow.data(), byteRow.data());
    jpeg_destroy_compress(&jpeg);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        _wremove(name.c_str());
        const std::wstring reason = written ? std::wstring(L"The file could not be written.")
                                            : String::fromUtf8(manager.message).toWide();
        ProcessImageIOError(&bi, reason.c_str());
        return BMMRES_INTERNALERROR;
    }
    return BMMRES_SUCCESS;
}

} // namespace Tulmar::Vantor
