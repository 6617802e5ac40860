/*
 * Merges small 2×2 images through an Accumulator and checks the averaged pixels, the summed
 * statistics and the warnings. Images come from image(), are passed to add() with a weight, and
 * are read back through Merge::finish(), which closes the sums before the rays per sample are
 * averaged. The weight is either one number for the whole image or the name of a channel holding a
 * weight per pixel. Expected values are small enough to be exact in floating point, so they are
 * compared with EXPECT_EQ.
 */
#include "base/core/Accumulator.h"

#include "base/core/PropertyGroups.h"
#include "base/image/ElementNames.h"
#include "vantor/props/PropertyDescriptor.h"

#include <gtest/gtest.h>

namespace Tulmar::Vantor {
namespace {

using namespace AttributeNames;

/// A 2×2 image with R = G = B = `value` and, when `stats`, the renderer's statistics.
ChannelImage image(const f32 value, const bool stats = true, const i32 passes = 100, const f32 raysPerSample = 2.f) {
    ChannelImage result = ChannelImage::create({0, 0, 2, 2}, {0, 0, 2, 2}, 1.f);
    for (const char16_t* name : {u"R", u"G", u"B"}) {
        result.addFloatChannel(name);
    }
    // The channels are fitted to the data window before they are filled, because fill_n below
    // writes four values, one per pixel of the 2×2 window.
    result.fitChannelsToDataWindow();
    for (const char16_t* name : {u"R", u"G", u"B"}) {
        FloatChannel& channel = result.getFloatChannel(name);
        std::fill_n(channel.data(), 4, value);
    }
    // Without these attributes the image counts as one the renderer did not write, which
    // StatisticsAndWarnings uses to provoke a warning.
    if (stats) {
        result.addAttribute(IS_VANTOR_EXR, 1);
        result.addAttribute(STATS_PASSES, passes);
        result.addAttribute(STATS_TIME, 10);
        result.addAttribute(STATS_RAYS_PER_SECOND, 1000);
        result.addAttribute(STATS_RAYS_PER_SAMPLE, raysPerSample);
    }
    return result;
}

// The warning callback captures this, so a Merge has to stay where it was built. warnings is
// declared first and therefore exists before the accumulator that may push to it.
struct Merge {
    Stack<String> warnings;
    Accumulator accumulator{ElementNames::WEIGHT_CHANNEL, [this](const String& text) { warnings.push(text); }};
    // The returned reference points into the accumulator, so it is valid only as long as the Merge
    // lives.
    ChannelImage& finish() {
        accumulator.finish();
        accumulator.averageRaysPerSample();
        return accumulator.merged();
    }
};

TEST(AccumulatorTest, ConstantWeightsAverage) {
    Merge merge;
    merge.accumulator.add(1.f, image(2.f));
    merge.accumulator.add(3.f, image(6.f));
    const ChannelImage& merged = merge.finish();
    for (i32 i = 0; i < 4; ++i) {
        // (1 · 2 + 3 · 6) / (1 + 3) = 5, and the weight channel keeps the sum 4.
        EXPECT_EQ(merged.getFloatChannel(u"G")[i], 5.f);
        EXPECT_EQ(merged.getFloatChannel(ElementNames::WEIGHT_CHANNEL)[i], 4.f);
    }
    EXPECT_TRUE(merge.warnings.empty());
}

TEST(AccumulatorTest, ChannelWeightsAndZeroWeight) {
    ChannelImage first = image(2.f);
    first.addFloatChannel(u"w");
    first.addFloatChannel(u"OnlyFirst");
    first.fitChannelsToDataWindow();
    ChannelImage second = image(6.f);
    second.addFloatChannel(u"w");
    second.addFloatChannel(u"OnlySecond");
    second.fitChannelsToDataWindow();
    // Per pixel with the values 2 and 6: (1 · 2 + 3 · 6) / 4 = 5; no weight at all gives 0 instead
    // of a division by zero; (2 · 2 + 2 · 6) / 4 = 4; and a weight in the second image alone gives
    // its value 6.
    const f32 firstWeights[] = {1, 0, 2, 0};
    const f32 secondWeights[] = {3, 0, 2, 1};
    std::copy_n(firstWeights, 4, first.getFloatChannel(u"w").data());
    std::copy_n(secondWeights, 4, second.getFloatChannel(u"w").data());
    std::fill_n(first.getFloatChannel(u"OnlyFirst").data(), 4, 1.f);

    Merge merge;
    merge.accumulator.add(String(u"w"), first);
    merge.accumulator.add(String(u"w"), second);
    const ChannelImage& merged = merge.finish();
    const FloatChannel& red = merged.getFloatChannel(u"R");
    EXPECT_EQ(red[0], 5.f);
    EXPECT_EQ(red[1], 0.f);
    EXPECT_EQ(red[2], 4.f);
    EXPECT_EQ(red[3], 6.f);
    // The weight channel is used up by the merge. The first image decides which other channels
    // exist, so one that appears later is dropped.
    EXPECT_FALSE(merged.channels().contains(u"w"));
    EXPECT_FALSE(merged.channels().contains(u"OnlySecond"));
    EXPECT_TRUE(merged.channels().contains(u"OnlyFirst"));
}

TEST(AccumulatorTest, SmallerImageAddsWeightOnlyWhereItHasPixels) {
    // The data window covers the single pixel (1, 0) of a 2×2 display window.
    ChannelImage part = ChannelImage::create({0, 0, 2, 2}, {1, 0, 2, 1}, 1.f);
    part.addFloatChannel(u"R");
    part.fitChannelsToDataWindow();
    part.getFloatChannel(u"R")[0] = 8.f;
    Merge merge;
    merge.accumulator.add(1.f, image(2.f, false));
    merge.accumulator.add(1.f, part);
    const FloatChannel& red = merge.finish().getFloatChannel(u"R");
    EXPECT_EQ(red[0], 2.f);
    // Both images cover pixel 1: (2 + 8) / 2 = 5. Pixel 0 keeps 2, because the part adds no weight
    // there.
    EXPECT_EQ(red[1], 5.f);
    // An image of another size is refused with an exception.
    EXPECT_THROW(merge.accumulator.add(1.f, ChannelImage::create({0, 0, 4, 4}, {0, 0, 4, 4}, 1.f)), StopException);
}

TEST(AccumulatorTest, StatisticsAndWarnings) {
    PropertyGroups::build();
    const String bloom = getPropertyExrName(*PropertyDescriptor::get(353));
    Merge merge;
    ChannelImage first = image(1.f, true, 100, 2.f);
    first.addAttribute(bloom, 0.5f);
    first.addAttribute(ELEMENTS, String(u"a"));
    ChannelImage second = image(1.f, true, 200, 4.f);
    second.addAttribute(bloom, 0.75f);
    ChannelImage third = image(1.f, true, 300, 6.f);
    third.addAttribute(ELEMENTS, String(u"b"));
    merge.accumulator.add(1.f, first);
    merge.accumulator.add(1.f, second);
    merge.accumulator.add(1.f, third);
    merge.accumulator.add(1.f, image(1.f, false));
    merge.accumulator.add(1.f, image(1.f, false));
    const ChannelImage& merged = merge.finish();
    // Passes and times are summed over the three images with statistics: 100 + 200 + 300 and 3 ·
    // 10.
    EXPECT_EQ(merged.getAttribute<i32>(STATS_PASSES), 600);
    EXPECT_EQ(merged.getAttribute<i32>(STATS_TIME), 30);
    // Where metadata differs, the first image's value stays.
    EXPECT_EQ(merged.getAttribute<f32>(bloom), 0.5f);
    EXPECT_EQ(merged.getAttribute<String>(ELEMENTS), u"a");
    // One warning per kind: the two images without statistics share the last one.
    EXPECT_EQ(merge.warnings.size(), 3);
    EXPECT_TRUE(merge.warnings[0].startsWith(u"One or more postprocessing properties differed"));
    EXPECT_TRUE(merge.warnings[1].startsWith(u"Element metadata differed"));
    EXPECT_TRUE(merge.warnings[2].startsWith(u"One or more of the merged images have not been recognized"));
}

TEST(AccumulatorTest, RaysPerSampleAveragedOverTheImages) {
    Merge merge;
    for (const f32 rays : {2.f, 4.f, 6.f}) {
        merge.accumulator.add(1.f, image(1.f, true, 100, rays));
    }
    EXPECT_EQ(merge.finish().getAttribute<f32>(STATS_RAYS_PER_SAMPLE), 4.f);
}

} // namespace
} // namespace Tulmar::Vantor
