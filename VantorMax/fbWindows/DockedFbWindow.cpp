/*
 * Shows an interactive render inside a 3ds Max viewport and turns mouse and key input there into
 * picking, menus, copies and restarts. One process-wide state links the view window that 3ds Max
 * creates with the render window made for each session. beginRender sets the core that owns the
 * view and endRender clears it; painting, picking and resizing look at that owner first and fall
 * back to a placeholder or do nothing without one. The window class must be registered before 3ds
 * Max can create the view.
 */
#include "VantorMax/fbWindows/DockedFbWindow.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/RenderHandler.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/fbWindows/MaxFbCallbacks.h"
#include "VantorMax/fbWindows/WxCustomFbWindow.h"
#include "VantorMax/maxApi/VantorFp.h"
#include "VantorMax/maxApi/VantorMax.h"

#include "VantorMaxShared/ClassDesc.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/thread/Timer.h"
#include "tulmar/win/GdiUtils.h"
#include "tulmar/win/PopupMenu.h"
#include "tulmarwx/Clipboard.h"
#include "tulmarwx/MessageDialog.h"
#include "vantor/core/IRenderingCore.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

const wchar_t* const CLASS_NAME = L"VantorDockedFbWindowClass";
constexpr i32 TITLE_TEXT = 968;
constexpr i32 LOGO_RESOURCE = 2394;
constexpr i32 BUTTON_WIDTH = 128;
constexpr i32 BUTTON_HEIGHT = 32;
constexpr i32 TITLE_HEIGHT = 20;
constexpr i64 CLICK_PERIOD_MS = 5000;
constexpr i32 KEY_COPY = 67;
constexpr i32 KEY_VIEW_MENU = 86;
constexpr int REPAINT_NOTIFICATIONS[] = {21, 22, 143};
// Painting and the clipboard copy both fetch with these flags, so the copied image has the colour
// mapping and stamp seen on screen.
constexpr u32 FETCH_FLAGS = FetchFlag::MULTITHREADED | FetchFlag::COLOR_MAPPING | FetchFlag::RENDER_STAMP |
                            FetchFlag::SANITIZE;

/// Everything about the docked viewport, process-wide and main-thread only.
struct DockedWindowState {
    // Set only after CreateWindowExW returns, so messages sent during creation still find the old
    // value here; the window procedure therefore works with its own handle argument.
    HWND window = nullptr;
    bool hover = false;
    // True while a menu opened from this window is up. It keeps the title strip and the button
    // painted after the mouse has left the window for the menu.
    bool menu = false;
    // Converted image bytes, kept between paints so that a repaint of the same size allocates
    // nothing.
    std::vector<u8> pixels;
    HDC memoryDc = nullptr;
    HBITMAP backBuffer = nullptr;
    Pixel backBufferSize;
    // Not owned. Null means that no render is shown here, so each user must test it before use.
    IRenderingCore* owner = nullptr;
    // Weak, so this process-wide state doesn't keep a scene look-up alive after its session; users
    // lock it for the length of a call.
    WeakPtr<ISceneLookup> pickResolver;
    WeakPtr<ISceneLookup> focusSetter;
    HBITMAP logo = nullptr;
    HFONT font = nullptr;
    COLORREF background = 0;
    COLORREF text = 0;
};

DockedWindowState& state() {
    static DockedWindowState instance;
    return instance;
}

// 3ds Max is given the address of this object, and unregistering must pass the same one, hence a
// single static instance.
DockedWin32Window& viewWindow() {
    static DockedWin32Window instance;
    return instance;
}

// It starts expired, so a button release with no earlier press in this window doesn't count as a
// click.
Timer& clickTimer() {
    static Timer timer(CLICK_PERIOD_MS, Timer::START_EXPIRED);
    return timer;
}

void invalidate() {
    if (state().window != nullptr) {
        InvalidateRect(state().window, nullptr, TRUE);
    }
}

void onRepaintNotification(void*, NotifyInfo*) {
    invalidate();
}

Pixel clientSize(const HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// The two halves are read as signed 16-bit numbers, because client coordinates can be negative: a
// low word of 0xFFFF becomes -1, not 65535.
Pixel pointOf(const LPARAM lParam) {
    return {i32(i16(lParam & 0xFFFF)), i32(i16((lParam >> 16) & 0xFFFF))};
}

// Painting and picking both get their geometry here, so a click is mapped with the same rules that
// drew the image. Without an owner the placement has drawImage false, which leads to the
// placeholder.
DockedPlacement placementOf(const HWND window) {
    IRenderingCore* const owner = state().owner;
    if (owner == nullptr) {
        return dockedPlacement(clientSize(window), NONE, 1.f);
    }
    return dockedPlacement(clientSize(window), owner->getFrameBuffer()->getSize(),
                           owner->getSettings()->getProperty(SettingId::FRAME_BUFFER_DIVIDER).asFloat());
}

void openViewMenu(const HWND window, const Pixel& point) {
    state().menu = true;
    GetCOREInterface()->PutUpViewMenu(window, POINT{point.x, point.y});
    state().menu = false;
}

// Not a pure test: a hit also opens the view menu. True tells the caller that the click is used up
// and must not pick as well.
bool hitSwitchViewportButton(const HWND window, const Pixel& point) {
    RECT client{};
    GetClientRect(window, &client);
    if (!isSwitchButtonZone(client, point)) {
        return false;
    }
    openViewMenu(window, point);
    return true;
}

struct DockedPick {
    PickObjectResult pick;
    PickedNode found;
};

// Maps the click to a frame-buffer pixel, asks the frame buffer what was hit there, then lets the
// scene look-up find the node. It answers none if any step fails: no owner, no drawn image under
// the point, no hit, or a look-up that is already gone.
Optional<DockedPick> pickDockedPixel(const HWND window, const Pixel& point) {
    IRenderingCore* const owner = state().owner;
    if (owner == nullptr) {
        return NONE;
    }
    const Optional<Pixel> pixel = dockedPixelAt(placementOf(window), point);
    if (!pixel) {
        return NONE;
    }
    const Optional<PickHit> hit = owner->getFrameBuffer()->pick(*pixel);
    if (!hit) {
        return NONE;
    }
    const SharedPtr<ISceneLookup> resolver = state().pickResolver.lock();
    if (!resolver) {
        return NONE;
    }
    // The hit goes on whole: the focus distance the look-up answers is the hit's own.
    PickObjectResult pick = *hit;
    pick.hit = true;
    return DockedPick{pick, resolver->findPickedNode(pick)};
}

void copyDockedImageToClipboard() {
    IRenderingCore* const owner = state().owner;
    if (owner == nullptr) {
        return;
    }
    const Expected<PixelRows> rows = owner->getFrameBuffer()->copyImage(FrameBufferChannel::BEAUTY, FETCH_FLAGS);
    BitmapImpl<Rgb> image;
    // If the fetch fails, the empty image still goes to setClipboardData, whose answer alone
    // decides whether the error dialog appears.
    if (rows) {
        image = BitmapImpl<Rgb>(rows->width, rows->height);
        for (i32 y = 0; y < rows->height; ++y) {
            std::copy(rows->row(y), rows->row(y) + rows->width, image.data() + i64(y) * rows->width);
        }
    }
    if (!Wx::setClipboardData(image, 2)) {
        Wx::showOkDialog(GetCOREInterface()->GetMAXHWnd(), u"Vantor error",
                         u"Unable to copy the image into the clipboard.\nPlease, contact Vantor support about this "
                         u"issue.",
                         1);
    }
}

void copyDockedImageToMax() {
    IRenderingCore* const owner = state().owner;
    if (owner == nullptr) {
        return;
    }
    // No render output here, so no dummy device either.
    showCopyInMax(*owner->getFrameBuffer(), FrameBufferChannel::BEAUTY, nullptr);
}

// Without an owner, or on the "Switch viewport" button, the 3ds Max view menu opens instead.
// Elsewhere the menu starts with a focus entry only if the click picked something.
void showDockedContextMenu(const HWND window, const Pixel& point) {
    if (state().owner == nullptr) {
        openViewMenu(window, point);
        return;
    }
    if (hitSwitchViewportButton(window, point)) {
        return;
    }
    Stack<PopupMenuItem> items;
    if (const Optional<DockedPick> picked = pickDockedPixel(window, point)) {
        if (picked->found.focusDistance) {
            // The entry holds the weak look-up and copies of the pick and distance, so it depends
            // neither on this function's locals nor on the look-up still being there when the user
            // chooses it.
            items.push({u"Set focus to this point", [focus = state().focusSetter, pick = picked->pick,
                                                      distance = *picked->found.focusDistance] {
                            if (const SharedPtr<ISceneLookup> setter = focus.lock()) {
                                setter->setCameraFocusFromPick(distance, pick);
                            }
                        }});
        } else {
            // The pick gave no focus distance, so the entry only explains why and carries an empty
            // function.
            items.push({u"Setting focus requires perspective camera", Function<void()>()});
        }
    }
    items.push({u"Copy to clipboard", [] { copyDockedImageToClipboard(); }});
    items.push({u"Copy to max", [] { copyDockedImageToMax(); }});
    items.push({u"Stop", [] { endActiveRender(); }});
    items.push({u"Restart", [] { reparseInteractive(); }});
    state().menu = true;
    doPopupMenu(items, WindowHandle(window));
    state().menu = false;
}

// The rectangle is taken by value because DrawTextW wants a writable one. DT_VCENTER works only
// together with DT_SINGLELINE, so the text must stay on one line.
void drawCentredText(const HDC dc, const String& text, RECT rect) {
    DrawTextW(dc, text.toWide().c_str(), -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void paintPlaceholder(const HDC dc, const RECT& client, const Pixel& size) {
    DockedWindowState& s = state();
    const HBRUSH brush = CreateSolidBrush(s.background);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    SelectObject(dc, s.font);
    SetTextColor(dc, s.text);
    SetBkMode(dc, TRANSPARENT);
    RECT textRect = client;
    // Pushes the text below the logo. In an 800 x 500 client the text area starts at 200 and its
    // centre is at 350, while the logo, centred at 166 with a half side of 125, ends at 291.
    textRect.top += i32(0.4 * f64(client.top + client.bottom));
    // The cast gives null when another renderer is active, which selects the text asking the user
    // to switch.
    auto* active = dynamic_cast<VantorMax*>(GetCOREInterface()->GetCurrentRenderer(true));
    drawCentredText(dc, dockedPlaceholderText(active != nullptr, s.owner != nullptr || isRenderInProgress()),
                    textRect);
    const i32 half = dockedLogoHalfSide(size);
    if (half > 0) {
        const i32 cx = (client.left + client.right) / 2;
        const i32 cy = (client.top + client.bottom) / 3;
        WinApi::GdiUtils::drawBitmap(dc, s.logo, RECT{cx - half, cy - half, cx + half, cy + half});
    }
}

void paintImage(const HDC dc, const DockedPlacement& placement, const Pixel& size) {
    DockedWindowState& s = state();
    const IFrameBuffer& frameBuffer = *s.owner->getFrameBuffer();
    const Expected<PixelRows> rows = frameBuffer.getPixels(FrameBufferChannel::BEAUTY, frameBuffer.getImageRect(),
                                                           FetchFlag::MULTITHREADED | FETCH_FLAGS);
    const HBRUSH brush = CreateSolidBrush(s.background);
    const RECT client{0, 0, size.x, size.y};
    // The whole client is filled before the fetch result is tested, so the letterbox borders and a
    // failed fetch both show the background instead of the back buffer's old content.
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    if (!rows) {
        return;
    }
    convertDockedPixels(*rows, s.pixels);
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = placement.frameBuffer.x;
    header.bmiHeader.biHeight = placement.frameBuffer.y;
    header.bmiHeader.biPlanes = 1;
    // Rows of 32-bit pixels are always a multiple of four bytes long, so the buffer needs no
    // padding between rows. With BI_RGB the fourth byte is ignored, which is why the conversion
    // may leave it unset.
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, COLORONCOLOR);
    // The target is the client less both borders. With a client height of 600 and y0 of 75, the
    // image is drawn 450 pixels high.
    StretchDIBits(dc, placement.x0, placement.y0, size.x - 2 * placement.x0, size.y - 2 * placement.y0, 0, 0,
                  placement.frameBuffer.x, placement.frameBuffer.y, s.pixels.data(), &header, DIB_RGB_COLORS, SRCCOPY);
}

// Runs after the image or placeholder, which would otherwise cover it. The strip and button need
// no owner; the title's suffix and the FPS text come from the owner's settings and are left out
// without one.
void paintOverlays(const HDC dc, const Pixel& size) {
    DockedWindowState& s = state();
    const ISettings* settings = s.owner != nullptr ? s.owner->getSettings().get() : nullptr;
    if (s.hover || s.menu) {
        SelectObject(dc, s.font);
        SetTextColor(dc, 0);
        SetBkMode(dc, TRANSPARENT);
        String title(u"Vantor Interactive rendering");
        const String extra = settings != nullptr ? settings->getProperty(TITLE_TEXT).asString() : String();
        if (!extra.isEmpty()) {
            title += String(u" - ") + extra;
        }
        drawCentredText(dc, title, RECT{0, 0, size.x, TITLE_HEIGHT});
        const HPEN pen = CreatePen(PS_SOLID, 1, 0);
        const HBRUSH fill = CreateSolidBrush(s.background);
        const HGDIOBJ oldPen = SelectObject(dc, pen);
        const HGDIOBJ oldBrush = SelectObject(dc, fill);
        Rectangle(dc, size.x - BUTTON_WIDTH, 0, size.x, BUTTON_HEIGHT);
        // The old pen and brush go back before the deletes, because GDI objects must not be
        // deleted while selected into a device context.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(fill);
        SetTextColor(dc, s.text);
        drawCentredText(dc, u"Switch viewport", RECT{size.x - BUTTON_WIDTH, 0, size.x, BUTTON_HEIGHT});
    }
    if (settings != nullptr && settings->getProperty(SettingId::INTERACTIVE_SHOW_FPS).asBool()) {
        SetBkMode(dc, OPAQUE);
        // COLORREF keeps red in the lowest byte, so this is pure red.
        SetTextColor(dc, 0x0000FF);
        RECT corner{0, 0, size.x, size.y};
        const String fps = String(u"FPS: ") + String::fromInt(interactiveStatistics().rendersPerSecond.load());
        DrawTextW(dc, fps.toWide().c_str(), -1, &corner, DT_SINGLELINE | DT_LEFT | DT_TOP);
    }
}

// Draws everything into a memory bitmap and copies it to the window in one step, so the user
// doesn't see the fill, image and overlays appear one after another. The bitmap is kept until the
// client size changes.
void paintDockedWindow(const HWND window) {
    DockedWindowState& s = state();
    const Pixel size = clientSize(window);
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    if (s.memoryDc == nullptr || size != s.backBufferSize) {
        if (s.memoryDc != nullptr) {
            DeleteDC(s.memoryDc);
            DeleteObject(s.backBuffer);
        }
        // Made from the window's context: a new memory context holds a monochrome bitmap, and one
        // compatible with it would have no colours.
        s.backBuffer = CreateCompatibleBitmap(dc, size.x, size.y);
        s.memoryDc = CreateCompatibleDC(dc);
        s.backBufferSize = size;
    }
    const HGDIOBJ previous = SelectObject(s.memoryDc, s.backBuffer);
    const DockedPlacement placement = placementOf(window);
    const RECT client{0, 0, size.x, size.y};
    if (placement.drawImage) {
        paintImage(s.memoryDc, placement, size);
    } else {
        paintPlaceholder(s.memoryDc, client, size);
    }
    paintOverlays(s.memoryDc, size);
    BitBlt(dc, 0, 0, size.x, size.y, s.memoryDc, 0, 0, SRCCOPY);
    SelectObject(s.memoryDc, previous);
    EndPaint(window, &paint);
}

void trace(const char16_t* text, const i32 line) {
    DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::MyCustomWindowProc", u"fbWindows/DockedFbWindow", line,
                                text);
}

} // namespace

// The image is drawn only if the frame buffer fits the client size divided by k and matches it on
// at least one side. For an 800 x 600 client and k 2 the expected size is 400 x 300: a 400 x 225
// buffer is drawn with x0 0 and y0 75, while a 300 x 200 one, such as a render from before a
// resize, gives the placeholder.
DockedPlacement dockedPlacement(const Pixel& client, const Optional<Pixel>& frameBuffer, const f32 k) {
    DockedPlacement placement;
    if (!frameBuffer) {
        return placement;
    }
    placement.k = k;
    placement.frameBuffer = *frameBuffer;
    const i32 expectedWidth = i32(f32(client.x) / k);
    const i32 expectedHeight = i32(f32(client.y) / k);
    const Pixel& fb = *frameBuffer;
    placement.drawImage = fb.x > 0 && fb.y > 0 && fb.x <= expectedWidth && fb.y <= expectedHeight &&
                          (fb.x == expectedWidth || fb.y == expectedHeight);
    placement.x0 = (client.x - i32(f32(fb.x) * k)) / 2;
    placement.y0 = (client.y - i32(f32(fb.y) * k)) / 2;
    return placement;
}

Optional<Pixel> dockedPixelAt(const DockedPlacement& placement, const Pixel& point) {
    // Written as a negated comparison so that a NaN divider is refused along with zero and
    // negative ones.
    if (!placement.drawImage || !(placement.k > 0.f)) {
        return NONE;
    }
    // floor matters at the top and left borders. With y0 75 and k 2, a click at y 74 gives -0.5,
    // which floor turns into -1 and the test below rejects; truncation would give row 0.
    const f32 px = std::floor(f32(point.x - placement.x0) / placement.k);
    const f32 py = std::floor(f32(point.y - placement.y0) / placement.k);
    // A click on the letterbox border is outside the image: it picks nothing.
    if (px < 0.f || py < 0.f || px >= f32(placement.frameBuffer.x) || py >= f32(placement.frameBuffer.y)) {
        return NONE;
    }
    return Pixel(i32(px), i32(py));
}

// The outermost pixels are partly left out: in a client 800 wide the zone covers x 673 to 799 and
// y 1 to 31.
bool isSwitchButtonZone(const RECT& client, const Pixel& point) {
    return client.right - BUTTON_WIDTH < point.x && point.x < client.right && point.y >= 1 &&
           point.y <= BUTTON_HEIGHT - 1;
}

String dockedPlaceholderText(const bool ownRendererActive, const bool frameBufferOrRendering) {
    if (!ownRendererActive) {
        return u"Select Vantor as active renderer to enable IR.";
    }
    return frameBufferOrRendering ? u"[waiting for render/resize]" : u"Click to start interactive session.";
}

i32 dockedLogoHalfSide(const Pixel& client) {
    return std::min(client.x, client.y) / 4;
}

void convertDockedPixels(const PixelRows& rows, std::vector<u8>& buffer) {
    const size_t needed = size_t(rows.width) * size_t(rows.height) * 4;
    if (needed > buffer.capacity()) {
        // Growing by at least half keeps a window that is slowly enlarged from reallocating at
        // each size: with a capacity of 1000000 bytes, a need of 1200000 reserves 1500000.
        buffer.reserve(std::max(needed, buffer.capacity() + buffer.capacity() / 2));
    }
    if (buffer.size() < needed) {
        buffer.resize(needed);
    }
    // Adding one half in double precision is exact, so truncating rounds half away from zero like lround, at a
    // fraction of its cost.
    const auto toByte = [](const f32 v) { return u8(f64(std::clamp(v, 0.f, 1.f) * 255.f) + 0.5); };
    for (i32 y = 0; y < rows.height; ++y) {
        const Rgb* row = rows.row(y);
        u8* out = buffer.data() + size_t(y) * size_t(rows.width) * 4;
        for (i32 x = 0; x < rows.width; ++x) {
            out[4 * x] = toByte(row[x].b);
            out[4 * x + 1] = toByte(row[x].g);
            out[4 * x + 2] = toByte(row[x].r);
        }
    }
}

HWND DockedWin32Window::CreateViewWindow(const HWND parent, const int x, const int y, const int w, const int h) {
    state().window = CreateWindowExW(0, CLASS_NAME, L"", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                                     moduleInstance, nullptr);
    // A new view starts with the placeholder until a beginRender claims it.
    state().owner = nullptr;
    return state().window;
}

int DockedWin32Window::DestroyViewWindow(const HWND hwnd) {
    // The render is ended first, while the window and its owner are still in place.
    if (state().owner != nullptr) {
        endActiveRender();
    }
    DestroyWindow(hwnd);
    state().window = nullptr;
    state().owner = nullptr;
    // A window closed under the mouse (its "Switch viewport" button) hears of no leave: the next one would keep the
    // hover strip and never ask for the leave notice again.
    state().hover = false;
    return 0;
}

BOOL DockedWin32Window::CanCreate() {
    return state().window == nullptr ? TRUE : FALSE;
}

int DockedWin32Window::NumberCanCreate() {
    return state().window == nullptr ? 1 : 0;
}

IPoint2 DockedWin32Window::getClientSize() {
    if (state().window == nullptr) {
        return IPoint2(0, 0);
    }
    const Pixel size = clientSize(state().window);
    return IPoint2(size.x, size.y);
}

// The constructor alone doesn't connect the window to the frame buffer, so sessions should be
// built through here. The destructor takes the callbacks off again.
SharedPtr<DockedFbWindow> DockedFbWindow::create(IRenderingCore& core, WeakPtr<ISceneLookup> lookup) {
    auto window = makeShared<DockedFbWindow>(core, std::move(lookup));
    MaxFbCallbacks::attach(*window, *core.getFrameBuffer());
    return window;
}

DockedFbWindow::DockedFbWindow(IRenderingCore& core, WeakPtr<ISceneLookup> lookup)
    : mCore(core) {
    // These are process-wide, so the look-up of the window built last serves every pick.
    state().pickResolver = lookup;
    state().focusSetter = std::move(lookup);
}

DockedFbWindow::~DockedFbWindow() {
    mCore.getFrameBuffer()->setCallbacks(nullptr);
    // Another session may have claimed the view in the meantime; its owner must stay. The core is
    // used here, so it has to outlive this object.
    if (state().owner == &mCore) {
        state().owner = nullptr;
    }
}

void DockedFbWindow::beginRender(Bitmap*) {
    state().owner = &mCore;
    invalidate();
}

void DockedFbWindow::endRender() {
    // No repaint is requested, so the last image stays visible until something else invalidates
    // the window.
    state().owner = nullptr;
}

void DockedFbWindow::refresh(const bool immediate) {
    if (state().window == nullptr) {
        return;
    }
    InvalidateRect(state().window, nullptr, TRUE);
    if (immediate) {
        // Paints before returning; otherwise the paint waits until the message loop gets to it.
        UpdateWindow(state().window);
    }
}

LRESULT CALLBACK MyCustomWindowProc(const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    DockedWindowState& s = state();
    switch (message) {
    case WM_SIZE:
        if (s.owner != nullptr) {
            const f32 k = s.owner->getSettings()->getProperty(SettingId::FRAME_BUFFER_DIVIDER).asFloat();
            const Pixel client = clientSize(window);
            Interface* const max = GetCOREInterface();
            // Divides and truncates just as dockedPlacement does, since its test wants an exact
            // match on one side. An output height of 0 passes an aspect of 0 instead of dividing
            // by it.
            const IPoint2 size = fitToOutputAspect(IPoint2(int(f32(client.x) / k), int(f32(client.y) / k)),
                                                   max->GetRendHeight() != 0
                                                       ? f32(max->GetRendWidth()) / f32(max->GetRendHeight())
                                                       : 0.f);
            RenderHandler::RestartRequest request;
            // Width goes into the low 32 bits and height into the high 32 bits. The casts through
            // u32 keep a negative value from spreading its sign into the other half.
            request.size = u64(u32(size.x)) | (u64(u32(size.y)) << 32);
            request.hasSize = true;
            forwardToActiveRenderer(request);
        }
        return 0;
    case WM_SETFOCUS:
        // While this window has the focus, 3ds Max's keyboard shortcuts are off so that key
        // presses arrive here. WM_KILLFOCUS must turn them on again.
        GetCOREInterface()->DisableAccelerators();
        trace(u"WM_SETFOCUS", 416);
        return 0;
    case WM_KILLFOCUS:
        GetCOREInterface()->EnableAccelerators();
        trace(u"WM_KILLFOCUS", 420);
        return 0;
    case WM_PAINT:
        paintDockedWindow(window);
        return 0;
    case WM_KEYDOWN:
        if (wParam == KEY_COPY) {
            copyDockedImageToMax();
        } else if (wParam == KEY_VIEW_MENU) {
            POINT cursor{};
            GetCursorPos(&cursor);
            ScreenToClient(window, &cursor);
            GetCOREInterface()->PutUpViewMenu(window, cursor);
        }
        return 0;
    case WM_MOUSEMOVE:
        // One TrackMouseEvent request yields a single leave message, so it is made on the first
        // move only and again after WM_MOUSELEAVE has cleared the flag.
        if (!s.hover) {
            TRACKMOUSEEVENT track{};
            track.cbSize = sizeof track;
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = window;
            track.dwHoverTime = 0;
            TrackMouseEvent(&track);
            s.hover = true;
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        clickTimer().restart();
        return 0;
    case WM_LBUTTONUP: {
        const Pixel point = pointOf(lParam);
        if (!isRenderInProgress()) {
            // Starts a session only if the button went down in this window less than 5000 ms ago.
            // The 3 is the type that DockedFbWindow::getType answers.
            if (!clickTimer().expired()) {
                startInteractiveByType(3);
            }
        } else if (s.owner != nullptr && !hitSwitchViewportButton(window, point)) {
            if (const Optional<DockedPick> picked = pickDockedPixel(window, point)) {
                if (picked->found.node != nullptr) {
                    selectNodesByKeyState(picked->found.node);
                }
            }
        }
        return 0;
    }
    case WM_RBUTTONUP:
        showDockedContextMenu(window, pointOf(lParam));
        return 0;
    case WM_MOUSELEAVE:
        s.hover = false;
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_DESTROY:
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool dockedFbWindowExists() {
    return state().window != nullptr;
}

IPoint2 dockedFbClientSize() {
    return DockedWin32Window::getClientSize();
}

// The window class comes first because CreateViewWindow needs it once 3ds Max knows the view. The
// colours are read only here, and before the logo, which is loaded against the background colour.
// The old logo and font are deleted first, so a repeated call doesn't leak them.
void registerDockedFbWindowClass() {
    DockedWindowState& s = state();
    // No background brush is set, so Windows doesn't erase the client before a paint; the back
    // buffer covers all of it.
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MyCustomWindowProc;
    windowClass.hInstance = moduleInstance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = CLASS_NAME;
    RegisterClassW(&windowClass);
    GetCOREInterface()->RegisterViewWindow(&viewWindow());
    for (const int code : REPAINT_NOTIFICATIONS) {
        RegisterNotification(onRepaintNotification, nullptr, code);
    }
    if (IColorManager* const colours = ColorMan()) {
        s.background = colours->GetColor(0);
        s.text = colours->GetColor(1);
    } else {
        s.background = GetSysColor(COLOR_WINDOW);
        s.text = GetSysColor(COLOR_WINDOWTEXT);
    }
    if (s.logo != nullptr) {
        DeleteObject(s.logo);
    }
    s.logo = WinApi::GdiUtils::loadBitmapFromResource(moduleInstance, LOGO_RESOURCE, s.background);
    if (s.font != nullptr) {
        DeleteObject(s.font);
    }
    const HDC screen = GetDC(nullptr);
    // 16 points turned into pixels: at 96 dpi MulDiv gives 21, so the height passed is -21.
    s.font = WinApi::GdiUtils::createFont(-MulDiv(16, GetDeviceCaps(screen, LOGPIXELSY), 72), 600, u"Arial");
    ReleaseDC(nullptr, screen);
}

void unregisterDockedFbWindowClass() {
    DockedWindowState& s = state();
    if (s.logo != nullptr) {
        DeleteObject(s.logo);
        // Cleared so that a later registration doesn't delete the same handle again.
        s.logo = nullptr;
    }
    for (const int code : REPAINT_NOTIFICATIONS) {
        // The function, parameter and code must match those given at registration for the entry to
        // be found.
        UnRegisterNotification(onRepaintNotification, nullptr, code);
    }
    GetCOREInterface()->UnRegisterViewWindow(&viewWindow());
    UnregisterClassW(CLASS_NAME, moduleInstance);
}

} // namespace Tulmar::Vantor
