#include "vantor/post/BloomGlare.h"

#include "vantor/post/Blur.h"
#include "vantor/post/ColorMapping.h"
#include "vantor/post/RowLoop.h"

#include <cmath>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

using Image = BitmapImpl<CompressedRgb>;

constexpr i32 MAX_STREAKS = 16;

i32 streakCount(const BloomGlareParams& params) {
    return std::clamp(params.streakCount, 1, MAX_STREAKS);
}

/// The effect's reach in pixels.
f32 reach(const BloomGlareParams& params, const Image& image) {
    const f32 half = 0.5f * f32(std::max(image.width(), image.height()));
    return std::max(1.f, params.size * 0.01f * half);
}

void reportStep(BloomGlareProgress& progress) {
    ++progress.done;
    if (progress.callback && *progress.callback) {
        (*progress.callback)(f32(progress.done) / f32(std::max(progress.total, progress.done)));
    }
}

/// The image bilinearly interpolated at (x, y) in pixel-centre coordinates; black outside.
CompressedRgb sample(const Image& image, const f32 x, const f32 y) {
    const f32 fx = std::floor(x);
    const f32 fy = std::floor(y);
    const i32 x0 = i32(fx);
    const i32 y0 = i32(fy);
    const f32 tx = x - fx;
    const f32 ty = y - fy;
    CompressedRgb result;
    for (i32 corner = 0; corner < 4; ++corner) {
        const i32 px = x0 + (corner & 1);
        const i32 py = y0 + (corner >> 1);
        if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) {
            continue;
        }
        const f32 weight = ((corner & 1) ? tx : 1.f - tx) * ((corner >> 1) ? ty : 1.f - ty);
        const CompressedRgb& value = image(px, py);
        for (i32 c = 0; c < 3; ++c) {
            result[c] += weight * value[c];
        }
    }
    return result;
}

/// The weight and colour of each step along a streak, for the offsets -length..length.
struct StreakTap {
    f32 offset;
    CompressedRgb weight;
};

Stack<StreakTap> streakTaps(const BloomGlareParams& params, const f32 reachPx) {
    const i32 length = i32(std::ceil(reachPx));
    Stack<StreakTap> taps;
    f32 total = 0.f;
    for (i32 t = -length; t <= length; ++t) {
        const f32 falloff = std::exp(-3.f * f32(std::abs(t)) / reachPx);
        // A rainbow of unit mean, blended in by the colour intensity.
        const f32 hue = (f32(std::abs(t)) / reachPx + params.colorShift) * 360.f;
        const Rgb rainbow = hsvToRgb({hue, 1.f, 1.f});
        const Rgb tint = Rgb(1.f) + params.colorIntensity * (rainbow / rainbow.mono() - Rgb(1.f));
        taps.push({f32(t), CompressedRgb(tint * falloff)});
        total += falloff;
    }
    for (StreakTap& tap : taps) {
        for (i32 c = 0; c < 3; ++c) {
            tap.weight[c] /= total;
        }
    }
    return taps;
}

void addStreak(const ImageOperatorsFlags flags, const Image& bright, Image& glare, const Stack<StreakTap>& taps,
               const f32 angleDegrees, const f32 scale) {
    const f32 angle = angleDegrees * std::numbers::pi_v<f32> / 180.f;
    // Image rows run downwards, so counterclockwise turns towards negative y.
    const f32 dx = std::cos(angle);
    const f32 dy = -std::sin(angle);
    Detail::forEachRow(flags, bright.height(), [&](const i32 y) {
        for (i32 x = 0; x < bright.width(); ++x) {
            CompressedRgb& target = glare(x, y);
            for (const StreakTap& tap : taps) {
                const CompressedRgb value = sample(bright, f32(x) - tap.offset * dx, f32(y) - tap.offset * dy);
                for (i32 c = 0; c < 3; ++c) {
                    target[c] += scale * tap.weight[c] * value[c];
                }
            }
        }
    });
}

} // namespace

u32 getBloomGlareTotalSteps(const BloomGlareParams& params, const CameraData&) {
    // Threshold, bloom, one step per streak, streak blur.
    return u32(3 + streakCount(params));
}

void computeBloomAndGlare(const ImageOperatorsFlags flags, Image& image, const BloomGlareParams& params,
                          const CameraData&, BloomGlareProgress& progress) {
    const f32 threshold = std::max(params.threshold, 0.f);
    Image bright(image.width(), image.height());
    for (i32 i = 0; i < image.pixels().size(); ++i) {
        for (i32 c = 0; c < 3; ++c) {
            // Comparisons with NaN fail, so a NaN component gives no light.
            const f32 over = image.pixels()[i][c] - threshold;
            bright.pixels()[i][c] = over > 0.f && std::isfinite(over) ? over : 0.f;
        }
    }
    reportStep(progress);

    const f32 reachPx = reach(params, image);
    Image layer(image.width(), image.height());
    if (params.bloomIntensity > 0.f) {
        layer = bright;
        Detail::separableBlur(flags, layer, Detail::gaussianKernel(reachPx / 3.f), false);
        for (CompressedRgb& pixel : layer.pixels()) {
            for (i32 c = 0; c < 3; ++c) {
                pixel[c] *= params.bloomIntensity;
            }
        }
    }
    reportStep(progress);

    const i32 streaks = streakCount(params);
    Image glare(image.width(), image.height());
    const Stack<StreakTap> taps = streakTaps(params, reachPx);
    for (i32 i = 0; i < streaks; ++i) {
        if (params.glareIntensity > 0.f) {
            // Each streak runs both ways, so n streaks spread over half a turn.
            const f32 angle = params.rotation + 180.f * f32(i) / f32(streaks);
            addStreak(flags, bright, glare, taps, angle, params.glareIntensity / f32(streaks));
        }
        reportStep(progress);
    }
    if (params.glareIntensity > 0.f) {
        Detail::separableBlur(flags, glare, Detail::gaussianKernel(2.f * params.streakBlur), false);
    }
    reportStep(progress);

    for (i32 i = 0; i < layer.pixels().size(); ++i) {
        for (i32 c = 0; c < 3; ++c) {
            image.pixels()[i][c] = layer.pixels()[i][c] + glare.pixels()[i][c];
        }
    }
}

} // namespace Tulmar::Vantor
