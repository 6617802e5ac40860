#include "vantor/post/BloomGlare.h"

#include "vantor/post/Blur.h"
#include "vantor/post/RowLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace Tulmar::Vantor {

namespace {

using Image = BitmapImpl<CompressedRgb>;

constexpr i32 MAX_STREAKS = 16;
/// Up to this deviation a blur takes the Gaussian's own taps (at most 19); wider ones, three running-sum boxes,
/// whose cost does not grow with the width.
constexpr f32 LARGEST_TAPPED_SIGMA = 3.f;
/// Columns one task of a vertical blur takes, so that it reads whole cache lines.
constexpr i32 COLUMN_BLOCK = 16;

/// One sample of the forward recursions along a streak line.
struct ForwardSums {
    f32 falloff[3];
    std::complex<f32> tinted[3];
};

/// Buffers of one worker, kept between lines: large ones freshly allocated for every line would be mapped and
/// unmapped by the kernel each time.
struct Scratch {
    std::vector<CompressedRgb> values;
    std::vector<CompressedRgb> other;
    std::vector<ForwardSums> forward;
};

Scratch& scratch() {
    thread_local Scratch buffers;
    return buffers;
}

i32 streakCount(const BloomGlareParams& params) {
    return std::clamp(params.streakCount, 1, MAX_STREAKS);
}

/// A setting as the filters can use it: clamped to [low, high], NaN taken as low. Settings come from files, so
/// any value may arrive; none may make a count overflow or the work grow beyond the image's.
f32 clampedSetting(const f32 value, const f32 low, const f32 high) {
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

f32 intensity(const f32 value) {
    return clampedSetting(value, 0.f, std::numeric_limits<f32>::max());
}

/// Beyond twice the larger image side a longer reach or a wider blur no longer changes the picture visibly.
f32 longestReach(const Image& image) {
    return 2.f * f32(std::max({image.width(), image.height(), 1}));
}

/// The effect's reach in pixels.
f32 reach(const BloomGlareParams& params, const Image& image) {
    const f32 half = 0.5f * f32(std::max(image.width(), image.height()));
    return clampedSetting(params.size * 0.01f * half, 1.f, longestReach(image));
}

void reportStep(BloomGlareProgress& progress) {
    ++progress.done;
    if (progress.callback && *progress.callback) {
        (*progress.callback)(f32(progress.done) / f32(std::max(progress.total, progress.done)));
    }
}

/// Box radii of three passes whose combined variance comes closest to sigma², in the widths the usual three-box
/// approximation of a Gaussian takes (two neighbouring odd widths).
std::array<i32, 3> boxRadii(const f32 sigma) {
    const f64 variance = f64(sigma) * f64(sigma);
    i64 lower = i64(std::floor(std::sqrt(4.0 * variance + 1.0)));
    if (lower % 2 == 0) {
        --lower;
    }
    const f64 atLower = std::round((12.0 * variance - 3.0 * f64(lower * lower) - 12.0 * f64(lower) - 9.0) /
                                   (-4.0 * f64(lower) - 4.0));
    std::array<i32, 3> radii{};
    for (i32 i = 0; i < 3; ++i) {
        radii[size_t(i)] = i32((f64(i) < atLower ? lower : lower + 2) / 2);
    }
    return radii;
}

/// One running-sum box pass of `radius` over `count` values `stride` apart; black beyond both ends.
void boxPass(const CompressedRgb* in, CompressedRgb* out, const i32 count, const i64 stride, const i32 radius) {
    f64 sum[3] = {};
    for (i64 k = 0; k < std::min<i64>(radius, count); ++k) {
        for (i32 c = 0; c < 3; ++c) {
            sum[c] += in[k * stride][c];
        }
    }
    const f64 scale = 1.0 / f64(2 * i64(radius) + 1);
    for (i64 i = 0; i < count; ++i) {
        if (i + radius < count) {
            for (i32 c = 0; c < 3; ++c) {
                sum[c] += in[(i + radius) * stride][c];
            }
        }
        for (i32 c = 0; c < 3; ++c) {
            out[i * stride][c] = f32(sum[c] * scale);
        }
        if (i - radius >= 0) {
            for (i32 c = 0; c < 3; ++c) {
                sum[c] -= in[(i - radius) * stride][c];
            }
        }
    }
}

/// Three box passes over `lines` lines of `count` values each, the values of one line `stride` apart and the lines
/// one value apart, from `values` back into it.
void boxPasses(std::vector<CompressedRgb>& values, std::vector<CompressedRgb>& scratch, const i32 count,
               const i32 lines, const std::array<i32, 3>& radii) {
    for (const i32 radius : radii) {
        if (radius > 0) {
            for (i32 line = 0; line < lines; ++line) {
                boxPass(values.data() + line, scratch.data() + line, count, lines, radius);
            }
            values.swap(scratch);
        }
    }
}

/// A blur of about a Gaussian of `sigma`; light that leaves the image is lost.
void blur(const ImageOperatorsFlags flags, Image& image, f32 sigma) {
    sigma = clampedSetting(sigma, 0.f, longestReach(image));
    if (sigma <= LARGEST_TAPPED_SIGMA) {
        Detail::separableBlur(flags, image, Detail::gaussianKernel(sigma), false);
        return;
    }
    const std::array<i32, 3> radii = boxRadii(sigma);
    const i32 width = image.width();
    const i32 height = image.height();
    Detail::forEachRow(flags, height, [&](const i32 y) {
        Scratch& buffers = scratch();
        CompressedRgb* row = &image(0, y);
        buffers.values.assign(row, row + width);
        buffers.other.resize(buffers.values.size());
        boxPasses(buffers.values, buffers.other, width, 1, radii);
        std::copy(buffers.values.begin(), buffers.values.end(), row);
    });
    Detail::forEachRow(flags, (width + COLUMN_BLOCK - 1) / COLUMN_BLOCK, [&](const i32 block) {
        Scratch& buffers = scratch();
        const i32 first = block * COLUMN_BLOCK;
        const i32 columns = std::min(COLUMN_BLOCK, width - first);
        buffers.values.resize(size_t(height) * size_t(columns));
        for (i32 y = 0; y < height; ++y) {
            std::copy_n(&image(first, y), columns, buffers.values.data() + i64(y) * columns);
        }
        buffers.other.resize(buffers.values.size());
        boxPasses(buffers.values, buffers.other, height, columns, radii);
        for (i32 y = 0; y < height; ++y) {
            std::copy_n(buffers.values.data() + i64(y) * columns, columns, &image(first, y));
        }
    });
}

/// The weights along a streak, `step` pixels apart: a two-sided exponential falloff over the reach, tinted by a
/// rainbow that turns once per reach (red, green and blue peaking a third of a turn apart). Both are sums of
/// exponentials, so a forward and a backward recursion give every weighted sum in constant time per sample, however
/// long the streak.
struct StreakFilter {
    f32 decay;
    std::complex<f32> turn;
    std::complex<f32> phase[3];
    f32 tint;
    f32 scale;
};

StreakFilter streakFilter(const BloomGlareParams& params, const f32 reachPx, const f64 step, const f32 scale) {
    const f64 falloff = 3.0 * step / f64(reachPx);
    const f64 decay = std::exp(-falloff);
    const f64 turn = 2.0 * std::numbers::pi * step / f64(reachPx);
    const f32 shift = std::isfinite(params.colorShift) ? params.colorShift - std::floor(params.colorShift) : 0.f;
    StreakFilter filter{};
    filter.decay = f32(decay);
    filter.turn = std::polar(f32(decay), f32(turn));
    for (i32 c = 0; c < 3; ++c) {
        filter.phase[c] = std::polar(1.f, f32(2.0 * std::numbers::pi * (f64(shift) - f64(c) / 3.0)));
    }
    filter.tint = clampedSetting(params.colorIntensity, 0.f, 1.f);
    // The falloff's weights sum to (1 + q) / (1 - q): the light spread along a streak keeps its energy.
    filter.scale = f32(f64(scale) * (1.0 - decay) / (1.0 + decay));
    return filter;
}

/// Every sample of `line` replaced by its streak-weighted sum over the whole line.
void filterLine(const StreakFilter& filter, std::vector<CompressedRgb>& line, std::vector<ForwardSums>& forward) {
    forward.resize(line.size());
    ForwardSums state{};
    for (size_t i = 0; i < line.size(); ++i) {
        for (i32 c = 0; c < 3; ++c) {
            state.falloff[c] = line[i][c] + filter.decay * state.falloff[c];
            state.tinted[c] = line[i][c] + filter.turn * state.tinted[c];
        }
        forward[i] = state;
    }
    state = ForwardSums{};
    for (size_t i = line.size(); i-- > 0;) {
        for (i32 c = 0; c < 3; ++c) {
            const f32 value = line[i][c];
            state.falloff[c] = value + filter.decay * state.falloff[c];
            state.tinted[c] = value + filter.turn * state.tinted[c];
            // Both recursions count the sample itself.
            const f32 falloff = forward[i].falloff[c] + state.falloff[c] - value;
            const f32 tinted = (filter.phase[c] * (forward[i].tinted[c] + state.tinted[c])).real() -
                               filter.phase[c].real() * value;
            line[i][c] = filter.scale * (falloff + filter.tint * tinted);
        }
    }
}

/// Adds one streak through every bright pixel, both ways along `angleDegrees`. The image is walked along lines of
/// that slope, one pixel apart across the main axis and centred on the image, so that the streaks are point
/// symmetric; samples between two pixels are interpolated linearly, and each filtered sample goes back to the same
/// two pixels with the same weights.
void addStreak(const ImageOperatorsFlags flags, const Image& bright, Image& glare, const BloomGlareParams& params,
               const f32 reachPx, const f32 angleDegrees, const f32 scale) {
    if (bright.isEmpty()) {
        return;
    }
    const f64 angle = f64(angleDegrees) * std::numbers::pi / 180.0;
    // Image rows run downwards, so counterclockwise turns towards negative y.
    const f64 dx = std::cos(angle);
    const f64 dy = -std::sin(angle);
    const bool alongRows = std::abs(dx) >= std::abs(dy);
    const i32 major = alongRows ? bright.width() : bright.height();
    const i32 minor = alongRows ? bright.height() : bright.width();
    const i64 width = bright.width();
    const f64 slope = alongRows ? dy / dx : dx / dy;
    const StreakFilter filter = streakFilter(params, reachPx, 1.0 / std::max(std::abs(dx), std::abs(dy)), scale);

    std::vector<i32> shift(static_cast<size_t>(major));
    std::vector<f32> fraction(static_cast<size_t>(major));
    const f64 centre = 0.5 * f64(major - 1);
    for (i32 k = 0; k < major; ++k) {
        const f64 offset = (f64(k) - centre) * slope;
        shift[size_t(k)] = i32(std::floor(offset));
        fraction[size_t(k)] = f32(offset - std::floor(offset));
    }
    const auto [lowest, highest] = std::minmax_element(shift.begin(), shift.end());
    const i32 firstLine = -*highest - 1;
    const i32 lineCount = minor - *lowest - firstLine;

    const auto index = [alongRows, width](const i32 k, const i32 m) {
        return alongRows ? i64(m) * width + k : i64(k) * width + m;
    };
    const auto walk = [&](const i32 j) {
        // The line's samples lie between pixels j + shift and j + shift + 1; shift is monotonic along the line.
        const auto below = [j](const i32 s) { return j + s < -1; };
        const auto above = [j, minor](const i32 s) { return j + s > minor - 1; };
        const auto first = slope >= 0.0 ? std::partition_point(shift.begin(), shift.end(), below)
                                         : std::partition_point(shift.begin(), shift.end(), above);
        const auto end = slope >= 0.0 ? std::partition_point(first, shift.end(), std::not_fn(above))
                                       : std::partition_point(first, shift.end(), std::not_fn(below));
        const i32 k0 = i32(first - shift.begin());
        Scratch& buffers = scratch();
        std::vector<CompressedRgb>& line = buffers.values;
        line.resize(size_t(end - first));
        for (i32 k = k0; k < k0 + i32(line.size()); ++k) {
            const i32 m = j + shift[size_t(k)];
            const f32 f = fraction[size_t(k)];
            CompressedRgb& sample = line[size_t(k - k0)];
            for (i32 c = 0; c < 3; ++c) {
                sample[c] = (m >= 0 ? (1.f - f) * bright.pixels()[i32(index(k, m))][c] : 0.f) +
                            (m + 1 < minor ? f * bright.pixels()[i32(index(k, m + 1))][c] : 0.f);
            }
        }
        filterLine(filter, line, buffers.forward);
        for (i32 k = k0; k < k0 + i32(line.size()); ++k) {
            const i32 m = j + shift[size_t(k)];
            const f32 f = fraction[size_t(k)];
            const CompressedRgb& sample = line[size_t(k - k0)];
            for (i32 c = 0; c < 3; ++c) {
                if (m >= 0) {
                    glare.pixels()[i32(index(k, m))][c] += (1.f - f) * sample[c];
                }
                if (m + 1 < minor) {
                    glare.pixels()[i32(index(k, m + 1))][c] += f * sample[c];
                }
            }
        }
    };
    // Neighbouring lines write to one pixel row between them: every other line at once, then the rest.
    Detail::forEachRow(flags, (lineCount + 1) / 2, [&](const i32 i) { walk(firstLine + 2 * i); });
    Detail::forEachRow(flags, lineCount / 2, [&](const i32 i) { walk(firstLine + 2 * i + 1); });
}

} // namespace

u32 getBloomGlareTotalSteps(const BloomGlareParams& params, const CameraData&) {
    // Threshold, bloom, one step per streak, streak blur.
    return u32(3 + streakCount(params));
}

void computeBloomAndGlare(const ImageOperatorsFlags flags, Image& image, const BloomGlareParams& params,
                          const CameraData&, BloomGlareProgress& progress) {
    const f32 threshold = std::max(params.threshold, 0.f);
    const i32 width = image.width();
    Image bright(width, image.height());
    Detail::forEachRow(flags, image.height(), [&](const i32 y) {
        for (i32 x = 0; x < width; ++x) {
            for (i32 c = 0; c < 3; ++c) {
                // Comparisons with NaN fail, so a NaN component (or threshold) gives no light.
                const f32 over = image(x, y)[c] - threshold;
                bright(x, y)[c] = over > 0.f && std::isfinite(over) ? over : 0.f;
            }
        }
    });
    reportStep(progress);

    const f32 reachPx = reach(params, image);
    const f32 bloomIntensity = intensity(params.bloomIntensity);
    Image layer(width, image.height());
    if (bloomIntensity > 0.f) {
        layer = bright;
        blur(flags, layer, reachPx / 3.f);
    }
    reportStep(progress);

    const i32 streaks = streakCount(params);
    const f32 glareIntensity = intensity(params.glareIntensity);
    const f32 rotation = std::isfinite(params.rotation) ? std::fmod(params.rotation, 360.f) : 0.f;
    Image glare(width, image.height());
    for (i32 i = 0; i < streaks; ++i) {
        if (glareIntensity > 0.f) {
            // Each streak runs both ways, so n streaks spread over half a turn.
            const f32 angle = rotation + 180.f * f32(i) / f32(streaks);
            addStreak(flags, bright, glare, params, reachPx, angle, glareIntensity / f32(streaks));
        }
        reportStep(progress);
    }
    if (glareIntensity > 0.f) {
        blur(flags, glare, 2.f * params.streakBlur);
    }
    reportStep(progress);

    Detail::forEachRow(flags, image.height(), [&](const i32 y) {
        for (i32 x = 0; x < width; ++x) {
            for (i32 c = 0; c < 3; ++c) {
                image(x, y)[c] = bloomIntensity * layer(x, y)[c] + glare(x, y)[c];
            }
        }
    });
}

} // namespace Tulmar::Vantor
