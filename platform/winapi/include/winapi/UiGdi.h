#pragma once

// Drawing: device contexts, bitmaps, brushes, pens and fonts. Included by "winapi/Ui.h".
//
// Bitmaps are CPU pixel arrays, so what is drawn can be read back (GetDIBits): fills, rectangles, BitBlt and
// StretchDIBits change pixels; text is recorded but not rasterised. Every window has a drawing surface of its
// client size, which BeginPaint and GetDC draw on. Memory contexts draw on the bitmap selected into them. Every
// drawing call is recorded (WinApiStandIn_gdiCalls in winapi/UiStandIn.h).

struct HDC__;
struct HGDIOBJ__ {};
using HDC = HDC__*;
using HGDIOBJ = HGDIOBJ__*;
// The object kinds share one handle space, as on Windows, and convert to HGDIOBJ.
struct HBITMAP__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HPEN__ : HGDIOBJ__ {};
struct HFONT__ : HGDIOBJ__ {};
using HBITMAP = HBITMAP__*;
using HBRUSH = HBRUSH__*;
using HPEN = HPEN__*;
using HFONT = HFONT__*;

#define CLR_INVALID 0xFFFFFFFF

#define BI_RGB 0
#define DIB_RGB_COLORS 0

#define SRCCOPY 0x00CC0020

// SetStretchBltMode.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4

// SetBkMode.
#define TRANSPARENT 1
#define OPAQUE 2

// CreatePen.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_NULL 5

// DrawTextW.
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_NOPREFIX 0x0800

// Font weights.
#define FW_NORMAL 400
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0
#define LF_FACESIZE 32

// GetDeviceCaps.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// PrintWindow.
#define PW_CLIENTONLY 0x00000001

/// 40 bytes. A positive height is a bottom-up image (the first row in memory is the bottom row), a negative one
/// top-down. Pixels are blue, green, red (and a fourth byte at 32 bits); rows of 24-bit images are padded to
/// four bytes.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

extern "C" {

/// A memory context (for a null `dc` or any other context). It starts with a 1 x 1 bitmap, a white brush, a
/// black pen and the default font selected.
HDC CreateCompatibleDC(HDC dc);
/// A 32-bit bitmap, black; a zero width or height gives 1 x 1, a negative one fails (ERROR_INVALID_PARAMETER), one of
/// more than 2^28 pixels too (ERROR_NOT_ENOUGH_MEMORY).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
/// Selects the object into the context and returns the one it replaces. A bitmap goes only into a memory context
/// and into one context at a time; otherwise, and for a bad handle, null.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
/// FALSE (and nothing deleted) while the object is selected into a context; the default objects are never deleted.
BOOL DeleteObject(HGDIOBJ object);
/// Only memory contexts; the objects selected into it become free.
BOOL DeleteDC(HDC dc);
/// The context drawing on the window's surface; GetDC(null) is the screen.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
/// 96 dots per inch, a 1920 x 1080 screen of 32 bits, one plane.
int GetDeviceCaps(HDC dc, int index);

HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(int style, int width, COLORREF colour);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face);
HFONT CreateFontIndirectW(const LOGFONTW* font);
/// BITMAP for a bitmap, LOGFONTW for a font; answers the bytes written (0 when `size` is too small).
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);

/// `brush` may also be a system colour index + 1, as on Windows.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
/// Fills the inside with the selected brush and draws a one-pixel outline with the selected pen (none for PS_NULL).
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
int SetStretchBltMode(HDC dc, int mode);
/// Recorded with the context's font, colours and mode; answers the text height (16 per line).
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);

/// Copies a rectangle between the contexts' surfaces (SRCCOPY only; other operations fail).
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
/// Scales (nearest pixel) an uncompressed 24- or 32-bit DIB onto the context; for a bottom-up DIB the source
/// rectangle is measured from its lower-left corner, as on Windows. A negative destination width or height mirrors
/// the image. Answers the source rows used, 0 on failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
/// Reads rows [start, start + lines) of the bitmap, counted in the DIB's row order, as a 24- or 32-bit DIB. With no
/// `bits`, fills the header with the bitmap's size at 32 bits (bottom-up) and answers nonzero.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);

/// Erases what is to be painted when it was invalidated with erase, clears the paint mark and answers the surface
/// context.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
/// Lets the window paint its whole client area (a WM_PAINT sent at once) and copies the result into the bitmap
/// selected into `dc`. The window's children are not drawn.
BOOL PrintWindow(HWND window, HDC dc, UINT flags);
}
