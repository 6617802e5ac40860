#include "VantorMaxUtils/ColorPicker/PickerColors.h"

#include "VantorMaxShared/TexmapChecks.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

constexpr f32 BYTE_TO_FLOAT = 1.f / 255.f;

DWORD clampedByte(const f32 channel) {
    f32 scaled = channel * 255.f;
    if (!(scaled > 0.f)) {
        scaled = 0.f;
    } else if (scaled > 255.f) {
        scaled = 255.f;
    }
    return DWORD(std::nearbyint(scaled));
}

DWORD hostByte(const f32 channel) {
    const f32 value = channel * 255.f + 0.5f;
    // The host's rule keeps the low 8 bits of the integer part. A float of magnitude 2^31 or more is a multiple of
    // 256, so those bits are 0, and NaN has none: both give 0 without the conversion, undefined outside an int.
    if (!(std::fabs(value) < 2147483648.f)) {
        return 0;
    }
    return DWORD(i32(value)) & 0xFF;
}

} // namespace

AColor packedToFloat(const DWORD packed) {
    return AColor(f32(packed & 0xFF) * BYTE_TO_FLOAT, f32((packed >> 8) & 0xFF) * BYTE_TO_FLOAT,
                  f32((packed >> 16) & 0xFF) * BYTE_TO_FLOAT, 1.f);
}

DWORD clampedPacking(const AColor& color) {
    return clampedByte(color.r) | (clampedByte(color.g) << 8) | (clampedByte(color.b) << 16);
}

DWORD hostPacking(const AColor& color) {
    return hostByte(color.r) | (hostByte(color.g) << 8) | (hostByte(color.b) << 16);
}

AColor hostFloat(const DWORD packed) {
    return AColor(packed);
}

Rgb encodeForDisplay(const AColor& color) {
    const f32 exponent = 1.f / displayGamma();
    return Rgb(powf(color.r, exponent), powf(color.g, exponent), powf(color.b, exponent), color.a);
}

AColor decodeFromDisplay(const Rgb& color) {
    const f32 gamma = displayGamma();
    return AColor(powf(color.r, gamma), powf(color.g, gamma), powf(color.b, gamma), color.a);
}

bool sameColor(const AColor& a, const AColor& b) {
    for (int i = 0; i < 4; ++i) {
        if (a[i] < b[i] || a[i] > b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace Tulmar::Vantor
