/*
 * Checks the conversion of stock 3ds Max texmaps to native Vantor maps. A test sets values in the
 * texmap's parameter block, converts it, casts the result to the map type it expects and compares
 * its parameters. Settings the native map cannot reproduce show up as text in warnings, which
 * holds the messages of the latest conversion, so it has to be checked before the next one. The
 * shared pointer returned by convert is kept in a local because the raw pointer from the cast does
 * not own the map.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/ColorMathMap.h"

#include "tintlib/ColorCorrectMap.h"
#include "tintlib/DebugMap.h"
#include "tintlib/GradientMap.h"
#include "tintlib/MixMap.h"
#include "tintlib/TextureMap.h"

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace StdMapParams;

namespace {

using ConversionsTest = NativeConversionFixture;

TEST_F(ConversionsTest, MixAmountIsLimitedAndDefaultOutputAddsNoWrapper) {
    Texmap* mix = map(MIX_CLASS_ID);
    // One value above the range, one below and one inside: 1.5 becomes 1, -0.2 becomes 0 and 0.3
    // passes unchanged.
    for (const auto& [amount, expected] : {std::pair{1.5f, 1.f}, std::pair{-0.2f, 0.f}, std::pair{0.3f, 0.3f}}) {
        SCOPED_TRACE(amount);
        mix->GetParamBlock(0)->SetValue(mix_mix, 0, amount);
        const SharedPtr<IMap> converted = convert(mix);
        auto* result = dynamic_cast<MixMap*>(converted.get());
        ASSERT_NE(result, nullptr) << "no output wrapper at defaults";
        // The amount arrives as a constant colour in the mix slot, with the same number in all
        // four components.
        EXPECT_EQ(result->data().get(result->data().mixMap).color, Rgb(expected, expected, expected, expected));
        EXPECT_EQ(result->data().get(result->data().mode), MixMap::Mode::MIX);
    }
}

TEST_F(ConversionsTest, RgbMultiplyWarnsAboutAlphaFromUnlessItIsTheSecondMap) {
    Texmap* multiply = map(RGBMULT_CLASS_ID);
    // The choices and the names expected in the warning. Null marks the one choice that converts
    // without a warning, and 7 lies outside the list to reach the fallback name.
    const std::pair<int, const char16_t*> cases[] = {
        {1, nullptr}, {0, u"Map #1"}, {2, u"Multiply Alphas"}, {7, u"Unknown value"}};
    for (const auto& [alphaFrom, current] : cases) {
        SCOPED_TRACE(alphaFrom);
        multiply->GetParamBlock(0)->SetValue(rgbmult_alphaFrom, 0, alphaFrom);
        const SharedPtr<IMap> converted = convert(multiply);
        auto* result = dynamic_cast<MixMap*>(converted.get());
        ASSERT_NE(result, nullptr);
        // The mode is the same in each case: the alpha choice affects the warning and not the kind
        // of map.
        EXPECT_EQ(result->data().get(result->data().mode), MixMap::Mode::MULTIPLY);
        if (!current) {
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        // Compared as a whole, so the current value, the map's name and the value used instead all
        // have to be right.
        EXPECT_EQ(warnings[0], String(u"The current value \"") + current + u"\" of parameter \"Alpha From\" in map \"" +
                                   texmapName(multiply) +
                                   u"\" is not supported. The map will be rendered as if this parameter was set to "
                                   u"value \"Map #2\".");
    }
}

TEST_F(ConversionsTest, AnOutputMapIsAlwaysWrappedAndWarnsAboutAlphaFromRgb) {
    Texmap* output = map(OUTPUT_CLASS_ID);
    const SharedPtr<IMap> plain = convert(output);
    // A wrapper is expected even with default settings, whereas the mix map at defaults converts
    // without one.
    EXPECT_NE(dynamic_cast<ColorMathMap*>(plain.get()), nullptr);
    EXPECT_TRUE(warnings.empty());
    // The cast is unchecked and relies on reference 1 of an Output map being its output settings.
    static_cast<StdTexoutGen*>(output->GetReference(1))->SetAlphaFromRGB(TRUE);
    convert(output);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].startsWith(u"Parameter \"Alpha from RGB Intensity\""));
}

TEST_F(ConversionsTest, VertexColorReadsItsChannelAndWarnsAboutASubChannel) {
    Texmap* vertexColor = map(VCOL_CLASS_ID);
    vertexColor->GetParamBlock(0)->SetValue(vcol_map, 0, 3);
    vertexColor->GetParamBlock(0)->SetValue(vcol_subid, 0, 2);
    const SharedPtr<IMap> converted = convert(vertexColor);
    auto* result = dynamic_cast<DebugMap*>(converted.get());
    ASSERT_NE(result, nullptr);
    // The sub channel brings a warning but does not change the result, which still shows the whole
    // coordinate of channel 3.
    EXPECT_EQ(result->data().get(result->data().mode), DebugMap::Mode::UVW);
    EXPECT_EQ(result->data().get(result->data().uvwChannel), 3);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].startsWith(u"Parameter \"Sub Channel\""));
}

TEST_F(ConversionsTest, ColorCorrectionRemapsItsPercentagesAndWarnsOncePerGroup) {
    Texmap* correction = map(COLORCORRECTION_CLASS_ID);
    IParamBlock2* pb = correction->GetParamBlock(0);
    // Brightness and saturation are divided by 100. Contrast is not linear: -100 gives 0, 0 gives
    // the neutral factor 1 and 100 gives 99.
    const struct {
        f32 brightness;
        f32 contrast;
        f32 saturation;
        f32 expectedBrightness;
        f32 expectedContrast;
        f32 expectedSaturation;
    } cases[] = {
        {50.f, 100.f, -50.f, 0.5f, 99.f, -0.5f}, {0.f, -100.f, 0.f, 0.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f, 1.f, 0.f}};
    for (const auto& c : cases) {
        // Contrast differs in each case, so it is enough to identify the one that fails.
        SCOPED_TRACE(c.contrast);
        pb->SetValue(cc_brightness, 0, c.brightness);
        pb->SetValue(cc_contrast, 0, c.contrast);
        pb->SetValue(cc_saturation, 0, c.saturation);
        const SharedPtr<IMap> converted = convert(correction);
        auto* result = dynamic_cast<ColorCorrectMap*>(converted.get());
        ASSERT_NE(result, nullptr);
        auto& data = result->data();
        EXPECT_FLOAT_EQ(data.get(data.brightness), c.expectedBrightness);
        EXPECT_FLOAT_EQ(data.get(data.contrast), c.expectedContrast);
        EXPECT_FLOAT_EQ(data.get(data.saturation), c.expectedSaturation);
    }
    EXPECT_TRUE(warnings.empty()) << "all at their defaults";
    // Contrast goes back to neutral so that the rewired channels are the sole change. Green and
    // alpha are both altered, yet one warning comes out and it names the first of them.
    pb->SetValue(cc_contrast, 0, 0.f);
    pb->SetValue(cc_rewireG, 0, 0);
    pb->SetValue(cc_rewireA, 0, 0);
    convert(correction);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].startsWith(u"Parameter \"Channels (parameter Green = Green has non-default value)\""))
        << warnings[0];
}

TEST_F(ConversionsTest, GradientBuildsThreeStopsAndWarnsAboutItsNoise) {
    Texmap* gradient = map(GRADIENT_CLASS_ID);
    IParamBlock2* pb = gradient->GetParamBlock(0);
    // Type 1 becomes radial, 0 and 2 become linear. The centre is limited to the range 0 to 1, so
    // 1.3 becomes 1 and -0.2 becomes 0.
    for (const auto& [type, center, expectedType, expectedCenter] :
         {std::tuple{1, 1.3f, GradientMap::Type::RADIAL, 1.f}, std::tuple{0, -0.2f, GradientMap::Type::LINEAR, 0.f},
          std::tuple{2, 0.4f, GradientMap::Type::LINEAR, 0.4f}}) {
        SCOPED_TRACE(center);
        pb->SetValue(gradient_type, 0, type);
        pb->SetValue(gradient_center, 0, center);
        const SharedPtr<IMap> converted = convert(gradient);
        // The gradient may sit inside output wrappers, so these are removed before the cast. The
        // map stays alive through converted after the temporary pointer is gone.
        auto* result = dynamic_cast<GradientMap*>(stripOutputWrappers(converted).get());
        ASSERT_NE(result, nullptr);
        auto& data = result->data();
        EXPECT_EQ(data.get(data.type), expectedType);
        const Stack<GradientMap::GradientStop> stops = data.get(data.stops);
        ASSERT_EQ(stops.size(), 3);
        // The stops run from the top down: the first lies at 1, the second at the centre and the
        // third at 0, while their names count up from 1.
        const f32 positions[] = {1.f, expectedCenter, 0.f};
        for (i32 i = 0; i < 3; ++i) {
            EXPECT_EQ(stops[i].get(stops[i].name), String(u"Stop #") + String::fromInt(i + 1));
            EXPECT_FLOAT_EQ(stops[i].get(stops[i].position), positions[i]);
        }
        EXPECT_NE(data.get(data.uvMapper).get(), nullptr);
        EXPECT_TRUE(warnings.empty());
    }
    // Two noise parameters are changed, but the group gives one warning that names Amount alone.
    pb->SetValue(gradient_amount, 0, 0.5f);
    pb->SetValue(gradient_levels, 0, 2.f);
    convert(gradient);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].startsWith(u"Parameter \"Noise (parameter Amount has non-default value)\""));
}

TEST_F(ConversionsTest, BitmapPlacementFilteringAlphaAndFileAreConverted) {
    Bitmap* image = newBitmap();
    auto* bitmap = newBitmapMap(L"/tmp/vantor-native-bitmap.exr", image);
    // This texmap does not come from the fixture's map function, so it is added to the held
    // objects here.
    held.push_back(std::make_unique<Held>(bitmap));
    IParamBlock2* pb = bitmap->GetParamBlock(0);
    // A crop with its left edge at 0.1 and width 0.5, and its top edge at 0.2 and height 0.3,
    // measured downwards.
    pb->SetValue(bm_clipu, 0, 0.1f);
    pb->SetValue(bm_clipv, 0, 0.2f);
    pb->SetValue(bm_clipw, 0, 0.5f);
    pb->SetValue(bm_cliph, 0, 0.3f);
    pb->SetValue(bm_apply, 0, 1);
    pb->SetValue(bm_jitter, 0, 1.f);
    pb->SetValue(bm_premultAlpha, 0, 1);
    const SharedPtr<IMap> cropped = convert(bitmap);
    auto* map = dynamic_cast<TextureMap*>(cropped.get());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isPrepared()) << "prepared at conversion";
    auto& data = map->data();
    EXPECT_TRUE(data.get(data.transformationEnabled));
    const Vector2 lowerLeft = data.get(data.transformationLowerLeft);
    const Vector2 upperRight = data.get(data.transformationUpperRight);
    EXPECT_FLOAT_EQ(lowerLeft.x, 0.1f);
    // The vertical axis is turned over: the lower edge is 1 - 0.2 - 0.3 = 0.5 and the upper 1 -
    // 0.2 = 0.8. Horizontally the crop runs from 0.1 to 0.1 + 0.5 = 0.6.
    EXPECT_FLOAT_EQ(lowerLeft.y, 0.5f);
    EXPECT_FLOAT_EQ(upperRight.x, 0.6f);
    EXPECT_FLOAT_EQ(upperRight.y, 0.8f);
    EXPECT_FLOAT_EQ(data.get(data.bumpStrength), 0.01f);
    const PBBitmap* file = pb->GetBitmap(bm_bitmap, 0);
    ASSERT_NE(file, nullptr);
    // The path comes from the asset of the bitmap parameter, not from the file name parameter,
    // which is used further down.
    EXPECT_EQ(data.get(data.imageFile), Io::Path(String(std::wstring(file->bi.GetAsset().GetFullFilePath().data()))));
    EXPECT_TRUE(data.get(data.gamma).has_value());
    EXPECT_TRUE(warnings.empty()) << "jitter matters only to placement";

    // Switches from cropping to placement, where the jitter set above counts. Its warning comes
    // before the one for filtering, and the checks rely on that order.
    pb->SetValue(bm_crop_place, 0, 1);
    pb->SetValue(bm_filtering, 0, 1);
    convert(bitmap);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(warnings[0].startsWith(u"The current value \"Enabled\" of parameter \"Jitter Placement\""));
    EXPECT_EQ(warnings[1], String(u"Parameter \"Filtering\" of map \"") + texmapName(bitmap) +
                               u"\" produces different results from the native 3ds Max implementation.");

    // The typed null picks the bitmap overload of SetValue. With no bitmap the converter falls
    // back to the file name, and gamma is left unset.
    pb->SetValue(bm_bitmap, 0, static_cast<const PBBitmap*>(nullptr));
    pb->SetValue(bm_filename, 0, L"plain.png");
    const SharedPtr<IMap> withoutBitmap = convert(bitmap);
    auto& plain = static_cast<TextureMap&>(*withoutBitmap).data();
    EXPECT_EQ(plain.get(plain.imageFile), Io::Path(u"plain.png"));
    EXPECT_FALSE(plain.get(plain.gamma).has_value());
    // The map lets go of the image before the image is deleted, so it is not left with a dangling
    // pointer when it is destroyed later.
    bitmap->SetBitmap(nullptr);
    image->DeleteThis();
}

} // namespace
