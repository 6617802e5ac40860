/*
 * Checks two conversions: particle age maps, whose colour depends on particle data at the shading
 * point, and normal bump maps, whose parameters become properties of a NormalMap. For particle
 * age, the tests put encoded records into an attribute set that the shading point refers to. The
 * converted map looks for a per-face list first and then for a single instance record, and places
 * age divided by life span on a ramp of three colours. The map is converted anew for each colour
 * query in colorAt, so changes to the block and to the attributes both show.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/AttributeKeys.h"
#include "VantorMaxShared/maps/NativeMapFrame.h"
#include "VantorMaxShared/maps/ParticleFlowData.h"

#include "vantor/scene/Attributes.h"
#include "vantor/scene/SettableShadeContext.h"

#include <cstring>
#include <limits>

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace StdMapParams;

namespace {

class ParticleAgeTest : public NativeConversionFixture {
protected:
    void SetUp() override {
        NativeConversionFixture::SetUp();
        age = map(PARTICLE_AGE_CLASS_ID);
        IParamBlock2* pb = age->GetParamBlock(0);
        // Pure red, green and blue make the channels of a result show directly how much each
        // position contributes.
        pb->SetValue(partage_color + 0, 0, Color(1.f, 0.f, 0.f));
        pb->SetValue(partage_color + 1, 0, Color(0.f, 1.f, 0.f));
        pb->SetValue(partage_color + 2, 0, Color(0.f, 0.f, 1.f));
        // The positions are percentages of the life span, while relativeAge gives a fraction: an
        // age of 30 out of 100 is 0.3 and lies between the first two positions.
        pb->SetValue(partage_position + 0, 0, 20.f);
        pb->SetValue(partage_position + 1, 0, 40.f);
        pb->SetValue(partage_position + 2, 0, 80.f);
        // The point refers to the fixture's set, so tests can change the attributes later without
        // touching the point.
        point.attributes = &attributes;
    }
    /// The converted map's colour at the point.
    Rgb colorAt() {
        const SharedPtr<IMap> converted = convert(age);
        EXPECT_NE(dynamic_cast<ParticleAgeSubstituteMap*>(converted.get()), nullptr);
        converted->ensurePrepared();
        return converted->evalColorImpl(point, nullptr).color;
    }
    // The parameter age hides the texmap member of the same name in this method. The record's
    // first field is a fixed 7, as the expected colours depend on age and life span alone.
    void setParticle(const std::string_view key, const i32 age, const i32 life) {
        attributes.set(hashAttributeKey(key),
                       AttributeValue::of(AttributeType::RECORD, ParticleFlowData{7, age, life}));
    }

    Texmap* age = nullptr;
    AttributeSet attributes;
    SettableShadeContext point;
};

void expectRgb(const Rgb& actual, const Rgb& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
}

TEST_F(ParticleAgeTest, AgeAlongTheLifeBlendsThePositionsValues) {
    expectRgb(colorAt(), Rgb(1.f, 0.f, 0.f)); // no particle attributes: the first colour
    // An age of 60 out of 100 gives (60 - 40) / (80 - 40) = 0.5 between the second and third
    // colours. The last two rows must be told apart: a negative life span shows the start of the
    // ramp, a life span of zero its end.
    const struct {
        i32 age;
        i32 life;
        Rgb expected;
    } cases[] = {
        {10, 100, Rgb(1.f, 0.f, 0.f)},   // before the start
        {30, 100, Rgb(0.5f, 0.5f, 0.f)}, // half-way from start to middle
        {60, 100, Rgb(0.f, 0.5f, 0.5f)}, // half-way from middle to end
        {80, 100, Rgb(0.f, 0.f, 1.f)},   // exactly at the end
        {200, 100, Rgb(0.f, 0.f, 1.f)},  // beyond it
        {-5, 100, Rgb(1.f, 0.f, 0.f)},   // a negative age counts as 0
        {50, -1, Rgb(1.f, 0.f, 0.f)},    // so does a negative life span
        {0, 0, Rgb(0.f, 0.f, 1.f)},      // no life span: at the end, not 0/0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.age << " / " << c.life);
        setParticle(AttributeKeys::PFLOW_INSTANCE, c.age, c.life);
        expectRgb(colorAt(), c.expected);
    }
}

TEST_F(ParticleAgeTest, APerFaceListIsReadBeforeTheInstanceRecord) {
    // The instance record alone would show the third colour.
    setParticle(AttributeKeys::PFLOW_INSTANCE, 90, 100);
    attributes.set(hashAttributeKey(AttributeKeys::PFLOW_PRIMITIVE),
                   encodeParticleFaces(Stack<ParticleFlowData>{{0, 0, 100}, {1, 90, 100}}));
    // The primitive index picks the entry. Face 1 is at 90 %, past the last position of 80, and
    // face 0 is at 0 %. Red for face 0 proves that the list wins, since the instance record is at
    // 90 % as well.
    point.primitive = 1;
    expectRgb(colorAt(), Rgb(0.f, 0.f, 1.f));
    point.primitive = 0;
    expectRgb(colorAt(), Rgb(1.f, 0.f, 0.f));
    // A face the list does not reach has no particle data (relative age 0): no read past the list.
    for (const i32 outside : {2, 1000000, -1}) {
        point.primitive = outside;
        expectRgb(colorAt(), Rgb(1.f, 0.f, 0.f));
    }
    // An empty list still counts as present. Falling back to the instance record would show blue.
    attributes.set(hashAttributeKey(AttributeKeys::PFLOW_PRIMITIVE), encodeParticleFaces({}));
    point.primitive = 0;
    expectRgb(colorAt(), Rgb(1.f, 0.f, 0.f));
}

TEST_F(ParticleAgeTest, AFaceOnlyPastTheListsCountHasNoParticle) {
    // Three old particles' records under the count of a two-face list: the third lies behind the list's end, where a
    // read without the bound would find it and show the third colour.
    const Stack<Byte> three =
        encodeParticleFaces(Stack<ParticleFlowData>{{0, 90, 100}, {1, 90, 100}, {2, 90, 100}}).bytes();
    const Stack<Byte> two = encodeParticleFaces(Stack<ParticleFlowData>{{0, 90, 100}, {1, 90, 100}}).bytes();
    Stack<Byte> claimed = three;
    // The encoding begins with its count as an i32, so this changes the count to two and leaves
    // the bytes of all three records in place.
    std::memcpy(claimed.data(), two.data(), sizeof(i32));
    attributes.set(hashAttributeKey(AttributeKeys::PFLOW_PRIMITIVE), AttributeValue(AttributeType::RECORD, claimed));
    // Face 1 is the last one inside the count and must still be found, which shows that the
    // altered bytes are read as a list.
    point.primitive = 1;
    expectRgb(colorAt(), Rgb(0.f, 0.f, 1.f));
    point.primitive = 2;
    expectRgb(colorAt(), Rgb(1.f, 0.f, 0.f));
}

TEST_F(ParticleAgeTest, OutsideASurfacePointEverythingIsZero) {
    const SharedPtr<IMap> converted = convert(age);
    converted->ensurePrepared();
    // At a surface point without attributes this map would give its first colour, red. In a medium
    // the alpha has to be zero too, not just the colour.
    point.kindValue = IShadeContext::MEDIUM;
    EXPECT_EQ(converted->evalColorImpl(point, nullptr), (RgbAlpha{Rgb(0.f, 0.f, 0.f, 0.f), 0.f}));
    EXPECT_EQ(converted->evalMonoImpl(point, nullptr), (MonoAlpha{0.f, 0.f}));
    EXPECT_EQ(converted->evalBumpImpl(point, nullptr), Dir(0.f, 0.f, 0.f));
}

TEST_F(ParticleAgeTest, ASubMapReplacesItsColourWhenSwitchedOn) {
    // Both checker colours are equal, so the sub-map gives 0.2 wherever the point falls in the
    // pattern.
    Texmap* checker = map(CHECKER_CLASS_ID);
    checker->GetParamBlock(0)->SetValue(checker_color1, 0, Color(0.2f, 0.2f, 0.2f));
    checker->GetParamBlock(0)->SetValue(checker_color2, 0, Color(0.2f, 0.2f, 0.2f));
    age->GetParamBlock(0)->SetValue(partage_map + 0, 0, checker);
    expectRgb(colorAt(), Rgb(0.2f, 0.2f, 0.2f));
    // The sub-map stays assigned; the switch alone brings the plain colour back.
    age->GetParamBlock(0)->SetValue(partage_map_on + 0, 0, 0);
    expectRgb(colorAt(), Rgb(1.f, 0.f, 0.f));
}

TEST(ParticleAgeRelativeAge, FollowsTheRecord) {
    EXPECT_EQ(ParticleAgeSubstituteMap::relativeAge(nullptr), 0.f);
    const ParticleFlowData half{0, 50, 100};
    EXPECT_EQ(ParticleAgeSubstituteMap::relativeAge(&half), 0.5f);
    const ParticleFlowData noLife{0, 0, 0};
    // Plain division would give NaN for 0 / 0. Infinity compares greater than every position, so
    // such a particle ends up at the third colour.
    EXPECT_EQ(ParticleAgeSubstituteMap::relativeAge(&noLife), std::numeric_limits<f32>::infinity());
}

using NormalBumpTest = NativeConversionFixture;

TEST_F(NormalBumpTest, TheTablesPropertiesReachTheNormalMap) {
    Texmap* normalBump = map(NORMAL_BUMP_CLASS_ID);
    IParamBlock2* pb = normalBump->GetParamBlock(0);
    pb->SetValue(normalbump_mult, 0, 1.5f);
    pb->SetValue(normalbump_bumpMult, 0, 2.f);
    pb->SetValue(normalbump_flipRed, 0, 1);
    pb->SetValue(normalbump_swapRedGreen, 0, 1);
    const SharedPtr<IMap> plain = convert(normalBump);
    auto* result = dynamic_cast<NormalMap*>(plain.get());
    ASSERT_NE(result, nullptr);
    const NormalMap::NormalMapData& data = result->data();
    EXPECT_EQ(data.get(data.normalMultiplier), 1.5f);
    EXPECT_EQ(data.get(data.additionalBumpMultiplier), 0.5f); // bump × 0.25
    EXPECT_TRUE(data.get(data.flipR));
    // The green flip was left alone, so this shows that the red flip doesn't spill over to it.
    EXPECT_FALSE(data.get(data.flipG));
    EXPECT_TRUE(data.get(data.swapRg));
    EXPECT_EQ(data.get(data.mapChannel), 4);
    EXPECT_FALSE(data.get(data.normalMap).usesMap());
    // Without a sub-map the normal input is a flat colour: 0.5 in red means no tilt, and 1 in blue
    // points straight out of the surface.
    EXPECT_EQ(data.get(data.normalMap).color.b, 1.f);
    EXPECT_EQ(data.get(data.normalMap).color.r, 0.5f);
    EXPECT_EQ(data.get(data.additionalBumpMap).color.r, 0.f);
    EXPECT_EQ(data.get(data.gammaCorrection), 1.f) << "no normal sub-map: no gamma";

    Bitmap* image = newBitmap();
    BitmapTex* bitmap = newBitmapMap(L"C:/maps/normals.png", image);
    // The hold goes into the fixture's list and so lasts beyond this test body.
    held.push_back(std::make_unique<Held>(bitmap));
    pb->SetValue(normalbump_normalMap, 0, static_cast<Texmap*>(bitmap));
    const SharedPtr<IMap> withMap = convert(normalBump);
    const NormalMap::NormalMapData& mapped = static_cast<NormalMap*>(withMap.get())->data();
    EXPECT_TRUE(mapped.get(mapped.normalMap).usesMap());
    // The expected gamma is asked from the bitmap's own input instead of being written as a
    // number, so the test doesn't fix the host's gamma setting.
    EXPECT_EQ(mapped.get(mapped.gammaCorrection), bitmapMapInput(bitmap, 0)->gamma);
    EXPECT_NE(mapped.get(mapped.gammaCorrection), 1.f) << "the host decodes the file with its gamma";
    // The bitmap map was built on this image, so the image is deleted after the last conversion
    // and comparison that involve that map.
    image->DeleteThis();
}

} // namespace
