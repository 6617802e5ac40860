#include "GdiTable.h"

#include <algorithm>
#include <cstdint>

namespace WinApiUi {

Gdi::Gdi() {
    GdiObject bitmap = GdiObject::makeBitmap(1, 1, RGB(0, 0, 0));
    GdiObject brush = GdiObject::make(GdiKind::BRUSH, RGB(255, 255, 255));
    GdiObject pen = GdiObject::make(GdiKind::PEN, RGB(0, 0, 0));
    GdiObject font = GdiObject::make(GdiKind::FONT);
    font.font.lfHeight = -11;
    font.font.lfWeight = FW_NORMAL;
    std::copy_n(L"System", 7, font.font.lfFaceName);
    for (GdiObject* object : {&bitmap, &brush, &pen, &font}) {
        object->isDefault = true;
    }
    defaultBitmap = add(bitmap);
    defaultBrush = add(brush);
    defaultPen = add(pen);
    defaultFont = add(font);
}

HGDIOBJ Gdi::add(GdiObject object) {
    const UINT_PTR handle = nextHandle++;
    objects[handle] = std::move(object);
    return HGDIOBJ(handle);
}

GdiObject* Gdi::object(const HGDIOBJ handle) {
    const auto found = objects.find(UINT_PTR(handle));
    return found == objects.end() ? nullptr : &found->second;
}

Context* Gdi::context(const HDC handle) {
    const auto found = contexts.find(UINT_PTR(handle));
    return found == contexts.end() ? nullptr : &found->second;
}

GdiObject* Gdi::target(const Context& context) {
    HGDIOBJ bitmap = context.bitmap;
    if (!context.memory) {
        const auto surface = surfaces.find(context.window);
        bitmap = surface == surfaces.end() ? nullptr : surface->second;
    }
    GdiObject* found = bitmap && bitmap != defaultBitmap ? object(bitmap) : nullptr;
    return found;
}

void Gdi::record(WinApiStandIn_GdiCall call) {
    calls.push_back(std::move(call));
}

Gdi& gdi() {
    static Gdi instance;
    return instance;
}

namespace {

HDC addContext(Gdi& g, Context context) {
    context.brush = g.defaultBrush;
    context.pen = g.defaultPen;
    context.font = g.defaultFont;
    if (context.memory) {
        context.bitmap = g.defaultBitmap;
    }
    const UINT_PTR handle = g.nextHandle++;
    g.contexts[handle] = context;
    return HDC(handle);
}

void releaseSelections(Gdi& g, const Context& context) {
    for (const HGDIOBJ selected : {context.bitmap, context.brush, context.pen, context.font}) {
        if (GdiObject* object = g.object(selected)) {
            --object->selections;
        }
    }
}

WinApiStandIn_GdiCall call(const char* function, const HDC dc) {
    return WinApiStandIn_GdiCall{function, dc, RECT{}, {}, 0, 0, 0, nullptr};
}

/// Bitmaps are kept to 2^28 pixels (a gigabyte), so that a mistaken size fails instead of exhausting memory.
bool fitsInMemory(const LONG width, const LONG height) {
    return std::int64_t(width) * height <= (std::int64_t(1) << 28);
}

/// Makes the window's surface match its client size, erased with its background when (re)made.
void prepareSurface(const HWND window) {
    const SIZE size = clientSize(window);
    const COLORREF background = backgroundColour(window);
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    HGDIOBJ& surface = g.surfaces[window];
    if (const GdiObject* existing = g.object(surface);
        existing && existing->width == size.cx && existing->height == size.cy) {
        return;
    }
    g.objects.erase(UINT_PTR(surface));
    surface = nullptr;
    if (fitsInMemory(size.cx, size.cy)) { // a larger window is drawn on without pixels
        GdiObject bitmap = GdiObject::makeBitmap(size.cx, size.cy, background);
        bitmap.isSurface = true;
        surface = g.add(std::move(bitmap));
    }
}

void fillSurface(const HWND window, const RECT& rect, const COLORREF colour) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    GdiObject* surface = g.object(g.surfaces[window]);
    for (LONG y = std::max(rect.top, LONG(0)); surface && y < std::min(rect.bottom, surface->height); ++y) {
        for (LONG x = std::max(rect.left, LONG(0)); x < std::min(rect.right, surface->width); ++x) {
            surface->at(x, y) = colour;
        }
    }
}

HDC windowContext(const HWND window, const char* function) {
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (window) {
        prepareSurface(window);
    }
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    const HDC dc = addContext(g, Context{false, window});
    g.record(call(function, dc));
    return dc;
}

bool releaseWindowContext(const HDC dc, const char* function) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    Context* context = g.context(dc);
    if (!context || context->memory) {
        return false;
    }
    releaseSelections(g, *context);
    g.contexts.erase(UINT_PTR(dc));
    g.record(call(function, dc));
    return true;
}

} // namespace

COLORREF backgroundColour(const HWND handle) {
    const std::shared_ptr<Window> window = findWindow(handle);
    const UINT_PTR brush = window ? UINT_PTR(window->background) : 0;
    if (brush == 0) {
        return GetSysColor(COLOR_BTNFACE);
    }
    if (brush <= COLOR_MENUBAR + 1) {
        return GetSysColor(int(brush) - 1);
    }
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    const GdiObject* object = g.object(HGDIOBJ(brush));
    return object ? object->colour : GetSysColor(COLOR_BTNFACE);
}

void releaseSurface(const HWND window) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    const auto found = g.surfaces.find(window);
    if (found != g.surfaces.end()) {
        g.objects.erase(UINT_PTR(found->second));
        g.surfaces.erase(found);
    }
}

void resetGdi() {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    std::erase_if(g.objects, [](const auto& entry) { return !entry.second.isDefault; });
    for (auto& [handle, object] : g.objects) {
        object.selections = 0;
    }
    g.contexts.clear();
    g.surfaces.clear();
    g.calls.clear();
}

} // namespace WinApiUi

using namespace WinApiUi;

std::vector<WinApiStandIn_GdiCall> WinApiStandIn_gdiCalls() {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    return g.calls;
}

int WinApiStandIn_liveGdiObjects() {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    const auto objects = std::count_if(g.objects.begin(), g.objects.end(), [](const auto& entry) {
        return !entry.second.isDefault && !entry.second.isSurface;
    });
    return int(objects + std::ptrdiff_t(g.contexts.size()));
}

std::vector<COLORREF> WinApiStandIn_windowPixels(const HWND window) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    const auto found = g.surfaces.find(window);
    const GdiObject* surface = found == g.surfaces.end() ? nullptr : g.object(found->second);
    return surface ? surface->pixels : std::vector<COLORREF>();
}

extern "C" {

HDC CreateCompatibleDC(const HDC dc) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    if (dc && !g.context(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const HDC memory = addContext(g, Context{true});
    g.record(call("CreateCompatibleDC", memory));
    return memory;
}

HBITMAP CreateCompatibleBitmap(const HDC dc, const int width, const int height) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    if (!g.context(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!fitsInMemory(width, height)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const bool empty = width == 0 || height == 0;
    const HGDIOBJ handle = g.add(GdiObject::makeBitmap(empty ? 1 : width, empty ? 1 : height, RGB(0, 0, 0)));
    WinApiStandIn_GdiCall record = call("CreateCompatibleBitmap", dc);
    record.rect = RECT{0, 0, width, height};
    record.object = handle;
    g.record(record);
    return HBITMAP(handle);
}

HGDIOBJ SelectObject(const HDC dc, const HGDIOBJ handle) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    Context* context = g.context(dc);
    GdiObject* object = g.object(handle);
    if (!context || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HGDIOBJ* slot = nullptr;
    switch (object->kind) {
    case GdiKind::BITMAP:
        // A bitmap is drawn on through one memory context at a time.
        if (!context->memory || object->isSurface ||
            (object->selections > 0 && !object->isDefault && context->bitmap != handle)) {
            return nullptr;
        }
        slot = &context->bitmap;
        break;
    case GdiKind::BRUSH:
        slot = &context->brush;
        break;
    case GdiKind::PEN:
        slot = &context->pen;
        break;
    case GdiKind::FONT:
        slot = &context->font;
        break;
    }
    const HGDIOBJ previous = std::exchange(*slot, handle);
    if (GdiObject* old = g.object(previous)) {
        --old->selections;
    }
    ++object->selections;
    WinApiStandIn_GdiCall record = call("SelectObject", dc);
    record.object = handle;
    g.record(record);
    return previous;
}

BOOL DeleteObject(const HGDIOBJ handle) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    GdiObject* object = g.object(handle);
    if (!object || object->isSurface || object->selections > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WinApiStandIn_GdiCall record = call("DeleteObject", nullptr);
    record.object = handle;
    g.record(record);
    if (!object->isDefault) {
        g.objects.erase(UINT_PTR(handle));
    }
    return TRUE;
}

BOOL DeleteDC(const HDC dc) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    Context* context = g.context(dc);
    if (!context || !context->memory) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    releaseSelections(g, *context);
    g.contexts.erase(UINT_PTR(dc));
    g.record(call("DeleteDC", dc));
    return TRUE;
}

HDC GetDC(const HWND window) {
    return windowContext(window, "GetDC");
}

int ReleaseDC(HWND, const HDC dc) {
    return releaseWindowContext(dc, "ReleaseDC") ? 1 : 0;
}

int GetDeviceCaps(const HDC dc, const int index) {
    {
        Gdi& g = gdi();
        std::lock_guard guard(g.lock);
        if (!g.context(dc)) {
            return 0;
        }
    }
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case HORZRES:
        return SCREEN_WIDTH;
    case VERTRES:
        return SCREEN_HEIGHT;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    default:
        return 0;
    }
}

HBRUSH CreateSolidBrush(const COLORREF colour) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    const HGDIOBJ handle = g.add(GdiObject::make(GdiKind::BRUSH, colour));
    WinApiStandIn_GdiCall record = call("CreateSolidBrush", nullptr);
    record.colour = colour;
    record.object = handle;
    g.record(record);
    return HBRUSH(handle);
}

HPEN CreatePen(const int style, const int width, const COLORREF colour) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    GdiObject pen = GdiObject::make(GdiKind::PEN, colour);
    pen.penStyle = style;
    const HGDIOBJ handle = g.add(pen);
    WinApiStandIn_GdiCall record = call("CreatePen", nullptr);
    record.colour = colour;
    record.mode = width;
    record.object = handle;
    g.record(record);
    return HPEN(handle);
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    GdiObject object = GdiObject::make(GdiKind::FONT);
    object.font = *font;
    object.font.lfFaceName[LF_FACESIZE - 1] = L'\0';
    const HGDIOBJ handle = g.add(object);
    WinApiStandIn_GdiCall record = call("CreateFontIndirectW", nullptr);
    record.text = object.font.lfFaceName;
    record.mode = font->lfHeight;
    record.object = handle;
    g.record(record);
    return HFONT(handle);
}

HFONT CreateFontW(const int height, const int width, const int escapement, const int orientation, const int weight,
                  const DWORD italic, const DWORD underline, const DWORD strikeOut, const DWORD charSet,
                  const DWORD outPrecision, const DWORD clipPrecision, const DWORD quality, const DWORD pitchAndFamily,
                  const LPCWSTR face) {
    LOGFONTW font{height,
                  width,
                  escapement,
                  orientation,
                  weight,
                  BYTE(italic),
                  BYTE(underline),
                  BYTE(strikeOut),
                  BYTE(charSet),
                  BYTE(outPrecision),
                  BYTE(clipPrecision),
                  BYTE(quality),
                  BYTE(pitchAndFamily),
                  {}};
    copyText(face ? face : L"", font.lfFaceName, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

int GetObjectW(const HGDIOBJ handle, const int size, const LPVOID buffer) {
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    const GdiObject* object = g.object(handle);
    if (!object) {
        return 0;
    }
    if (object->kind == GdiKind::BITMAP) {
        if (!buffer) {
            return int(sizeof(BITMAP));
        }
        if (size < int(sizeof(BITMAP))) {
            return 0;
        }
        *static_cast<BITMAP*>(buffer) = BITMAP{0, object->width, object->height, object->width * 4, 1, 32, nullptr};
        return int(sizeof(BITMAP));
    }
    if (object->kind == GdiKind::FONT) {
        if (!buffer) {
            return int(sizeof(LOGFONTW));
        }
        if (size < int(sizeof(LOGFONTW))) {
            return 0;
        }
        *static_cast<LOGFONTW*>(buffer) = object->font;
        return int(sizeof(LOGFONTW));
    }
    return 0;
}

HDC BeginPaint(const HWND handle, PAINTSTRUCT* paint) {
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window || !paint) {
        return nullptr;
    }
    const bool erase = window->paintPending && window->erasePending;
    const RECT update = window->paintPending ? window->updateRect : RECT{};
    window->paintPending = false;
    window->erasePending = false;
    window->updateRect = RECT{};
    const HDC dc = windowContext(handle, "BeginPaint");
    if (erase) {
        fillSurface(handle, update, backgroundColour(handle));
    }
    *paint = PAINTSTRUCT{dc, FALSE, update, FALSE, FALSE, {}};
    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    g.calls.back().rect = update;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    return paint && releaseWindowContext(paint->hdc, "EndPaint") ? TRUE : FALSE;
}

BOOL PrintWindow(const HWND handle, const HDC dc, UINT) {
    const std::shared_ptr<Window> window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    {
        Gdi& g = gdi();
        std::lock_guard guard(g.lock);
        const Context* context = g.context(dc);
        if (!context || !g.target(*context)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    // The window paints its whole client area afresh; what it had marked to be painted stays marked.
    const SIZE size = clientSize(handle);
    prepareSurface(handle);
    fillSurface(handle, RECT{0, 0, size.cx, size.cy}, backgroundColour(handle));
    const bool pending = window->paintPending;
    const bool erasePending = window->erasePending;
    const RECT update = window->updateRect;
    window->paintPending = true;
    window->erasePending = false;
    window->updateRect = RECT{0, 0, size.cx, size.cy};
    SendMessageW(handle, WM_PAINT, 0, 0);
    window->paintPending = pending;
    window->erasePending = erasePending;
    window->updateRect = update;

    Gdi& g = gdi();
    std::lock_guard guard(g.lock);
    GdiObject* destination = g.context(dc) ? g.target(*g.context(dc)) : nullptr;
    const GdiObject* source = g.object(g.surfaces[handle]);
    if (!destination || !source) {
        SetLastError(ERROR_INVALID_HANDLE); // the context went away while the window painted
        return FALSE;
    }
    copyPixels(*destination, 0, 0, size.cx, size.cy, *source, 0, 0);
    WinApiStandIn_GdiCall record = call("PrintWindow", dc);
    record.rect = RECT{0, 0, size.cx, size.cy};
    g.record(record);
    return TRUE;
}

} // extern "C"
