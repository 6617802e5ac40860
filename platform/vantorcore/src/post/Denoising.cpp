/*
 * Removes noise from rendered images on the CPU. createDenoiser picks one of two filters by mode:
 * one replaces isolated bright pixels, the other averages similar neighbours under the guidance of
 * feature images. Both read the unchanged input, write into a copy of it and go through
 * forEveryRow, which spreads rows over the scheduler and lets the caller stop; a stop or
 * mismatched image sizes give an empty result. The mode queries tell the caller beforehand which
 * modes work, which feature images to supply and how many passes are needed.
 */
#include "vantor/post/Denoising.h"

#include "tulmar/thread/Scheduler.h"
#include "vantor/post/RowLoop.h"
#include "vantor/render/Logger.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

/// Rows filtered between two progress reports.
constexpr i32 ROWS_PER_REPORT = 16;

// The first feature of the type wins. The pointer refers into `data`, so it is valid only as long
// as that is alive and unchanged.
const BitmapImpl<Rgb>* findFeature(const DenoisingData& data, const FeatureType type) {
    for (const DenoisingFeature& feature : data.features) {
        if (feature.type == type) {
            return &feature.color;
        }
    }
    return nullptr;
}

bool sameSize(const BitmapImpl<Rgb>& a, const Pixel& size) {
    return a.width() == size.x && a.height() == size.y;
}

f32 distanceSquared(const Rgb& a, const Rgb& b) {
    const Rgb d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b;
}

/// Neither filter spreads a colour that is not finite to its neighbours.
bool isFinite(const Rgb& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b);
}

void report(const SharedPtr<ILogger>& logger, const char16_t* text, const bool isError) {
    if (logger) {
        LogMessage message;
        message.text = text;
        message.isError = isError ? 1 : 0;
        logger->logMessage(message);
    }
}

/// Filters rows in blocks on the scheduler and asks `progress` between the blocks.
class FilterBase : public IDenoiser {
public:
    FilterBase(Scheduler& scheduler, DenoisingData&& data)
        : mScheduler(scheduler)
        , mData(std::move(data)) {}

protected:
    /// Calls `row(y)` for every row; false when `progress` asked to stop.
    bool forEveryRow(const i32 height, const Function<void(i32 y)>& row, const Function<bool(f32)>& progress) {
        // With 40 rows the blocks hold 16, 16 and 8, and `progress` gets 0.4, 0.8 and 1. It is
        // asked after the last block too, so a false there still discards the finished image.
        for (i32 first = 0; first < height; first += ROWS_PER_REPORT) {
            const i32 count = std::min(ROWS_PER_REPORT, height - first);
            Detail::forEachRow(
                ImageOperatorsFlag::MULTITHREADED, count, [&](const i32 y) { row(first + y); }, &mScheduler);
            if (progress && progress(f32(first + count) / f32(height))) {
                return false;
            }
        }
        return true;
    }

    // The weight of a pixel serves as its number of passes; 0 marks one without samples.
    f32 passes(const i32 x, const i32 y) const { return mData.weights(x, y); }

    // Held by reference: the scheduler has to outlive the denoiser.
    Scheduler& mScheduler;
    DenoisingData mData;
};

/// Replaces a pixel much brighter than all but one of its eight neighbours by their median.
class FireflyFilter final : public FilterBase {
public:
    using FilterBase::FilterBase;

    Optional<BitmapImpl<Rgb>> denoise(const BitmapImpl<Rgb>& color, const BitmapImpl<Rgb>&, i32,
                                      const Function<bool(f32)>& progress) override {
        if (color.size() != mData.weights.size()) {
            return NONE;
        }
        // Higher sensitivity lowers the threshold: 1 gives a ratio of 4, 2 gives 2, and from about
        // 2.7 it stays at 1.5. The inner lower bound keeps a sensitivity of 0 from dividing by
        // zero.
        const f32 ratio = std::max(1.5f, 4.f / std::max(mData.sensitivity, 1e-3f));
        // Starting from a copy means every skipped pixel keeps its value. Rows read only `color`,
        // so no replacement influences a neighbour and the order of the rows does not matter.
        BitmapImpl<Rgb> result = color;
        const auto filterRow = [&](const i32 y) {
            for (i32 x = 0; x < color.width(); ++x) {
                if (passes(x, y) <= 0.f) {
                    continue;
                }
                Stack<Rgb> neighbours;
                for (i32 dy = -1; dy <= 1; ++dy) {
                    for (i32 dx = -1; dx <= 1; ++dx) {
                        const i32 nx = x + dx;
                        const i32 ny = y + dy;
                        if ((dx != 0 || dy != 0) && nx >= 0 && ny >= 0 && nx < color.width() && ny < color.height() &&
                            passes(nx, ny) > 0.f && isFinite(color(nx, ny))) {
                            neighbours.push(color(nx, ny));
                        }
                    }
                }
                // A corner pixel has exactly three neighbours, so it can still be filtered if all
                // of them are usable.
                if (neighbours.size() < 3) {
                    continue;
                }
                Stack<f32> brightness;
                for (const Rgb& n : neighbours) {
                    brightness.push(n.mono());
                }
                std::sort(brightness.begin(), brightness.end());
                // Taking the second brightest lets one bright neighbour pass without hiding the
                // outlier: with seven neighbours at 0.1 and one at 50 this is 0.1, and at ratio 4
                // anything above about 0.4 is replaced.
                const f32 secondBrightest = brightness[brightness.size() - 2];
                // The small constant keeps faint values in black surroundings from counting as
                // outliers. A NaN brightness fails the comparison, so that pixel is left alone.
                if (!(color(x, y).mono() > ratio * secondBrightest + 1e-6f)) {
                    continue;
                }
                Rgb median;
                for (i32 c = 0; c < 3; ++c) {
                    Stack<f32> values;
                    for (const Rgb& n : neighbours) {
                        values.push(n[c]);
                    }
                    std::sort(values.begin(), values.end());
                    // Each channel is sorted on its own, so the result can mix values of different
                    // neighbours. With an even count the upper middle is taken, for eight values
                    // the fifth smallest.
                    median[c] = values[values.size() / 2];
                }
                median.a = color(x, y).a;
                result(x, y) = median;
            }
        };
        if (!forEveryRow(color.height(), filterRow, progress)) {
            return NONE;
        }
        return result;
    }
};

/// Averages each pixel with its neighbours, weighted by distance, by how far their colours differ beyond their
/// noise (from the squared element and the pass count), and by how similar their albedo, normals and hair ids are.
class GuidedFilter final : public FilterBase {
public:
    using FilterBase::FilterBase;

    Optional<BitmapImpl<Rgb>> denoise(const BitmapImpl<Rgb>& color, const BitmapImpl<Rgb>& squared, i32,
                                      const Function<bool(f32)>& progress) override {
        const Pixel size = color.size();
        // The squared image is indexed with the same coordinates as the colour, so its size has to
        // match. A feature image of another size is merely ignored, see guide().
        if (size != mData.weights.size() || !sameSize(squared, size)) {
            return NONE;
        }
        const BitmapImpl<Rgb>* albedo = guide(FeatureType::VISIBLE_DIFFUSE, size);
        const BitmapImpl<Rgb>* normals = guide(FeatureType::VISIBLE_NORMALS, size);
        const BitmapImpl<Rgb>* hairIds = guide(FeatureType::HAIR_IDS, size);
        const BitmapImpl<f32> variance = varianceOfMean(color, squared);

        // The window reaches three times the sensitivity: 1 gives radius 3, or 7 by 7 pixels, and
        // 5 or more gives 15. The cost per pixel grows with the square of the radius.
        const i32 radius = std::clamp(i32(std::ceil(3.f * mData.sensitivity)), 1, 15);
        // This is 1 / (2 s^2) for a Gaussian with s of half the radius. A sample straight across
        // at the full radius gets exponent 2, so a weight of about 0.14 from distance alone.
        const f32 spatial = 0.5f / (0.25f * f32(radius * radius));
        // Texture blur widens the tolerated albedo difference from 0.05 to 0.55. A difference of
        // 0.1 in one channel then adds about 0.03 to the exponent instead of 4, so texture detail
        // is smoothed as well.
        const f32 albedoSigma = 0.05f * (1.f + 10.f * std::clamp(mData.textureBlur, 0.f, 1.f));
        const f32 albedoScale = 1.f / (albedoSigma * albedoSigma);
        constexpr f32 NORMAL_SCALE = 1.f / (0.2f * 0.2f);

        BitmapImpl<Rgb> result = color;
        const auto filterRow = [&](const i32 y) {
            for (i32 x = 0; x < size.x; ++x) {
                if (passes(x, y) < 1.f) {
                    continue;
                }
                const Rgb& centre = color(x, y);
                if (!isFinite(centre)) {
                    continue;
                }
                Rgb sum;
                f32 total = 0.f;
                for (i32 qy = std::max(y - radius, 0); qy <= std::min(y + radius, size.y - 1); ++qy) {
                    for (i32 qx = std::max(x - radius, 0); qx <= std::min(x + radius, size.x - 1); ++qx) {
                        // Hair ids are labels, so they are compared for equality and never by
                        // distance; pixels with different ids do not mix at all.
                        if (passes(qx, qy) < 1.f || !isFinite(color(qx, qy)) ||
                            (hairIds && (*hairIds)(qx, qy).r != (*hairIds)(x, y).r)) {
                            continue;
                        }
                        // Two noisy means of the same true colour differ by about the sum of their
                        // variances, so only the excess counts. With noise 0.02, a mean squared
                        // difference of 0.02 costs nothing, while 0.06 adds about 2 to the
                        // exponent. The small constant keeps the division defined for pixels
                        // without noise.
                        const f32 noise = variance(x, y) + variance(qx, qy);
                        const f32 colourDistance =
                            std::max(0.f, distanceSquared(centre, color(qx, qy)) / 3.f - noise) / (noise + 1e-4f);
                        f32 exponent = spatial * f32((qx - x) * (qx - x) + (qy - y) * (qy - y)) + colourDistance;
                        if (albedo) {
                            exponent += albedoScale * distanceSquared((*albedo)(x, y), (*albedo)(qx, qy));
                        }
                        if (normals) {
                            exponent += NORMAL_SCALE * distanceSquared((*normals)(x, y), (*normals)(qx, qy));
                        }
                        const f32 weight = std::exp(-exponent);
                        // A guide that is not finite gives no weight rather than spreading.
                        if (!(weight > 0.f)) {
                            continue;
                        }
                        const Rgb& value = color(qx, qy);
                        // Alpha is left out of the sum; the pixel's own alpha is put back when the
                        // average is stored.
                        sum += weight * Rgb(value.r, value.g, value.b);
                        total += weight;
                    }
                }
                // The centre counts with weight 1 unless a guide of its own is not finite.
                if (!(total > 0.f)) {
                    continue;
                }
                const Rgb average = sum / total;
                result(x, y) = Rgb(average.r, average.g, average.b, centre.a);
            }
        };
        if (!forEveryRow(size.y, filterRow, progress)) {
            return NONE;
        }
        return result;
    }

private:
    // Null when the feature is missing or has another size. The filter then drops that term and
    // still runs.
    const BitmapImpl<Rgb>* guide(const FeatureType type, const Pixel& size) const {
        const BitmapImpl<Rgb>* feature = findFeature(mData, type);
        return feature && sameSize(*feature, size) ? feature : nullptr;
    }

    /// Per pixel the variance of its mean colour, averaged over the channels.
    BitmapImpl<f32> varianceOfMean(const BitmapImpl<Rgb>& color, const BitmapImpl<Rgb>& squared) const {
        // Filled completely before any row is filtered, because each pixel also reads the variance
        // of its neighbours.
        BitmapImpl<f32> variance(color.width(), color.height());
        for (i32 y = 0; y < color.height(); ++y) {
            for (i32 x = 0; x < color.width(); ++x) {
                const Rgb& mean = color(x, y);
                const Rgb& meanOfSquares = squared(x, y);
                f32 sampleVariance = 0.f;
                for (i32 c = 0; c < 3; ++c) {
                    // The mean of the squares minus the square of the mean is the spread of the
                    // samples. Rounding can push it slightly below zero, hence the lower bound.
                    sampleVariance += std::max(0.f, meanOfSquares[c] - mean[c] * mean[c]) / 3.f;
                }
                const f32 samples = passes(x, y);
                // Dividing by n - 1 turns the spread into the variance of the mean: mean 0.5, mean
                // of squares 0.29 and 5 passes give 0.04 / 4 = 0.01. An infinite variance would
                // switch off the colour test for every pair the pixel is in, so it is stored as 0.
                variance(x, y) = std::isfinite(sampleVariance) ? sampleVariance / std::max(samples - 1.f, 1.f) : 0.f;
            }
        }
        return variance;
    }
};

} // namespace

String getFeatureElementName(const FeatureType type) {
    switch (type) {
    case FeatureType::VISIBLE_NORMALS:
        return u"VisibleNormals";
    case FeatureType::VISIBLE_DIFFUSE:
        return u"VisibleDiffuse";
    case FeatureType::HYBRID:
        return u"Hybrid";
    case FeatureType::HAIR_IDS:
        return u"HairIds";
    case FeatureType::OPTIX_NORMALS:
        return u"OptixNormals";
    }
    return {};
}

Stack<FeatureType> getDenoisingFeatures(const DenoisingMode mode) {
    switch (mode) {
    case DenoisingMode::FULL:
    case DenoisingMode::CPU_AI:
        // These are the three guides GuidedFilter looks up; both modes are served by it.
        return {FeatureType::VISIBLE_NORMALS, FeatureType::VISIBLE_DIFFUSE, FeatureType::HAIR_IDS};
    case DenoisingMode::GPU_AI:
        return {FeatureType::VISIBLE_DIFFUSE, FeatureType::OPTIX_NORMALS};
    default:
        return {};
    }
}

// Derived from getDenoisingModeSupport, so an unavailable mode has no flags. Only the guided
// filter reads the squared image, so the firefly mode does not ask for it.
DenoisingFlags getDenoisingModeFlags(const DenoisingMode mode) {
    switch (getDenoisingModeSupport(mode)) {
    case DenoisingModeSupport::UNAVAILABLE:
        return {};
    default:
        return mode == DenoisingMode::FIREFLIES
                   ? DenoisingFlags(DenoisingFlag::DENOISES)
                   : DenoisingFlags(DenoisingFlag::DENOISES) | DenoisingFlag::NEEDS_SQUARED;
    }
}

i32 getRequiredPassCount(const DenoisingMode mode) {
    // After a single pass the mean of the squares equals the square of the mean, so the variance
    // would be 0 and noise would look like detail. Modes without the flag, unavailable ones
    // included, give 1.
    return getDenoisingModeFlags(mode).has(DenoisingFlag::NEEDS_SQUARED) ? 2 : 1;
}

// The other mode queries build on this answer, but createDenoiser has a switch of its own; the two
// have to be changed together.
DenoisingModeSupport getDenoisingModeSupport(const DenoisingMode mode) {
    switch (mode) {
    case DenoisingMode::FIREFLIES:
    case DenoisingMode::FULL:
        return DenoisingModeSupport::AVAILABLE;
    case DenoisingMode::CPU_AI:
        return DenoisingModeSupport::SERVED_BY_FULL_FILTER;
    default:
        return DenoisingModeSupport::UNAVAILABLE;
    }
}

Stack<DenoisingMode> getAvailableDenoisingModes() {
    Stack<DenoisingMode> modes;
    for (const DenoisingMode mode :
         {DenoisingMode::FULL, DenoisingMode::FIREFLIES, DenoisingMode::GPU_AI, DenoisingMode::CPU_AI}) {
        if (getDenoisingModeSupport(mode) != DenoisingModeSupport::UNAVAILABLE) {
            modes.push(mode);
        }
    }
    return modes;
}

// Returns null for a mode without a filter, so the caller has to check. `data` is moved from only
// when a filter is created; otherwise it stays intact with the caller. The fallback for CPU_AI is
// reported as a plain message because denoising still takes place.
AutoPtr<IDenoiser> createDenoiser(const DenoisingMode mode, Scheduler& scheduler, const SharedPtr<ILogger>& logger,
                                  DenoisingData&& data) {
    switch (mode) {
    case DenoisingMode::FIREFLIES:
        return AutoPtr<IDenoiser>(new FireflyFilter(scheduler, std::move(data)));
    case DenoisingMode::FULL:
        return AutoPtr<IDenoiser>(new GuidedFilter(scheduler, std::move(data)));
    case DenoisingMode::CPU_AI:
        report(logger, u"The CPU AI denoiser is not available; the high-quality denoising filter is used instead.",
               false);
        return AutoPtr<IDenoiser>(new GuidedFilter(scheduler, std::move(data)));
    case DenoisingMode::GPU_AI:
        report(logger, u"The GPU AI denoiser is not available: this machine has no supported GPU.", true);
        return nullptr;
    default:
        report(logger, u"This denoising mode is not available.", true);
        return nullptr;
    }
}

} // namespace Tulmar::Vantor
