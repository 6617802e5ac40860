/*
 * Checks the tinting of DIB pixels, the set-up of float bitmap info, the class name query and the
 * wrapping of a map in a colour correction. The first three work on plain data. The wrapping tests
 * need classes to create, so their fixture registers two descriptors whose maps it makes and
 * tracks itself. A wrapped colour is split into an exposure and a tint, and the tests check that
 * exposure and tint together still give the intended product. The fixture has to unregister the
 * descriptors before it deletes the maps and their blocks.
 */
#include "VantorMaxShared/TexmapHelpers.h"

#include "HelpersFixture.h"
#include "TestMaps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using HelpersTest::ScriptedMap;
namespace CC = ColorCorrectParams;

namespace {

/// A 32-bit DIB of `pixels` (blue, green, red, fourth byte).
std::vector<BYTE> dib(const int width, const int height, const std::vector<std::array<BYTE, 4>>& pixels) {
    // The pixels follow the header directly, with no colour table. Rows need no padding, since
    // four bytes per pixel already end on a four-byte boundary. Header fields not set below stay
    // zero.
    std::vector<BYTE> bytes(sizeof(BITMAPINFOHEADER) + pixels.size() * 4);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(bytes.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biBitCount = 32;
    for (size_t i = 0; i < pixels.size(); ++i) {
        std::copy(pixels[i].begin(), pixels[i].end(), bytes.begin() + long(sizeof(BITMAPINFOHEADER) + i * 4));
    }
    return bytes;
}

std::array<BYTE, 4> pixel(const std::vector<BYTE>& bytes, const size_t i) {
    const size_t at = sizeof(BITMAPINFOHEADER) + i * 4;
    // Bytes come back in stored order, blue first, so they compare directly with what dib() was
    // given.
    return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
}

} // namespace

TEST(TintDibTest, ScalesAndOffsetsTheColourBytesOnly) {
    struct Case {
        Color offset, scale;
        std::array<BYTE, 4> in, out;
    };
    // Colours are written red, green, blue but the bytes blue, green, red, so a red offset shows
    // in the third byte. Results are cut to 0 to 255 and truncated: 200 * 2 = 400 gives 255, and
    // 255 * 0.5 = 127.5 gives 127. The fourth byte keeps its value in every case.
    const Case cases[] = {
        {Color(0.f, 0.f, 0.f), Color(1.f, 1.f, 1.f), {10, 20, 30, 40}, {10, 20, 30, 40}},
        {Color(0.f, 0.f, 0.f), Color(2.f, 2.f, 2.f), {200, 100, 127, 9}, {255, 200, 254, 9}},
        {Color(0.1f, 0.f, 0.f), Color(1.f, 1.f, 1.f), {0, 0, 0, 0}, {0, 0, 25, 0}},   // red gets 25.5
        {Color(0.f, 0.f, -1.f), Color(1.f, 1.f, 0.5f), {100, 7, 3, 1}, {0, 7, 3, 1}}, // blue below 0
        {Color(0.f, 0.f, 0.f), Color(0.f, 0.5f, 1.f), {255, 255, 255, 255}, {255, 127, 0, 255}},
    };
    for (const Case& c : cases) {
        // Two equal pixels show that the loop goes past the first one.
        std::vector<BYTE> bytes = dib(2, 1, {c.in, c.in});
        tintDib(c.offset, c.scale, reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()));
        EXPECT_EQ(pixel(bytes, 0), c.out);
        EXPECT_EQ(pixel(bytes, 1), c.out);
    }
}

TEST(TintDibTest, ABottomUpOrOther24BitDibIsHandledSafely) {
    // A negative height only says the rows run top-down: every pixel is still tinted.
    std::vector<BYTE> topDown = dib(1, -2, {{1, 1, 1, 1}, {2, 2, 2, 2}});
    tintDib(Color(0.f, 0.f, 0.f), Color(2.f, 2.f, 2.f), reinterpret_cast<BITMAPINFOHEADER*>(topDown.data()));
    // This is the second row. It is reached only if the size of the height is used without its
    // sign.
    EXPECT_EQ(pixel(topDown, 1), (std::array<BYTE, 4>{4, 4, 4, 2}));
    std::vector<BYTE> other = dib(1, 1, {{1, 1, 1, 1}});
    // Only the stated depth changes and the bytes stay as they were. Their unchanged values show
    // that a depth other than 32 is left alone.
    reinterpret_cast<BITMAPINFOHEADER*>(other.data())->biBitCount = 24;
    tintDib(Color(0.f, 0.f, 0.f), Color(2.f, 2.f, 2.f), reinterpret_cast<BITMAPINFOHEADER*>(other.data()));
    EXPECT_EQ(pixel(other, 0), (std::array<BYTE, 4>{1, 1, 1, 1}));
    tintDib(Color(), Color(), nullptr);
}

TEST(InitFloatBitmapInfoTest, DescribesAFloatRgbaImageOfTheSize) {
    BitmapInfo info;
    // Frames and aspect get other values first, so the checks below prove that the call resets
    // them and does not just rely on a fresh object.
    info.SetFirstFrame(3);
    info.SetLastFrame(9);
    info.SetAspect(2.f);
    initFloatBitmapInfo(info, 64, 32);
    EXPECT_EQ(info.Width(), 64);
    EXPECT_EQ(info.Height(), 32);
    EXPECT_EQ(info.CustomWidth(), 64);
    EXPECT_EQ(info.CustomHeight(), 32);
    EXPECT_EQ(info.Type(), BMM_FLOAT_RGBA_32);
    EXPECT_EQ(info.Aspect(), 1.f);
    EXPECT_TRUE(info.Flags() & MAP_HAS_ALPHA);
    EXPECT_EQ(info.FirstFrame(), 0);
    EXPECT_EQ(info.LastFrame(), 0);
    EXPECT_EQ(info.CurrentFrame(), 0);
}

TEST(ClassNameStringTest, IsTheClassNameOfTheObject) {
    TriObject* tri = CreateNewTriObject();
    EXPECT_EQ(classNameString(tri), String(u"Editable Mesh"));
    // The object was never put into a scene, so the test itself has to delete it.
    tri->DeleteThis();
    EXPECT_EQ(classNameString(nullptr), String());
}

namespace {

/// Registers the system's colour-correction and colour maps as test doubles for a test.
class ColorCorrectionTest : public HelpersTest::SceneFixture {
protected:
    // A class descriptor that passes creation back to the fixture. Maps that the helper creates
    // through the class directory are therefore tracked and cleaned up like those a test creates
    // itself.
    class MapDesc : public ClassDesc {
    public:
        MapDesc(ColorCorrectionTest& test, const Class_ID id)
            : mTest(test)
            , mId(id) {}
        int IsPublic() override { return TRUE; }
        void* Create(BOOL) override { return mTest.makeMap(mId); }
        const MCHAR* ClassName() override { return L"Test map"; }
        SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
        Class_ID ClassID() override { return mId; }
        const MCHAR* Category() override { return L""; }

    private:
        ColorCorrectionTest& mTest;
        Class_ID mId;
    };

    ColorCorrectionTest() {
        // The parameters are described here once, and makeMap later creates a separate block from
        // this description for each correction, so two corrections do not share values. Exposure 0
        // with a white tint is the neutral start.
        ParamBlockDesc2& d = mCorrection.desc();
        d.AddParam(CC::INPUT_TEXMAP, L"inputTexmap", TYPE_TEXMAP, 0, 0);
        d.AddParam(CC::AFFECTED_BY_COLOR_MAPPING, L"affectedByColorMapping", TYPE_BOOL, 0, 0).Default(0);
        d.AddParam(CC::EXPOSURE, L"exposure", TYPE_FLOAT, 0, 0).Default(0.f);
        d.AddParam(CC::TINT, L"tint", TYPE_RGBA, 0, 0).Default(Color(1.f, 1.f, 1.f));
    }
    void SetUp() override {
        SceneFixture::SetUp();
        classes().addClass(&mCorrectionDesc);
        classes().addClass(&mColorDesc);
    }
    void TearDown() override {
        // Unregistered first, since the directory would otherwise keep pointers to descriptors
        // that end with the fixture.
        classes().removeClass(&mCorrectionDesc);
        classes().removeClass(&mColorDesc);
        for (auto it = mMade.rbegin(); it != mMade.rend(); ++it) {
            // A map may already have been deleted together with whatever referred to it. Looking
            // up the handle tells, and until it matches, the stored pointer is only compared and
            // not followed.
            if (Animatable::GetAnimByHandle(it->first) == it->second) {
                it->second->DeleteAllRefs();
                it->second->DeleteThis();
            }
        }
        // The blocks go after the maps, because a map hands out its block through GetParamBlock as
        // long as it lives.
        for (IParamBlock2* block : mBlocks) {
            block->DeleteThis();
        }
        SceneFixture::TearDown();
    }
    static ClassDirectory& classes() { return GetCOREInterface()->GetDllDir().ClassDir(); }

    ScriptedMap* makeMap(const Class_ID& id) {
        auto* map = new ScriptedMap(nullptr, id);
        if (id == VANTOR_COLOR_CORRECT_CLASS_ID) {
            // emplace_back answers the new element, so the block is noted for clean-up and given
            // to the map in one step. Maps of the other class keep a null block.
            map->block = mBlocks.emplace_back(CreateParameterBlock2(&mCorrection.desc(), map));
        }
        // The handle is stored next to the pointer so that TearDown can find out whether the map
        // still exists.
        mMade.emplace_back(Animatable::GetHandleByAnim(map), map);
        return map;
    }
    static Texmap* input(Texmap* correction) {
        // Null when the input is empty, and also when the reference is not a map.
        return dynamic_cast<Texmap*>(correction->GetParamBlock(0)->GetReferenceTarget(CC::INPUT_TEXMAP));
    }

    MapDesc mCorrectionDesc{*this, VANTOR_COLOR_CORRECT_CLASS_ID};
    MapDesc mColorDesc{*this, VANTOR_COLOR_MAP_CLASS_ID};

private:
    HelpersTest::TestBlock mCorrection;
    std::vector<std::pair<AnimHandle, ReferenceTarget*>> mMade;
    std::vector<IParamBlock2*> mBlocks;
};

void expectNear(const Color& a, const Color& b) {
    // The exposure goes through log2 and exp2, so the channels are compared with a tolerance.
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, b.g, 1e-5f);
    EXPECT_NEAR(a.b, b.b, 1e-5f);
}

} // namespace

TEST_F(ColorCorrectionTest, NoMapGetsAWhiteColourMapInsideANewCorrection) {
    // The alpha of 0 has no effect; only red, green and blue are multiplied by 2. Dividing (2, 1,
    // 0.5) by its largest channel gives back the tint (1, 0.5, 0.25).
    Texmap* correction = wrapInColorCorrection(nullptr, AColor(1.f, 0.5f, 0.25f, 0.f), 2.f);
    ASSERT_NE(correction, nullptr);
    EXPECT_EQ(correction->ClassID(), VANTOR_COLOR_CORRECT_CLASS_ID);
    IParamBlock2* block = correction->GetParamBlock(0);
    // The parameter's default is 0, so the 1 must have been set by the wrapping.
    EXPECT_EQ(block->GetInt(CC::AFFECTED_BY_COLOR_MAPPING), 1);
    Texmap* white = input(correction);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->ClassID(), VANTOR_COLOR_MAP_CLASS_ID);
    EXPECT_EQ(white->GetName(), MSTR(L"White"));
    // (2, 1, 0.5): the largest channel becomes one stop of exposure.
    EXPECT_NEAR(block->GetFloat(CC::EXPOSURE), 1.f, 1e-5f);
    expectNear(block->GetColor(CC::TINT), Color(1.f, 0.5f, 0.25f));
}

TEST_F(ColorCorrectionTest, AnExistingCorrectionIsUsedAndABlackProductKeepsTheExposure) {
    auto* existing = static_cast<Texmap*>(mCorrectionDesc.Create(FALSE));
    IParamBlock2* block = existing->GetParamBlock(0);
    block->SetValue(CC::EXPOSURE, 0, 1.5f);
    block->SetValue(CC::TINT, 0, Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(wrapInColorCorrection(existing, AColor(0.f, 0.f, 0.f, 1.f), 1.f), existing);
    // The largest channel is 0, which has no finite log2, so the exposure stays as it was and the
    // black tint alone carries the result.
    EXPECT_EQ(block->GetFloat(CC::EXPOSURE), 1.5f);
    expectNear(block->GetColor(CC::TINT), Color(0.f, 0.f, 0.f));
    // An existing correction without an input is left that way; the white map is made only when no
    // map is passed at all.
    EXPECT_EQ(input(existing), nullptr);

    // 2^1.5 × 0.5 × (1, 1, 0.5): the exposure absorbs the largest channel again.
    block->SetValue(CC::TINT, 0, Color(0.5f, 0.5f, 0.5f));
    wrapInColorCorrection(existing, AColor(1.f, 1.f, 0.5f, 1.f), 1.f);
    // 2^1.5 * 0.5 is about 1.414, whose log2 is 0.5. The old exposure and tint therefore both
    // enter the product before it is split again.
    EXPECT_NEAR(block->GetFloat(CC::EXPOSURE), std::log2(std::exp2(1.5f) * 0.5f), 1e-5f);
    expectNear(block->GetColor(CC::TINT), Color(1.f, 1.f, 0.5f));
}

TEST_F(ColorCorrectionTest, AnyOtherMapBecomesTheInputOfANewCorrection) {
    auto* map = static_cast<Texmap*>(mColorDesc.Create(FALSE));
    Texmap* correction = wrapInColorCorrection(map, AColor(1.f, 1.f, 1.f, 1.f), 0.25f);
    ASSERT_NE(correction, map);
    EXPECT_EQ(input(correction), map);
    // The factor 0.25 becomes log2(0.25) = -2, so a darkening shows as negative exposure.
    EXPECT_NEAR(correction->GetParamBlock(0)->GetFloat(CC::EXPOSURE), -2.f, 1e-5f);
}

using WrapWithoutClassesTest = HelpersTest::SceneFixture;

TEST_F(WrapWithoutClassesTest, FailsCleanlyWithoutTheSystemsMaps) {
    // This fixture registers neither of the two classes, so no correction can be created and the
    // caller gets null.
    EXPECT_EQ(wrapInColorCorrection(nullptr, AColor(1.f, 1.f, 1.f, 1.f), 1.f), nullptr);
}
