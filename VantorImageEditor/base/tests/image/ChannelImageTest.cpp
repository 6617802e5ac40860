/*
 * Tests the in-memory image of named channels: how channels called "layer.component" are grouped
 * into elements, how channel storage grows, how regions are cut and scaled, and when an image is
 * valid. Several tests build their image through imageWithChannels, which adds the channels and
 * then sizes them to the data window; pixels can be reached by index only after that step. Windows
 * are half-open, given as left, top, right and bottom, so {0, 0, 4, 3} is 4 × 3 pixels. Operations
 * that must refuse their input are expected to throw StopException.
 */
#include "base/image/ChannelImage.h"

#include "base/image/ElementImageIterator.h"
#include "base/image/ElementNames.h"

#include <gtest/gtest.h>

namespace Tulmar::Vantor {
namespace {

ChannelImage imageWithChannels(std::initializer_list<const char16_t*> names, const Bucket& window = {0, 0, 4, 3}) {
    ChannelImage image = ChannelImage::create(window, window, 1.f);
    for (const char16_t* name : names) {
        image.addFloatChannel(name);
    }
    // An added channel has a name but no pixels until this call sizes it to the window. Without it
    // isValid() is false, as the Validity test shows.
    image.fitChannelsToDataWindow();
    return image;
}

TEST(ChannelImageTest, ElementListOfALayeredImage) {
    ChannelImage image = imageWithChannels({u"R",
                                            u"G",
                                            u"B",
                                            u"A",
                                            u"Diffuse.R",
                                            u"Diffuse.G",
                                            u"Diffuse.B",
                                            u"SqrDiffuse.R",
                                            u"SqrDiffuse.G",
                                            u"SqrDiffuse.B",
                                            u"DenoisedDiffuse.R",
                                            u"DenoisedDiffuse.G",
                                            u"DenoisedDiffuse.B",
                                            u"Key.R",
                                            u"Key.G",
                                            u"Key.B",
                                            u"Fill.R",
                                            u"Fill.G",
                                            u"Fill.B",
                                            u"VANTOR_FB_WEIGHTS"});
    UIntChannel ids(u"id");
    image.addChannel(ids);
    ElementDescriptions descriptions;
    descriptions.lightSelectNames = {u"Key", u"Fill"};
    // Light selects allow bloom and glare (bits 4 and 5 set) and belong to the beauty (bit 0 set).
    descriptions.flagsOf = [](const String& name) -> Optional<u32> {
        return name == u"Key" || name == u"Fill" ? Optional<u32>(0x31u) : Optional<u32>();
    };
    // The order counts: light selects first, as listed in lightSelectNames, then the beauty under
    // its empty name, the other colour elements by name, and the MONO ones last. "A" is listed
    // although it is also the beauty's alpha; the integer channel "id" gives no element.
    const Stack<ElementInfo> expected = {
        {u"Key", ElementInfo::RGB, 0x4},
        {u"Fill", ElementInfo::RGB, 0x4},
        {u"", ElementInfo::RGBA, 0},
        {u"DenoisedDiffuse", ElementInfo::RGB, 0x2},
        {u"Diffuse", ElementInfo::RGB, 0x38},
        {u"SqrDiffuse", ElementInfo::RGB, 0x2},
        {u"VANTOR_FB_WEIGHTS", ElementInfo::MONO, 0x3c2},
        {u"A", ElementInfo::MONO, 0x3c0},
    };
    EXPECT_EQ(image.getElementInfos(descriptions), expected);
}

TEST(ChannelImageTest, ElementKindsFromComponents) {
    struct Case {
        std::initializer_list<const char16_t*> channels;
        Stack<ElementInfo> elements;
    };
    // The kind follows from the exact set of components. L with R, G, B and Z is OTHER, and so is
    // L with R alone, while a bare "Diffuse" is MONO. In the last case the squared and denoised
    // companions change the beauty's flags from 0 to 0x38.
    const Case cases[] = {
        {{u"R", u"G", u"B", u"A"}, {{u"", ElementInfo::RGBA, 0}, {u"A", ElementInfo::MONO, 0x3c0}}},
        {{u"R", u"G", u"B", u"L.R", u"L.G", u"L.B", u"L.Z"},
         {{u"", ElementInfo::RGB, 0}, {u"L", ElementInfo::OTHER, 0x3c0}}},
        {{u"R", u"G", u"B", u"L.R"}, {{u"", ElementInfo::RGB, 0}, {u"L", ElementInfo::OTHER, 0x3c0}}},
        {{u"R", u"G", u"B", u"Diffuse"}, {{u"", ElementInfo::RGB, 0}, {u"Diffuse", ElementInfo::MONO, 0x3c0}}},
        {{u"R", u"G", u"B", u"SqrBeauty.R", u"SqrBeauty.G", u"SqrBeauty.B", u"Denoised.R", u"Denoised.G",
          u"Denoised.B"},
         {{u"", ElementInfo::RGB, 0x38}, {u"Denoised", ElementInfo::RGB, 0x2}, {u"SqrBeauty", ElementInfo::RGB, 0x2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(imageWithChannels(c.channels).getElementInfos(), c.elements) << c.channels.size();
    }
}

TEST(ChannelImageTest, ChannelCapacityGrowsByHalfAndShrinksBelowNinetyPercent) {
    FloatChannel channel(u"R");
    channel.resize(100, 100);
    EXPECT_EQ(channel.getValueCount(), 10000);
    // 9500 values are still at least 90 % of the 10000 reserved, so the storage stays.
    channel.resize(95, 100);
    EXPECT_EQ(channel.capacity(), 10000);
    channel.resize(10, 10);
    EXPECT_EQ(channel.capacity(), 100);
    // 110 values exceed the 100 reserved, and half as much again gives 150.
    channel.resize(11, 10);
    EXPECT_EQ(channel.capacity(), 150);
    EXPECT_EQ(channel.getValueCount(), 110);
    // Growing 150 by half gives only 225, so the 400 values needed are reserved exactly.
    channel.resize(40, 10);
    EXPECT_EQ(channel.capacity(), 400);

    // Moving out hands over the 400 values and leaves the channel empty but still named.
    const auto moved = channel.moveOut();
    EXPECT_EQ(moved->getValueCount(), 400);
    EXPECT_EQ(channel.getWidth(), 0u);
    EXPECT_EQ(channel.getValueCount(), 0);
    EXPECT_EQ(channel.getName(), u"R");
}

TEST(ChannelImageTest, ChannelLargerThanItsCountStops) {
    FloatChannel channel(u"R");
    // 2^16 × 2^15 is 2^31, one more than a signed 32-bit count can hold. The refused resize must
    // leave the channel with no values.
    EXPECT_THROW(channel.resize(1u << 16, 1u << 15), StopException);
    EXPECT_EQ(channel.getValueCount(), 0);
}

TEST(ChannelImageTest, RegionsWithFactors) {
    // The data window is 5 × 3 pixels and starts at (10, 20), but regions are given relative to
    // its corner. With red[i] = i, the pixel at (x, y) holds 5y + x.
    ChannelImage image = imageWithChannels({u"R", u"G", u"B"}, {10, 20, 15, 23});
    FloatChannel& red = image.getFloatChannel(u"R");
    for (i32 i = 0; i < 15; ++i) {
        red[i] = f32(i);
    }
    const auto reds = [](const BitmapImpl<Rgb>& bitmap) {
        Stack<f32> values;
        for (const Rgb& pixel : bitmap.pixels()) {
            values.push(pixel.r);
        }
        return values;
    };
    struct Case {
        Bucket region;
        f32 factor;
        Pixel size;
        Stack<f32> red;
    };
    // The size is the region divided by the factor, rounded up: 5 × 3 at factor 2 gives 3 × 2,
    // taken from columns 0, 2, 4 of rows 0 and 2. Factors below 1 repeat pixels: one pixel at 0.4
    // gives 2.5, hence 3 × 3 copies of 14.
    const Case cases[] = {
        {{1, 1, 3, 2}, 1.f, {2, 1}, {6, 7}},
        {{0, 0, 5, 3}, 2.f, {3, 2}, {0, 2, 4, 10, 12, 14}},
        {{0, 0, 5, 1}, 3.f, {2, 1}, {0, 3}},
        {{3, 2, 5, 3}, 0.5f, {4, 2}, {13, 13, 14, 14, 13, 13, 14, 14}},
        {{4, 2, 5, 3}, 0.4f, {3, 3}, {14, 14, 14, 14, 14, 14, 14, 14, 14}},
    };
    for (const Case& c : cases) {
        const BitmapImpl<Rgb> region = image.rgbRegion(u"", c.region, c.factor);
        EXPECT_EQ(region.size(), c.size) << c.factor;
        EXPECT_EQ(reds(region), c.red) << c.factor;
        EXPECT_EQ(region(0, 0).a, 1.f);
    }
    EXPECT_EQ(image.monoRegion(u"R", {0, 1, 2, 2}, 1.f).pixels(), (Stack<f32>{5, 6}));
    // The first region is 6 pixels wide in a window of 5, and rgbaRegion needs an A channel, which
    // this image lacks.
    EXPECT_THROW(image.rgbRegion(u"", {0, 0, 6, 3}, 1.f), StopException);
    EXPECT_THROW(image.rgbaRegion(u"", {0, 0, 5, 3}, 1.f), StopException);
}

TEST(ChannelImageTest, Validity) {
    const auto image = [](const Bucket& display, const Bucket& data, const bool fit) {
        ChannelImage result = ChannelImage::create(display, data, 2.2f);
        result.addFloatChannel(u"R");
        if (fit) {
            result.fitChannelsToDataWindow();
        }
        return result;
    };
    struct Case {
        Bucket display, data;
        bool fit, valid;
    };
    // One window must contain the other, whichever way round; {5, 5, 15, 15} merely overlaps and
    // fails. Unfitted channels or a window of zero width also make the image invalid.
    const Case cases[] = {
        {{0, 0, 10, 10}, {2, 2, 8, 8}, true, true},    {{2, 2, 8, 8}, {0, 0, 10, 10}, true, true},
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, false}, {{0, 0, 10, 10}, {0, 0, 10, 10}, false, false},
        {{0, 0, 10, 10}, {3, 3, 3, 8}, true, false},   {{0, 0, 0, 10}, {0, 0, 0, 10}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image(c.display, c.data, c.fit).isValid(), c.valid) << c.display << c.data;
    }
    EXPECT_FALSE(ChannelImage::create({0, 0, 4, 4}, {0, 0, 4, 4}, 1.f).isValid()) << "no channel";
    ChannelImage wrongGamma;
    // 1.0 is a double, while create() stores a float. The rest of this image is complete, so the
    // type of the gamma alone makes it invalid.
    wrongGamma.addAttribute(AttributeNames::GAMMA, 1.0);
    wrongGamma.addAttribute(AttributeNames::DISPLAY_WINDOW, Bucket{0, 0, 1, 1});
    wrongGamma.addAttribute(AttributeNames::DATA_WINDOW, Bucket{0, 0, 1, 1});
    wrongGamma.addFloatChannel(u"R");
    wrongGamma.fitChannelsToDataWindow();
    EXPECT_FALSE(wrongGamma.isValid());
}

TEST(ChannelImageTest, CompatibilityAndInsertionKeepsExisting) {
    ChannelImage a = ChannelImage::create({0, 0, 4, 4}, {0, 0, 4, 4}, 1.f);
    // Gammas are compared with a tolerance: a difference of 0.00005 passes, 0.0002 does not.
    ChannelImage b = ChannelImage::create({0, 0, 4, 4}, {0, 0, 4, 4}, 1.00005f);
    ChannelImage c = ChannelImage::create({0, 0, 4, 4}, {0, 0, 4, 4}, 1.0002f);
    EXPECT_TRUE(ChannelImage::windowsCompatible(a, b));
    EXPECT_FALSE(ChannelImage::windowsCompatible(a, c));
    a.addAttribute(AttributeNames::GAMMA, 3.f);
    EXPECT_EQ(a.getGamma(), 1.f);
}

TEST(ChannelImageTest, WriteElementAndCameraData) {
    ChannelImage image = imageWithChannels({}, {0, 0, 2, 1});
    // This adds new channels, L.R to L.A, so the image has to be fitted again before pixels are
    // written.
    image.addElementChannels({u"L", ElementInfo::RGBA, 0});
    image.fitChannelsToDataWindow();
    BitmapImpl<Rgb> pixels(2, 1);
    pixels(0, 0) = Rgb(1, 2, 3, 4);
    pixels(1, 0) = Rgb(5, 6, 7, 8);
    image.writeElement({u"L", ElementInfo::RGBA, 0}, pixels);
    EXPECT_EQ(image.getFloatChannel(u"L.A")[1], 8.f);
    const BitmapImpl<Rgb> back = image.rgbaRegion(u"L", {0, 0, 2, 1}, 1.f);
    EXPECT_EQ(back(1, 0).g, 6.f);
    EXPECT_EQ(back(0, 0).a, 4.f);
    EXPECT_THROW(image.writeElement({u"L", ElementInfo::MONO, 0}, pixels), StopException);

    const ElementImageIterator rgba(image, {u"L", ElementInfo::RGBA, 0});
    EXPECT_EQ(rgba.getResolution(), (Pixel{2, 1}));
    EXPECT_EQ(rgba.getPixel(1, 0), (RgbAlpha{Rgb(5, 6, 7, 8), 8.f}));
    EXPECT_TRUE(rgba.hasAlpha());
    // Read as RGB, the same layer ignores L.A, and both alphas are 1 instead of 4.
    const ElementImageIterator rgb(image, {u"L", ElementInfo::RGB, 0});
    EXPECT_EQ(rgb.getPixel(0, 0), (RgbAlpha{Rgb(1, 2, 3, 1), 1.f}));
    EXPECT_FALSE(rgb.hasAlpha());
    EXPECT_THROW(ElementImageIterator(image, {u"Missing", ElementInfo::RGB, 0}), StopException);

    EXPECT_EQ(image.getCameraData().type, 1);
    image.addAttribute(AttributeNames::CAMERA_TYPE, 3);
    image.addAttribute(AttributeNames::CAMERA_VR_ENABLED, 1);
    EXPECT_EQ(image.getCameraData().type, 3);
    EXPECT_TRUE(image.getCameraData().vrEnabled);
}

TEST(ElementNamesTest, Conversions) {
    using namespace ElementNames;
    // Only the upper-case "BEAUTY" stands for the empty layer name; "Beauty" stays a layer of its
    // own.
    EXPECT_EQ(toLayerName(u"BEAUTY"), u"");
    EXPECT_EQ(toLayerName(u"Beauty"), u"Beauty");
    EXPECT_EQ(toLayerName(u"Alpha"), u"A");
    EXPECT_EQ(fromLayerName(u""), u"BEAUTY");
    EXPECT_EQ(fromLayerName(u"A"), u"Alpha");
    EXPECT_EQ(squaredName(u""), u"SqrBeauty");
    EXPECT_EQ(denoisedName(u""), u"Denoised");
    // The prefix alone decides, so "Sqrt user" counts as squared.
    EXPECT_TRUE(isSquared(u"Sqrt user"));
    EXPECT_FALSE(isDenoised(u"denoised"));
    // The split is at the last dot. Without a dot, G is a component of the empty layer, while Z is
    // taken as a layer name with an empty component.
    EXPECT_EQ(splitChannelName(u"a.b.R"), (std::pair<String, String>(u"a.b", u"R")));
    EXPECT_EQ(splitChannelName(u"G"), (std::pair<String, String>(u"", u"G")));
    EXPECT_EQ(splitChannelName(u"Z"), (std::pair<String, String>(u"Z", u"")));
    EXPECT_EQ(channelName(u"", u"R"), u"R");
    EXPECT_EQ(channelName(u"Diffuse", u""), u"Diffuse");
}

} // namespace
} // namespace Tulmar::Vantor
