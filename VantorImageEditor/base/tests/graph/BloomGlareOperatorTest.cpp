/*
 * Checks when BloomGlareOperator computes its layer, what it reports meanwhile, and how
 * BlendBloomGlareOperator adds the layer to the image. The fixture feeds both operators from one
 * MemorySource and replaces the costly computation with FakeEffect, which paints one colour and
 * records its parameters. setElement() and restart() start a job in the background, and wait() has
 * to return before the results are checked. A request with WAIT_FOR_ASYNC computes in the caller's
 * thread instead. The last test uses the render core's own computation.
 */
#include "base/pipeline/BloomGlareOperator.h"
#include "GraphTestSupport.h"
#include "base/pipeline/BlendBloomGlareOperator.h"
#include "base/pipeline/OperatorUtils.h"
#include "vantor/post/ColorMapping.h"

#include <atomic>
#include <condition_variable>
#include <set>
#include <thread>

namespace Tulmar::Vantor::Pipeline {
namespace {

using Testing::MemorySource;
using Testing::Recorder;
using Testing::syntheticImage;

constexpr i32 EXPOSURE_VALUE = 340;
constexpr i32 BLOOM_INTENSITY = 353;
constexpr i32 GLARE_INTENSITY = 354;
constexpr i32 ROTATION = 356;
constexpr i32 THRESHOLD = 360;
constexpr i32 ENABLED = 368;

const ElementInfo BEAUTY{u"", ElementInfo::RGBA, 0};
const ElementInfo LIGHT{u"Light1", ElementInfo::RGB, 0};
const ElementInfo DIFFUSE{u"Diffuse", ElementInfo::RGB, 0};
const String LAYER_NAME = ElementNames::BLOOM_GLARE_INTERACTIVE;
constexpr i32 W = 16;
constexpr i32 H = 12;
const Bucket WHOLE{0, 0, W, H};
const Rgb GLOW(0.25f, 0.5f, 0.75f);

/// Stands in for the render core's computation: the layer is one colour, and every call is recorded.
struct FakeEffect {
    // Runs in whichever thread computes the layer. The parameters are recorded under the lock, the
    // pixels are painted outside it, and one step of 0.5 is reported if the caller supplied a
    // callback.
    void operator()(ImageOperatorsFlags, BitmapImpl<CompressedRgb>& image, const BloomGlareParams& params,
                    const CameraData&, BloomGlareProgress& progress) {
        {
            std::unique_lock guard(mutex);
            calls.push(params);
            ++running;
            changed.notify_all();
            // Waiting gives up the mutex, so a second thread can enter while this one is held.
            // Holding goes by thread id, which lets the tests stop the caller and the job
            // separately.
            changed.wait(guard, [this] { return !held.contains(std::this_thread::get_id()); });
        }
        for (CompressedRgb& pixel : image.pixels()) {
            pixel = CompressedRgb(GLOW.r, GLOW.g, GLOW.b);
        }
        if (progress.callback) {
            (*progress.callback)(0.5f);
        }
    }
    // Returns a copy made under the lock, since a job may still be adding calls.
    Stack<BloomGlareParams> taken() {
        std::lock_guard guard(mutex);
        return calls;
    }

    std::mutex mutex;
    std::condition_variable changed;
    Stack<BloomGlareParams> calls;
    /// Calls block while their thread is held.
    void hold() {
        // A thread holds itself before it enters the computation; another thread has to release
        // it.
        std::lock_guard guard(mutex);
        held.insert(std::this_thread::get_id());
    }
    void release(const std::thread::id thread) {
        std::lock_guard guard(mutex);
        held.erase(thread);
        // Threads waiting for a release and threads waiting for a count share this condition
        // variable, so all are woken and check their own condition.
        changed.notify_all();
    }
    // Compares for equality, so the count must not have been passed already.
    void waitUntilRunning(const i32 count) {
        std::unique_lock guard(mutex);
        changed.wait(guard, [&] { return running == count; });
    }

    // Calls entered so far; it does not go down when a call ends.
    i32 running = 0;
    std::set<std::thread::id> held;
};

class BloomGlareOperatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        show();
        bloom.setInput(0, &source.load);
        bloom.setSettings(&settings);
        bloom.setImageInfoProvider(&source.load);
        blend.setInput(0, &source.load);
        // The blend takes the image from input 0 and the layer from input 1.
        blend.setInput(1, &bloom);
        bloom.progressTitle = titles.slot();
        bloom.progressValue = values.slot();
        bloom.finished = finished.slot();
    }
    /// Shows a new image (the load renews the stamp and writes the default settings) and switches the effect on.
    void show() {
        source.show(syntheticImage({BEAUTY, LIGHT, DIFFUSE}, W, H));
        // Marks the light as a light select, which the effect accepts. Diffuse stays unmarked and
        // is refused.
        source.load.setElementFlags(ElementInfo::LIGHT_SELECT, {LIGHT.name});
        // Has to follow the load, whose defaults would overwrite it.
        settings.setValue(ENABLED, Property(true));
    }
    void computeFor(const ElementInfo& element) {
        bloom.setElement(element);
        // ASSERT_TRUE returns from this helper only; the calling test goes on after a failure.
        ASSERT_TRUE(bloom.wait());
    }

    Settings settings;
    MemorySource source{settings};
    // Declared before the operator whose computation uses it, so it is destroyed after the
    // operator.
    FakeEffect effect;
    BloomGlareOperator bloom{[this](ImageOperatorsFlags flags, BitmapImpl<CompressedRgb>& image,
                                    const BloomGlareParams& params, const CameraData& camera,
                                    BloomGlareProgress& progress) { effect(flags, image, params, camera, progress); }};
    BlendBloomGlareOperator blend;
    Recorder<const String&> titles;
    Recorder<f32> values;
    Recorder<const String&> finished;
};

TEST_F(BloomGlareOperatorTest, TheLayerIsComputedOnceAndAddedToItsElement) {
    computeFor(BEAUTY);
    const Bucket region{2, 3, 10, 9};
    for (i32 i = 0; i < 3; ++i) {
        const OptionalColor shown = blend.computeColor(u"", region, 2.f, {});
        const OptionalColor plain = source.load.computeColor(u"", region, 2.f, {});
        ASSERT_TRUE(shown && plain);
        ASSERT_EQ(shown->size(), plain->size());
        for (i32 p = 0; p < shown->pixels().size(); ++p) {
            const Rgb& a = plain->pixels()[p];
            // The glow is added to the colours, while alpha stays that of the image.
            ASSERT_EQ(shown->pixels()[p], Rgb(a.r + GLOW.r, a.g + GLOW.g, a.b + GLOW.b, a.a));
        }
    }
    // Three requests share the stored layer, so the effect ran once.
    EXPECT_EQ(effect.taken().size(), 1);
    EXPECT_EQ(blend.computeColor(LIGHT.name, region, 1.f, {}), source.load.computeColor(LIGHT.name, region, 1.f, {}))
        << "another element passes unchanged";
    EXPECT_EQ(titles.taken(), (Stack<String>{u"Bloom and Glare progress", u""}));
    // The start and the end alone: the 0.5 reported by the effect goes to the receiver given to
    // setProgress(), as a later test shows.
    EXPECT_EQ(values.taken(), (Stack<f32>{0.f, 1.f}));
    EXPECT_EQ(finished.taken(), (Stack<String>{u""}));
}

TEST_F(BloomGlareOperatorTest, TheLayerIsOfferedAsItsOwnElement) {
    const Stack<ElementInfo> offered = blend.getElements();
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.back().name, LAYER_NAME);
    EXPECT_EQ(offered.back().kind, ElementInfo::RGB);
    EXPECT_EQ(ElementNames::namesOf(bloom.getElements()), (Stack<String>{BEAUTY.name, LIGHT.name, LAYER_NAME}))
        << "only elements the effect may process, then the layer";

    // Before anything is computed the layer is black, of the size of the image's own regions also at odd factors.
    for (const f32 zoom : {1.f, 1.5f, 3.f}) {
        const Bucket region{1, 1, 12, 8};
        const OptionalColor black = blend.computeColor(LAYER_NAME, region, zoom, {});
        ASSERT_TRUE(black);
        EXPECT_EQ(black->size(), source.load.computeColor(u"", region, zoom, {})->size()) << zoom;
        // Alpha is 0 as well, so an empty layer differs from a computed one, whose alpha the last
        // test finds to be 1.
        EXPECT_EQ(black->pixels()[0], Rgb(0.f, 0.f, 0.f, 0.f));
    }

    // The layer can be the displayed element itself and then comes back without the image beneath
    // it.
    computeFor(BEAUTY.withName(LAYER_NAME));
    const OptionalColor layer = blend.computeColor(LAYER_NAME, {0, 0, 4, 4}, 1.f, {});
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->pixels()[5].g, GLOW.g);
}

TEST_F(BloomGlareOperatorTest, SwitchedOffOrWithoutIntensityTheStoredLayerGoes) {
    struct Case {
        const char* what;
        Function<void(Settings&)> change;
    };
    for (const Case& c : {Case{"disabled", [](Settings& s) { s.setValue(ENABLED, Property(false)); }},
                          Case{"no intensity", [](Settings& s) {
                                   s.setValue(BLOOM_INTENSITY, Property(0.f));
                                   s.setValue(GLARE_INTENSITY, Property(0.f));
                               }}}) {
        SCOPED_TRACE(c.what);
        // Loading again restores the default intensities and switches the effect on, so the second
        // case does not inherit the first one's change.
        show();
        computeFor(BEAUTY.withName(LAYER_NAME));
        // Makes sure that a layer is stored; otherwise the black result below would prove nothing.
        ASSERT_EQ(bloom.computeColor(LAYER_NAME, WHOLE, 1.f, {})->pixels()[0].b, GLOW.b);
        c.change(settings);
        bloom.restart();
        ASSERT_TRUE(bloom.wait());
        EXPECT_EQ(bloom.computeColor(LAYER_NAME, WHOLE, 1.f, {})->pixels()[0], Rgb(0.f, 0.f, 0.f, 0.f));
        EXPECT_EQ(finished.taken().back(), String());
    }
}

TEST_F(BloomGlareOperatorTest, ElementFlagsLeaveOutBloomOrGlare) {
    source.load.setElementFlags(ElementInfo::NO_BLOOM, {BEAUTY.name});
    // Takes the element from the operator's own list, because that entry carries the flag set on
    // the source; the constant BEAUTY has none.
    computeFor(bloom.getElements()[0]);
    ASSERT_EQ(effect.taken().size(), 1);
    EXPECT_EQ(effect.taken()[0].bloomIntensity, 0.f);
    EXPECT_GT(effect.taken()[0].glareIntensity, 0.f);

    // An element without both is never processed.
    ElementInfo neither = BEAUTY;
    neither.flags = ElementInfo::NO_BLOOM | ElementInfo::NO_GLARE;
    EXPECT_FALSE(BloomGlareOperator::accepts(neither));
    computeFor(neither);
    // The job ends normally, but the effect is not called again.
    EXPECT_EQ(effect.taken().size(), 1);
    EXPECT_FALSE(BloomGlareOperator::accepts(DIFFUSE)) << "neither beauty, light mix nor a light select";
    // A single channel is refused even under the main element's empty name.
    EXPECT_FALSE(BloomGlareOperator::accepts({u"", ElementInfo::MONO, 0}));
}

TEST_F(BloomGlareOperatorTest, TheThresholdFollowsTheExposureAndTheRotationTurnsAround) {
    settings.setValue(EXPOSURE_VALUE, Property(2.f));
    settings.setValue(THRESHOLD, Property(3.f));
    settings.setValue(ROTATION, Property(30.f));
    computeFor(BEAUTY);
    const Rgb m = ColorMapping(getPostProcessData(settings)).getOverallMultiplier();
    ASSERT_EQ(effect.taken().size(), 1);
    // The threshold is divided by the mean of the colour multiplier. Two stops multiply by about
    // 4, so 3 becomes about 0.75.
    EXPECT_FLOAT_EQ(effect.taken()[0].threshold, 3.f / ((m.r + m.g + m.b) / 3.f));
    EXPECT_NEAR(effect.taken()[0].threshold, 0.75f, 0.05f) << "two stops brighter";
    // The effect receives the angle with the opposite sign: 30 becomes -30.
    EXPECT_EQ(effect.taken()[0].rotation, -30.f);
}

TEST_F(BloomGlareOperatorTest, ANewImageMakesTheLayerStale) {
    computeFor(BEAUTY);
    show();
    // Without WAIT_FOR_ASYNC a request does not block: it starts the new job and returns empty,
    // and the old layer is not shown for the new image.
    EXPECT_FALSE(bloom.computeColor(u"", WHOLE, 1.f, {})) << "stale: restarted, nothing meanwhile";
    ASSERT_TRUE(bloom.wait());
    EXPECT_TRUE(bloom.computeColor(u"", WHOLE, 1.f, {}));
    EXPECT_EQ(effect.taken().size(), 2);
}

TEST_F(BloomGlareOperatorTest, AWaitingRequestComputesInItsOwnThreadWithoutReports) {
    // No setElement() came before, so the layer is computed for the requested element within this
    // call.
    const OptionalColor layer = blend.computeColor(LIGHT.name, WHOLE, 1.f, ImageOperatorsFlag::WAIT_FOR_ASYNC);
    ASSERT_TRUE(layer);
    EXPECT_EQ(effect.taken().size(), 1);
    EXPECT_TRUE(titles.taken().empty());
    EXPECT_TRUE(values.taken().empty());
    EXPECT_TRUE(finished.taken().empty());
}

TEST_F(BloomGlareOperatorTest, AWaitingRequestLeavesTheReportsOfARunningJobAlone) {
    Recorder<f32> fractions;
    bloom.setProgress({fractions.slot(), 1, 0});
    // A caller asks the operator itself (not through the waiting helper), so it computes for the light element in
    // its own thread; it stays inside its computation while a job starts and reports.
    std::thread::id callerThread;
    std::thread caller([&] {
        // Written before the effect's mutex is taken and read after waitUntilRunning(1), which
        // takes the same mutex, so the main thread sees the id.
        callerThread = std::this_thread::get_id();
        // Must come before the request, so that the computation stops inside the effect.
        effect.hold();
        EXPECT_TRUE(bloom.computeColor(LIGHT.name, WHOLE, 1.f, ImageOperatorsFlag::WAIT_FOR_ASYNC));
    });
    effect.waitUntilRunning(1);
    std::thread::id jobThread;
    // Set before the job starts. The job reports 0 from its own thread ahead of the computation,
    // which is the moment to learn its id and hold it.
    bloom.progressValue = makeShared<Function<void(f32)>>([&](const f32 value) {
        if (value == 0.f) {
            jobThread = std::this_thread::get_id();
            effect.hold();
        }
        (*values.slot())(value);
    });
    bloom.setElement(BEAUTY);
    // Both computations are now inside the effect at the same time.
    effect.waitUntilRunning(2);
    // The caller finishes first, while the job is still held, so a report wrongly sent or reset by
    // the caller would show in the lists below.
    effect.release(callerThread);
    caller.join();
    effect.release(jobThread);
    ASSERT_TRUE(bloom.wait());

    EXPECT_EQ(titles.taken(), (Stack<String>{u"Bloom and Glare progress", u""})) << "the job's reports all arrive";
    EXPECT_EQ(values.taken(), (Stack<f32>{0.f, 1.f}));
    EXPECT_EQ(finished.taken(), (Stack<String>{u""}));
    // Both calls passed the point where the effect reports 0.5, but the caller's had no callback
    // to receive it.
    EXPECT_EQ(fractions.taken(), (Stack<f32>{0.5f})) << "only the job reports its steps";
    EXPECT_EQ(effect.taken().size(), 2);
}

TEST(BloomGlareRenderCoreTest, BrightLightGlowsIntoItsSurroundings) {
    Settings settings;
    MemorySource source(settings);
    ChannelImage image = syntheticImage({BEAUTY}, 32, 32);
    for (const char16_t* c : {u"R", u"G", u"B"}) {
        FloatChannel& channel = image.getFloatChannel(c);
        std::fill_n(channel.data(), channel.getValueCount(), 0.f);
        // Row 16, column 16 of a 32 pixel wide image, the only pixel with light.
        channel[16 * 32 + 16] = 500.f;
    }
    source.show(std::move(image));
    settings.setValue(ENABLED, Property(true));
    BloomGlareOperator bloom;
    bloom.setInput(0, &source.load);
    bloom.setSettings(&settings);
    bloom.setImageInfoProvider(&source.load);
    // Starts the job, so the inputs, the settings and the enabled switch have to be in place
    // before.
    bloom.setElement(BEAUTY);
    ASSERT_TRUE(bloom.wait());
    const OptionalColor layer = bloom.computeColor(u"", {0, 0, 32, 32}, 1.f, {});
    ASSERT_TRUE(layer);
    // Four columns to the right of the bright pixel, where the image itself is black.
    EXPECT_GT((*layer)(20, 16).r, 0.f) << "the glow spreads";
    EXPECT_EQ((*layer)(20, 16).a, 1.f);
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
