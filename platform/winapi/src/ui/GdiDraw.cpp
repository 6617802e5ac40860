#include "GdiTable.h"

#include <algorithm>
#include <cstdint>

namespace WinApiUi {
namespace {

WinApiStandIn_GdiCall call(const char* function, const HDC dc, const RECT& rect) {
    return WinApiStandIn_GdiCall{function, dc, rect, {}, 0, 0, 0, nullptr};
}

void fill(GdiObject* bitmap, const RECT& rect, const COLORREF colour) {
    if (!bitmap) {
        return;
    }
    for (LONG y = std::max(rect.top, LONG(0)); y < std::min(rect.bottom, bitmap->height); ++y) {
        for (LONG x = std::max(rect.left, LONG(0)); x < std::min(rect.right, bitmap->width); ++x) {
            bitmap->at(x, y) = colour;
        }
    }
}

/// The layout of an uncompressed DIB, or nothing when the header describes none this stand-in handles.
struct DibLayout {
    LONG width;
    LONG height;
    bool bottomUp;
    int bytesPerPixel;
    size_t rowBytes;

    /// Memory offset of pixel (x, y), y counted from the top of the image.
    size_t offset(const LONG x, const LONG y) const {
        const LONG row = bottomUp ? height - 1 - y : y;
        return size_t(row) * rowBytes + size_t(x) * size_t(bytesPerPixel);
    }
    /// The image row (from the top) that DIB row `dibRow` (memory order) holds.
    LONG imageRow(const LONG dibRow) const { return bottomUp ? height - 1 - dibRow : dibRow; }
};

bool layoutOf(const BITMAPINFO* info, DibLayout& layout) {
    if (!info) {
        return false;
    }
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biCompression != BI_RGB ||
        (header.biBitCount != 24 && header.biBitCount != 32) || header.biWidth <= 0 || header.biHeight == 0) {
        return false;
    }
    layout.width = header.biWidth;
    layout.height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    layout.bottomUp = header.biHeight > 0;
    layout.bytesPerPixel = header.biBitCount / 8;
    layout.rowBytes = (size_t(layout.width) * header.biBitCount + 31) / 32 * 4; // rows end on a 4-byte boundary
    return true;
}

/// The source index sampled for destination step i of `steps` over `span` source pixels: the pixel under the
/// centre of the destination pixel.
LONG sample(const LONG i, const LONG steps, const LONG span) {
    return LONG((std::int64_t(i) * 2 + 1) * span / (std::int64_t(steps) * 2));
}

} // namespace

void copyPixels(GdiObject& destination, const LONG x, const LONG y, const LONG width, const LONG height,
                const GdiObject& source, const LONG sourceX, const LONG sourceY) {
    // Through a copy, so that overlapping blocks of one bitmap come out as if read before any write.
    const std::vector<COLORREF> from = source.pixels;
    for (LONG row = 0; row < height; ++row) {
        for (LONG column = 0; column < width; ++column) {
            const LONG sx = sourceX + column;
            const LONG sy = sourceY + row;
            if (source.contains(sx, sy) && destination.contains(x + column, y + row)) {
                destination.at(x + column, y + row) = from[size_t(sy) * size_t(source.width) + size_t(sx)];
            }
        }
    }
}

} // namespace WinApiUi

using namespace WinApiUi;

extern "C" {

int FillRect(const HDC dc, const RECT* rect, const HBRUSH brush) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    Context* context = g.context(dc);
    const UINT_PTR value = UINT_PTR(brush);
    const GdiObject* object = g.object(brush);
    const bool systemColour = value > 0 && value <= COLOR_MENUBAR + 1;
    if (!context || !rect || (!systemColour && (!object || object->kind != GdiKind::BRUSH))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const COLORREF colour = systemColour ? GetSysColor(int(value) - 1) : object->colour;
    fill(g.target(*context), *rect, colour);
    WinApiStandIn_GdiCall record = call("FillRect", dc, *rect);
    record.colour = colour;
    record.object = brush;
    g.record(record);
    return 1;
}

BOOL Rectangle(const HDC dc, const int left, const int top, const int right, const int bottom) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    Context* context = g.context(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const GdiObject* brush = g.object(context->brush);
    const GdiObject* pen = g.object(context->pen);
    GdiObject* target = g.target(*context);
    fill(target, RECT{left, top, right, bottom}, brush->colour);
    if (pen->penStyle != PS_NULL) {
        fill(target, RECT{left, top, right, top + 1}, pen->colour);
        fill(target, RECT{left, bottom - 1, right, bottom}, pen->colour);
        fill(target, RECT{left, top, left + 1, bottom}, pen->colour);
        fill(target, RECT{right - 1, top, right, bottom}, pen->colour);
    }
    WinApiStandIn_GdiCall record = call("Rectangle", dc, RECT{left, top, right, bottom});
    record.colour = brush->colour;
    record.object = context->pen;
    g.record(record);
    return TRUE;
}

COLORREF SetTextColor(const HDC dc, const COLORREF colour) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    Context* context = g.context(dc);
    if (!context) {
        return CLR_INVALID;
    }
    WinApiStandIn_GdiCall record = call("SetTextColor", dc, RECT{});
    record.colour = colour;
    g.record(record);
    return std::exchange(context->textColour, colour);
}

COLORREF SetBkColor(const HDC dc, const COLORREF colour) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    Context* context = g.context(dc);
    if (!context) {
        return CLR_INVALID;
    }
    WinApiStandIn_GdiCall record = call("SetBkColor", dc, RECT{});
    record.colour = colour;
    g.record(record);
    return std::exchange(context->backColour, colour);
}

int SetBkMode(const HDC dc, const int mode) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    Context* context = g.context(dc);
    if (!context || (mode != TRANSPARENT && mode != OPAQUE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WinApiStandIn_GdiCall record = call("SetBkMode", dc, RECT{});
    record.mode = mode;
    g.record(record);
    return std::exchange(context->backMode, mode);
}

int SetStretchBltMode(const HDC dc, const int mode) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    Context* context = g.context(dc);
    if (!context || mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WinApiStandIn_GdiCall record = call("SetStretchBltMode", dc, RECT{});
    record.mode = mode;
    g.record(record);
    return std::exchange(context->stretchMode, mode);
}

int DrawTextW(const HDC dc, const LPCWSTR text, const int count, RECT* rect, const UINT format) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    Context* context = g.context(dc);
    if (!context || !rect || (!text && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::wstring drawn = count < 0 ? std::wstring(text) : std::wstring(text, size_t(count));
    WinApiStandIn_GdiCall record = call("DrawTextW", dc, *rect);
    record.text = drawn;
    record.format = format;
    record.colour = context->textColour;
    record.mode = context->backMode;
    record.object = context->font;
    g.record(record);
    constexpr int LINE_HEIGHT = 16;
    const int lines = (format & DT_SINGLELINE) ? 1 : 1 + int(std::count(drawn.begin(), drawn.end(), L'\n'));
    return LINE_HEIGHT * lines;
}

BOOL BitBlt(const HDC destination, const int x, const int y, const int width, const int height, const HDC source,
            const int sourceX, const int sourceY, const DWORD rop) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    Context* to = g.context(destination);
    Context* from = g.context(source);
    if (!to || !from || rop != SRCCOPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    GdiObject* target = g.target(*to);
    const GdiObject* origin = g.target(*from);
    if (target && origin) {
        copyPixels(*target, x, y, width, height, *origin, sourceX, sourceY);
    }
    WinApiStandIn_GdiCall record = call("BitBlt", destination, RECT{x, y, x + width, y + height});
    record.format = rop;
    g.record(record);
    return TRUE;
}

int StretchDIBits(const HDC dc, const int x, const int y, const int width, const int height, const int sourceX,
                  const int sourceY, const int sourceWidth, const int sourceHeight, const void* bits,
                  const BITMAPINFO* info, const UINT usage, const DWORD rop) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    Context* context = g.context(dc);
    DibLayout dib{};
    if (!context || !bits || !layoutOf(info, dib) || usage != DIB_RGB_COLORS || rop != SRCCOPY || sourceWidth <= 0 ||
        sourceHeight <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The source rectangle in rows from the top of the image.
    const LONG sourceTop = dib.bottomUp ? dib.height - (sourceY + sourceHeight) : sourceY;
    const LONG columns = width < 0 ? -width : width;
    const LONG rows = height < 0 ? -height : height;
    const BYTE* pixels = static_cast<const BYTE*>(bits);
    if (GdiObject* target = g.target(*context)) {
        for (LONG row = 0; row < rows; ++row) {
            const LONG sy = sourceTop + sample(row, rows, sourceHeight);
            const LONG dy = height > 0 ? y + row : y - 1 - row;
            for (LONG column = 0; column < columns; ++column) {
                const LONG sx = sourceX + sample(column, columns, sourceWidth);
                const LONG dx = width > 0 ? x + column : x - 1 - column;
                if (sx < 0 || sy < 0 || sx >= dib.width || sy >= dib.height || !target->contains(dx, dy)) {
                    continue;
                }
                const BYTE* pixel = pixels + dib.offset(sx, sy);
                target->at(dx, dy) = RGB(pixel[2], pixel[1], pixel[0]);
            }
        }
    }
    WinApiStandIn_GdiCall record = call("StretchDIBits", dc, RECT{x, y, x + width, y + height});
    record.format = rop;
    record.mode = context->stretchMode;
    g.record(record);
    return sourceHeight;
}

int GetDIBits(const HDC dc, const HBITMAP bitmap, const UINT start, const UINT lines, const LPVOID bits,
              BITMAPINFO* info, const UINT usage) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    const GdiObject* object = g.object(bitmap);
    if (!g.context(dc) || !object || object->kind != GdiKind::BITMAP || !info || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER& header = info->bmiHeader;
    if (!bits) {
        header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                                  object->width,
                                  object->height,
                                  1,
                                  32,
                                  BI_RGB,
                                  DWORD(object->width * object->height * 4),
                                  0,
                                  0,
                                  0,
                                  0};
        return object->height;
    }
    DibLayout dib{};
    if (!layoutOf(info, dib) || dib.width != object->width || dib.height != object->height) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BYTE* out = static_cast<BYTE*>(bits);
    const LONG end = LONG(std::min<std::int64_t>(std::int64_t(start) + lines, dib.height));
    for (LONG dibRow = LONG(std::min<UINT>(start, UINT(dib.height))); dibRow < end; ++dibRow) {
        BYTE* row = out + size_t(dibRow - LONG(start)) * dib.rowBytes;
        std::fill_n(row, dib.rowBytes, BYTE(0));
        const LONG imageRow = dib.imageRow(dibRow);
        for (LONG column = 0; column < dib.width; ++column) {
            const COLORREF colour = object->pixels[size_t(imageRow) * size_t(dib.width) + size_t(column)];
            BYTE* pixel = row + size_t(column) * size_t(dib.bytesPerPixel);
            pixel[0] = GetBValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetRValue(colour);
        }
    }
    return std::max(LONG(0), end - LONG(std::min<UINT>(start, UINT(dib.height))));
}

} // extern "C"
