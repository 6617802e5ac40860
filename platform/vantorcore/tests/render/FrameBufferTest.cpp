/*
 * Exercises the frame buffer in memory: how channels are numbered and sized, how stored pixels are
 * converted when fetched, and what survives a resize or the start of a new render. Pixels go in
 * through setPixel and come out either raw through getStoredPixel or converted through getPixels
 * and copyImage, so tests can tell storage from conversion. The fixture's values are chosen to
 * make each conversion visible, with a negative blue, a half alpha and one NaN. Other tests cover
 * picking, hidden layers, sample weights and change callbacks.
 */
#include "vantor/render/FrameBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// Antialiasing is left unset here, yet the flag test expects ANTIALIASED for both fixture
// elements, so these tests depend on it being on by default.
RenderElementData element(const char16_t* name, const i32 type, const bool denoise = false) {
    RenderElementData data;
    data.set(data.name, String(name));
    data.set(data.denoise, denoise);
    data.setElementType(type);
    return data;
}

/// A 4 x 3 frame buffer with two elements. Beauty pixel (x, y) holds (x, y, -1, 0.5) except (1, 1), which holds
/// (4, NaN, 0.25, 0.5); element k holds k + 10 everywhere.
class FrameBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        frameBuffer.addElement(element(u"Diffuse", 1002, true));
        frameBuffer.addElement(element(u"ZDepth", 1003));
        frameBuffer.resize({4, 3});
        for (i32 y = 0; y < 3; ++y) {
            for (i32 x = 0; x < 4; ++x) {
                frameBuffer.setPixel(FrameBufferChannel::BEAUTY, {x, y}, Rgb(f32(x), f32(y), -1.f, 0.5f));
                frameBuffer.setPixel(0, {x, y}, Rgb(10.f, 10.f, 10.f, 1.f));
                frameBuffer.setPixel(1, {x, y}, Rgb(11.f, 11.f, 11.f, 1.f));
            }
        }
        // Written after the loop, which would otherwise overwrite it. Red 4 stays above 1 even
        // after halving, so it shows clamping, and the NaN shows whether a fetch cleans up.
        frameBuffer.setPixel(FrameBufferChannel::BEAUTY, {1, 1},
                             Rgb(4.f, std::numeric_limits<f32>::quiet_NaN(), 0.25f, 0.5f));
    }

    // Fetches a 1 x 1 region through the same path as larger ones. With REGION_FROM_BOTTOM in the
    // flags, p.y counts rows from the bottom of the image. A failed fetch is recorded as a test
    // failure and yields a default pixel, so the caller can carry on.
    Rgb fetchOne(const Pixel& p, const u32 flags, const i32 channel = FrameBufferChannel::BEAUTY) const {
        const Expected<PixelRows> rows = frameBuffer.getPixels(channel, Bucket{p.x, p.y, p.x + 1, p.y + 1}, flags);
        EXPECT_TRUE(rows) << rows.error();
        return rows ? rows.value().at(0, 0) : Rgb();
    }

    IFrameBuffer frameBuffer;
};

// NaN never equals itself, so plain equality would reject a pixel that correctly kept its NaN.
// Here two NaNs in the same component count as equal, and other values must match exactly.
bool sameColor(const Rgb& a, const Rgb& b) {
    const auto same = [](const f32 x, const f32 y) { return (std::isnan(x) && std::isnan(y)) || x == y; };
    return same(a.r, b.r) && same(a.g, b.g) && same(a.b, b.b) && same(a.a, b.a);
}

} // namespace

TEST_F(FrameBufferTest, elementsGetChannelNumbersNamesAndFlags) {
    EXPECT_EQ(frameBuffer.getChannelCount(), 2);
    EXPECT_EQ(frameBuffer.getChannelName(0), String(u"Diffuse"));
    EXPECT_EQ(frameBuffer.getChannelName(1), String(u"ZDepth"));
    // Numbers outside the element range are answered with an empty name or no flags instead of an
    // error, on both sides: 2 is one past the last element and -1 is the beauty.
    EXPECT_EQ(frameBuffer.getChannelName(2), String());
    EXPECT_EQ(frameBuffer.getElementFlag(0), ElementFlag::ANTIALIASED | ElementFlag::DENOISED);
    EXPECT_EQ(frameBuffer.getElementFlag(1), ElementFlag::ANTIALIASED);
    EXPECT_EQ(frameBuffer.getElementFlag(2), 0);
    EXPECT_EQ(frameBuffer.getElementFlag(-1), 0);

    // An element added after the resize has a channel of the frame buffer's size.
    EXPECT_EQ(frameBuffer.addElement(element(u"Normals", 1005)), 2);
    // (3, 2) is the last pixel of the 4 x 3 image, so reading it shows that the late channel has
    // full size and starts out cleared.
    EXPECT_EQ(frameBuffer.getStoredPixel(2, {3, 2}), Rgb());

    frameBuffer.clearElements();
    EXPECT_EQ(frameBuffer.getChannelCount(), 0);
    // Numbering restarts at 0 after a clear, so channel numbers held from before no longer refer
    // to the same elements.
    EXPECT_EQ(frameBuffer.addElement(element(u"Mask", 1019)), 0);
}

TEST_F(FrameBufferTest, resizeSetsTheOutputRegionClippedToTheImage) {
    EXPECT_EQ(frameBuffer.getOutputRegion(), (Bucket{0, 0, 4, 3}));

    // The same size keeps the pixels and only changes the region.
    frameBuffer.resize({4, 3}, Bucket{1, 1, 3, 2});
    EXPECT_EQ(frameBuffer.getOutputRegion(), (Bucket{1, 1, 3, 2}));
    // (2, 0) lies outside the new region, whose rows start at 1. Its value is still there, so
    // narrowing the region discards nothing.
    EXPECT_EQ(frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {2, 0}), Rgb(2.f, 0.f, -1.f, 0.5f));

    // The region reaches past the new image and is cut to it: (20, 20) becomes (8, 6). Because the
    // size changes, the old pixels are dropped in the beauty and in the elements, as the reads
    // below show.
    frameBuffer.resize({8, 6}, Bucket{6, 4, 20, 20});
    EXPECT_EQ(frameBuffer.getSize(), (Pixel{8, 6}));
    EXPECT_EQ(frameBuffer.getImageRect(), (Bucket{0, 0, 8, 6}));
    EXPECT_EQ(frameBuffer.getOutputRegion(), (Bucket{6, 4, 8, 6}));
    EXPECT_EQ(frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {2, 0}), Rgb());
    EXPECT_EQ(frameBuffer.getStoredPixel(1, {7, 5}), Rgb());

    frameBuffer.resize({8, 6});
    EXPECT_EQ(frameBuffer.getOutputRegion(), (Bucket{0, 0, 8, 6}));
}

TEST_F(FrameBufferTest, eachFetchFlagConvertsAsDocumented) {
    // A colour mapping that halves the colour; alpha never goes through it.
    frameBuffer.setColorMapping([](const Rgb& c, const Pixel&) { return Rgb(0.5f * c.r, 0.5f * c.g, 0.5f * c.b, 7.f); });
    frameBuffer.setRenderStamp(1, u"");
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Case {
        u32 flags;
        Pixel at;
        Rgb expected;
    };
    // For COLOR_MAPPING at (3, 1), the stored (3, 1, -1) is halved to (1.5, 0.5, -0.5) and clamped
    // to (1, 0.5, 0). Without WITH_ALPHA the fetched alpha is 1 in place of the stored 0.5. The
    // stamp is opaque even when alpha is requested, as the bottom row under 0x178 | 6 shows. Flags
    // 263 let the NaN pass through mapping and clamping, while 39 turns it into 0.
    const Case cases[] = {
        {0, {1, 1}, Rgb(4.f, nan, 0.25f, 1.f)},
        {FetchFlag::MULTITHREADED, {2, 0}, Rgb(2.f, 0.f, -1.f, 1.f)},
        {FetchFlag::WITH_ALPHA, {2, 0}, Rgb(2.f, 0.f, -1.f, 0.5f)},
        {FetchFlag::SANITIZE, {1, 1}, Rgb(4.f, 0.f, 0.25f, 1.f)},
        {FetchFlag::COLOR_MAPPING, {3, 1}, Rgb(1.f, 0.5f, 0.f, 1.f)},
        // The stamp band covers the bottom row only.
        {FetchFlag::RENDER_STAMP, {3, 2}, Rgb(0.f, 0.f, 0.f, 1.f)},
        {FetchFlag::RENDER_STAMP, {3, 1}, Rgb(3.f, 1.f, -1.f, 1.f)},
        // Row 0 counted from the bottom is the image's row 2.
        {FetchFlag::REGION_FROM_BOTTOM, {1, 0}, Rgb(1.f, 2.f, -1.f, 1.f)},
        {FetchFlag::DENOISED | FetchFlag::LENS_EFFECTS, {2, 1}, Rgb(2.f, 1.f, -1.f, 1.f)},
        // The combinations the host asks for.
        {1, {1, 1}, Rgb(4.f, nan, 0.25f, 1.f)},
        {39, {1, 1}, Rgb(1.f, 0.f, 0.125f, 1.f)},
        {39, {0, 2}, Rgb(0.f, 0.f, 0.f, 1.f)},
        {263, {1, 1}, Rgb(1.f, nan, 0.125f, 1.f)},
        {0x178, {1, 1}, Rgb(4.f, 0.f, 0.25f, 0.5f)},
        {0x178 | 6, {1, 0}, Rgb(0.f, 0.f, 0.f, 1.f)},
        {0x178 | 6, {1, 2}, Rgb(0.5f, 0.f, 0.f, 0.5f)},
    };
    for (const Case& c : cases) {
        const Rgb got = fetchOne(c.at, c.flags);
        // Results can hold NaN, so sameColor replaces EXPECT_EQ.
        EXPECT_TRUE(sameColor(got, c.expected)) << "flags 0x" << std::hex << c.flags << " at " << c.at << ": " << got;
    }
}

TEST_F(FrameBufferTest, colourMappingSeesEachPixelAtItsImagePosition) {
    // A vignette depends on where the pixel lies in the image, whichever way the region's rows are counted.
    frameBuffer.setColorMapping(
        [](const Rgb&, const Pixel& p) { return Rgb(0.1f * f32(p.x), 0.1f * f32(p.y), 2.f, 0.f); });
    // The mapping returns blue 2 and alpha 0. Blue is clamped to 1, and alpha becomes 1 because it
    // was not requested.
    EXPECT_EQ(fetchOne({3, 1}, FetchFlag::COLOR_MAPPING), Rgb(0.3f, 0.1f, 1.f, 1.f));
    // Row 0 from the bottom is image row 2, so the mapping must receive (2, 2) and return green
    // 0.2. Passing it the requested row would give green 0.
    EXPECT_EQ(fetchOne({2, 0}, FetchFlag::COLOR_MAPPING | FetchFlag::REGION_FROM_BOTTOM), Rgb(0.2f, 0.2f, 1.f, 1.f));
    // Without a mapping the colour is only clamped.
    frameBuffer.setColorMapping({});
    EXPECT_EQ(fetchOne({3, 1}, FetchFlag::COLOR_MAPPING), Rgb(1.f, 1.f, 0.f, 1.f));
}

TEST_F(FrameBufferTest, fetchedRowsKeepTheirOrderAndAlignedStride) {
    // Both passes expect identical rows, so splitting the work over threads must not change their
    // order or content.
    for (const u32 flags : {0u, FetchFlag::MULTITHREADED}) {
        const Expected<PixelRows> rows = frameBuffer.getPixels(FrameBufferChannel::BEAUTY, Bucket{1, 0, 4, 3}, flags);
        ASSERT_TRUE(rows) << rows.error();
        EXPECT_EQ(rows.value().width, 3);
        EXPECT_EQ(rows.value().height, 3);
        // The stride counts pixels, not floats or bytes: rows of 3 pixels are padded to 4. Code
        // that steps through rows must use the stride, because using the width would drift by one
        // pixel per row.
        EXPECT_EQ(rows.value().stride, 4);
        EXPECT_EQ(rows.value().row(2)[0], Rgb(1.f, 2.f, -1.f, 1.f));
        // Four floats a pixel; the padding pixel of each row reads 0.
        EXPECT_EQ(rows.value().floats()[2 * 4 * 4 + 1], 2.f);
        EXPECT_EQ(rows.value().at(3, 0), Rgb());
    }

    // Rows 0 to 2 from the bottom of a 3-row image are image rows 1 and 2. Only the region is
    // flipped; the fetched rows still run from top to bottom.
    const Expected<PixelRows> flipped =
        frameBuffer.getPixels(FrameBufferChannel::BEAUTY, Bucket{0, 0, 4, 2}, FetchFlag::REGION_FROM_BOTTOM);
    ASSERT_TRUE(flipped);
    // The bottom two rows, top one first.
    EXPECT_EQ(flipped.value().at(0, 0).g, 1.f);
    EXPECT_EQ(flipped.value().at(0, 1).g, 2.f);

    // An empty region is a valid request that succeeds with no rows. Only a region whose end lies
    // before its start is refused, as the test of faulty fetches shows.
    const Expected<PixelRows> none = frameBuffer.getPixels(FrameBufferChannel::BEAUTY, Bucket{2, 1, 2, 1}, 0);
    ASSERT_TRUE(none);
    EXPECT_EQ(none.value().height, 0);
}

TEST_F(FrameBufferTest, channelsAreChosenByNumberOrByTheDisplay) {
    EXPECT_EQ(fetchOne({0, 0}, 0, 1), Rgb(11.f, 11.f, 11.f, 1.f));
    // DISPLAYED is resolved when the pixels are fetched: it gives the beauty until another channel
    // is chosen, then follows that choice.
    EXPECT_EQ(fetchOne({0, 0}, 0, FrameBufferChannel::DISPLAYED), Rgb(0.f, 0.f, -1.f, 1.f));
    frameBuffer.setDisplayedChannel(0);
    EXPECT_EQ(frameBuffer.getDisplayedChannel(), 0);
    EXPECT_EQ(fetchOne({0, 0}, 0, FrameBufferChannel::DISPLAYED), Rgb(10.f, 10.f, 10.f, 1.f));
}

TEST_F(FrameBufferTest, faultyFetchesFailWithText) {
    struct Case {
        i32 channel;
        Bucket region;
        u32 flags;
        const char16_t* error;
    };
    // Channel 2 is one past the last element. Region ends are exclusive, so 4 and 3 are the
    // largest allowed and an x end of 5 fails. The message repeats the region as the caller gave
    // it, even when its rows are counted from the bottom.
    const Case cases[] = {
        {-1000,
         {0, 0, 1, 1},
         0,
         u"The frame buffer has no channel -1000: it holds the beauty (-1) and 2 render elements."},
        {-2000,
         {0, 0, 1, 1},
         0,
         u"The frame buffer has no channel -2000: it holds the beauty (-1) and 2 render elements."},
        {2, {0, 0, 1, 1}, 0, u"The frame buffer has no channel 2: it holds the beauty (-1) and 2 render elements."},
        {-1, {0, 0, 1, 1}, 0x200, u"Unknown pixel fetch flags 0x200."},
        {-1, {3, 2, 5, 3}, 0, u"The region (3, 2) to (5, 3) does not lie in the 4 x 3 frame buffer."},
        {-1, {-1, 0, 1, 1}, 0, u"The region (-1, 0) to (1, 1) does not lie in the 4 x 3 frame buffer."},
        {-1, {2, 2, 1, 3}, 0, u"The region (2, 2) to (1, 3) does not lie in the 4 x 3 frame buffer."},
        {-1,
         {0, 0, 1, 4},
         FetchFlag::REGION_FROM_BOTTOM,
         u"The region (0, 0) to (1, 4) does not lie in the 4 x 3 frame buffer."},
    };
    for (const Case& c : cases) {
        const Expected<PixelRows> rows = frameBuffer.getPixels(c.channel, c.region, c.flags);
        ASSERT_FALSE(rows) << "channel " << c.channel;
        EXPECT_EQ(rows.error(), String(c.error));
    }
}

TEST(FrameBufferElementsTest, onlyLightIsColourMappedAndDataKeepsItsSign) {
    IFrameBuffer frameBuffer;
    struct Case {
        const char16_t* name;
        i32 code;
        bool light;
    };
    const Case cases[] = {
        {u"Direct", 1002, true},          {u"Shadows", 1003, true},      {u"RawComponent", 1005, true},
        {u"LightSelect", 1006, true},     {u"Caustics", 1018, true},     {u"Beauty", 2000, true},
        {u"Alpha", 1000, false},          {u"SourceColor", 1001, false}, {u"Albedo", 1004, false},
        {u"Normals", 1007, false},        {u"UVW", 1012, false},         {u"Velocity", 1013, false},
        {u"ZDepth", 1014, false},         {u"WorldPosition", 1015, false}, {u"ID", 1016, false},
        {u"WireColor", 1017, false},      {u"Mask", 1019, false},
    };
    for (const Case& c : cases) {
        frameBuffer.addElement(element(c.name, c.code));
    }
    frameBuffer.resize({1, 1});
    const Rgb stored(-0.5f, 0.25f, 3.f, 0.5f);
    // The elements were added in table order to an empty frame buffer, so the case index is also
    // the channel number.
    for (i32 k = 0; k < i32(std::size(cases)); ++k) {
        frameBuffer.setPixel(k, {0, 0}, stored);
    }
    frameBuffer.setColorMapping([](const Rgb& c, const Pixel&) { return c * 2.f; });
    // What the element save asks for: colour mapping, alpha and the clean-up of what light cannot hold.
    const u32 flags = FetchFlag::COLOR_MAPPING | FetchFlag::WITH_ALPHA | FetchFlag::SANITIZE;
    for (i32 k = 0; k < i32(std::size(cases)); ++k) {
        const Rgb got = frameBuffer.getPixels(k, {0, 0, 1, 1}, flags).value().at(0, 0);
        // Light is doubled from (-0.5, 0.25, 3) to (-1, 0.5, 6) and clamped to (0, 0.5, 1), with
        // alpha kept. Data comes back exactly as stored despite the same flags, because clamping
        // would destroy negative directions or depths above 1.
        const Rgb expected = cases[k].light ? Rgb(0.f, 0.5f, 1.f, 0.5f) : stored;
        EXPECT_EQ(got, expected) << String(cases[k].name);
    }
}

TEST_F(FrameBufferTest, copiesAreWholeImagesWithTheirOptions) {
    frameBuffer.setColorMapping([](const Rgb& c, const Pixel&) { return c * 2.f; });
    const Expected<PixelRows> plain = frameBuffer.copyImage(FrameBufferChannel::BEAUTY, 49);
    const Expected<PixelRows> mapped = frameBuffer.copyImage(FrameBufferChannel::BEAUTY, 311);
    ASSERT_TRUE(plain && mapped);
    EXPECT_EQ(plain.value().width, 4);
    EXPECT_EQ(plain.value().height, 3);
    // The stored pixel is (3, 2, -1, 0.5). The plain copy raises the negative blue to 0 but leaves
    // values above 1 and the alpha alone.
    EXPECT_EQ(plain.value().at(3, 2), Rgb(3.f, 2.f, 0.f, 0.5f));
    // The mapped copy doubles the pixel to (6, 4, -2) and clamps it to (1, 1, 0), so both copies
    // start from the same stored pixels and neither alters them.
    EXPECT_EQ(mapped.value().at(3, 2), Rgb(1.f, 1.f, 0.f, 0.5f));
    EXPECT_EQ(mapped.value().at(1, 1), Rgb(1.f, 0.f, 0.5f, 0.5f));
}

TEST_F(FrameBufferTest, freshRenderClearsAllButThePreservedRegion) {
    // Even a default PickHit counts as recorded, so pick answers with it until a render clears it.
    frameBuffer.setPickHit({0, 0}, PickHit{});
    // The region covers columns 0 and 1, so (1, 2) is the last pixel kept and (2, 2) the first one
    // cleared.
    frameBuffer.setPreservedRegion(Bucket{0, 0, 2, 3}, true);
    frameBuffer.beginRender(true);
    EXPECT_EQ(frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {1, 2}), Rgb(1.f, 2.f, -1.f, 0.5f));
    EXPECT_EQ(frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {2, 2}), Rgb());
    EXPECT_EQ(frameBuffer.getStoredPixel(1, {3, 0}), Rgb());
    EXPECT_TRUE(frameBuffer.pick({0, 0}));

    // Passing false continues the earlier render, so nothing is cleared.
    frameBuffer.beginRender(false);
    EXPECT_EQ(frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {1, 2}), Rgb(1.f, 2.f, -1.f, 0.5f));

    frameBuffer.setPreservedRegion(Bucket{}, false);
    frameBuffer.beginRender(true);
    EXPECT_EQ(frameBuffer.getStoredPixel(FrameBufferChannel::BEAUTY, {1, 2}), Rgb());
    EXPECT_FALSE(frameBuffer.pick({0, 0}));
}

TEST_F(FrameBufferTest, hiddenLayersAndWeightsGoWithTheRenderThatMadeThem) {
    const Rgb squares[2] = {Rgb(4.f, 4.f, 4.f, 1.f), Rgb(9.f, 9.f, 9.f, 1.f)};
    const f32 weights[2] = {3.f, 5.f};
    // The bucket covers two pixels, (1, 2) and (2, 2), which take the array entries in that order:
    // 4 and 9 for the layer, 3 and 5 for the weights.
    frameBuffer.setHiddenLayerPixels(u"SqrBeauty", Bucket{1, 2, 3, 3}, squares);
    frameBuffer.setSampleWeights(Bucket{1, 2, 3, 3}, weights);
    EXPECT_EQ(frameBuffer.getHiddenLayerPixel(u"SqrBeauty", {2, 2}), squares[1]);
    EXPECT_EQ(frameBuffer.getHiddenLayerPixel(u"SqrBeauty", {0, 0}), Rgb());
    // A pixel never written in an existing layer reads as zero, while an unknown layer gives no
    // value at all. Later checks use this difference to tell a cleared layer from a removed one.
    EXPECT_FALSE(frameBuffer.getHiddenLayerPixel(u"SqrDiffuse", {2, 2}));
    EXPECT_EQ(frameBuffer.getSampleWeight({1, 2}), 3.f);

    // A resumed render keeps them; one that keeps a region keeps them there.
    frameBuffer.beginRender(false);
    EXPECT_EQ(frameBuffer.getHiddenLayerPixel(u"SqrBeauty", {2, 2}), squares[1]);
    // The preserved region starts at column 2 and so splits the two written pixels: (2, 2) keeps
    // its values and (1, 2) is reset.
    frameBuffer.setPreservedRegion(Bucket{2, 0, 4, 3}, true);
    frameBuffer.beginRender(true);
    EXPECT_EQ(frameBuffer.getHiddenLayerPixel(u"SqrBeauty", {2, 2}), squares[1]);
    EXPECT_EQ(frameBuffer.getHiddenLayerPixel(u"SqrBeauty", {1, 2}), Rgb());
    EXPECT_EQ(frameBuffer.getSampleWeight({2, 2}), 5.f);
    EXPECT_EQ(frameBuffer.getSampleWeight({1, 2}), 0.f);

    // A fresh render that keeps nothing, or a new element list, leaves no layer of an earlier render behind.
    frameBuffer.setPreservedRegion(Bucket{}, false);
    frameBuffer.beginRender(true);
    EXPECT_FALSE(frameBuffer.getHiddenLayerPixel(u"SqrBeauty", {2, 2}));
    EXPECT_EQ(frameBuffer.getSampleWeight({2, 2}), 0.f);
    frameBuffer.setHiddenLayerPixels(u"SqrBeauty", Bucket{1, 2, 3, 3}, squares);
    frameBuffer.clearElements();
    EXPECT_FALSE(frameBuffer.getHiddenLayerPixel(u"SqrBeauty", {2, 2}));
}

TEST_F(FrameBufferTest, lacksElementsWhenOnlyTheBeautyHasPixels) {
    EXPECT_FALSE(frameBuffer.lacksRenderElements());
    frameBuffer.addElement(element(u"Velocity", 2000));
    // One element without pixels is enough, even though Diffuse and ZDepth are filled.
    EXPECT_TRUE(frameBuffer.lacksRenderElements());

    IFrameBuffer empty;
    empty.addElement(element(u"Diffuse", 1002));
    empty.resize({2, 2});
    // No pixel has been written here, not even in the beauty, so the elements are not reported as
    // lacking.
    EXPECT_FALSE(empty.lacksRenderElements());
}

TEST_F(FrameBufferTest, pickAnswersTheRecordedHitInsideTheImageOnly) {
    int object = 0;
    PickHit hit;
    hit.hit = true;
    // The address of a local variable serves as a distinct node identity; the object must outlive
    // the comparison below.
    hit.node = OpaqueHandle::of(&object);
    hit.instanceIndex = 1;
    hit.distance = 2.f;
    frameBuffer.setPickHit({3, 2}, hit);
    EXPECT_EQ(frameBuffer.pick({3, 2}), Optional<PickHit>(hit));
    EXPECT_FALSE(frameBuffer.pick({2, 2}));
    // Each position is just past one edge of the 4 x 3 image: right, bottom, left and top. Such
    // picks must give no hit rather than read beyond the stored data.
    for (const Pixel outside : {Pixel{4, 2}, Pixel{3, 3}, Pixel{-1, 0}, Pixel{0, -1}}) {
        EXPECT_FALSE(frameBuffer.pick(outside)) << outside;
    }
    // A new size forgets what was picked.
    frameBuffer.resize({2, 2});
    frameBuffer.resize({4, 3});
    EXPECT_FALSE(frameBuffer.pick({3, 2}));
}

TEST_F(FrameBufferTest, callbacksHearOfChangesAndCannotBreakTheCaller) {
    struct Counting final : IFrameBufferCallbacks {
        void onFrameBufferChanged() override {
            // The call is counted before the throw, so a failing callback still shows that it was
            // reached.
            ++calls;
            if (fail) {
                throw std::runtime_error("window gone");
            }
        }
        i32 calls = 0;
        bool fail = false;
    };
    const auto callbacks = makeShared<Counting>();
    frameBuffer.setCallbacks(callbacks);
    frameBuffer.resize({5, 5});
    EXPECT_EQ(callbacks->calls, 1);
    callbacks->fail = true;
    // The exception must end inside notifyChanged; otherwise a failing window could abort the code
    // that reported the change.
    EXPECT_NO_THROW(frameBuffer.notifyChanged());
    EXPECT_EQ(callbacks->calls, 2);
    frameBuffer.setCallbacks(nullptr);
    frameBuffer.notifyChanged();
    // The test still holds its own shared pointer, so the counter can be read after the frame
    // buffer has let go of the callbacks. It stays at 2 because a null pointer turns notification
    // off.
    EXPECT_EQ(callbacks->calls, 2);
}
