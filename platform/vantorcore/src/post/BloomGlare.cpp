#include "vantor/post/BloomGlare.h"

#include "vantor/post/Blur.h"
#include "vantor/post/RowLoop.h"

#include <algorithm>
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
/// Up to this deviation a blur takes the Gaussian's own taps (at most 19); wider ones, the recursive Gaussian,
/// whose cost does not grow with the width.
constexpr f32 LARGEST_TAPPED_SIGMA = 3.f;
/// Columns one task of a vertical blur takes, so that it reads whole cache lines.
constexpr i32 COLUMN_BLOCK = 16;
/// Streak lines one task walks.
constexpr i32 LINE_BLOCK = 16;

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

/// The size the legacy effect always has.
constexpr f32 LEGACY_SIZE = 20.f;
constexpr i32 MAX_APERTURE_SIDES = 64;

bool usesAperture(const BloomGlareParams& params) {
    return params.customAperture && !params.legacy;
}

/// Streak lines through a bright pixel, each running both ways: a polygonal aperture of n sides makes n spikes
/// when n is even (opposite edges share a line) and 2 n when it is odd; a round one none.
i32 streakCount(const BloomGlareParams& params) {
    if (!usesAperture(params)) {
        return std::clamp(params.streakCount, 1, MAX_STREAKS);
    }
    if (!params.apertureBlades) {
        return 0;
    }
    const i32 sides = std::clamp(params.apertureSides, 3, MAX_APERTURE_SIDES);
    return sides % 2 == 0 ? sides / 2 : sides;
}

/// Degrees of the first streak line: a spike runs across the aperture edge that makes it.
f32 streakRotation(const BloomGlareParams& params) {
    const f32 degrees = usesAperture(params) ? params.apertureRotation + 90.f : params.rotation;
    return std::isfinite(degrees) ? std::fmod(degrees, 360.f) : 0.f;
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
    return clampedSetting((params.legacy ? LEGACY_SIZE : params.size) * 0.01f * half, 1.f, longestReach(image));
}

void reportStep(BloomGlareProgress& progress) {
    ++progress.done;
    if (progress.callback && *progress.callback) {
        (*progress.callback)(f32(progress.done) / f32(std::max(progress.total, progress.done)));
    }
}

/// Deriche's recursive Gaussian of fourth order: a causal and an anti-causal recursion whose sum is the blur, each of
/// constant cost per sample whatever sigma is, and within a few tenths of a percent of the Gaussian out to three
/// sigma. Being a true separable Gaussian, not a stack of boxes, its rows-then-columns blur of a point is round.
struct RecursiveGaussian {
    /// Weights of the inputs x[n] .. x[n - 3] of the causal part and x[n + 1] .. x[n + 4] of the anti-causal part.
    f64 causal[4];
    f64 antiCausal[4];
    /// Weights of the previous four outputs, the same for both parts.
    f64 feedback[4];
    /// What both parts give a constant of 1, which the sum is divided by.
    f64 gain;
};

RecursiveGaussian recursiveGaussian(const f32 sigma) {
    // The fit of a sum of two damped cosines to the Gaussian, for sigma 1.
    constexpr f64 A0 = 1.680, A1 = 3.735, B0 = 1.783, B1 = 1.723, W0 = 0.6318, W1 = 1.997, C0 = -0.6803, C1 = -0.2598;
    const f64 s = f64(sigma);
    const f64 e0 = std::exp(-B0 / s);
    const f64 e1 = std::exp(-B1 / s);
    const f64 cos0 = std::cos(W0 / s);
    const f64 cos1 = std::cos(W1 / s);
    const f64 sin0 = std::sin(W0 / s);
    const f64 sin1 = std::sin(W1 / s);
    RecursiveGaussian g{};
    g.causal[0] = A0 + C0;
    g.causal[1] = e1 * (C1 * sin1 - (C0 + 2.0 * A0) * cos1) + e0 * (A1 * sin0 - (2.0 * C0 + A0) * cos0);
    g.causal[2] =
        2.0 * e0 * e1 * ((A0 + C0) * cos1 * cos0 - A1 * cos1 * sin0 - C1 * cos0 * sin1) + C0 * e0 * e0 + A0 * e1 * e1;
    g.causal[3] = e1 * e0 * e0 * (C1 * sin1 - cos1 * C0) + e0 * e1 * e1 * (A1 * sin0 - cos0 * A0);
    g.feedback[0] = -2.0 * e1 * cos1 - 2.0 * e0 * cos0;
    g.feedback[1] = 4.0 * cos1 * cos0 * e0 * e1 + e1 * e1 + e0 * e0;
    g.feedback[2] = -2.0 * cos0 * e0 * e1 * e1 - 2.0 * cos1 * e1 * e0 * e0;
    g.feedback[3] = e0 * e0 * e1 * e1;
    for (i32 k = 0; k < 3; ++k) {
        g.antiCausal[k] = g.causal[k + 1] - g.feedback[k] * g.causal[0];
    }
    g.antiCausal[3] = -g.feedback[3] * g.causal[0];
    const f64 inputs = g.causal[0] + g.causal[1] + g.causal[2] + g.causal[3] + g.antiCausal[0] + g.antiCausal[1] +
                       g.antiCausal[2] + g.antiCausal[3];
    g.gain = inputs / (1.0 + g.feedback[0] + g.feedback[1] + g.feedback[2] + g.feedback[3]);
    return g;
}

/// The blur of `g` over `lines` lines of `count` values each, the values of one line `lines` apart and the lines
/// one value apart, in place. Black beyond both ends, exactly: the causal part starts from nothing before the first
/// sample, and the anti-causal part, which only looks ahead, from nothing after the last.
void gaussianPasses(std::vector<CompressedRgb>& values, std::vector<CompressedRgb>& forward, const i32 count,
                    const i32 lines, const RecursiveGaussian& g) {
    forward.resize(size_t(count) * size_t(lines));
    for (i32 line = 0; line < lines; ++line) {
        // Per channel, the last four inputs and outputs, newest first.
        f64 in[3][4] = {};
        f64 out[3][4] = {};
        for (i64 n = 0; n < count; ++n) {
            const CompressedRgb& x = values[size_t(n * lines + line)];
            CompressedRgb& y = forward[size_t(n * lines + line)];
            for (i32 c = 0; c < 3; ++c) {
                f64* xs = in[c];
                f64* ys = out[c];
                xs[3] = xs[2], xs[2] = xs[1], xs[1] = xs[0], xs[0] = f64(x[c]);
                const f64 value = g.causal[0] * xs[0] + g.causal[1] * xs[1] + g.causal[2] * xs[2] +
                                  g.causal[3] * xs[3] - g.feedback[0] * ys[0] - g.feedback[1] * ys[1] -
                                  g.feedback[2] * ys[2] - g.feedback[3] * ys[3];
                ys[3] = ys[2], ys[2] = ys[1], ys[1] = ys[0], ys[0] = value;
                y[c] = f32(value);
            }
        }
        f64 ahead[3][4] = {};
        f64 back[3][4] = {};
        for (i64 n = count; n-- > 0;) {
            CompressedRgb& x = values[size_t(n * lines + line)];
            const CompressedRgb& causal = forward[size_t(n * lines + line)];
            for (i32 c = 0; c < 3; ++c) {
                const f64* xs = ahead[c];
                f64* ys = back[c];
                const f64 value = g.antiCausal[0] * xs[0] + g.antiCausal[1] * xs[1] + g.antiCausal[2] * xs[2] +
                                  g.antiCausal[3] * xs[3] - g.feedback[0] * ys[0] - g.feedback[1] * ys[1] -
                                  g.feedback[2] * ys[2] - g.feedback[3] * ys[3];
                ys[3] = ys[2], ys[2] = ys[1], ys[1] = ys[0], ys[0] = value;
                // This sample's input is one ahead for the next (earlier) one.
                f64* window = ahead[c];
                window[3] = window[2], window[2] = window[1], window[1] = window[0], window[0] = f64(x[c]);
                x[c] = f32((f64(causal[c]) + value) / g.gain);
            }
        }
    }
}

/// A Gaussian blur of `sigma`; light that leaves the image is lost.
void blur(const ImageOperatorsFlags flags, Image& image, f32 sigma) {
    sigma = clampedSetting(sigma, 0.f, longestReach(image));
    if (sigma <= LARGEST_TAPPED_SIGMA) {
        Detail::separableBlur(flags, image, Detail::gaussianKernel(sigma), false);
        return;
    }
    const RecursiveGaussian g = recursiveGaussian(sigma);
    const i32 width = image.width();
    const i32 height = image.height();
    Detail::forEachRow(flags, height, [&](const i32 y) {
        Scratch& buffers = scratch();
        CompressedRgb* row = &image(0, y);
        buffers.values.assign(row, row + width);
        gaussianPasses(buffers.values, buffers.other, width, 1, g);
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
        gaussianPasses(buffers.values, buffers.other, height, columns, g);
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
            const f32 tinted =
                (filter.phase[c] * (forward[i].tinted[c] + state.tinted[c])).real() - filter.phase[c].real() * value;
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

    const CompressedRgb* source = bright.data();
    CompressedRgb* target = glare.data();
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
            const CompressedRgb lower = m >= 0 ? source[index(k, m)] : CompressedRgb();
            const CompressedRgb upper = m + 1 < minor ? source[index(k, m + 1)] : CompressedRgb();
            CompressedRgb& sample = line[size_t(k - k0)];
            for (i32 c = 0; c < 3; ++c) {
                sample[c] = (1.f - f) * lower[c] + f * upper[c];
            }
        }
        filterLine(filter, line, buffers.forward);
        for (i32 k = k0; k < k0 + i32(line.size()); ++k) {
            const i32 m = j + shift[size_t(k)];
            const f32 f = fraction[size_t(k)];
            const CompressedRgb& sample = line[size_t(k - k0)];
            if (m >= 0) {
                CompressedRgb& lower = target[index(k, m)];
                for (i32 c = 0; c < 3; ++c) {
                    lower[c] += (1.f - f) * sample[c];
                }
            }
            if (m + 1 < minor) {
                CompressedRgb& upper = target[index(k, m + 1)];
                for (i32 c = 0; c < 3; ++c) {
                    upper[c] += f * sample[c];
                }
            }
        }
    };
    // A task walks a block of neighbouring lines, which read and write the same cache lines (also where the lines
    // run down the columns). Neighbouring blocks write to one pixel line between them: every other block at once,
    // then the rest, so the sums come in the same order whatever the thread count.
    const i32 blocks = (lineCount + LINE_BLOCK - 1) / LINE_BLOCK;
    const auto walkBlock = [&](const i32 block) {
        const i32 first = firstLine + block * LINE_BLOCK;
        const i32 end = std::min(first + LINE_BLOCK, firstLine + lineCount);
        for (i32 j = first; j < end; ++j) {
            walk(j);
        }
    };
    Detail::forEachRow(flags, (blocks + 1) / 2, [&](const i32 i) { walkBlock(2 * i); });
    Detail::forEachRow(flags, blocks / 2, [&](const i32 i) { walkBlock(2 * i + 1); });
}

} // namespace

u32 getBloomGlareTotalSteps(const BloomGlareParams& params, const CameraData&) {
    // Threshold, bloom, one step per streak (or the round aperture's glow), streak blur.
    return u32(3 + std::max(streakCount(params), 1));
}

void computeBloomAndGlare(const ImageOperatorsFlags flags, Image& image, const BloomGlareParams& params,
                          const CameraData&, BloomGlareProgress& progress) {
    const f32 threshold = std::max(params.threshold, 0.f);
    const i32 width = image.width();
    const i32 height = image.height();
    const f32 bloomIntensity = intensity(params.bloomIntensity);
    const f32 glareIntensity = intensity(params.glareIntensity);
    // Every full-size image is filled row by row on the workers (its memory too, on first touch): the calling
    // thread only waits.
    Image bright = Image::forOverwrite(width, height);
    Image bloom = bloomIntensity > 0.f ? Image::forOverwrite(width, height) : Image();
    Detail::forEachRow(flags, height, [&](const i32 y) {
        for (i32 x = 0; x < width; ++x) {
            CompressedRgb& over = bright(x, y);
            for (i32 c = 0; c < 3; ++c) {
                // Comparisons with NaN fail, so a NaN component (or threshold) gives no light.
                const f32 above = image(x, y)[c] - threshold;
                over[c] = above > 0.f && std::isfinite(above) ? above : 0.f;
            }
            if (!bloom.isEmpty()) {
                bloom(x, y) = over;
            }
        }
    });
    reportStep(progress);

    const f32 reachPx = reach(params, image);
    if (!bloom.isEmpty()) {
        blur(flags, bloom, reachPx / 3.f);
    }
    reportStep(progress);

    const i32 streaks = streakCount(params);
    const f32 rotation = streakRotation(params);
    Image glare = glareIntensity > 0.f ? Image::forOverwrite(width, height) : Image();
    if (streaks == 0) {
        // A round aperture spreads the glare evenly around: a glow narrower than the bloom's.
        Detail::forEachRow(flags, glare.height(), [&](const i32 y) {
            for (i32 x = 0; x < width; ++x) {
                for (i32 c = 0; c < 3; ++c) {
                    glare(x, y)[c] = glareIntensity * bright(x, y)[c];
                }
            }
        });
        if (!glare.isEmpty()) {
            blur(flags, glare, reachPx / 6.f);
        }
        reportStep(progress);
    } else {
        Detail::forEachRow(flags, glare.height(),
                           [&](const i32 y) { std::fill_n(&glare(0, y), width, CompressedRgb()); });
    }
    for (i32 i = 0; i < streaks; ++i) {
        if (!glare.isEmpty()) {
            // Each streak runs both ways, so n streaks spread over half a turn.
            const f32 angle = rotation + 180.f * f32(i) / f32(streaks);
            addStreak(flags, bright, glare, params, reachPx, angle, glareIntensity / f32(streaks));
        }
        reportStep(progress);
    }
    if (!glare.isEmpty()) {
        blur(flags, glare, 2.f * params.streakBlur);
    }
    reportStep(progress);

    Detail::forEachRow(flags, height, [&](const i32 y) {
        for (i32 x = 0; x < width; ++x) {
            const CompressedRgb spread = bloom.isEmpty() ? CompressedRgb() : bloom(x, y);
            const CompressedRgb streak = glare.isEmpty() ? CompressedRgb() : glare(x, y);
            for (i32 c = 0; c < 3; ++c) {
                // The recursive blur's far tail may dip a hair below zero; light never does.
                image(x, y)[c] = bloomIntensity * std::max(spread[c], 0.f) + streak[c];
            }
        }
    });
}

} // namespace Tulmar::Vantor
