#include "tulmar/win/GdiUtils.h"

#include "WindowTestSupport.h"

#include <vector>

namespace {

namespace GdiUtils = Tulmar::WinApi::GdiUtils;

/// The start of a PNG file as far as its header chunk: signature, chunk length, "IHDR", width, height.
std::vector<BYTE> pngHeader(const DWORD width, const DWORD height) {
    std::vector<BYTE> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (const DWORD value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(BYTE(value >> shift));
        }
    }
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0});
    return bytes;
}

std::vector<COLORREF> pixelsOf(const HDC dc, const HBITMAP bitmap, const LONG width, const LONG height) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> bytes(size_t(width * height * 4));
    GetDIBits(dc, bitmap, 0, UINT(height), bytes.data(), &info, DIB_RGB_COLORS);
    std::vector<COLORREF> pixels;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        pixels.push_back(RGB(bytes[i + 2], bytes[i + 1], bytes[i]));
    }
    return pixels;
}

class WindowGdiUtilsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        module = WinApiStandIn_RegisterModule(L"GdiUtilsTest.dlr", nullptr);
        const std::vector<BYTE> logo = pngHeader(3, 2);
        ASSERT_TRUE(
            WinApiStandIn_AddResource(module, RT_RCDATA, MAKEINTRESOURCEW(2394), logo.data(), DWORD(logo.size())));
        const char text[] = "not an image";
        ASSERT_TRUE(WinApiStandIn_AddResource(module, RT_RCDATA, MAKEINTRESOURCEW(2395), text, sizeof(text)));
        memory = CreateCompatibleDC(nullptr);
    }
    void TearDown() override {
        DeleteDC(memory);
        WinApiStandIn_RemoveFakeModule(module);
        WindowTest::TearDown();
    }

    HINSTANCE module = nullptr;
    HDC memory = nullptr;
};

TEST_F(WindowGdiUtilsTest, TheLogoBitmapHasTheImageSizeOverTheBackground) {
    const COLORREF background = RGB(40, 50, 60);
    const HBITMAP logo = GdiUtils::loadBitmapFromResource(module, 2394, background);
    ASSERT_NE(logo, nullptr);
    BITMAP size{};
    GetObjectW(logo, sizeof(size), &size);
    EXPECT_EQ(size.bmWidth, 3);
    EXPECT_EQ(size.bmHeight, 2);
    EXPECT_EQ(pixelsOf(memory, logo, 3, 2), std::vector<COLORREF>(6, background));
    EXPECT_EQ(WinApiStandIn_liveGdiObjects(), 2) << "only the bitmap and the fixture's context are left";
    DeleteObject(logo);

    EXPECT_EQ(GdiUtils::loadBitmapFromResource(module, 2395, background), nullptr) << "not a PNG image";
    EXPECT_EQ(GdiUtils::loadBitmapFromResource(module, 2396, background), nullptr) << "missing";
}

TEST_F(WindowGdiUtilsTest, AFontIsMadeWithTheHeightWeightAndFaceAsked) {
    const HDC screen = GetDC(nullptr);
    const HFONT font = GdiUtils::createFont(-MulDiv(16, GetDeviceCaps(screen, LOGPIXELSY), 72), FW_SEMIBOLD, u"Arial");
    ReleaseDC(nullptr, screen);
    LOGFONTW described{};
    ASSERT_EQ(GetObjectW(font, sizeof(described), &described), int(sizeof(described)));
    EXPECT_EQ(described.lfHeight, -21);
    EXPECT_EQ(described.lfWeight, 600);
    EXPECT_EQ(std::wstring(described.lfFaceName), L"Arial");
    DeleteObject(font);
}

TEST_F(WindowGdiUtilsTest, ABitmapIsDrawnScaledIntoTheRectangle) {
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    const HBITMAP source = CreateCompatibleBitmap(memory, 2, 1);
    const HGDIOBJ previous = SelectObject(memory, source);
    const HBRUSH brush = CreateSolidBrush(blue);
    const RECT right{1, 0, 2, 1};
    FillRect(memory, &right, brush);
    const HBRUSH redBrush = CreateSolidBrush(red);
    const RECT left{0, 0, 1, 1};
    FillRect(memory, &left, redBrush);
    SelectObject(memory, previous);

    const HBITMAP target = CreateCompatibleBitmap(memory, 4, 2);
    SelectObject(memory, target);
    ASSERT_TRUE(GdiUtils::drawBitmap(memory, source, RECT{0, 0, 4, 2}));
    EXPECT_EQ(pixelsOf(memory, target, 4, 2), (std::vector<COLORREF>{red, red, blue, blue, red, red, blue, blue}));
    EXPECT_FALSE(GdiUtils::drawBitmap(memory, nullptr, RECT{0, 0, 4, 2}));
    SelectObject(memory, previous);
    for (const HGDIOBJ made : {HGDIOBJ(source), HGDIOBJ(target), HGDIOBJ(brush), HGDIOBJ(redBrush)}) {
        DeleteObject(made);
    }
}

} // namespace
