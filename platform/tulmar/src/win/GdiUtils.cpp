/*
 * Wraps GDI calls that make bitmaps and fonts and paint a bitmap scaled into a rectangle. The
 * bitmap and font handles returned belong to the caller, who frees them with DeleteObject.
 * loadBitmapFromResource takes its dimensions from the PNG header through pngSize and gives a null
 * handle when that header is refused.
 */
#include "tulmar/win/GdiUtils.h"

#include <cstring>
#include <vector>

namespace Tulmar::WinApi::GdiUtils {
namespace {

/// The size a PNG image declares in its header chunk, which must come first.
bool pngSize(const BYTE* data, const DWORD size, LONG& width, LONG& height) {
    static constexpr BYTE SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The header is laid out as 8 signature bytes, a 4-byte chunk length, the chunk type at 12,
    // the width at 16 and the height at 20, so 24 bytes are the least that can be read.
    if (!data || size < 24 || std::memcmp(data, SIGNATURE, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        return false;
    }
    const auto bigEndian = [data](const int at) {
        // PNG stores numbers with the highest byte first: 00 00 01 00 is 256.
        return (DWORD(data[at]) << 24) | (DWORD(data[at + 1]) << 16) | (DWORD(data[at + 2]) << 8) | data[at + 3];
    };
    const DWORD w = bigEndian(16);
    const DWORD h = bigEndian(20);
    // A PNG dimension is at most 2^31 - 1; keep to what a bitmap can be made of.
    if (w == 0 || h == 0 || w > 0x4000 || h > 0x4000) {
        return false;
    }
    width = LONG(w);
    height = LONG(h);
    return true;
}

} // namespace

HBITMAP loadBitmapFromResource(const HINSTANCE module, const i32 id, const COLORREF background) {
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
    const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const auto* data = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
    LONG width = 0;
    LONG height = 0;
    if (!pngSize(data, resource ? SizeofResource(module, resource) : 0, width, height)) {
        return nullptr;
    }
    const HDC memory = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateCompatibleBitmap(memory, width, height);
    const HBRUSH brush = CreateSolidBrush(background);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    const RECT all{0, 0, width, height};
    FillRect(memory, &all, brush);
    // The DC gets its original bitmap back before it is deleted, so the new bitmap is no longer
    // selected anywhere when it is handed out.
    SelectObject(memory, previous);
    DeleteObject(brush);
    DeleteDC(memory);
    return bitmap;
}

HFONT createFont(const i32 height, const i32 weight, const String& face) {
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.toWide().c_str());
}

bool drawBitmap(const HDC dc, const HBITMAP bitmap, const RECT& rect) {
    BITMAP size{};
    if (!dc || !GetObjectW(bitmap, sizeof(size), &size)) {
        return false;
    }
    BITMAPINFO info{};
    // The negative height asks for rows from top to bottom. At 32 bits a pixel rows need no
    // padding, so the buffer is exactly width * height * 4 bytes.
    info.bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), size.bmWidth, -size.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> pixels(size_t(size.bmWidth) * size_t(size.bmHeight) * 4);
    // GetDIBits needs a bitmap that is not selected into a DC at the time, and answers the number
    // of rows copied; fewer than the full height counts as failure.
    if (GetDIBits(dc, bitmap, 0, UINT(size.bmHeight), pixels.data(), &info, DIB_RGB_COLORS) != size.bmHeight) {
        return false;
    }
    return StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0, size.bmWidth,
                         size.bmHeight, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY) > 0;
}

} // namespace Tulmar::WinApi::GdiUtils
