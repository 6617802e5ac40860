#include "VantorMax/imageFormats/VantorJpeg.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/imageFormats/ImageFormats.h"
#include "VantorMax/imageFormats/JpegMetadata.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/PerWorkerStorage.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/thread/ParallelFor.h"
#include "tulmar/thread/Scheduler.h"

#include <array>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace Tulmar::Vantor {

namespace {

const char16_t* const SOURCE = u"imageFormats/VantorJpeg";
constexpr i32 LOAD_LINE = 73;
constexpr i32 SCANLINE_TRACE_LINE = 174;
constexpr i32 ABOUT_TRACE_LINE = 339;
constexpr unsigned APP1 = JPEG_APP0 + 1;
/// The most a marker's payload can hold (its 16-bit length counts itself).
constexpr size_t MAX_MARKER_PAYLOAD = 65533;
constexpr wchar_t ZERO_WIDTH_SPACE = L'\u200B';
/// Rows converted together and handed to libjpeg in one call, and rows of one conversion task: a few tasks a batch
/// keep ahead of libjpeg without waking every worker.
constexpr int ROWS_PER_BATCH = 256;
constexpr i32 ROWS_PER_TASK = 64;
constexpr i32 CONVERSION_PRIORITY = 4;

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

u8 gammaComponent(const f32 clamped) {
    return u8(std::pow(clamped, 0.45454544f) * 255.f);
}

/// The conversion by lookup: the byte at the start of a value's bucket of its upper bit pattern, then one step
/// up when the value reaches the next byte's threshold. The conversion is monotonic, and a bucket (7 bits of
/// mantissa: the value grows by at most 1/128 in it, the byte by at most 0.46 × 255 / 128 < 1) spans less than one
/// byte step, so this gives exactly its bytes without a power per component. The 16 KB of buckets stay in the
/// first-level cache while a row is converted.
struct GammaTable {
    static constexpr u32 SHIFT = 16;

    GammaTable() {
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

    std::array<u8, (std::bit_cast<u32>(1.f) >> SHIFT) + 1> buckets{};
    f32 thresholds[257] = {};
};

const GammaTable gammaTable;

inline u8 toJpegByte(const f32 value) {
    // The bit pattern indexes the table, so NaN and -0 must become +0, which these two do without a branch:
    // NaN passes the first and fails the second comparison, and -0 is not above +0.
    return gammaTable(std::max(0.f, std::min(value, 1.f)));
}

/// The rows converted ahead of libjpeg: while it compresses one batch, workers of the high-priority scheduler fill
/// the other buffer with the next, so that the write takes little longer than the compression alone.
struct RowPipeline {
    RowPipeline(const int width, const int height)
        : scratch(Scheduler::highPriorityInstance(), width) {
        for (std::vector<JSAMPLE>& batch : batches) {
            batch.resize(size_t(width) * 3 * size_t(std::min(ROWS_PER_BATCH, height)));
        }
    }

    /// Starts converting rows [first, first + count) of `storage` into `batches[buffer]` as packed RGB bytes.
    void start(const BitmapStorage& storage, const int first, const int count, const int buffer) {
        const int width = storage.Width();
        JSAMPLE* bytes = batches[buffer].data();
        pending = parallelFor(Scheduler::highPriorityInstance(), first, first + count, ROWS_PER_TASK,
                              CONVERSION_PRIORITY, false, [this, &storage, first, width, bytes](const i32 y) {
                                  scratch.withRow([&](BMM_Color_fl* row) {
                                      storage.GetPixels(0, y, width, row);
                                      JSAMPLE* out = bytes + size_t(y - first) * size_t(width) * 3;
                                      for (int x = 0; x < width; ++x) {
                                          out[3 * x] = toJpegByte(row[x].r);
                                          out[3 * x + 1] = toJpegByte(row[x].g);
                                          out[3 * x + 2] = toJpegByte(row[x].b);
                                      }
                                  });
                              });
    }

    /// Waits for the batch being converted (also before the buffers may go away).
    void finish() {
        if (pending) {
            pending->wait();
            pending = nullptr;
        }
    }

    PerWorkerStorage<BMM_Color_fl> scratch;
    std::vector<JSAMPLE> batches[2];
    SharedPtr<Task> pending;
};

/// Compresses the rows of `storage` into the memory libjpeg allocates at `*buffer` (the caller frees it), a batch at
/// a time from `pipeline`. Only plain data lives in this frame, so that the error jump skips no destructor. Answers
/// false with libjpeg's message in `manager`.
bool compress(jpeg_compress_struct& jpeg, ErrorManager& manager, unsigned char** buffer, unsigned long* size,
              const BitmapStorage& storage, const JpegOptions& options, const std::vector<u8>& exif,
              RowPipeline& pipeline) {
    if (setjmp(manager.jump) != 0) {
        pipeline.finish();
        return false;
    }
    const int width = storage.Width();
    const int height = storage.Height();
    jpeg_mem_dest(&jpeg, buffer, size);
    jpeg.image_width = JDIMENSION(width);
    jpeg.image_height = JDIMENSION(height);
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
    pipeline.start(storage, 0, std::min(ROWS_PER_BATCH, height), 0);
    JSAMPROW rows[ROWS_PER_BATCH];
    for (int first = 0, buffer = 0; first < height; first += ROWS_PER_BATCH, buffer = 1 - buffer) {
        const int count = std::min(ROWS_PER_BATCH, height - first);
        pipeline.finish();
        if (first + count < height) {
            pipeline.start(storage, first + count, std::min(ROWS_PER_BATCH, height - first - count), 1 - buffer);
        }
        if (isDevelopmentEnviro()) {
            for (int y = first; y < first + count; ++y) {
                DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::VantorJpeg::Write", SOURCE,
                                            SCANLINE_TRACE_LINE, String(u"Writing scanline ") + String::fromInt(y));
            }
        }
        for (int i = 0; i < count; ++i) {
            rows[i] = pipeline.batches[buffer].data() + size_t(i) * size_t(width) * 3;
        }
        jpeg_write_scanlines(&jpeg, rows, JDIMENSION(count));
    }
    jpeg_finish_compress(&jpeg);
    return true;
}

} // namespace

u8 jpegComponent(const f32 value) {
    return toJpegByte(value);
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

    // Compressed in memory and then written whole: a failed write (a full disk) leaves an existing file as it was,
    // and a pipe or a device at the name is refused rather than written into.
    RowPipeline pipeline(storage->Width(), storage->Height());
    jpeg_compress_struct jpeg{};
    ErrorManager manager{};
    jpeg.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = onJpegError;
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool compressed = compress(jpeg, manager, &buffer, &size, *storage, mOptions, exif, pipeline);
    jpeg_destroy_compress(&jpeg);
    const std::string bytes = compressed ? std::string(reinterpret_cast<const char*>(buffer), size) : std::string();
    std::free(buffer);
    if (!compressed) {
        ProcessImageIOError(&bi, String::fromUtf8(manager.message).toWide().c_str());
        return BMMRES_INTERNALERROR;
    }
    const Expected<void> written = Io::rewriteWholeFile(Io::Path(String(outputFileName(*numbered))), bytes);
    if (!written) {
        ProcessImageIOError(&bi, written.error().toWide().c_str());
        return BMMRES_INTERNALERROR;
    }
    return BMMRES_SUCCESS;
}

} // namespace Tulmar::Vantor
