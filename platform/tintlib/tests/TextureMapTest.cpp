/*
 * Checks how the texture map loads, filters, places and converts an image, and how it reports one
 * that it cannot read. Before each test the fixture writes a 4 by 2 PNG into a temporary folder;
 * makeMap points a map at it, and colorAt prepares that map and evaluates it at a uv of channel 0.
 * Expected colours are computed from the same bytes that were written, with the row order flipped
 * because the file starts at the top and texels count from the bottom. Tests that need other
 * content write their own files or pass the bytes in memory.
 */
#include "tintlib/TextureMap.h"
#include "ImageFixtures.h"
#include "vantor/scene/SettableShadeContext.h"

#include <cmath>

namespace Tulmar {
namespace {

using Interpolation = TextureMap::InterpolationMode;

/// The 4 by 2 RGBA fixture, as the file stores it (top row first). Texel (x, y) counts rows from the bottom, so
/// texel (x, 0) is the file's second row.
const std::vector<u8> PIXELS = {
    10,  20,  30,  255, 40,  50,  60,  200, 70,  80,  90,  150, 100, 110, 120, 100, // top row
    130, 140, 150, 50,  160, 170, 180, 0,   190, 200, 210, 255, 220, 230, 240, 128, // bottom row
};

RgbAlpha fileTexel(const i32 x, const i32 y) {
    // Four bytes per texel and four texels per row, with the rows flipped. Texel (2, 1) starts at
    // byte 8 and is (70, 80, 90) with alpha 150; texel (0, 0) starts at byte 16. Valid are x from
    // 0 to 3 and y from 0 to 1.
    const u8* p = &PIXELS[size_t(((1 - y) * 4 + x) * 4)];
    return {Rgb(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f), p[3] / 255.f};
}

/// What the map answers for a texel when its alpha comes from the image: the colour times the alpha.
RgbAlpha premultiplied(const RgbAlpha& texel) {
    // Texel (1, 0) has alpha 0, so its stored colour (160, 170, 180) turns into black.
    return {texel.color * texel.alpha, texel.alpha};
}

/// The texel as the map answers it by default.
RgbAlpha mapTexel(const i32 x, const i32 y) {
    return premultiplied(fileTexel(x, y));
}

// Compares channel by channel, so a failure names the channel. The failing line reported is in
// here, which is why the loops that call it add a SCOPED_TRACE naming their case.
void expectNear(const RgbAlpha& actual, const RgbAlpha& expected, const f32 tolerance = 1e-5f) {
    EXPECT_NEAR(actual.color.r, expected.color.r, tolerance);
    EXPECT_NEAR(actual.color.g, expected.color.g, tolerance);
    EXPECT_NEAR(actual.color.b, expected.color.b, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance);
}

class TextureMapTest : public Testing::TempFolderTest {
protected:
    void SetUp() override {
        // The base class has to be set up before the image is written into its folder.
        TempFolderTest::SetUp();
        writeImage("texels.png", 4, 2, 4, OIIO::TypeDesc::UINT8, PIXELS);
    }

    /// A map over the fixture, without linearisation so that texels come out as stored.
    SharedPtr<TextureMap> makeMap(const Interpolation interpolation, const Optional<f32> gamma = 1.f) {
        SharedPtr<TextureMap> map = makeShared<TextureMap>();
        map->data().set(map->data().imageFile, path("texels.png"));
        map->data().set(map->data().interpolation, interpolation);
        // A gamma of 1 leaves the stored values as they are, while NONE lets the map choose by the
        // kind of image.
        map->data().set(map->data().gamma, gamma);
        // The map is returned unprepared, so a test can change further settings before colorAt
        // prepares it.
        return map;
    }

    RgbAlpha colorAt(const TextureMap& map, const f32 u, const f32 v) {
        map.ensurePrepared();
        // The context belongs to the fixture, so the uv stays set after the call, and a later
        // evaluation in the same test can rely on it.
        mContext.channels[0].uvw = Pos(u, v, 0.f);
        return map.evalColorImpl(mContext, nullptr);
    }

    Vantor::SettableShadeContext mContext;
};

TEST_F(TextureMapTest, EveryFilterReturnsTheTexelAtItsCentre) {
    for (const Interpolation interpolation :
         {Interpolation::NEAREST, Interpolation::BILINEAR, Interpolation::BICUBIC}) {
        SCOPED_TRACE(i32(interpolation));
        const SharedPtr<TextureMap> map = makeMap(interpolation);
        for (i32 y = 0; y < 2; ++y) {
            for (i32 x = 0; x < 4; ++x) {
                SCOPED_TRACE(testing::Message() << "texel " << x << ", " << y);
                // At the centre of a texel the bilinear and Catmull-Rom weights are 1 for that
                // texel and 0 for its neighbours, so all three filters must agree. The centre of
                // texel 1 in a row of four is at u = 1.5 / 4 = 0.375.
                expectNear(colorAt(*map, (f32(x) + 0.5f) / 4.f, (f32(y) + 0.5f) / 2.f), mapTexel(x, y));
            }
        }
    }
}

TEST_F(TextureMapTest, FiltersDifferBetweenTexelCentres) {
    // A quarter of the way from texel (1, 0) to texel (2, 0).
    const f32 u = (1.5f + 0.25f) / 4.f, v = 0.25f;
    // With two rows, v = 0.25 is the centre of the bottom one, so the filters mix along u only.
    const RgbAlpha left = mapTexel(1, 0), right = mapTexel(2, 0);
    expectNear(colorAt(*makeMap(Interpolation::NEAREST), u, v), left);
    // The mix is made of premultiplied colours. The left texel has alpha 0 and adds nothing, so
    // the result is a quarter of the right texel, with an alpha of 0.25.
    expectNear(colorAt(*makeMap(Interpolation::BILINEAR), u, v),
               {left.color * 0.75f + right.color * 0.25f, left.alpha * 0.75f + right.alpha * 0.25f});
    // Catmull-Rom over texels 0 to 3 of the row: weights (-0.0703125, 0.8671875, 0.2265625, -0.0234375).
    const StaticArray<f32, 4> w = {-0.0703125f, 0.8671875f, 0.2265625f, -0.0234375f};
    RgbAlpha cubic{Rgb(), 0.f};
    // The four weights add up to 1, and texels 0 to 3 are exactly the ones the filter needs here,
    // so the border handling plays no part.
    for (i32 x = 0; x < 4; ++x) {
        cubic.color += mapTexel(x, 0).color * w[x];
        cubic.alpha += mapTexel(x, 0).alpha * w[x];
    }
    expectNear(colorAt(*makeMap(Interpolation::BICUBIC), u, v), cubic);
}

TEST_F(TextureMapTest, RepeatedAxesFilterAcrossTheBorderAndOthersClamp) {
    // At u = 1 the bilinear filter reaches past the last texel of the bottom row.
    const RgbAlpha first = mapTexel(0, 0), last = mapTexel(3, 0);
    const RgbAlpha blended{(first.color + last.color) * 0.5f, (first.alpha + last.alpha) * 0.5f};
    using W = UvMapper::WrapMode;
    const std::pair<Optional<W>, RgbAlpha> cases[] = {
        {NONE, last},
        {W::NO_TILING, last},
        {W::CLAMP, last},
        {W::MIRROR, last},
        // REPEAT wraps u = 1 to 0, halfway between the last texel and the first.
        {W::REPEAT, blended}};
    for (const auto& [wrap, expected] : cases) {
        SCOPED_TRACE(wrap ? i32(*wrap) : -1);
        const SharedPtr<TextureMap> map = makeMap(Interpolation::BILINEAR);
        // The NONE case leaves the map without any mapper, which has to act like clamping.
        if (wrap) {
            const SharedPtr<UvMapper> mapper = makeShared<UvMapper>();
            // Only the u axis is set, as v lies on the centre of a row and does not reach across a
            // border.
            mapper->data().set(mapper->data().wrapU, *wrap);
            map->data().set(map->data().uvMapper, EntityHolder<const UvMapper>(mapper));
        }
        expectNear(colorAt(*map, 1.f, 0.25f), expected);
    }
}

TEST_F(TextureMapTest, ClippingAndPlacementMoveTheImage) {
    struct Case {
        TextureMap::Transformation mode;
        Vector2 lowerLeft, upperRight;
        Vector2 uv;
        Optional<StaticArray<i32, 2>> texel; // none: outside the image
    };
    using T = TextureMap::Transformation;
    // CLIP maps the tile into the rectangle: u = 0.25 becomes 0.5 + 0.25 * 0.5 = 0.625, which is
    // in texel 2. PLACEMENT goes the other way: u = 0.5625 becomes (0.5625 - 0.5) / 0.5 = 0.125,
    // which is in texel 0. That division has no answer for a rectangle of zero width, hence the
    // last case.
    const Case cases[] = {
        // Clipping the right half stretches texels 2 and 3 over the tile.
        {T::CLIP, {0.5f, 0.f}, {1.f, 1.f}, {0.25f, 0.25f}, StaticArray<i32, 2>{2, 0}},
        {T::CLIP, {0.5f, 0.f}, {1.f, 1.f}, {0.75f, 0.75f}, StaticArray<i32, 2>{3, 1}},
        // Clipping the top half.
        {T::CLIP, {0.f, 0.5f}, {1.f, 1.f}, {0.125f, 0.1f}, StaticArray<i32, 2>{0, 1}},
        // Placing the image into the upper right quarter.
        {T::PLACEMENT, {0.5f, 0.5f}, {1.f, 1.f}, {0.5625f, 0.625f}, StaticArray<i32, 2>{0, 0}},
        {T::PLACEMENT, {0.5f, 0.5f}, {1.f, 1.f}, {0.9375f, 0.875f}, StaticArray<i32, 2>{3, 1}},
        {T::PLACEMENT, {0.5f, 0.5f}, {1.f, 1.f}, {0.25f, 0.75f}, NONE},
        // A rectangle without area places nothing.
        {T::PLACEMENT, {0.5f, 0.5f}, {0.5f, 1.f}, {0.5f, 0.75f}, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << i32(c.mode) << " uv " << c.uv);
        // The nearest filter makes each expectation a single texel instead of a mix.
        const SharedPtr<TextureMap> map = makeMap(Interpolation::NEAREST);
        map->data().set(map->data().transformationEnabled, true);
        map->data().set(map->data().transformationMode, c.mode);
        map->data().set(map->data().transformationLowerLeft, c.lowerLeft);
        map->data().set(map->data().transformationUpperRight, c.upperRight);
        // Outside the placed image the map answers transparent black.
        const RgbAlpha expected = c.texel ? mapTexel((*c.texel)[0], (*c.texel)[1]) : RgbAlpha{Rgb(), 0.f};
        expectNear(colorAt(*map, c.uv.x, c.uv.y), expected);
    }
}

TEST_F(TextureMapTest, OutputsAndAlphaSourcesChooseTheChannels) {
    const f32 u = 0.625f, v = 0.75f; // texel (2, 1): (70, 80, 90) with alpha 150
    const RgbAlpha texel = fileTexel(2, 1);
    using A = TextureMap::AlphaSource;
    // Only the image's own alpha premultiplies the colour.
    const std::tuple<A, Rgb, f32> cases[] = {{A::IMAGE_ALPHA, texel.color * texel.alpha, texel.alpha},
                                             {A::RGB_INTENSITY, texel.color, texel.color.mono()},
                                             {A::NONE, texel.color, 1.f}};
    for (const auto& [source, color, alpha] : cases) {
        SCOPED_TRACE(i32(source));
        const SharedPtr<TextureMap> map = makeMap(Interpolation::NEAREST);
        map->data().set(map->data().alphaSource, source);
        expectNear(colorAt(*map, u, v), {color, alpha});

        const SharedPtr<TextureMap> alphaAsColor = makeMap(Interpolation::NEAREST);
        alphaAsColor->data().set(alphaAsColor->data().alphaSource, source);
        alphaAsColor->data().set(alphaAsColor->data().rgbOutput, TextureMap::RgbOutput::ALPHA);
        // The alpha chosen by the source is shown as grey and is not multiplied by itself: for the
        // image's alpha the result is 150 / 255, about 0.588, and not its square.
        expectNear(colorAt(*alphaAsColor, u, v), {Rgb(alpha, alpha, alpha), alpha});

        for (const auto output : {TextureMap::MonoOutput::RGB_INTENSITY, TextureMap::MonoOutput::ALPHA}) {
            const SharedPtr<TextureMap> mono = makeMap(Interpolation::NEAREST);
            mono->data().set(mono->data().alphaSource, source);
            mono->data().set(mono->data().monoOutput, output);
            mono->ensurePrepared();
            // The uv is the one left in the context by the colorAt calls above.
            const MonoAlpha value = mono->evalMonoImpl(mContext, nullptr);
            // The intensity is taken from the colour that the alpha source leads to, so with
            // IMAGE_ALPHA it is that of the premultiplied colour.
            EXPECT_NEAR(value.value, output == TextureMap::MonoOutput::ALPHA ? alpha : color.mono(), 1e-5f);
            // The alpha follows the alpha source alone, whichever value the mono output chooses.
            EXPECT_NEAR(value.alpha, alpha, 1e-5f);
        }
    }
}

TEST_F(TextureMapTest, GammaLinearisesTheColourButNotTheAlpha) {
    // With no gamma set, an 8-bit image is taken to be stored with a gamma of 2.2.
    const SharedPtr<TextureMap> map = makeMap(Interpolation::NEAREST, NONE);
    EXPECT_FLOAT_EQ(map->getGamma(), 2.2f);
    // This texel is fully opaque, so the expected colour needs no factor for the alpha.
    const RgbAlpha texel = fileTexel(0, 1);
    expectNear(colorAt(*map, 0.125f, 0.75f),
               {Rgb(std::pow(texel.color.r, 2.2f), std::pow(texel.color.g, 2.2f), std::pow(texel.color.b, 2.2f)),
                texel.alpha});

    // A floating-point image counts as linear, so its default gamma is 1 and the value 4 must come
    // through without being cut to 1. It has three channels, which makes the alpha 1.
    writeImage("linear.exr", 1, 1, 3, OIIO::TypeDesc::FLOAT, std::vector<f32>{0.25f, 0.5f, 4.f});
    const SharedPtr<TextureMap> hdr = makeShared<TextureMap>();
    hdr->data().set(hdr->data().imageFile, path("linear.exr"));
    EXPECT_FLOAT_EQ(hdr->getGamma(), 1.f);
    expectNear(colorAt(*hdr, 0.5f, 0.5f), {Rgb(0.25f, 0.5f, 4.f), 1.f});
    // A gamma that is set explicitly wins over the one derived from the image.
    hdr->data().set(hdr->data().gamma, 2.f);
    EXPECT_FLOAT_EQ(hdr->getGamma(), 2.f);
}

TEST_F(TextureMapTest, ReportsTheLoadedImage) {
    const SharedPtr<TextureMap> map = makeMap(Interpolation::BILINEAR);
    const SharedPtr<const ImageTexture> texture = map->getTexture();
    // An ASSERT, because the size and format checked below mean nothing for an image that did not
    // load.
    ASSERT_TRUE(texture->isLoaded()) << texture->errorText();
    EXPECT_EQ(texture->errorText(), u"");
    EXPECT_EQ(texture->path(), path("texels.png"));
    // The information text of a loaded map ends in "Resolution: W * H".
    EXPECT_EQ(u"Resolution: " + String::fromInt(texture->width()) + u" * " + String::fromInt(texture->height()),
              u"Resolution: 4 * 2");
    EXPECT_TRUE(texture->hasAlpha());
    EXPECT_FALSE(texture->isFloatingPoint());
}

TEST_F(TextureMapTest, ReloadsWhenTheFileChangesAndSharesAnUnchangedOne) {
    const SharedPtr<TextureMap> first = makeMap(Interpolation::NEAREST);
    const SharedPtr<TextureMap> second = makeMap(Interpolation::BICUBIC);
    // Both maps must hold the same object, not just equal images. That is possible although their
    // filters differ, as the filter belongs to the map and not to the texture.
    EXPECT_EQ(first->getTexture().get(), second->getTexture().get());

    writeImage("texels.png", 2, 2, 3, OIIO::TypeDesc::UINT8, std::vector<u8>(12, 7));
    // The time is moved five seconds ahead so that the rewritten file differs from the earlier one
    // even where the file system stores times coarsely or the test runs within one tick.
    std::filesystem::last_write_time(path("texels.png").toStd(),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    // A new map asks for the file afresh and finds the version two texels wide.
    const SharedPtr<TextureMap> after = makeMap(Interpolation::NEAREST);
    EXPECT_EQ(after->getTexture()->width(), 2);
    // A map that already read the file keeps its image until the data group names another one.
    EXPECT_EQ(first->getTexture()->width(), 4);
    // Naming another file is what makes an existing map drop its image; the next getTexture call
    // tries the new path.
    first->data().set(first->data().imageFile, path("missing.png"));
    EXPECT_FALSE(first->getTexture()->isLoaded());
}

TEST_F(TextureMapTest, RefusesMissingAndDamagedFilesWithAReason) {
    const std::string png = readBytes("texels.png");
    // Half the file still begins like a PNG, so this case fails while being decoded, unlike the
    // text file, which is no image from its first byte.
    writeBytes("truncated.png", png.substr(0, png.size() / 2));
    writeBytes("text.png", "this is not an image\n");
    writeBytes("empty.png", "");
    for (const char* name : {"missing.png", "truncated.png", "text.png", "empty.png"}) {
        SCOPED_TRACE(name);
        const SharedPtr<TextureMap> map = makeShared<TextureMap>();
        map->data().set(map->data().imageFile, path(name));
        // A failed load still yields a texture object. It carries the reason and has a width of 0,
        // so callers ask isLoaded and do not test for null.
        const SharedPtr<const ImageTexture> texture = map->getTexture();
        EXPECT_FALSE(texture->isLoaded());
        // The reason follows "Could not load texture file: <name>\r\nReason: " on a line of its own.
        EXPECT_FALSE(texture->errorText().isEmpty());
        // The reason has to fit on one line of the message it is put into.
        EXPECT_FALSE(texture->errorText().contains(u"\n"));
        EXPECT_EQ(texture->width(), 0);
        // A map over a failed image renders transparent black.
        expectNear(colorAt(*map, 0.5f, 0.5f), {Rgb(), 0.f});
    }
    const SharedPtr<TextureMap> missing = makeShared<TextureMap>();
    missing->data().set(missing->data().imageFile, path("missing.png"));
    EXPECT_EQ(missing->getTexture()->errorText(), u"The file does not exist.");
}

TEST_F(TextureMapTest, DecodesImageDataFromMemory) {
    const std::string png = readBytes("texels.png");
    const SharedPtr<TextureMap::ImageData> image = makeShared<TextureMap::ImageData>();
    Stack<u8> bytes;
    for (const char c : png) {
        // The cast matters where char is signed: the first byte of a PNG is 0x89, which would be
        // read as -119, and the conversion to u8 brings it back to 137.
        bytes.push(u8(c));
    }
    image->data().set(image->data().data, bytes);
    // The bytes in memory have no file name whose ending could tell the format, so it is given
    // along with them.
    image->data().set(image->data().format, ImageFormat::PNG);
    const SharedPtr<TextureMap> map = makeMap(Interpolation::NEAREST);
    map->data().set(map->data().imageSource, TextureMap::ImageSource::MEMORY);
    map->data().set(map->data().imageMemory, EntityHolder<TextureMap::ImageData>(image));
    ASSERT_TRUE(map->getTexture()->isLoaded()) << map->getTexture()->errorText().asUtf8();
    expectNear(colorAt(*map, 0.875f, 0.25f), mapTexel(3, 0));

    // Choosing memory as the source without giving any data is reported as an error of its own,
    // and not as a missing file.
    const SharedPtr<TextureMap> withoutData = makeShared<TextureMap>();
    withoutData->data().set(withoutData->data().imageSource, TextureMap::ImageSource::MEMORY);
    EXPECT_EQ(withoutData->getTexture()->errorText(), u"No image data was given.");
}

TEST_F(TextureMapTest, BumpFollowsTheSlopeAlongTheTangents) {
    // A grey ramp rising along u: 0, 1/3, 2/3, 1 in both rows.
    std::vector<f32> ramp;
    for (i32 y = 0; y < 2; ++y) {
        for (i32 x = 0; x < 4; ++x) {
            ramp.push_back(f32(x) / 3.f);
        }
    }
    // One channel is enough here, since the height for the bump is a single value per texel.
    writeImage("ramp.exr", 4, 2, 1, OIIO::TypeDesc::FLOAT, ramp);
    const SharedPtr<TextureMap> map = makeShared<TextureMap>();
    map->data().set(map->data().imageFile, path("ramp.exr"));
    map->data().set(map->data().bumpStrength, 0.5f);
    map->ensurePrepared();
    mContext.channels[0].uvw = Pos(0.5f, 0.5f, 0.f);
    // The u tangent is +Y, the v tangent +Z and the third axis +X. Having each on a different axis
    // than usual shows that the slope is turned into the frame of the surface and not returned in
    // uv order.
    mContext.channels[0].tangents = {Dir(0, 1, 0), Dir(0, 0, 1), Dir(1, 0, 0)};
    // One texel in u is 1/4 and raises the height by 1/3: a slope of 4/3.
    const Dir bump = map->evalBumpImpl(mContext, nullptr);
    EXPECT_NEAR(bump.x, 0.f, 1e-5f);
    // The strength of 0.5 times the slope of 4/3 gives about 0.667 along the u tangent. Both rows
    // are equal, so there is no slope along v and z stays 0.
    EXPECT_NEAR(bump.y, 0.5f * 4.f / 3.f, 1e-4f);
    EXPECT_NEAR(bump.z, 0.f, 1e-5f);
}

} // namespace
} // namespace Tulmar
