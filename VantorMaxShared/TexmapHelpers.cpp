/*
 * Collects helpers for tinting maps and bitmaps, reading class names and describing float bitmaps.
 * The largest multiplies a colour into a map: it reuses the map if that is already a colour
 * correction, or else wraps it in a new one, and then folds the colour into the correction's tint
 * and exposure. The remaining functions work independently of it.
 */
#include "VantorMaxShared/TexmapHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tulmar::Vantor {

namespace {

Texmap* createMap(const Class_ID& id) {
    auto* map = static_cast<Texmap*>(GetCOREInterface()->CreateInstance(TEXMAP_CLASS_ID, id));
    if (map && map->GetParamBlock(0)) {
        map->GetParamBlock(0)->ResetAll();
    }
    return map;
}

BYTE tintByte(const BYTE value, const float scale, const float offset) {
    const float v = float(value) * scale + offset;
    // Written so that NaN gives 0 as well. Testing against 256 before the cast keeps huge values
    // from overflowing the int: 200 × 1.5 gives 300 and is stored as 255.
    if (!(v > 0.f)) {
        return 0;
    }
    return v >= 256.f ? BYTE(255) : BYTE(std::min(int(v), 255));
}

} // namespace

Texmap* wrapInColorCorrection(Texmap* map, const AColor& color, const f32 multiplier) {
    const TimeValue t = GetCOREInterface()->GetTime();
    Texmap* correction = map && map->ClassID() == VANTOR_COLOR_CORRECT_CLASS_ID ? map : nullptr;
    if (!correction) {
        Texmap* input = map;
        // A null map is replaced by a colour map named "White", so the correction has an input to
        // tint.
        if (!input) {
            input = createMap(VANTOR_COLOR_MAP_CLASS_ID);
            if (!input) {
                return nullptr;
            }
            input->SetName(MSTR(L"White"));
        }
        correction = createMap(VANTOR_COLOR_CORRECT_CLASS_ID);
        if (!correction || !correction->GetParamBlock(0)) {
            // Only an input created here is discarded; the caller's map is left alone.
            if (input != map) {
                input->MaybeAutoDelete();
            }
            return nullptr;
        }
        IParamBlock2* block = correction->GetParamBlock(0);
        block->SetValue(ColorCorrectParams::AFFECTED_BY_COLOR_MAPPING, t, 1);
        block->SetValue(ColorCorrectParams::INPUT_TEXMAP, t, input);
    }
    IParamBlock2* block = correction->GetParamBlock(0);
    if (!block) {
        return correction;
    }
    const Color tint = block->GetColor(ColorCorrectParams::TINT, t);
    const float exposure = block->GetFloat(ColorCorrectParams::EXPOSURE, t);
    // Exposure counts in powers of two. White tint, exposure 1, multiplier 2 and colour (0.5,
    // 0.25, 1) give a gain of 4 and the product (2, 1, 4). That is split into exposure 2 and tint
    // (0.5, 0.25, 1), so the tint's largest channel is 1. Since the present values are read first,
    // repeated calls accumulate.
    const float gain = std::exp2(exposure) * multiplier;
    const Color product(tint.r * color.r * gain, tint.g * color.g * gain, tint.b * color.b * gain);
    const float largest = std::max({product.r, product.g, product.b});
    if (largest > 1e-6f) {
        // The factor is 1 / ln 2, which turns the natural logarithm into base 2.
        block->SetValue(ColorCorrectParams::EXPOSURE, t, std::log(largest) * 1.442695f);
        block->SetValue(ColorCorrectParams::TINT, t, product * (1.f / largest));
    } else {
        // The logarithm of a value near 0 runs towards minus infinity, so the exposure stays as it
        // is and the black tint alone gives black.
        block->SetValue(ColorCorrectParams::TINT, t, Color(0.f, 0.f, 0.f));
    }
    return correction;
}

String classNameString(Animatable* animatable) {
    if (!animatable) {
        return {};
    }
    MSTR name;
    animatable->GetClassName(name);
    return String(name.data());
}

void tintDib(const Color& offset, const Color& scale, BITMAPINFOHEADER* dib) {
    if (!dib || dib->biBitCount != 32) {
        return;
    }
    // Pixels are taken to start right after the header, four bytes each. Height can be negative in
    // a top-down bitmap, hence the absolute values.
    auto* pixel = reinterpret_cast<BYTE*>(dib) + sizeof(BITMAPINFOHEADER);
    const long long count = (long long)std::abs(dib->biWidth) * std::abs(dib->biHeight);
    for (long long i = 0; i < count; ++i, pixel += 4) {
        // Bytes lie in the order blue, green, red, and the fourth is left unchanged. Offsets are
        // fractions of full range: 0.1 adds 25.5.
        pixel[0] = tintByte(pixel[0], scale.b, offset.b * 255.f);
        pixel[1] = tintByte(pixel[1], scale.g, offset.g * 255.f);
        pixel[2] = tintByte(pixel[2], scale.r, offset.r * 255.f);
    }
}

void initFloatBitmapInfo(BitmapInfo& info, const i32 width, const i32 height) {
    info.SetWidth(width);
    info.SetHeight(height);
    info.SetCustomWidth(width);
    info.SetCustomHeight(height);
    info.SetType(BMM_FLOAT_RGBA_32);
    info.SetAspect(1.f);
    info.SetFlags(MAP_HAS_ALPHA);
    // First, last and current frame are all 0, which describes a single still image.
    info.SetFirstFrame(0);
    info.SetLastFrame(0);
    info.SetCurrentFrame(0);
}

} // namespace Tulmar::Vantor
