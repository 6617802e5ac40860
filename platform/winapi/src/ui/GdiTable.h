#pragma once

// The drawing objects and contexts behind HGDIOBJ and HDC, shared by the object functions and the drawing ones.
// Callers hold the lock while they use a record and never call window functions meanwhile.

#include "WindowTable.h"

#include <map>
#include <mutex>

namespace WinApiUi {

enum class GdiKind { BITMAP, BRUSH, PEN, FONT };

struct GdiObject {
    GdiKind kind = GdiKind::BRUSH;
    bool isDefault = false;  // selected into new contexts, never deleted
    bool isSurface = false;  // a window's surface, freed with the window
    int selections = 0;      // the contexts it is selected into
    COLORREF colour = 0;     // brush and pen
    int penStyle = PS_SOLID; // pen
    LOGFONTW font{};         // font
    LONG width = 0;          // bitmap
    LONG height = 0;
    std::vector<COLORREF> pixels; // row by row from the top

    static GdiObject make(const GdiKind kind, const COLORREF colour = 0) {
        GdiObject object;
        object.kind = kind;
        object.colour = colour;
        return object;
    }
    static GdiObject makeBitmap(const LONG width, const LONG height, const COLORREF colour) {
        GdiObject object = make(GdiKind::BITMAP);
        object.width = width;
        object.height = height;
        object.pixels.assign(size_t(width) * size_t(height), colour);
        return object;
    }

    COLORREF& at(const LONG x, const LONG y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool contains(const LONG x, const LONG y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

struct Context {
    bool memory = false;
    HWND window = nullptr; // the window whose surface a window context draws on; null for the screen
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backColour = RGB(255, 255, 255);
    int backMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
};

struct Gdi {
    std::recursive_mutex lock;
    std::map<UINT_PTR, GdiObject> objects;
    std::map<UINT_PTR, Context> contexts;
    std::map<HWND, HGDIOBJ> surfaces;
    std::vector<WinApiStandIn_GdiCall> calls;
    UINT_PTR nextHandle = 0x1000;
    HGDIOBJ defaultBitmap = nullptr;
    HGDIOBJ defaultBrush = nullptr;
    HGDIOBJ defaultPen = nullptr;
    HGDIOBJ defaultFont = nullptr;

    Gdi();
    HGDIOBJ add(GdiObject object);
    GdiObject* object(HGDIOBJ handle);
    Context* context(HDC handle);
    /// The bitmap a context draws on: the one selected into a memory context or the window's surface; null for
    /// the screen and for the 1 x 1 default bitmap.
    GdiObject* target(const Context& context);
    void record(WinApiStandIn_GdiCall call);
};

Gdi& gdi();

/// Copies a width x height block from (sourceX, sourceY) of `source` to (x, y) of `destination`, clipped to both.
void copyPixels(GdiObject& destination, LONG x, LONG y, LONG width, LONG height, const GdiObject& source, LONG sourceX,
                LONG sourceY);

} // namespace WinApiUi
