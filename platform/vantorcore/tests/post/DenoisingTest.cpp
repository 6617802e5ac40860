/*
 * Tests the denoisers on a small synthetic render whose true colours are known: two flat halves
 * with a vertical edge between them. NoisyRender makes the noisy image with its guides, data()
 * packs the guides for createDenoiser, and denoise gets the colour and the mean of squares.
 * Results are judged by mean and variance over columns, which shows both how much noise is gone
 * and whether the edge was blurred. Further tests cover broken pixels, stopping, mismatched sizes,
 * thread counts, and what the modes require and report.
 */
#include "vantor/post/Denoising.h"
#include "vantor/render/Logger.h"

#include "tulmar/thread/Scheduler.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr i32 WIDTH = 32;
constexpr i32 HEIGHT = 24;
// Half of WIDTH, so both sides have 16 * 24 = 384 pixels and their statistics are equally
// reliable.
constexpr i32 EDGE = 16;
constexpr i32 PASSES = 8;

// Collects messages so that the factory test can check their number and their error flag.
class MessageLog final : public ILogger {
public:
    void logText(const LogLine&) override {}
    void logMessage(const LogMessage& message) override { messages.push(message); }
    void notify(i32) override {}

    Stack<LogMessage> messages;
};

/// A rendered image of PASSES noisy samples per pixel: its mean, its mean of squares and the pass counts. The
/// true colour is `dark` left of EDGE and `bright` from it on; the albedo and normals change at the same column.
struct NoisyRender {
    BitmapImpl<Rgb> color{WIDTH, HEIGHT};
    BitmapImpl<Rgb> squared{WIDTH, HEIGHT};
    BitmapImpl<Rgb> albedo{WIDTH, HEIGHT};
    BitmapImpl<Rgb> normals{WIDTH, HEIGHT};
    BitmapImpl<f32> weights{WIDTH, HEIGHT, f32(PASSES)};

    NoisyRender(const f32 dark, const f32 bright, const f32 noise, const f32 fireflyChance) {
        // The fixed seed repeats the same noise on every run, which the numeric limits in the
        // tests depend on.
        std::mt19937 random(1234);
        std::normal_distribution<f32> gauss(0.f, noise);
        std::uniform_real_distribution<f32> uniform(0.f, 1.f);
        for (i32 y = 0; y < HEIGHT; ++y) {
            for (i32 x = 0; x < WIDTH; ++x) {
                const bool right = x >= EDGE;
                const f32 truth = right ? bright : dark;
                Rgb sum;
                Rgb sumOfSquares;
                for (i32 s = 0; s < PASSES; ++s) {
                    // A firefly adds 400 to one sample and so raises the mean of its pixel by 400
                    // / 8 = 50. The uniform numbers start at 0 and the comparison is strict, so a
                    // chance of 0 adds none.
                    const f32 sample = truth + gauss(random) + (uniform(random) < fireflyChance ? 400.f : 0.f);
                    sum += Rgb(sample);
                    sumOfSquares += Rgb(sample * sample);
                }
                color(x, y) = Rgb(sum.r / PASSES, sum.g / PASSES, sum.b / PASSES, 1.f);
                // Together with the mean this gives the variance of a pixel's samples, as the mean
                // of squares minus the square of the mean. Both must come from the same samples.
                squared(x, y) = sumOfSquares / f32(PASSES);
                // The guides carry no noise, so they mark the edge exactly, even where the colours
                // do not.
                albedo(x, y) = right ? Rgb(0.9f, 0.9f, 0.9f) : Rgb(0.1f, 0.1f, 0.1f);
                normals(x, y) = right ? Rgb(1.f, 0.f, 0.f) : Rgb(0.f, 0.f, 1.f);
            }
        }
    }

    // Builds a new object on each call, so a test can clear the features or change a weight before
    // handing it over.
    DenoisingData data() const {
        DenoisingData result;
        result.features.push({FeatureType::VISIBLE_NORMALS, normals, {}});
        result.features.push({FeatureType::VISIBLE_DIFFUSE, albedo, {}});
        result.weights = weights;
        result.sensitivity = 1.f;
        result.textureBlur = 0.f;
        return result;
    }
};

/// The mean and variance of the red channel over the columns [x0, x1).
std::pair<f32, f32> statistics(const BitmapImpl<Rgb>& image, const i32 x0, const i32 x1) {
    // Summed in f64 because the variance is a small difference of two larger numbers. The column
    // range must not be empty, as the sums are divided by the pixel count.
    f64 sum = 0.;
    f64 sumOfSquares = 0.;
    i32 count = 0;
    for (i32 y = 0; y < image.height(); ++y) {
        for (i32 x = x0; x < x1; ++x) {
            sum += image(x, y).r;
            sumOfSquares += f64(image(x, y).r) * image(x, y).r;
            ++count;
        }
    }
    const f64 mean = sum / count;
    return {f32(mean), f32(sumOfSquares / count - mean * mean)};
}

// Each mode gets the kind of noise it is meant for: rare, very bright samples for FIREFLIES,
// strong even noise for the others.
struct FilterCase {
    DenoisingMode mode;
    f32 noise;
    f32 fireflyChance;
};

TEST(DenoisingTest, FiltersReduceNoiseAndKeepTheGuidedEdge) {
    const FilterCase cases[] = {
        {DenoisingMode::FIREFLIES, 0.01f, 0.002f},
        {DenoisingMode::FULL, 0.3f, 0.f},
        {DenoisingMode::CPU_AI, 0.3f, 0.f},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(i32(c.mode));
        const NoisyRender render(0.2f, 0.8f, c.noise, c.fireflyChance);
        AutoPtr<IDenoiser> denoiser = createDenoiser(c.mode, Scheduler::highPriorityInstance(), nullptr, render.data());
        ASSERT_TRUE(denoiser);
        const Optional<BitmapImpl<Rgb>> result = denoiser->denoise(render.color, render.squared, -1, {});
        ASSERT_TRUE(result);
        for (const auto& [x0, x1, truth] : {std::tuple(0, EDGE, 0.2f), std::tuple(EDGE, WIDTH, 0.8f)}) {
            const auto [noisyMean, noisyVariance] = statistics(render.color, x0, x1);
            const auto [mean, variance] = statistics(*result, x0, x1);
            // A noise of 0.3 over 8 passes leaves a variance of about 0.09 / 8 = 0.011 in the
            // input, so the filtered half must stay below about 0.003.
            EXPECT_LT(variance, 0.25f * noisyVariance);
            EXPECT_NEAR(mean, truth, 0.05f) << noisyMean;
        }
        // The columns beside the edge keep their own side's level.
        EXPECT_NEAR(statistics(*result, EDGE - 1, EDGE).first, 0.2f, 0.05f);
        // The sides differ by 0.6, so a tolerance of 0.05 allows a column to take in about 8% of
        // the other side's level.
        EXPECT_NEAR(statistics(*result, EDGE, EDGE + 1).first, 0.8f, 0.05f);
        // The fourth lane was set to 1 in the render and must come through unchanged.
        EXPECT_EQ((*result)(3, 3).a, 1.f);
    }
}

TEST(DenoisingTest, AlbedoAndNormalsKeepAnEdgeThatTheNoiseHides) {
    // So much noise that the colours alone cannot tell the two sides apart.
    const NoisyRender render(0.2f, 0.8f, 1.5f, 0.f);
    // Adds the errors of the two columns that touch the edge. Blurring pulls both towards each
    // other, so it cannot cancel out in the sum.
    const auto edgeError = [&](DenoisingData data) {
        const Optional<BitmapImpl<Rgb>> result =
            createDenoiser(DenoisingMode::FULL, Scheduler::highPriorityInstance(), nullptr, std::move(data))
                ->denoise(render.color, render.squared, -1, {});
        return std::abs(statistics(*result, EDGE - 1, EDGE).first - 0.2f) +
               std::abs(statistics(*result, EDGE, EDGE + 1).first - 0.8f);
    };
    DenoisingData unguided = render.data();
    unguided.features.clear();
    const f32 guidedError = edgeError(render.data());
    EXPECT_LT(guidedError, 0.1f);
    // Compared with the guided error from the same noise, so the difference comes from the
    // features alone.
    EXPECT_GT(edgeError(std::move(unguided)), 2.f * guidedError);
}

TEST(DenoisingTest, ThreadCountDoesNotChangeThePixels) {
    const NoisyRender render(0.2f, 0.8f, 0.3f, 0.f);
    Scheduler single(1);
    Scheduler many(4);
    const Optional<BitmapImpl<Rgb>> a = createDenoiser(DenoisingMode::FULL, single, nullptr, render.data())
                                            ->denoise(render.color, render.squared, -1, {});
    const Optional<BitmapImpl<Rgb>> b = createDenoiser(DenoisingMode::FULL, many, nullptr, render.data())
                                            ->denoise(render.color, render.squared, -1, {});
    ASSERT_TRUE(a && b);
    // Compared exactly, not within a tolerance: the order in which threads finish must not
    // influence even the last bit of a sum.
    EXPECT_EQ(*a, *b);
}

TEST(DenoisingTest, UnrenderedAndBrokenPixelsDoNotSpread) {
    NoisyRender render(0.2f, 0.8f, 0.3f, 0.f);
    // This pixel gets weight 0 below, which marks it as unrendered. Its colour of 100 is far above
    // the rest, so even a small share leaking into a neighbour is noticeable.
    render.color(5, 5) = Rgb(100.f, 100.f, 100.f, 1.f);
    // Unlike the pixel above, this one keeps its weight of 8, so the filter has to recognise it by
    // its value.
    render.color(9, 9) = Rgb(std::numeric_limits<f32>::quiet_NaN(), 0.f, 0.f, 1.f);
    for (const DenoisingMode mode : {DenoisingMode::FIREFLIES, DenoisingMode::FULL}) {
        SCOPED_TRACE(i32(mode));
        DenoisingData data = render.data();
        data.weights(5, 5) = 0.f;
        const Optional<BitmapImpl<Rgb>> result =
            createDenoiser(mode, Scheduler::highPriorityInstance(), nullptr, std::move(data))
                ->denoise(render.color, render.squared, -1, {});
        ASSERT_TRUE(result);
        // An unrendered pixel is returned as it was, neither filtered nor filled from its
        // neighbours.
        EXPECT_EQ((*result)(5, 5), render.color(5, 5));
        for (i32 y = 0; y < HEIGHT; ++y) {
            for (i32 x = 0; x < WIDTH; ++x) {
                if ((x != 5 || y != 5) && (x != 9 || y != 9)) {
                    // A NaN fails this comparison too, so the limit catches both the spread of the
                    // NaN and that of the 100. It leaves room above the bright level of 0.8 for
                    // remaining noise.
                    ASSERT_LT((*result)(x, y).r, 2.f) << x << ", " << y;
                }
            }
        }
    }
}

TEST(DenoisingTest, StopOrMismatchAnswerNothing) {
    const NoisyRender render(0.2f, 0.8f, 0.3f, 0.f);
    AutoPtr<IDenoiser> denoiser =
        createDenoiser(DenoisingMode::FULL, Scheduler::highPriorityInstance(), nullptr, render.data());
    Stack<f32> reported;
    const auto stopAtOnce = [&reported](const f32 fraction) {
        reported.push(fraction);
        // Returning true asks the denoiser to stop; it must obey at the first report and give no
        // partial image.
        return true;
    };
    EXPECT_FALSE(denoiser->denoise(render.color, render.squared, -1, stopAtOnce));
    EXPECT_EQ(reported.size(), 1);
    // An empty image of squares, and below it images of 4 x 4 against guides of 32 x 24, give an
    // empty result. The denoiser is the one stopped above, so it must stay usable after a stop.
    EXPECT_FALSE(denoiser->denoise(render.color, BitmapImpl<Rgb>(), -1, {}));
    EXPECT_FALSE(denoiser->denoise(BitmapImpl<Rgb>(4, 4), BitmapImpl<Rgb>(4, 4), -1, {}));
}

TEST(DenoisingTest, ModesSayWhatTheyNeedAndWhetherTheyRun) {
    using F = FeatureType;
    const std::tuple<DenoisingMode, Stack<FeatureType>, u32, i32, DenoisingModeSupport> cases[] = {
        {DenoisingMode::NONE, {}, 0u, 1, DenoisingModeSupport::UNAVAILABLE},
        {DenoisingMode::FIREFLIES, {}, 1u, 1, DenoisingModeSupport::AVAILABLE},
        {DenoisingMode::FULL,
         {F::VISIBLE_NORMALS, F::VISIBLE_DIFFUSE, F::HAIR_IDS},
         3u,
         2,
         DenoisingModeSupport::AVAILABLE},
        {DenoisingMode::GPU_AI, {F::VISIBLE_DIFFUSE, F::OPTIX_NORMALS}, 0u, 1, DenoisingModeSupport::UNAVAILABLE},
        {DenoisingMode::CPU_AI,
         {F::VISIBLE_NORMALS, F::VISIBLE_DIFFUSE, F::HAIR_IDS},
         3u,
         2,
         DenoisingModeSupport::SERVED_BY_FULL_FILTER},
        {DenoisingMode(3), {}, 0u, 1, DenoisingModeSupport::UNAVAILABLE},
    };
    // The features are what a mode can use, not a condition for running: the renders above have no
    // HAIR_IDS, and FULL runs even without any features. CPU_AI asks for the same as FULL because
    // that filter serves it.
    for (const auto& [mode, features, flags, passes, support] : cases) {
        SCOPED_TRACE(i32(mode));
        EXPECT_EQ(getDenoisingFeatures(mode), features);
        EXPECT_EQ(getDenoisingModeFlags(mode).bits(), flags);
        EXPECT_EQ(getRequiredPassCount(mode), passes);
        EXPECT_EQ(getDenoisingModeSupport(mode), support);
    }
    EXPECT_EQ(getAvailableDenoisingModes(),
              (Stack<DenoisingMode>{DenoisingMode::FULL, DenoisingMode::FIREFLIES, DenoisingMode::CPU_AI}));
    EXPECT_EQ(getFeatureElementName(F::VISIBLE_NORMALS), String(u"VisibleNormals"));
    EXPECT_EQ(getFeatureElementName(F::VISIBLE_DIFFUSE), String(u"VisibleDiffuse"));
    EXPECT_EQ(getFeatureElementName(F::HYBRID), String(u"Hybrid"));
    EXPECT_EQ(getFeatureElementName(F::HAIR_IDS), String(u"HairIds"));
    EXPECT_EQ(getFeatureElementName(F::OPTIX_NORMALS), String(u"OptixNormals"));
}

TEST(DenoisingTest, FactoryReportsModesItCannotServe) {
    // The last value is the expected error flag of the single message, or -1 where no message may
    // appear. CPU_AI is served by another filter, so it returns a denoiser and still reports the
    // replacement, but not as an error.
    const std::tuple<DenoisingMode, bool, i32> cases[] = {
        {DenoisingMode::GPU_AI, false, 1},
        {DenoisingMode::NONE, false, 1},
        {DenoisingMode::CPU_AI, true, 0},
        {DenoisingMode::FULL, true, -1},
    };
    for (const auto& [mode, served, isError] : cases) {
        SCOPED_TRACE(i32(mode));
        const SharedPtr<MessageLog> log = makeShared<MessageLog>();
        const AutoPtr<IDenoiser> denoiser =
            createDenoiser(mode, Scheduler::highPriorityInstance(), log, NoisyRender(0.5f, 0.5f, 0.f, 0.f).data());
        EXPECT_EQ(bool(denoiser), served);
        if (isError < 0) {
            EXPECT_TRUE(log->messages.empty());
        } else {
            ASSERT_EQ(log->messages.size(), 1);
            EXPECT_EQ(log->messages[0].isError, isError);
        }
    }
}

} // namespace
