#include "WxFixture.h"

#include "tulmarwx/Convert.h"
#include "tulmarwx/WindowUtils.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include <cmath>

using namespace Tulmar;
using namespace Tulmar::Wx;

using UtilitiesTest = WxFixture;

TEST_F(UtilitiesTest, ColoursMapUnitChannelsToRoundedClampedBytes) {
    struct Case {
        f32 value;
        unsigned char expected;
    };
    for (const Case c : {Case{0.f, 0}, Case{1.f, 255}, Case{0.5f, 128}, Case{0.2f, 51}, Case{-0.5f, 0}, Case{7.f, 255},
                         Case{NAN, 0}, Case{INFINITY, 255}}) {
        const wxColour colour = toWxColour(Rgb(c.value, 0.f, c.value));
        EXPECT_EQ(colour.Red(), c.expected) << c.value;
        EXPECT_EQ(colour.Blue(), c.expected) << c.value;
    }
    EXPECT_EQ(fromWxColour(wxColour(255, 0, 51)), Rgb(1.f, 0.f, 0.2f));
}

TEST_F(UtilitiesTest, TextCrossesIntoWxAndBack) {
    const String text(u"Vantor \u00e9\u4e2d \U0001F600");
    EXPECT_EQ(fromWxString(toWxString(text)), text);
    EXPECT_EQ(toWxString(u"a\U0001F600").length(), 2u) << "one code point, not two surrogates";
}

TEST_F(UtilitiesTest, BitmapsKeepTheirRowsUnlessFlipped) {
    BitmapImpl<Rgb> image(2, 2);
    image(0, 0) = Rgb(1.f, 0.f, 0.f);
    image(1, 1) = Rgb(0.f, 0.f, 1.f);
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        const wxImage converted = toWxBitmap(image, flip).ConvertToImage();
        ASSERT_EQ(converted.GetWidth(), 2);
        EXPECT_EQ(converted.GetRed(0, flip ? 1 : 0), 255);
        EXPECT_EQ(converted.GetBlue(1, flip ? 0 : 1), 255);
    }
    EXPECT_FALSE(toWxBitmap(BitmapImpl<Rgb>(), false).IsOk());
}

TEST_F(UtilitiesTest, MemoryImagesDecodeAndGarbageGivesAnInvalidBitmap) {
    wxImage source(3, 2);
    source.SetRGB(2, 1, 10, 20, 30);
    wxMemoryOutputStream out;
    ASSERT_TRUE(source.SaveFile(out, wxBITMAP_TYPE_PNG));
    Stack<u8> png;
    png.resize(i32(out.GetSize()));
    out.CopyTo(png.data(), out.GetSize());

    const wxBitmap decoded = convertMemoryToBitmap(png);
    ASSERT_TRUE(decoded.IsOk());
    EXPECT_EQ(decoded.GetSize(), wxSize(3, 2));
    EXPECT_EQ(decoded.ConvertToImage().GetGreen(2, 1), 20);

    Stack<u8> truncated = png;
    truncated.resize(png.size() / 2);
    for (const Stack<u8>& bad : {Stack<u8>(), Stack<u8>{1, 2, 3, 4}, truncated}) {
        EXPECT_FALSE(convertMemoryToBitmap(bad).IsOk()) << bad.size();
    }
}

TEST_F(UtilitiesTest, NativeHandlesNameLiveWindowsOnly) {
    auto* button = new wxButton(frame, wxID_ANY, "x");
    const HWND handle = getWindowNativeHandle(button);
    EXPECT_EQ(findWindowByNativeHandle(handle), button);
    EXPECT_EQ(findWindowByNativeHandle(getWindowNativeHandle(frame)), frame);
    EXPECT_EQ(findWindowByNativeHandle(nullptr), nullptr);

    auto* owned = new wxFrame(nullptr, wxID_ANY, "owned");
    const HWND ownedHandle = getWindowNativeHandle(owned);
    setOwnerFromNativeHandle(ownedHandle, getWindowNativeHandle(frame));
    EXPECT_EQ(getOwnerNativeHandle(ownedHandle), getWindowNativeHandle(frame));
    owned->Destroy();
    button->Destroy();
    LibWx::processAllPendingEvents();
    EXPECT_EQ(findWindowByNativeHandle(handle), nullptr);
    EXPECT_EQ(findWindowByNativeHandle(ownedHandle), nullptr);
    EXPECT_EQ(getOwnerNativeHandle(ownedHandle), nullptr);
}

TEST_F(UtilitiesTest, SmartPositionKeepsTheWindowOnTheDisplay) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    frame->SetSize(wxSize(200, 100));
    const wxSize size = frame->GetSize();
    struct Case {
        const char* name;
        wxPoint wanted;
        wxPoint expected;
    };
    const Case cases[] = {
        {"inside", area.GetTopLeft() + wxPoint(10, 20), area.GetTopLeft() + wxPoint(10, 20)},
        {"off the top left", area.GetTopLeft() - wxPoint(500, 500), area.GetTopLeft()},
        {"off the bottom right", area.GetBottomRight() + wxPoint(50, 50),
         area.GetBottomRight() + wxPoint(1, 1) - wxPoint(size.x, size.y)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        smartPositionWindow(frame, c.wanted);
        LibWx::processAllPendingEvents();
        EXPECT_EQ(frame->GetPosition(), c.expected);
    }
}

TEST_F(UtilitiesTest, FreezingIsCountedAndTheWindowUnderAPointIsFound) {
    {
        ScopedWindowFreezer outer(frame);
        { ScopedWindowFreezer inner(frame); }
        EXPECT_TRUE(frame->IsFrozen()) << "the inner end does not thaw";
    }
    EXPECT_FALSE(frame->IsFrozen());

    auto* button = new wxButton(frame, wxID_ANY, "probe", wxPoint(10, 10), wxSize(80, 30));
    LibWx::processAllPendingEvents();
    const wxPoint centre = button->GetScreenRect().GetPosition() + wxPoint(40, 15);
    EXPECT_EQ(findWindowByPosition(centre), button);
}

TEST_F(UtilitiesTest, DpiScalingIsIdentityAndFontSizeFollowsTheFactor) {
    for (const i32 pixels : {0, 24, 280, -5}) {
        EXPECT_EQ(scaleByDpi(pixels), pixels);
    }
    const double base = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFractionalPointSize();
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    bold.SetPointSize(30);
    const wxFont sized = setDefaultFontSize(bold, 2.f);
    EXPECT_NEAR(sized.GetFractionalPointSize(), base * 2.0, 0.01);
    EXPECT_EQ(sized.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NEAR(setDefaultFontSize(wxNullFont, 1.f).GetFractionalPointSize(), base, 0.01);
}
