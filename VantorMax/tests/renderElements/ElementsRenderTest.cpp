/*
 * Runs a production render with render elements attached and checks that each element's output
 * bitmap ends up with the matching frame-buffer channel. Every element is given its own float
 * bitmap before the render, filled with a flat grey, and the bitmaps stay in a list until the
 * fixture is torn down. After the render the test pumps the main thread, then compares bitmaps
 * with stored channels and looks at the names and settings the render left behind.
 */
#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/RendererSettingIds.h"

#include "tulmar/thread/MainThread.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

class ElementsRenderTest : public ElementsFixture {
protected:
    void TearDown() override {
        for (Bitmap* bitmap : mOutputs) {
            bitmap->DeleteThis();
        }
        ElementsFixture::TearDown();
    }
    RenderElementBase* withOutput(const wchar_t* className, const wchar_t* name) {
        RenderElementBase* const element = newElement(renderElementIndex(className));
        element->SetElementName(name);
        BitmapInfo info;
        info.SetWidth(GetCOREInterface()->GetRendWidth());
        info.SetHeight(GetCOREInterface()->GetRendHeight());
        info.SetType(BMM_FLOAT_RGBA_32);
        Bitmap* const bitmap = TheManager->Create(&info);
        bitmap->Fill(BMM_Color_fl{0.5f, 0.5f, 0.5f, 0.5f});
        mOutputs.push_back(bitmap);
        PBBitmap holder(MSTR(L"element.rec"));
        // The holder is fetched back after being set, so the bitmap goes into whichever holder the
        // element itself reports; holdsChannel() later reads it through the same call.
        PBBitmap* pointer = &holder;
        element->SetPBBitmap(pointer);
        element->GetPBBitmap(pointer);
        pointer->bm = bitmap;
        return element;
    }
    /// Whether the element's output holds frame-buffer channel `channel` along one column (bitmap rows run from the
    /// bottom or the top of the frame buffer; either way every row must match).
    bool holdsChannel(RenderElementBase* element, const i32 channel) {
        PBBitmap* holder = nullptr;
        element->GetPBBitmap(holder);
        const i32 height = frameBuffer().getSize().y;
        // Both row orders are tracked at once and one of them has to hold for the whole column.
        // With a height of 4, bitmap row 0 is compared with buffer rows 0 and 3, and one mismatch
        // rules that order out for good. Only red and green of column 2 are compared.
        bool sameOrder = true;
        bool flipped = true;
        for (i32 y = 0; y < height; ++y) {
            BMM_Color_fl pixel;
            holder->bm->GetPixels(2, y, 1, &pixel);
            const auto near = [&](const i32 row) {
                const Rgb stored = frameBuffer().getStoredPixel(channel, Pixel{2, row});
                return std::abs(stored.r - pixel.r) < 1e-4f && std::abs(stored.g - pixel.g) < 1e-4f;
            };
            sameOrder = sameOrder && near(y);
            flipped = flipped && near(height - 1 - y);
        }
        return sameOrder || flipped;
    }
    std::vector<Bitmap*> mOutputs;
};

// Channels follow the order in which the elements are created: Direct is 0, Depth 1, LS1 2 and LS2
// 3, so reordering these calls changes the expected indices. The light mix names list just the two
// light selects, followed by an entry for the unassigned rest that no element here supplies.
TEST_F(ElementsRenderTest, AProductionRenderHandsOverTheElementsAndFillsTheirOutputs) {
    GetCOREInterface()->CreateObjectNode(new StdLight(OMNI_LIGHT));
    RenderElementBase* const direct = withOutput(L"VESSENTIAL_Direct", L"Direct");
    RenderElementBase* const zDepth = withOutput(L"VGeometry_ZDepth", L"Depth");
    RenderElementBase* const first = withOutput(L"VShading_LightSelect", L"LS1");
    RenderElementBase* const second = withOutput(L"VShading_LightSelect", L"LS2");
    settings().setProperty(SettingId::VFB_TYPE, Property(1));
    ASSERT_EQ(MaxStandIn::quickRender(mRenderer, 0), 1);
    pumpMainThread();
    ASSERT_EQ(frameBuffer().getChannelCount(), 4);
    EXPECT_EQ(frameBuffer().getChannelName(0), String(u"Direct"));
    EXPECT_EQ(frameBuffer().getChannelName(3), String(u"LS2"));
    EXPECT_TRUE(holdsChannel(direct, 0));
    EXPECT_TRUE(holdsChannel(zDepth, 1));
    EXPECT_TRUE(holdsChannel(first, 2));
    EXPECT_TRUE(holdsChannel(second, 3));
    const std::optional<RenderElementData> depth = frameBuffer().getElement(1);
    ASSERT_TRUE(depth.has_value());
    EXPECT_EQ(depth->elementType(), Optional<i32>(1014));
    EXPECT_EQ(settings().getProperty(SettingId::LIGHTMIX_ELEMENT_NAMES).asStringArray(),
              (Stack<String>{u"LS1", u"LS2", u"$$rest_unassigned$$"}));
}

} // namespace

} // namespace Tulmar::Vantor
