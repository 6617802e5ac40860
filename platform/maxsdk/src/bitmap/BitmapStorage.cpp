/*
 * Keeps a bitmap's pixels in memory as float RGBA whatever its type, and rounds each written value
 * to what that type can hold. BMMCreateStorage makes an empty storage for a type that layoutOf
 * knows; Allocate must then succeed before pixels can be read or written. Both PutPixels overloads
 * pass colours through stored(), so reads need no knowledge of the type and only copy, or convert
 * to 16-bit words.
 */
#include "maxsdk/BitmapStorage.h"

#include <tulmar/core/MemoryStatistics.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

namespace {

/// How a pixel type keeps its values.
struct PixelLayout {
    /// 8 or 16 bits per channel; 0 for floats.
    int bits;
    bool alpha;
    bool gray;
};

// For a type not listed, returns false and leaves `layout` untouched, so callers zero it first. A
// zeroed layout reads as float RGB without alpha.
bool layoutOf(const int type, PixelLayout& layout) {
    switch (type) {
    case BMM_GRAY_8:
        layout = {8, false, true};
        return true;
    case BMM_GRAY_16:
        layout = {16, false, true};
        return true;
    case BMM_TRUE_32:
        layout = {8, true, false};
        return true;
    case BMM_TRUE_64:
        layout = {16, true, false};
        return true;
    case BMM_TRUE_24:
        layout = {8, false, false};
        return true;
    case BMM_FLOAT_RGBA_32:
        layout = {0, true, false};
        return true;
    case BMM_FLOAT_GRAY_32:
        layout = {0, false, true};
        return true;
    case BMM_FLOAT_RGB_32:
        layout = {0, false, false};
        return true;
    default:
        return false;
    }
}

// Rounds to the nearest level the bit depth can express. With 8 bits, 0.5 becomes floor(127.5 +
// 0.5) = 128 and is kept as 128/255, about 0.502. Float types pass through unchanged, including
// negative values and values above 1.
float quantized(const float v, const int bits) {
    if (bits == 0) {
        return v;
    }
    const float top = float((1 << bits) - 1);
    // NaN clamps to 0.
    const float clamped = v > 0.f ? std::min(v, 1.f) : 0.f;
    return std::floor(clamped * top + 0.5f) / top;
}

// Values above 1 are clipped, so the 16-bit read of a float bitmap loses its highlights. NaN and
// negative values give 0.
WORD toWord(const float v) {
    const float clamped = v > 0.f ? std::min(v, 1.f) : 0.f;
    return WORD(std::lround(clamped * 65535.f));
}

} // namespace

BitmapStorage::BitmapStorage(const int type)
    : mType(type) {}

// The result of layoutOf has to be tested too: an unknown type leaves bits at 0, which would look
// like a float type.
bool BitmapStorage::IsHighDynamicRange() const {
    PixelLayout layout{};
    return layoutOf(mType, layout) && layout.bits == 0;
}

// Returns 1 on success and 0 on failure. A width or height of zero is accepted and gives an empty
// buffer. The info, manager and open mode are taken over only once the pixels have been reserved.
int BitmapStorage::Allocate(BitmapInfo* bi, BitmapManager* manager, const int openMode) {
    if (!bi || bi->Width() < 0 || bi->Height() < 0) {
        return 0;
    }
    // Refused before anything is reserved: the zero fill would otherwise touch every page of a bitmap that does
    // not fit, until the system kills the process.
    const double bytes = double(bi->Width()) * double(bi->Height()) * double(sizeof(BMM_Color_fl));
    // Free memory is the limit where the system reports it, total memory otherwise. With neither
    // figure the check is skipped, and the exceptions caught below are the only guard.
    const Tulmar::MemoryStatistics memory = Tulmar::getMemoryStatistics();
    const Tulmar::Optional<Tulmar::u64> available = memory.systemFree ? memory.systemFree : memory.systemTotal;
    if (available && bytes > double(*available)) {
        return 0;
    }
    try {
        mPixels.assign(size_t(bi->Width()) * size_t(bi->Height()), BMM_Color_fl{0.f, 0.f, 0.f, 0.f});
    } catch (const std::bad_alloc&) {
        mPixels.clear();
        return 0;
    } catch (const std::length_error&) {
        mPixels.clear();
        return 0;
    }
    PixelLayout layout{};
    layoutOf(mType, layout);
    mInfo = *bi;
    mInfo.SetType(mType);
    // The alpha flag follows the storage's type, not the flag the caller's info came with. Without
    // alpha, the pixels are refilled as opaque black, matching the alpha of 1 that stored()
    // writes.
    if (layout.alpha) {
        mInfo.SetFlags(MAP_HAS_ALPHA);
    } else {
        mInfo.ResetFlags(MAP_HAS_ALPHA);
        std::fill(mPixels.begin(), mPixels.end(), BMM_Color_fl{0.f, 0.f, 0.f, 1.f});
    }
    mManager = manager;
    mOpenMode = openMode;
    return 1;
}

// A run is measured against the whole buffer, not its row, so it may continue into the next rows.
// In a 4 by 2 image, x = 3, y = 0, n = 3 ends at 6 of 8 pixels and passes. An empty run passes at
// any non-negative position.
bool BitmapStorage::inImage(const int x, const int y, const int n) const {
    if (n < 0 || x < 0 || y < 0) {
        return false;
    }
    if (n == 0) {
        return true;
    }
    if (x >= Width() || y >= Height()) {
        return false;
    }
    return size_t(y) * size_t(Width()) + size_t(x) + size_t(n) <= mPixels.size();
}

// Grey is the plain average of the three channels, taken before rounding: (1, 0.5, 0) in
// BMM_GRAY_8 averages to 0.5 and is kept as 128/255 in all three.
BMM_Color_fl BitmapStorage::stored(const BMM_Color_fl& c) const {
    PixelLayout layout{};
    layoutOf(mType, layout);
    BMM_Color_fl out = c;
    if (layout.gray) {
        out.r = out.g = out.b = (c.r + c.g + c.b) / 3.f;
    }
    out.r = quantized(out.r, layout.bits);
    out.g = quantized(out.g, layout.bits);
    out.b = quantized(out.b, layout.bits);
    out.a = layout.alpha ? quantized(c.a, layout.bits) : 1.f;
    return out;
}

int BitmapStorage::GetPixels(const int x, const int y, const int n, BMM_Color_fl* out) const {
    if (!out || !inImage(x, y, n)) {
        return 0;
    }
    const size_t at = size_t(y) * size_t(Width()) + size_t(x);
    std::copy_n(mPixels.begin() + std::ptrdiff_t(at), n, out);
    return 1;
}

// The whole run is checked before the first write, so a refused call changes nothing.
int BitmapStorage::PutPixels(const int x, const int y, const int n, const BMM_Color_fl* in) {
    if (!in || !inImage(x, y, n)) {
        return 0;
    }
    const size_t at = size_t(y) * size_t(Width()) + size_t(x);
    for (int i = 0; i < n; ++i) {
        mPixels[at + size_t(i)] = stored(in[i]);
    }
    return 1;
}

int BitmapStorage::GetPixels(const int x, const int y, const int n, BMM_Color_64* out) const {
    if (!out || !inImage(x, y, n)) {
        return 0;
    }
    const size_t at = size_t(y) * size_t(Width()) + size_t(x);
    for (int i = 0; i < n; ++i) {
        const BMM_Color_fl& c = mPixels[at + size_t(i)];
        out[i] = BMM_Color_64{toWord(c.r), toWord(c.g), toWord(c.b), toWord(c.a)};
    }
    return 1;
}

// Words are scaled to 0..1 before rounding, so an 8-bit type does not return the same word: 32768
// is kept as 128/255 and reads back as 32896.
int BitmapStorage::PutPixels(const int x, const int y, const int n, const BMM_Color_64* in) {
    if (!in || !inImage(x, y, n)) {
        return 0;
    }
    const size_t at = size_t(y) * size_t(Width()) + size_t(x);
    for (int i = 0; i < n; ++i) {
        const BMM_Color_fl c{in[i].r / 65535.f, in[i].g / 65535.f, in[i].b / 65535.f, in[i].a / 65535.f};
        mPixels[at + size_t(i)] = stored(c);
    }
    return 1;
}

// Returns null for a type layoutOf does not list. The caller owns the result and still has to call
// Allocate on it.
BitmapStorage* BMMCreateStorage(BitmapManager*, const UINT type) {
    PixelLayout layout{};
    return layoutOf(int(type), layout) ? new BitmapStorage(int(type)) : nullptr;
}
