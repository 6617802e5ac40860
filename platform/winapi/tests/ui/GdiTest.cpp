/*
 * Draws on small bitmaps through device contexts and compares the result pixel by pixel with
 * colour grids written out in the tests. Source images are built as DIBs, copied with
 * StretchDIBits onto a bitmap selected into the fixture's memory context, and read back with
 * GetDIBits as rows from the top down. Other tests cover object lifetime, recorded text calls and
 * window painting. A bitmap has to be deselected before it can be deleted, so the cleanup selects
 * the earlier object back first.
 */
#include "UiTestSupport.h"

#include <cstring>

namespace {

/// A DIB in memory: the header and the bytes, laid out as the header says.
struct Dib {
    BITMAPINFO info{};
    std::vector<BYTE> bytes;

    /// `rows` are the image's colours from the top row down.
    Dib(const std::vector<std::vector<COLORREF>>& rows, const WORD bits, const bool bottomUp) {
        // The width comes from the first row, so there must be at least one row and no row may be
        // shorter than the first.
        const LONG width = LONG(rows[0].size());
        const LONG height = LONG(rows.size());
        // 40 is the size of BITMAPINFOHEADER in bytes. A positive height means the bottom row is
        // stored first, a negative one the top row.
        info.bmiHeader = BITMAPINFOHEADER{40, width, bottomUp ? height : -height, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
        // Rows are rounded up to a multiple of four bytes. Three pixels of 24 bits are 72 bits,
        // and (72 + 31) / 32 * 4 gives 12: 9 bytes of colour and 3 of padding.
        const size_t stride = (size_t(width) * bits + 31) / 32 * 4;
        bytes.assign(stride * size_t(height), 0xEE); // padding left as garbage on purpose
        for (LONG y = 0; y < height; ++y) {
            // With height 2 and bottom-up storage, image row 0 goes to stored row 1 and row 1 to
            // stored row 0.
            const size_t row = size_t(bottomUp ? height - 1 - y : y);
            for (LONG x = 0; x < width; ++x) {
                BYTE* pixel = bytes.data() + row * stride + size_t(x) * (bits / 8);
                // A DIB stores blue, green, red, whereas RGB() keeps red in the lowest byte. At 32
                // bits the fourth byte keeps the 0xEE fill, so a reader that took it for colour
                // would fail the comparison.
                pixel[0] = GetBValue(rows[size_t(y)][size_t(x)]);
                pixel[1] = GetGValue(rows[size_t(y)][size_t(x)]);
                pixel[2] = GetRValue(rows[size_t(y)][size_t(x)]);
            }
        }
    }
};

const COLORREF R = RGB(255, 0, 0);
const COLORREF G = RGB(0, 255, 0);
const COLORREF B = RGB(0, 0, 255);
const COLORREF W = RGB(255, 255, 255);
// Also what the expected grids use for pixels of a new bitmap that nothing has drawn on.
const COLORREF K = RGB(0, 0, 0);
const COLORREF Y = RGB(10, 20, 30); // every byte different, so that a swapped order shows

// Gives each test a memory context and helpers to draw on a bitmap and read it back. canvas()
// overwrites `previous`, so a test that calls it again first selects `previous` back; otherwise
// the field would hold the last test bitmap instead of the context's own one.
class GdiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        memory = CreateCompatibleDC(nullptr);
    }

    /// A memory context drawing on a new width x height bitmap; the bitmap is returned.
    HBITMAP canvas(const int width, const int height) {
        const HBITMAP bitmap = CreateCompatibleBitmap(memory, width, height);
        previous = SelectObject(memory, bitmap);
        return bitmap;
    }
    /// The bitmap's pixels from the top row down, read back as a top-down 32-bit DIB.
    std::vector<std::vector<COLORREF>> pixels(const HBITMAP bitmap) const {
        BITMAP size{};
        GetObjectW(bitmap, sizeof(size), &size);
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{40, size.bmWidth, -size.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<BYTE> bytes(size_t(size.bmWidth) * size_t(size.bmHeight) * 4);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_EQ(GetDIBits(memory, bitmap, 0, UINT(size.bmHeight), bytes.data(), &info, DIB_RGB_COLORS),
                  size.bmHeight);
        std::vector<std::vector<COLORREF>> rows(size_t(size.bmHeight));
        for (size_t i = 0; i < bytes.size(); i += 4) {
            // Each pixel takes four bytes, so at width 3 byte 16 is pixel 4 and belongs to row 1.
            // The bytes are turned from blue, green, red into a COLORREF and the fourth is
            // dropped, which lets the result be compared directly with the RGB constants.
            rows[i / 4 / size_t(size.bmWidth)].push_back(RGB(bytes[i + 2], bytes[i + 1], bytes[i]));
        }
        return rows;
    }
    // Cuts a flat run of colours into rows, so 6 colours at width 3 become 2 rows. The width must
    // not be zero and must divide the number of colours, or the last slice would run past the end.
    static std::vector<std::vector<COLORREF>> rowsOf(const std::vector<COLORREF>& flat, const size_t width) {
        std::vector<std::vector<COLORREF>> rows;
        for (size_t i = 0; i < flat.size(); i += width) {
            rows.emplace_back(flat.begin() + std::ptrdiff_t(i), flat.begin() + std::ptrdiff_t(i + width));
        }
        return rows;
    }

    HDC memory = nullptr;
    // What the context held before canvas() selected its bitmap; needed to release that bitmap
    // again.
    HGDIOBJ previous = nullptr;
};

TEST_F(GdiTest, DibsAreCopiedPixelByPixelWhateverTheirLayout) {
    // Three pixels wide, so that 24-bit rows need padding, and not symmetric, so that a flipped or
    // mirrored copy would differ.
    const std::vector<std::vector<COLORREF>> image = {{R, G, Y}, {B, W, K}};
    struct Case {
        const char* layout;
        WORD bits;
        bool bottomUp;
    };
    const Case cases[] = {
        {"24-bit bottom-up, padded rows", 24, true},
        {"24-bit top-down", 24, false},
        {"32-bit bottom-up", 32, true},
        {"32-bit top-down", 32, false},
    };
    for (const Case& c : cases) {
        const HBITMAP bitmap = canvas(3, 2);
        const Dib dib(image, c.bits, c.bottomUp);
        // The answer is the number of scan lines copied, here both rows.
        EXPECT_EQ(StretchDIBits(memory, 0, 0, 3, 2, 0, 0, 3, 2, dib.bytes.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY),
                  2)
            << c.layout;
        EXPECT_EQ(pixels(bitmap), image) << c.layout;
        // Deselecting comes first because a selected bitmap cannot be deleted, and because the
        // next round's canvas() must find the context's own bitmap to remember.
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
}

TEST_F(GdiTest, AnImageIsScaledIntoALetterboxOverTheBackground) {
    // A 2 x 1 image shown at twice its size, centred in a 6 x 4 client area filled with grey.
    const HBITMAP bitmap = canvas(6, 4);
    const COLORREF grey = RGB(128, 128, 128);
    const HBRUSH background = CreateSolidBrush(grey);
    const RECT client{0, 0, 6, 4};
    FillRect(memory, &client, background);
    const Dib dib({{R, B}}, 32, true);
    // This mode drops or repeats pixels without blending them, so the enlarged picture holds
    // nothing but the source's two colours.
    SetStretchBltMode(memory, COLORONCOLOR);
    // Half of what is left over on each axis: (6 - 4) / 2 = 1 and (4 - 2) / 2 = 1. The target is
    // then 6 - 2 = 4 wide and 4 - 2 = 2 high, with a one pixel border all round.
    const int x0 = (6 - 4) / 2;
    const int y0 = (4 - 2) / 2;
    StretchDIBits(memory, x0, y0, 6 - 2 * x0, 4 - 2 * y0, 0, 0, 2, 1, dib.bytes.data(), &dib.info, DIB_RGB_COLORS,
                  SRCCOPY);
    // A short name that lets the expected grid below be read as a picture.
    const COLORREF _ = grey;
    EXPECT_EQ(pixels(bitmap), (std::vector<std::vector<COLORREF>>{
                                  {_, _, _, _, _, _},
                                  {_, R, R, B, B, _},
                                  {_, R, R, B, B, _},
                                  {_, _, _, _, _, _},
                              }));
    EXPECT_EQ(WinApiStandIn_gdiCalls().back().mode, COLORONCOLOR);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteObject(background);
}

TEST_F(GdiTest, SourceRectanglesMirroringAndClipping) {
    const std::vector<std::vector<COLORREF>> image = {{R, G}, {B, W}};
    const Dib bottomUp(image, 24, true);
    const Dib topDown(image, 24, false);
    struct Case {
        const char* what;
        const Dib* dib;
        int x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight;
        std::vector<std::vector<COLORREF>> expected;
    };
    // In the first two cases the same source position (1, 0) picks W from the bottom row of the
    // bottom-up image but G from the top row of the top-down one. The mirrored case starts at x =
    // 2 and runs left, so R lands in column 1 and G in column 0. In the clipped case only R falls
    // on the bitmap, at (1, 1). In the last one only W exists at the source offset, and the other
    // three pixels stay black.
    const Case cases[] = {
        {"a bottom-up source is measured from its lower-left corner",
         &bottomUp,
         0,
         0,
         1,
         1,
         1,
         0,
         1,
         1,
         {{W, K}, {K, K}}},
        {"a top-down source from its upper-left corner", &topDown, 0, 0, 1, 1, 1, 0, 1, 1, {{G, K}, {K, K}}},
        {"a negative width mirrors", &topDown, 2, 0, -2, 2, 0, 0, 2, 2, {{G, R}, {W, B}}},
        {"drawing past the bitmap is clipped", &topDown, 1, 1, 2, 2, 0, 0, 2, 2, {{K, K}, {K, R}}},
        {"source pixels outside the image are skipped", &topDown, 0, 0, 2, 2, 1, 1, 2, 2, {{W, K}, {K, K}}},
    };
    for (const Case& c : cases) {
        // A new black bitmap per case, so that pixels left untouched show as K and nothing carries
        // over from the case before.
        const HBITMAP bitmap = canvas(2, 2);
        StretchDIBits(memory, c.x, c.y, c.width, c.height, c.sourceX, c.sourceY, c.sourceWidth, c.sourceHeight,
                      c.dib->bytes.data(), &c.dib->info, DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(pixels(bitmap), c.expected) << c.what;
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
}

TEST_F(GdiTest, DibsThisStandInCannotReadAreRefused) {
    canvas(2, 2);
    const Dib good({{R}}, 24, true);
    struct Case {
        const char* what;
        void (*spoil)(BITMAPINFO&);
    };
    const Case cases[] = {
        {"16 bits", [](BITMAPINFO& info) { info.bmiHeader.biBitCount = 16; }},
        {"compressed", [](BITMAPINFO& info) { info.bmiHeader.biCompression = 1; }},
        {"zero height", [](BITMAPINFO& info) { info.bmiHeader.biHeight = 0; }},
        {"short header", [](BITMAPINFO& info) { info.bmiHeader.biSize = 12; }},
        {"two planes", [](BITMAPINFO& info) { info.bmiHeader.biPlanes = 2; }},
    };
    for (const Case& c : cases) {
        // Each case spoils one field of a fresh copy, so the refusal can only come from that
        // field.
        BITMAPINFO info = good.info;
        c.spoil(info);
        EXPECT_EQ(StretchDIBits(memory, 0, 0, 1, 1, 0, 0, 1, 1, good.bytes.data(), &info, DIB_RGB_COLORS, SRCCOPY), 0)
            << c.what;
    }
    EXPECT_EQ(StretchDIBits(memory, 0, 0, 1, 1, 0, 0, 1, 1, nullptr, &good.info, DIB_RGB_COLORS, SRCCOPY), 0);
    // A source width of 0, with everything else as in the good image.
    EXPECT_EQ(StretchDIBits(memory, 0, 0, 1, 1, 0, 0, 0, 1, good.bytes.data(), &good.info, DIB_RGB_COLORS, SRCCOPY), 0)
        << "an empty source";
}

TEST_F(GdiTest, GetDIBitsWritesTheLayoutAsked) {
    const HBITMAP bitmap = canvas(3, 2);
    const Dib dib({{R, G, B}, {W, K, Y}}, 32, false);
    StretchDIBits(memory, 0, 0, 3, 2, 0, 0, 3, 2, dib.bytes.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY);

    BITMAPINFO info{};
    // Without a buffer the call only describes the bitmap, filling in the header and answering its
    // height. The reads below reuse that header and change just the field they are about, so this
    // query has to come first.
    EXPECT_EQ(GetDIBits(memory, bitmap, 0, 2, nullptr, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.bmiHeader.biWidth, 3);
    EXPECT_EQ(info.bmiHeader.biHeight, 2) << "bottom-up";
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);

    // 24-bit bottom-up: 9 bytes and 3 of padding per row, the bottom row first.
    info.bmiHeader.biBitCount = 24;
    // Two rows of 12 bytes. The 0xAA fill shows that the padding is written as zero and not
    // skipped.
    std::vector<BYTE> bytes(24, 0xAA);
    EXPECT_EQ(GetDIBits(memory, bitmap, 0, 2, bytes.data(), &info, DIB_RGB_COLORS), 2);
    // The bottom row comes first: white, black, then Y as 30, 20, 10 and three zero bytes. The top
    // row follows with red as 0, 0, 255, green as 0, 255, 0 and blue as 255, 0, 0, again padded.
    const std::vector<BYTE> expected = {255, 255, 255, 0, 0,   0, 30,  20, 10, 0, 0, 0,
                                        0,   0,   255, 0, 255, 0, 255, 0,  0,  0, 0, 0};
    EXPECT_EQ(bytes, expected);

    // Only the rows asked for: row 1 of the DIB (the top row) into the start of the buffer.
    std::vector<BYTE> one(12, 0xAA);
    // Five rows are asked for from row 1 on, but the bitmap has just two, so one is copied. Its
    // first pixel is red, in blue, green, red order.
    EXPECT_EQ(GetDIBits(memory, bitmap, 1, 5, one.data(), &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(std::vector<BYTE>(one.begin(), one.begin() + 3), (std::vector<BYTE>{0, 0, 255}));

    // The header's width has to match the bitmap's 3 pixels; the copy does not scale or crop.
    info.bmiHeader.biWidth = 4;
    EXPECT_EQ(GetDIBits(memory, bitmap, 0, 2, bytes.data(), &info, DIB_RGB_COLORS), 0) << "another size";
}

TEST_F(GdiTest, BitBltCopiesBetweenContextsClipped) {
    const HBITMAP source = canvas(2, 2);
    const Dib dib({{R, G}, {B, W}}, 32, false);
    StretchDIBits(memory, 0, 0, 2, 2, 0, 0, 2, 2, dib.bytes.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY);
    const HDC other = CreateCompatibleDC(memory);
    const HBITMAP target = CreateCompatibleBitmap(other, 3, 3);
    const HGDIOBJ old = SelectObject(other, target);
    // The 5 x 5 area is larger than both the 2 x 2 source and the space left on the 3 x 3 target.
    // The call still succeeds, copies what exists on both sides and leaves row 0 and column 0
    // black.
    EXPECT_TRUE(BitBlt(other, 1, 1, 5, 5, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(pixels(target), (std::vector<std::vector<COLORREF>>{{K, K, K}, {K, R, G}, {K, B, W}}));
    EXPECT_FALSE(BitBlt(other, 0, 0, 1, 1, memory, 0, 0, 0x00EE0086)) << "only SRCCOPY";
    SelectObject(other, old);
    DeleteObject(target);
    DeleteDC(other);
    SelectObject(memory, previous);
    DeleteObject(source);
}

TEST_F(GdiTest, ObjectsFollowTheSelectionRules) {
    const HBITMAP bitmap = CreateCompatibleBitmap(memory, 4, 4);
    const HDC second = CreateCompatibleDC(nullptr);
    // Keeps the context's own bitmap, which is selected back further down to release the test's
    // one.
    const HGDIOBJ firstDefault = SelectObject(memory, bitmap);
    ASSERT_NE(firstDefault, nullptr);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr) << "a bitmap is in one context at a time";
    const HDC screen = GetDC(nullptr);
    EXPECT_EQ(SelectObject(screen, bitmap), nullptr) << "only memory contexts take bitmaps";
    EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
    EXPECT_FALSE(DeleteDC(screen)) << "a window context is released, not deleted";
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

    const HPEN pen = CreatePen(PS_SOLID, 1, K);
    const HGDIOBJ defaultPen = SelectObject(memory, pen);
    // The handle returned equals the pen the first context gave up, so both contexts start with
    // the same default pen.
    EXPECT_EQ(SelectObject(second, pen), defaultPen) << "pens may be in several contexts";
    // Putting the default back is what releases the bitmap; the DeleteObject refused above
    // succeeds right after it.
    EXPECT_EQ(SelectObject(memory, firstDefault), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap)) << "gone";
    EXPECT_TRUE(DeleteObject(firstDefault)) << "a default object is never really deleted";
    // The default bitmap can still be selected after the delete call that reported success.
    EXPECT_NE(SelectObject(second, firstDefault), nullptr);

    // The pen is still selected here and in the fixture's context. Deleting this context drops one
    // selection and the next line the other, and only then is the pen deleted.
    EXPECT_TRUE(DeleteDC(second)) << "frees what was selected into it";
    SelectObject(memory, defaultPen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory));
    // The test's bitmap, its pen and both memory contexts are gone by now, so the default objects
    // do not count as live.
    EXPECT_EQ(WinApiStandIn_liveGdiObjects(), 0);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 1, 1), nullptr) << "needs a context";
}

TEST_F(GdiTest, BitmapSizesAreChecked) {
    struct Case {
        int width;
        int height;
        LONG madeWidth; // 0: refused
        DWORD error;
    };
    // A zero dimension is not an error and yields a bitmap 1 pixel wide. The last size is 2^15 *
    // 2^14 = 2^29 pixels, which at four bytes each is 2^31 bytes, one more than a signed 32-bit
    // number can hold.
    const Case cases[] = {
        {0, 5, 1, 0}, {-1, 5, 0, ERROR_INVALID_PARAMETER}, {1 << 15, 1 << 14, 0, ERROR_NOT_ENOUGH_MEMORY}};
    for (const Case& c : cases) {
        // Cleared because the accepted size must leave the error at 0, and an error from the round
        // before would otherwise still be there.
        SetLastError(0);
        const HBITMAP bitmap = CreateCompatibleBitmap(memory, c.width, c.height);
        // Zeroed so that a refused bitmap, for which GetObjectW has nothing to fill in, reads as
        // width 0.
        BITMAP size{};
        GetObjectW(bitmap, sizeof(size), &size);
        EXPECT_EQ(size.bmWidth, c.madeWidth) << c.width;
        EXPECT_EQ(GetLastError(), c.error) << c.width;
        DeleteObject(bitmap);
    }
}

TEST_F(GdiTest, FillsRectanglesAndTextAreDrawnWithTheContextState) {
    const HBITMAP bitmap = canvas(4, 3);
    // Reaches past the 4 x 3 bitmap on all four sides, so the fill has to be clipped.
    const RECT all{-5, -5, 10, 10};
    // A system colour index plus one can stand in for a brush handle; the one keeps index 0 apart
    // from a null handle. No brush is created, so none has to be deleted.
    FillRect(memory, &all, HBRUSH(UINT_PTR(COLOR_WINDOW + 1)));
    const HBRUSH brush = CreateSolidBrush(G);
    const HPEN pen = CreatePen(PS_SOLID, 1, R);
    const HGDIOBJ oldBrush = SelectObject(memory, brush);
    const HGDIOBJ oldPen = SelectObject(memory, pen);
    // The right and bottom edges are exclusive, so the red outline lies on column 3 and row 2. The
    // pen draws the border and the brush fills the inside, leaving nothing of the earlier fill
    // visible.
    Rectangle(memory, 0, 0, 4, 3);
    EXPECT_EQ(pixels(bitmap), (std::vector<std::vector<COLORREF>>{{R, R, R, R}, {R, G, G, R}, {R, R, R, R}}));

    const HFONT font = CreateFontW(-21, 0, 0, 0, FW_SEMIBOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Arial");
    const HGDIOBJ oldFont = SelectObject(memory, font);
    EXPECT_EQ(SetTextColor(memory, RGB(0, 0, 255)), K) << "black before";
    EXPECT_EQ(SetBkMode(memory, TRANSPARENT), OPAQUE);
    RECT area{0, 10, 100, 30};
    // The count of 15 ends the text after the full stop, so "xyz" must not appear in the recorded
    // call.
    EXPECT_EQ(DrawTextW(memory, L"Click to start.xyz", 15, &area, DT_SINGLELINE | DT_CENTER | DT_VCENTER), 16);
    // Held as a copy, so that it does not depend on the list of recorded calls staying as it is.
    const WinApiStandIn_GdiCall text = WinApiStandIn_gdiCalls().back();
    EXPECT_EQ(text.function, "DrawTextW");
    EXPECT_EQ(text.text, L"Click to start.");
    EXPECT_EQ(text.colour, RGB(0, 0, 255));
    EXPECT_EQ(text.mode, TRANSPARENT);
    EXPECT_EQ(text.object, HGDIOBJ(font));
    EXPECT_EQ(text.rect.top, 10);
    EXPECT_EQ(pixels(bitmap)[1][1], G) << "text is not rasterised";

    LOGFONTW described{};
    ASSERT_EQ(GetObjectW(font, sizeof(described), &described), int(sizeof(LOGFONTW)));
    EXPECT_EQ(described.lfHeight, -21);
    EXPECT_EQ(described.lfWeight, FW_SEMIBOLD);
    EXPECT_EQ(std::wstring(described.lfFaceName), L"Arial");

    // Puts back the three defaults and the context's own bitmap, so that none of the objects
    // deleted next is still selected.
    for (const HGDIOBJ old : {oldBrush, oldPen, oldFont, previous}) {
        SelectObject(memory, old);
    }
    for (const HGDIOBJ made : {HGDIOBJ(brush), HGDIOBJ(pen), HGDIOBJ(font), HGDIOBJ(bitmap)}) {
        EXPECT_TRUE(DeleteObject(made));
    }
    DeleteDC(memory);
    EXPECT_EQ(WinApiStandIn_liveGdiObjects(), 0);
}

TEST_F(GdiTest, PaintingErasesWithTheClassBackgroundAndDrawsOnTheWindow) {
    const HBRUSH blue = CreateSolidBrush(B);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"GdiTestPainted";
    windowClass.hbrBackground = blue;
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    const HWND window =
        CreateWindowExW(0, L"GdiTestPainted", L"", WS_VISIBLE, 0, 0, 3, 2, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(WinApiStandIn_windowPixels(window).empty()) << "nothing drew yet";

    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    // Covers column 0 alone. Columns 1 and 2 then show the blue of the class brush, which proves
    // that the first BeginPaint erased the whole surface.
    const RECT left{0, 0, 1, 2};
    FillRect(dc, &left, HBRUSH(UINT_PTR(COLOR_WINDOW + 1)));
    EndPaint(window, &paint);
    EXPECT_EQ(rowsOf(WinApiStandIn_windowPixels(window), 3),
              (std::vector<std::vector<COLORREF>>{{W, B, B}, {W, B, B}}));
    EXPECT_EQ(paint.rcPaint.right, 0) << "nothing was marked";

    // Invalidated with erase, the marked part is erased before the window paints.
    const RECT part{0, 1, 2, 2};
    // Marks columns 0 and 1 of row 1. Afterwards the white pixel in row 1 has turned blue while
    // the one in row 0 is still white, so the erasing keeps to the marked part.
    InvalidateRect(window, &part, TRUE);
    ASSERT_NE(BeginPaint(window, &paint), nullptr);
    EXPECT_EQ(paint.rcPaint.right, 2);
    EXPECT_EQ(paint.rcPaint.top, 1);
    EXPECT_FALSE(paint.fErase) << "already erased";
    EndPaint(window, &paint);
    EXPECT_EQ(rowsOf(WinApiStandIn_windowPixels(window), 3),
              (std::vector<std::vector<COLORREF>>{{W, B, B}, {B, B, B}}));
    EXPECT_EQ(WinApiStandIn_liveGdiObjects(), 2) << "the brush and the memory context of the fixture";
    DestroyWindow(window);
    DeleteObject(blue);
}

TEST_F(GdiTest, PrintWindowCapturesWhatTheWindowPaintsAtItsClientSize) {
    const HWND window = createWindow();
    SetWindowPos(window, nullptr, 0, 0, 4, 2, SWP_NOMOVE);
    // Paints the right half red and passes everything but WM_PAINT on to the default procedure.
    // The left half is left alone and must come out in the button face colour.
    answer() = [](const HWND target, const UINT message, const WPARAM wParam, const LPARAM lParam) -> LRESULT {
        if (message != WM_PAINT) {
            return DefWindowProcW(target, message, wParam, lParam);
        }
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(target, &paint);
        const RECT half{2, 0, 4, 2};
        const HBRUSH red = CreateSolidBrush(R);
        FillRect(dc, &half, red);
        // Can be deleted at once, since FillRect takes the brush as an argument and it is never
        // selected into the context.
        DeleteObject(red);
        EndPaint(target, &paint);
        return 0;
    };
    // Makes a paint due before the capture, so the check further down can tell whether PrintWindow
    // used it up.
    InvalidateRect(window, nullptr, FALSE);
    RECT client{};
    GetClientRect(window, &client);
    const HBITMAP capture = canvas(client.right, client.bottom);
    ASSERT_TRUE(PrintWindow(window, memory, PW_CLIENTONLY));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(pixels(capture), (std::vector<std::vector<COLORREF>>{{face, face, R, R}, {face, face, R, R}}));
    // This one WM_PAINT comes from PrintWindow, as the test runs no message loop that would
    // deliver the due one. PM_NOREMOVE below looks for that one without taking it.
    EXPECT_EQ(receivedOf(WM_PAINT).size(), 1u);
    MSG msg{};
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "its own paint is still due";

    SelectObject(memory, previous);
    EXPECT_FALSE(PrintWindow(window, memory, PW_CLIENTONLY)) << "the context has no bitmap to copy into";
    DeleteObject(capture);
}

TEST_F(GdiTest, TheScreenHasFixedCapabilities) {
    const HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    // 16 points at 96 dots per inch are 16 * 96 / 72 = 21.33 pixels, which MulDiv rounds to 21.
    // The minus sign asks for a character height instead of a cell height.
    EXPECT_EQ(-MulDiv(16, GetDeviceCaps(screen, LOGPIXELSY), 72), -21);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 0) << "released";
}

} // namespace
