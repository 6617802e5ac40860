/*
 * Tests the denoising stage on in-memory images, then the stage that blends its result with the
 * source. In the first fixture a LoadOperator turns an ImageSpec into elements, and the
 * DenoiseOperator reads them, runs in the background and serves the results under the plain
 * element names. The order is fixed: choose the mode, show() the image, adjust the selection, then
 * restart and wait; messages, titles and progress are read after the wait. The second fixture
 * feeds BlendDenoisedOperator from two fake sources, with no background work, and checks single
 * pixels.
 */
#include "base/pipeline/DenoiseOperator.h"
#include "base/pipeline/BlendDenoisedOperator.h"
#include "base/pipeline/LoadOperator.h"

#include "FakeOperators.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tulmar::Vantor::Pipeline {
namespace {

using Testing::FakeSource;
using Testing::ImageSpec;
using Testing::makeImage;
using Testing::rgb;
using Testing::rgba;

constexpr i32 DENOISE_MODE = 996;
constexpr i32 BLEND_ENABLED = 989;
constexpr i32 BLEND_AMOUNT = 993;
const String WEIGHTS = ElementNames::WEIGHT_CHANNEL;

/// A noisy 4 × 4 render with everything the high-quality mode reads: the beauty and "Diffuse" with their squared
/// elements, both features with theirs, and the weights of `passes` passes.
ImageSpec renderSpec(const f32 passes = 4.f) {
    ImageSpec spec{{0, 0, 4, 4}, {0, 0, 4, 4}, 1.f, {}};
    for (const char16_t* layer : {u"", u"Diffuse", u"VisibleNormals", u"VisibleDiffuse"}) {
        // The beauty is the layer with the empty name and the only one given a fourth channel.
        spec.layers[layer] = layer == String() ? rgba(0.5f, 0.5f, 0.5f, 1.f) : rgb(0.5f, 0.5f, 0.5f);
        // Taken as a mean of squares, 0.3 lies above 0.5 × 0.5 = 0.25, which leaves a variance of
        // 0.05: noise on paper, though every pixel is equal.
        spec.layers[ElementNames::squaredName(layer)] = rgb(0.3f, 0.3f, 0.3f);
    }
    spec.layers[WEIGHTS] = {{u"", passes}};
    return spec;
}

/// The load operator over in-memory files feeding a denoise operator, with what the denoise slots are told.
class DenoiseOperatorTest : public ::testing::Test {
protected:
    // Both operators share one Settings object, so the mode written by show() reaches the
    // denoiser. The slots only append to the stacks, which the tests read once the run has been
    // waited for.
    void SetUp() override {
        load.setSettings(&settings);
        denoise.setSettings(&settings);
        denoise.setInput(0, &load);
        denoise.logMessage = makeShared<Function<void(const String&)>>([this](const String& t) { logged.push(t); });
        denoise.progressTitle = makeShared<Function<void(const String&)>>([this](const String& t) { titles.push(t); });
        denoise.progressValue = makeShared<Function<void(f32)>>([this](const f32 v) { progress.push(v); });
    }

    // Loads the spec in place of a file and waits, so the elements are in place on return. The
    // path is a mere label, since the loader function ignores it.
    void show(const ImageSpec& spec) {
        file = spec;
        load.load({}, {u"/render.vxr"});
        ASSERT_TRUE(load.wait());
        // Loading writes every post-processing setting, the mode among them.
        settings.setValue(DENOISE_MODE, Property(i32(mode)));
    }

    // A true wait means the run ended, not that it succeeded: failures show only in the logged
    // messages.
    void denoiseAndWait() {
        denoise.restart();
        ASSERT_TRUE(denoise.wait());
    }

    // Answers 0 for an element that is not listed as well as for one without flags.
    u32 flagsOf(const String& name) {
        for (const ElementInfo& element : denoise.getElements()) {
            if (element.name == name) {
                return element.flags;
            }
        }
        return 0;
    }

    ImageSpec file;
    Settings settings;
    // Reads the spec when a load runs, so file has to be assigned before load() and left alone
    // until the wait is over.
    LoadOperator load{[this](const Io::Path&) -> Expected<ChannelImage> { return makeImage(file); }};
    // Takes effect at the next show(), which writes it to the settings after loading; setting it
    // later changes nothing.
    DenoisingMode mode = DenoisingMode::FULL;
    // Declared after the settings and the load operator, which it is given by address, so it is
    // destroyed before them.
    DenoiseOperator denoise;
    Stack<String> logged;
    Stack<String> titles;
    Stack<f32> progress;
};

TEST_F(DenoiseOperatorTest, SelectedElementsAreDenoisedIntoTheCacheAndANewLoadDropsIt) {
    show(renderSpec());
    EXPECT_FALSE(denoise.computeColor(u"Diffuse", {0, 0, 4, 4}, 1.f, {}).has_value())
        << "no cache and no denoised element in the file";
    EXPECT_EQ(flagsOf(u"Diffuse") & DenoiseOperator::DENOISED, 0u);

    // No selection is made here: the beauty and "Diffuse" are already selected after loading, so
    // both get denoised.
    denoiseAndWait();
    ASSERT_TRUE(logged.empty()) << logged[0];
    EXPECT_EQ(titles, Stack<String>({u"Denoising progress", u""}));
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress[0], 0.f);
    EXPECT_EQ(progress.back(), 1.f);
    // Progress may repeat a value but must not step back between 0 and 1.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    for (const String& name : {String(), String(u"Diffuse")}) {
        EXPECT_NE(flagsOf(name) & DenoiseOperator::DENOISED, 0u) << name;
        const OptionalColor denoised = denoise.computeColor(name, {0, 0, 4, 4}, 1.f, {});
        ASSERT_TRUE(denoised.has_value()) << name;
        EXPECT_EQ(denoised->size(), Pixel(4, 4));
        EXPECT_NEAR((*denoised)(2, 2).g, 0.5f, 1e-4f) << "a flat image stays flat";
    }
    // The cached result is served under the plain name only; the file holds no element of this
    // name.
    EXPECT_FALSE(denoise.computeColor(u"DenoisedDiffuse", {0, 0, 4, 4}, 1.f, {}).has_value());

    // The same path and content are loaded again, so it is the load itself that drops the cache,
    // not a change in the image.
    load.load({}, {u"/render.vxr"});
    ASSERT_TRUE(load.wait());
    EXPECT_EQ(flagsOf(u"Diffuse") & DenoiseOperator::DENOISED, 0u);
    EXPECT_FALSE(denoise.computeColor(u"Diffuse", {0, 0, 4, 4}, 1.f, {}).has_value());
}

TEST_F(DenoiseOperatorTest, OnlySelectedElementsAreDenoised) {
    show(renderSpec());
    // Sets the flag on the named elements and takes it off the others, the beauty included.
    load.setElementFlags(DenoiseOperator::SELECTED, {u"Diffuse"});
    denoiseAndWait();
    EXPECT_TRUE(denoise.computeColor(u"Diffuse", {0, 0, 4, 4}, 1.f, {}).has_value());
    EXPECT_FALSE(denoise.computeColor(u"", {0, 0, 4, 4}, 1.f, {}).has_value());
    const Stack<String> listed = ElementNames::namesOf(denoise.getElements());
    EXPECT_EQ(listed, Stack<String>({u"Diffuse"})) << "unselected elements without denoised data are not listed";
}

TEST_F(DenoiseOperatorTest, WithoutACacheTheFilesOwnDenoisedElementIsServed) {
    ImageSpec spec = renderSpec();
    // Differs from the 0.5 of the undenoised layer, so the value read below tells which of the two
    // was served.
    spec.layers[u"DenoisedDiffuse"] = rgb(0.25f, 0.25f, 0.25f);
    show(spec);
    const OptionalColor fromFile = denoise.computeColor(u"Diffuse", {0, 0, 4, 4}, 2.f, {});
    ASSERT_TRUE(fromFile.has_value());
    EXPECT_EQ((*fromFile)(1, 1).r, 0.25f);
    EXPECT_NE(flagsOf(u"Diffuse") & DenoiseOperator::DENOISED, 0u);
}

TEST_F(DenoiseOperatorTest, TheModesFollowTheFeatureElementsPresent) {
    struct Case {
        const char16_t* what;
        Stack<String> removed;
        Stack<String> added;
        Stack<DenoisingMode> modes;
    };
    // FIREFLIES survives the loss of a feature or of its squared element, while FULL and CPU_AI
    // need both. The added elements of the first case bring no further mode.
    const Case cases[] = {
        {u"every feature; the GPU mode cannot run here",
         {},
         {u"OptixNormals", u"SqrOptixNormals"},
         {DenoisingMode::FULL, DenoisingMode::FIREFLIES, DenoisingMode::CPU_AI}},
        {u"hair ids are optional", {}, {}, {DenoisingMode::FULL, DenoisingMode::FIREFLIES, DenoisingMode::CPU_AI}},
        {u"a missing feature", {u"VisibleDiffuse"}, {}, {DenoisingMode::FIREFLIES}},
        {u"a missing squared feature", {u"SqrVisibleNormals"}, {}, {DenoisingMode::FIREFLIES}},
    };
    for (const Case& c : cases) {
        // Starts each case from the full set, so removals do not add up from one case to the next.
        ImageSpec spec = renderSpec();
        for (const String& name : c.removed) {
            spec.layers.erase(name);
        }
        for (const String& name : c.added) {
            spec.layers[name] = rgb(1.f, 1.f, 1.f);
        }
        show(spec);
        EXPECT_EQ(denoise.getAvailableModes(), c.modes) << String(c.what);
    }
}

TEST_F(DenoiseOperatorTest, FailedRunsTellWhyAndEndTheProgress) {
    struct Case {
        const char16_t* what;
        DenoisingMode mode;
        ImageSpec spec;
        Stack<String> selected;
        String message;
    };
    ImageSpec noWeights = renderSpec();
    noWeights.layers.erase(WEIGHTS);
    ImageSpec noFeature = renderSpec();
    // Both features go, yet the message expected below names only this one: the check stops at the
    // first gap in feature order.
    noFeature.layers.erase(u"VisibleNormals");
    noFeature.layers.erase(u"VisibleDiffuse");
    ImageSpec noSquared = renderSpec();
    // The feature itself stays, so the message has to name the squared element.
    noSquared.layers.erase(u"SqrVisibleDiffuse");
    const String failed = u"Denoising has failed. ";
    // Each case has one cause of failure. In the last two the weights exist but are too low: 0
    // passes where FIREFLIES needs 1, and 1 pass where FULL needs 2.
    const Case cases[] = {
        {u"no mode",
         DenoisingMode::NONE,
         renderSpec(),
         {u"Diffuse"},
         failed + u"Denoising is not enabled. You have to select the denoise mode first."},
        {u"nothing selected",
         DenoisingMode::FULL,
         renderSpec(),
         {},
         failed + u"There are not selected any denoisable render elements to be denoised. You need to select some "
                  u"first."},
        {u"no weights",
         DenoisingMode::FULL,
         noWeights,
         {u"Diffuse"},
         failed + u"The image is missing \"VANTOR_FB_WEIGHTS\" render element."},
        {u"the first missing feature in feature order",
         DenoisingMode::FULL,
         noFeature,
         {u"Diffuse"},
         failed + u"The image is missing \"VisibleNormals\" render element."},
        {u"a missing squared feature",
         DenoisingMode::FULL,
         noSquared,
         {u"Diffuse"},
         failed + u"The image is missing \"SqrVisibleDiffuse\" render element."},
        {u"one pass needed",
         DenoisingMode::FIREFLIES,
         renderSpec(0.f),
         {u"Diffuse"},
         failed + u"No part of the image has been rendered with at least 1 pass"},
        {u"two passes needed",
         DenoisingMode::FULL,
         renderSpec(1.f),
         {u"Diffuse"},
         failed + u"No part of the image has been rendered with at least 2 passes"},
    };
    for (const Case& c : cases) {
        mode = c.mode;
        show(c.spec);
        // Has to follow show(), because loading brings its own selection. The empty list clears
        // that selection, which makes the "nothing selected" case.
        load.setElementFlags(DenoiseOperator::SELECTED, c.selected);
        // The stacks live as long as the fixture, so messages of the previous case would otherwise
        // fail the comparison.
        logged.clear();
        titles.clear();
        denoiseAndWait();
        EXPECT_EQ(logged, Stack<String>({c.message})) << String(c.what);
        EXPECT_EQ(titles, Stack<String>({u"Denoising progress", u""})) << String(c.what);
    }
}

TEST_F(DenoiseOperatorTest, AModeWithoutADenoiserIsToldAndEndsTheProgress) {
    // The factory returns an empty pointer, which the run has to report as a mode that cannot run
    // instead of using it.
    DenoiseOperator withoutDenoiser(
        [](DenoisingMode, Scheduler&, const SharedPtr<ILogger>&, DenoisingData&&) { return AutoPtr<IDenoiser>(); });
    withoutDenoiser.setSettings(&settings);
    withoutDenoiser.setInput(0, &load);
    // Shares the fixture's slots, so the messages land in the same stacks. The progress value slot
    // stays unset.
    withoutDenoiser.logMessage = denoise.logMessage;
    withoutDenoiser.progressTitle = denoise.progressTitle;
    show(renderSpec());
    withoutDenoiser.restart();
    ASSERT_TRUE(withoutDenoiser.wait());
    EXPECT_EQ(logged, Stack<String>({u"Denoising has failed. The selected denoise mode cannot run on this machine."}));
    EXPECT_EQ(titles, Stack<String>({u"Denoising progress", u""}));
}

TEST_F(DenoiseOperatorTest, TheDenoisersOwnMessagesReachTheLog) {
    mode = DenoisingMode::CPU_AI;
    show(renderSpec());
    denoiseAndWait();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(u"CPU AI denoiser")) << logged[0];
    // A logged message does not by itself mean failure: here the result is served all the same.
    EXPECT_TRUE(denoise.computeColor(u"Diffuse", {0, 0, 4, 4}, 1.f, {}).has_value());
}

TEST_F(DenoiseOperatorTest, DenoisableAndNonDenoisableElements) {
    ImageSpec spec = renderSpec();
    spec.layers[u"Emission"] = rgb(1.f, 1.f, 1.f); // no squared element: cannot be denoised
    show(spec);
    // The beauty and "Diffuse" have squared elements. The features, the squared elements and the
    // weights appear in neither list.
    EXPECT_EQ(ElementNames::namesOf(denoise.denoisableElements()), Stack<String>({u"", u"Diffuse"}));
    EXPECT_EQ(ElementNames::namesOf(denoise.nonDenoisableElements()), Stack<String>({u"Emission"}))
        << "hidden auxiliary passes are listed in neither";
    // The predicate narrows the list further: the beauty has an empty name, so only "Diffuse"
    // remains.
    EXPECT_EQ(ElementNames::namesOf(denoise.denoisableElements([](const ElementInfo& e) { return !e.name.isEmpty(); })),
              Stack<String>({u"Diffuse"}));
}

/// The undenoised input and the denoised one, one pixel each unless a case says otherwise.
class BlendDenoisedTest : public ::testing::Test {
protected:
    // Input 0 is the source and input 1 the denoised image. The amount is not set here, so each
    // test that depends on it sets its own.
    void SetUp() override {
        blend.setSettings(&settings);
        blend.setInput(0, &source);
        blend.setInput(1, &denoised);
        settings.setValue(BLEND_ENABLED, Property(true));
        // The fourth components differ, 0.5 here against 1 in the denoised bitmap, so a result
        // shows which input that component came from.
        source.colors[u"Diffuse"] = ColorBitmap(2, 1, Rgb(1.f, 2.f, 3.f, 0.5f));
        denoised.colors[u"Diffuse"] = ColorBitmap(2, 1, Rgb(3.f, 4.f, 5.f, 1.f));
    }
    // Dereferences the result, so it may be used only while the source has the element.
    ColorBitmap blended() { return *blend.computeColor(u"Diffuse", {0, 0, 2, 1}, 1.f, {}); }

    Settings settings;
    FakeSource source;
    FakeSource denoised;
    BlendDenoisedOperator blend;
};

TEST_F(BlendDenoisedTest, TheAmountMixesTheColoursAndKeepsTheFourthComponent) {
    // At 0.25 red is 1 + 0.25 × (3 − 1) = 1.5, and green and blue follow likewise. The fourth
    // component stays 0.5 even at amount 1, where the colours are wholly the denoised ones.
    const std::pair<f32, Rgb> cases[] = {
        {0.f, Rgb(1.f, 2.f, 3.f, 0.5f)}, {1.f, Rgb(3.f, 4.f, 5.f, 0.5f)}, {0.25f, Rgb(1.5f, 2.5f, 3.5f, 0.5f)}};
    for (const auto& [amount, expected] : cases) {
        settings.setValue(BLEND_AMOUNT, Property(amount));
        EXPECT_EQ(blended()(1, 0), expected) << amount;
    }
}

TEST_F(BlendDenoisedTest, ANonFiniteDenoisedPixelKeepsTheSource) {
    // At full amount a usable denoised pixel would replace the source colours, so reading the
    // source values proves the fallback.
    settings.setValue(BLEND_AMOUNT, Property(1.f));
    // One bad component is enough: red and blue of this pixel are finite, yet the whole pixel
    // comes from the source.
    denoised.colors[u"Diffuse"](0, 0).g = std::nanf("");
    denoised.colors[u"Diffuse"](1, 0).b = INFINITY;
    EXPECT_EQ(blended()(0, 0), Rgb(1.f, 2.f, 3.f, 0.5f));
    EXPECT_EQ(blended()(1, 0), Rgb(1.f, 2.f, 3.f, 0.5f));
}

TEST_F(BlendDenoisedTest, TheSourceAsItIsWhenBlendingIsOffOrNothingIsDenoised) {
    settings.setValue(BLEND_AMOUNT, Property(1.f));
    settings.setValue(BLEND_ENABLED, Property(false));
    EXPECT_EQ(blended()(0, 0), Rgb(1.f, 2.f, 3.f, 0.5f));
    // Switched on again, so that from here on only the state of the inputs can keep the source
    // unblended.
    settings.setValue(BLEND_ENABLED, Property(true));
    denoised.colors.clear();
    EXPECT_EQ(blended()(0, 0), Rgb(1.f, 2.f, 3.f, 0.5f));
    // One pixel wide against two in the source, so pixel (1, 0) has no denoised counterpart.
    denoised.colors[u"Diffuse"] = ColorBitmap(1, 1, Rgb(9.f));
    EXPECT_EQ(blended()(1, 0), Rgb(1.f, 2.f, 3.f, 0.5f)) << "a denoised bitmap of another size is not read";
    // Denoised data alone is not enough: without the source element there is no result.
    source.colors.clear();
    EXPECT_FALSE(blend.computeColor(u"Diffuse", {0, 0, 2, 1}, 1.f, {}).has_value());
}

TEST_F(BlendDenoisedTest, ElementsWithDenoisedDataAreMarked) {
    source.elements = {{u"", ElementInfo::RGBA, 0x18}, {u"Diffuse", ElementInfo::RGB, 0x18}};
    // Only "Diffuse" has the extra bit, 0x38 = 0x18 | 0x20, and the blended list must carry it for
    // that element and leave the beauty at 0x18.
    denoised.elements = {{u"", ElementInfo::RGBA, 0x18}, {u"Diffuse", ElementInfo::RGB, 0x38}};
    const Stack<ElementInfo> elements = blend.getElements();
    ASSERT_EQ(elements.size(), 2);
    EXPECT_EQ(elements[0].flags, 0x18u);
    EXPECT_EQ(elements[1].flags, 0x38u);
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
