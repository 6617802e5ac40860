/*
 * Displays a zoomable, scrollable image on a child canvas and reports mouse positions in both
 * display and image pixels. The thumb positions of the two scroll bars are the only record of the
 * scroll offset; painting, hit testing and dragging all read them. Whatever moves the thumbs must
 * then call onScrolled(), which shifts the pixels already in the back bitmap and has
 * onCanvasPaint() request only the uncovered strips from the display function. A delayed full
 * repaint follows. Zoom changes go through setZoomLevel(), which lays the window out again before
 * it places the thumbs.
 */
#include "gui/components/DrawPanel.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/PixelProbe.h"
#include "tulmarwx/WindowUtils.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/region.h>

#include <algorithm>

namespace Tulmar::Vantor::Wx {

namespace {

// Levels are exponents of two, so this range spans zoom factors from 1/32 to 32.
constexpr i32 MIN_ZOOM_LEVEL = -5;
constexpr i32 MAX_ZOOM_LEVEL = 5;
/// Display pixels per page of the scroll bars.
constexpr i32 SCROLL_PAGE = 15;
/// The full repaint comes this long after the last scroll or resize.
constexpr i64 SETTLE_REPAINT_MS = 50;

const char16_t* const NAN_MESSAGE =
    u"ERROR: The pixel contains NaN (Not a Number) value.\nThis is due to internal error or missing check inside "
    u"Vantor Image Editor.\nPlease contact our support and send us this image. We can fix these\nproblems promptly if "
    u"we have the image where it happens.";

/// Measured once, from the first horizontal bar laid out: every bar of the process has the same thickness.
i32 scrollBarThickness = 0;

// A missing image and an empty one are treated alike: painting fills the area with a plain
// rectangle and the probe reads zeros.
bool hasPixels(const Optional<BitmapImpl<Rgb, 0>>& image) {
    return image && !image->isEmpty();
}

String pixelText(const Pixel& p) {
    return String::fromInt(p.x) + u", " + String::fromInt(p.y);
}

/// The probe's screen position for the pointer's: below and right of it, or on the other side where the display ends
/// there, and never off its top or left edge. Not under the pointer: a window there takes it from the canvas, whose
/// leave event would hide the probe at once.
wxPoint probePosition(const wxPoint& pointer, const wxSize& probeSize) {
    const i32 gap = Tulmar::Wx::scaleByDpi(16);
    wxPoint position = pointer + wxPoint(gap, gap);
    const i32 display = wxDisplay::GetFromPoint(pointer);
    // Without a display under the pointer there are no edges to keep to, so the plain offset is
    // used.
    if (display == wxNOT_FOUND) {
        return position;
    }
    const wxRect area = wxDisplay(u32(display)).GetClientArea();
    // GetRight() is the last column inside the area, hence the + 1. With a gap of 16, a probe 200
    // wide and a display of columns 0 to 1919, a pointer at 1800 gives 1816 + 200 = 2016, beyond
    // 1920, so the probe moves to 1800 - 16 - 200 = 1584.
    if (position.x + probeSize.x > area.GetRight() + 1) {
        position.x = pointer.x - gap - probeSize.x;
    }
    if (position.y + probeSize.y > area.GetBottom() + 1) {
        position.y = pointer.y - gap - probeSize.y;
    }
    position.x = std::max(position.x, area.x);
    position.y = std::max(position.y, area.y);
    return position;
}

} // namespace

DrawPanel::DrawPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER) {
    mCanvas = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(0, 0));
    // Stops the system from erasing the canvas before each paint, which would flicker; the paint
    // handler covers the area itself.
    mCanvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    mProbe = new Tulmar::Wx::PixelProbe(
        mCanvas, [this](const wxPoint& screen) { return probePixel(screen); }, NAN_MESSAGE);
    mHorizontal = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    mVertical = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    mCorner = new wxPanel(this, wxID_ANY);

    mCanvas->Bind(wxEVT_PAINT, &DrawPanel::onCanvasPaint, this);
    for (wxScrollBar* bar : {mHorizontal, mVertical}) {
        for (const auto type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                                wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM}) {
            bar->Bind(type, [this](wxScrollEvent&) { onScrolled(); });
        }
    }
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
        Layout();
        scheduleSettleRepaint();
    });

    mCanvas->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        if (onLeftDown) {
            onLeftDown(toMouseEvent(event));
        }
    });
    mCanvas->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        if (onLeftUp) {
            onLeftUp(toMouseEvent(event));
        }
    });
    bindScrollAndZoomEvents(this);
    // The grabbed point is kept in image pixels, so it stays valid when the zoom changes during
    // the drag. Capturing the mouse lets the drag go on outside the canvas.
    mCanvas->Bind(wxEVT_MIDDLE_DOWN, [this](wxMouseEvent& event) {
        mDragAnchor = toMouseEvent(event).imagePosition;
        mCanvas->CaptureMouse();
    });
    mCanvas->Bind(wxEVT_MIDDLE_UP, [this](wxMouseEvent&) {
        // The system may have taken the capture away in the meantime, and releasing a capture that
        // is not held is an error in wxWidgets.
        if (mCanvas->HasCapture()) {
            mCanvas->ReleaseMouse();
        }
    });
    // wxWidgets requires a window that captures the mouse to handle this event. Nothing needs
    // undoing, because onCanvasMotion() reads the button state from each event.
    mCanvas->Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
    mCanvas->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) { showProbe(event.GetPosition()); });
    mCanvas->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent&) { mProbe->Hide(); });
    mCanvas->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
        // A pointer that moved faster than the probe followed may have left the canvas for the probe itself.
        if (!mProbe->IsShown() || !mProbe->GetScreenRect().Contains(wxGetMousePosition())) {
            mProbe->Hide();
        }
    });
    mCanvas->Bind(wxEVT_MOTION, &DrawPanel::onCanvasMotion, this);
    // The owner binds its double-click handler on the panel.
    mCanvas->Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent& event) {
        // Mouse events do not travel to the parent by themselves; this allows one step up, from
        // the canvas to the panel.
        event.ResumePropagation(1);
        event.Skip();
    });

    // Comes last because it lays out and repaints, which needs the canvas, both bars and the
    // corner to exist.
    setZoomLevel(0);
}

// The delayed repaint captures this and must not fire after destruction. A window must also not be
// destroyed while it holds the mouse capture.
DrawPanel::~DrawPanel() {
    mSettleRepaint.cancel();
    if (mCanvas->HasCapture()) {
        mCanvas->ReleaseMouse();
    }
}

// The size and functions are stored first, since setZoomLevel() lays out and repaints with them.
// Each new image thus starts at a zoom factor of 1.
void DrawPanel::setImage(const Pixel& imageSize, ImageFunction probe, ImageFunction display) {
    mImageSize = imageSize;
    mProbeFunction = std::move(probe);
    mDisplay = std::move(display);
    setZoomLevel(0);
}

// Level 3 gives 8 and level -3 gives 1/8. The shift needs a non-negative count, hence the absolute
// value.
f32 DrawPanel::zoomFactor() const {
    const f32 factor = f32(1 << std::abs(mZoomLevel));
    return mZoomLevel >= 0 ? factor : 1.f / factor;
}

f32 DrawPanel::scale() const {
    // Exact: the zoom factor is a power of two.
    return 1.f / zoomFactor();
}

// Fractions are cut off: at level -1 a width of 101 becomes 50, and at level -5 an image narrower
// than 32 pixels gets width 0.
Pixel DrawPanel::getZoomedSize() const {
    const f32 z = zoomFactor();
    return {i32(f32(mImageSize.x) * z), i32(f32(mImageSize.y) * z)};
}

// The visible rectangle in display pixels of the whole zoomed image, with x1 and y1 just past the
// last visible pixel.
DrawPanel::View DrawPanel::currentView() const {
    const i32 hx = mHorizontal->GetThumbPosition();
    const i32 vy = mVertical->GetThumbPosition();
    const wxSize canvas = mCanvas->GetSize();
    return {hx, vy, hx + canvas.x, vy + canvas.y};
}

// The thumb offset turns canvas coordinates into display ones, and the scale turns those into
// image pixels, rounding down. At zoom factor 4, canvas x 6 with the thumb at 4 is display 10 and
// image pixel 2.
DrawPanel::MouseEvent DrawPanel::toMouseEvent(const wxMouseEvent& event) const {
    const Pixel display{event.GetX() + mHorizontal->GetThumbPosition(), event.GetY() + mVertical->GetThumbPosition()};
    const f32 s = scale();
    return MouseEvent(event, display, {i32(f32(display.x) * s), i32(f32(display.y) * s)});
}

void DrawPanel::setThumbs(const i32 horizontal, const i32 vertical) {
    mHorizontal->SetThumbPosition(horizontal);
    mVertical->SetThumbPosition(vertical);
}

void DrawPanel::repaintCanvas() {
    // Marks the back bitmap as outdated until a paint has run, so onScrolled() will not shift old
    // content. Clearing mMoved makes that paint render the whole canvas.
    mShownCurrent = false;
    mMoved.Clear();
    mCanvas->Refresh(true);
    mCanvas->Update();
}

void DrawPanel::scheduleSettleRepaint() {
    // The function is installed on the first call; later calls only schedule it.
    if (!mSettleRepaint.hasFunction()) {
        mSettleRepaint = [this] { repaintCanvas(); };
    }
    mSettleRepaint.scheduleDelayed(SETTLE_REPAINT_MS);
}

bool DrawPanel::Layout() {
    const Pixel display = getZoomedSize();
    const wxSize pane = GetSize();
    i32 pw = pane.x;
    i32 ph = pane.y;
    // Has to be read before the SetSize() calls below, which give the bar this very thickness.
    if (scrollBarThickness < 1) {
        scrollBarThickness = mHorizontal->GetSize().y;
    }
    const i32 t = scrollBarThickness;

    bool horizontal = false;
    bool vertical = false;
    // A bar takes room from the other direction and can make the second bar necessary. For a pane
    // of 800 x 600, bars 17 thick and a zoomed image of 1000 x 590, the horizontal bar leaves 583
    // rows, fewer than 590, so the vertical one appears too and the width shrinks to 783.
    if (pw < display.x) {
        horizontal = true;
        ph -= t;
        if (ph < display.y) {
            vertical = true;
            pw -= t;
        }
    } else if (ph < display.y) {
        vertical = true;
        pw -= t;
        if (pw < display.x) {
            horizontal = true;
            ph -= t;
        }
    }
    // A pane narrower than a bar leaves no room rather than a negative one.
    pw = std::max(pw, 0);
    ph = std::max(ph, 0);

    const i32 cw = std::min(pw, display.x);
    const i32 ch = std::min(ph, display.y);
    // An image smaller than the pane gets a canvas of its own size in the middle; a larger one
    // fills the room left by the bars.
    mCanvas->SetSize((pw - cw) / 2, (ph - ch) / 2, cw, ch);

    mHorizontal->SetSize(0, ph, pw, t);
    mHorizontal->Show(horizontal);
    mHorizontal->SetScrollbar(mHorizontal->GetThumbPosition(), cw, display.x, SCROLL_PAGE, true);
    mVertical->SetSize(pw, 0, t, ph);
    mVertical->Show(vertical);
    mVertical->SetScrollbar(mVertical->GetThumbPosition(), ch, display.y, SCROLL_PAGE, true);
    mCorner->SetSize(pw, ph, t, t);
    mCorner->Show(horizontal && vertical);
    return true;
}

void DrawPanel::onCanvasPaint(wxPaintEvent&) {
    const f32 s = scale();
    const f32 z = zoomFactor();
    const wxSize size = mCanvas->GetSize();
    if (!mShown.IsOk() || mShown.GetSize() != size) {
        // A bitmap cannot have a zero side, while the canvas can. The new bitmap holds none of the
        // shifted pixels, so the moved region no longer counts.
        mShown = wxBitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
        mMoved.Clear();
    }
    const wxRegion update = mCanvas->GetUpdateRegion();
    wxRegion render = update;
    // The area that onScrolled() shifted already holds the right pixels in the back bitmap, so
    // only the rest is rendered. The region is used once and then cleared, so the next paint does
    // not skip it.
    render.Subtract(mMoved);
    mMoved.Clear();
    {
        // The inner scope ends the memory context before the bitmap is drawn to the window, since
        // a bitmap should not be used elsewhere while it is selected into a context.
        wxMemoryDC dc(mShown);
        dc.SetPen(*wxGREEN_PEN);
        dc.SetBrush(*wxRED_BRUSH);
        for (wxRegionIterator rect(render); rect; ++rect) {
            const i32 x = rect.GetX();
            const i32 y = rect.GetY();
            const i32 w = rect.GetWidth();
            const i32 h = rect.GetHeight();
            if (!mDisplay) {
                dc.DrawRectangle(x, y, w, h);
                continue;
            }
            const i32 hx = mHorizontal->GetThumbPosition();
            const i32 vy = mVertical->GetThumbPosition();
            // Every image pixel the rectangle touches: the far corner rounds up.
            const Bucket region{i32(f32(x + hx) * s), i32(f32(y + vy) * s), i32(f32(x + w - 1 + hx) * s) + 1,
                                i32(f32(y + h - 1 + vy) * s) + 1};
            const Optional<BitmapImpl<Rgb, 0>> image = mDisplay(region, s);
            if (!hasPixels(image)) {
                dc.DrawRectangle(x, y, w, h);
                continue;
            }
            if (isDevelopmentEnviro()) {
                DebugLogger::instance().log(
                    u"debug", u"Tulmar::Vantor::Wx::DrawPanel::onCanvasPaint", u"gui/components/DrawPanel", 431,
                    u"Repainting image from " + pixelText(region.from()) + u" to " + pixelText(region.to()));
            }
            const wxBitmap bitmap = Tulmar::Wx::toWxBitmap(*image, false);
            // The region begins on a whole image pixel, so the bitmap can start before the
            // rectangle. At factor 2 with the thumb at 3, a rectangle at x = 0 and 10 wide covers
            // image columns 1 to 6, and the bitmap is drawn at 1 * 2 - 3 = -1.
            dc.DrawBitmap(bitmap, i32(f32(region.x0) * z) - hx, i32(f32(region.y0) * z) - vy, false);
        }
    }
    // The paint context is clipped to the update region.
    wxPaintDC window(mCanvas);
    window.DrawBitmap(mShown, 0, 0, false);
    mShownCurrent = true;
    // onScrolled() measures the next shift against this view, so it is recorded only once the
    // canvas shows it.
    mLastPainted = currentView();
}

// Compares the view last painted with the current one. If they overlap, the shared part is reused;
// if not, everything is painted anew.
void DrawPanel::onScrolled() {
    const View view = currentView();
    const View& last = mLastPainted;
    const View common{std::max(view.x0, last.x0), std::max(view.y0, last.y0), std::min(view.x1, last.x1),
                      std::min(view.y1, last.y1)};
    if (common.x0 < common.x1 && common.y0 < common.y1) {
        // Move what is on screen; only the uncovered strips are painted now, the whole view once scrolling stops.
        if (mShownCurrent && mShown.IsOk()) {
            const wxSize size = mCanvas->GetSize();
            // The copy goes to a second bitmap because source and target areas usually overlap.
            wxBitmap moved(std::max(size.x, 1), std::max(size.y, 1), 24);
            const i32 w = common.x1 - common.x0;
            const i32 h = common.y1 - common.y0;
            {
                wxMemoryDC from(mShown);
                wxMemoryDC to(moved);
                // Each view's own origin is subtracted to get bitmap coordinates. Moving an
                // 800-wide view from 0 to 100 shares 100 to 800, so 700 columns are copied from x
                // = 100 to x = 0, and columns 700 to 799 remain to be rendered.
                to.Blit(common.x0 - view.x0, common.y0 - view.y0, w, h, &from, common.x0 - last.x0,
                        common.y0 - last.y0);
            }
            mShown = moved;
            mMoved = wxRegion(common.x0 - view.x0, common.y0 - view.y0, w, h);
        }
        // The whole canvas is invalidated, as the shifted pixels must reach the screen too; mMoved
        // keeps them from being rendered again.
        mCanvas->Refresh(false);
        mCanvas->Update();
        scheduleSettleRepaint();
    } else {
        repaintCanvas();
    }
}

// Keeps the image point at the centre of the view in place. With the thumb at 100, a canvas 400
// wide and factor 2, the centre is display 300, image 150; at factor 4 the thumb goes to 600 - 200
// = 400. A level out of range is clamped, and onZoomChanged is called even if the level stays the
// same.
void DrawPanel::setZoomLevel(const i32 level) {
    const f32 oldScale = scale();
    const View view = currentView();
    const wxSize canvas = mCanvas->GetSize();
    const i32 ix = i32(f32((2 * view.x0 + canvas.x) / 2) * oldScale);
    const i32 iy = i32(f32((2 * view.y0 + canvas.y) / 2) * oldScale);
    mZoomLevel = std::clamp(level, MIN_ZOOM_LEVEL, MAX_ZOOM_LEVEL);
    {
        const Tulmar::Wx::ScopedWindowFreezer freezer(this);
        // Gives the bars the range of the new zoom, which must be in place before the thumbs are
        // set.
        Layout();
        repaintCanvas();
        // After a change of image the old centre may lie outside the new one; the thumbs then stay
        // where the layout left them.
        if (ix >= 0 && ix < mImageSize.x && iy >= 0 && iy < mImageSize.y) {
            const f32 z = zoomFactor();
            const wxSize laidOut = mCanvas->GetSize();
            setThumbs(i32(f32(ix) * z) - laidOut.x / 2, i32(f32(iy) * z) - laidOut.y / 2);
            onScrolled();
        }
    }
    if (onZoomChanged) {
        onZoomChanged();
    }
}

void DrawPanel::scrollByPages(const i32 dx, const i32 dy) {
    // The bars' page size is the one set in Layout(), so dx = 2 moves 30 display pixels. A
    // negative count goes left or up.
    setThumbs(mHorizontal->GetThumbPosition() + dx * mHorizontal->GetPageSize(),
              mVertical->GetThumbPosition() + dy * mVertical->GetPageSize());
    onScrolled();
}

void DrawPanel::scrollByWheel(wxMouseEvent& event) {
    i32 hx = mHorizontal->GetThumbPosition();
    i32 vy = mVertical->GetThumbPosition();
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
        hx -= event.GetWheelRotation();
    } else {
        // Turning the wheel up gives a positive rotation and must lower the thumb. The rotation is
        // used directly as display pixels, so a usual notch of 120 scrolls by 120.
        vy -= event.GetWheelRotation();
    }
    setThumbs(hx, vy);
    onScrolled();
}

void DrawPanel::zoomByWheel(wxMouseEvent& event, const i32 direction) {
    if (direction == 0) {
        return;
    }
    const i32 ex = event.GetX();
    const i32 ey = event.GetY();
    const wxPoint canvas = mCanvas->GetPosition();
    const f32 s = scale();
    // The image point under the pointer is read first, because setZoomLevel() changes both the
    // scale and the thumbs. With the canvas at the pane's corner, thumb 100 and pointer 50 at
    // factor 1 mean image 150; at factor 2 the thumb becomes 300 - 50 = 250, which puts that point
    // back at 50.
    const i32 ix = i32(f32(ex - canvas.x + mHorizontal->GetThumbPosition()) * s);
    const i32 iy = i32(f32(ey - canvas.y + mVertical->GetThumbPosition()) * s);
    setZoomLevel(mZoomLevel + (direction > 0 ? 1 : -1));
    const f32 z = zoomFactor();
    setThumbs(i32(f32(ix) * z) - ex, i32(f32(iy) * z) - ey);
    onScrolled();
}

void DrawPanel::onCanvasMotion(wxMouseEvent& event) {
    const MouseEvent mouse = toMouseEvent(event);
    if (event.Dragging() && event.MiddleIsDown()) {
        const f32 z = zoomFactor();
        const Pixel anchor{i32(f32(mDragAnchor.x) * z), i32(f32(mDragAnchor.y) * z)};
        // Moves the thumbs so that the grabbed point returns under the pointer. At factor 2, an
        // anchor at image 100 is display 200; a pointer at 150 with the thumb at 60 is at display
        // 210, so the thumb drops by 10 to 50.
        setThumbs(mHorizontal->GetThumbPosition() - (mouse.displayPosition.x - anchor.x),
                  mVertical->GetThumbPosition() - (mouse.displayPosition.y - anchor.y));
        onScrolled();
    }
    if (event.Dragging() && event.RightIsDown()) {
        showProbe(event.GetPosition());
    }
    if (cursorFor) {
        mCanvas->SetCursor(wxCursor(cursorFor(mouse)));
    }
}

void DrawPanel::showProbe(const wxPoint& canvasPosition) {
    const wxPoint screen = mCanvas->ClientToScreen(canvasPosition);
    mProbe->probeAt(screen);
    // The size is read after probeAt(), and the window is shown only once it stands in its final
    // place.
    mProbe->Move(probePosition(screen, mProbe->GetSize()));
    mProbe->Show();
}

Optional<Tulmar::Wx::ProbedPixel> DrawPanel::probePixel(const wxPoint& screenPosition) const {
    const wxPoint canvas = mCanvas->ScreenToClient(screenPosition);
    const f32 s = scale();
    const i32 x = i32(f32(canvas.x + mHorizontal->GetThumbPosition()) * s);
    const i32 y = i32(f32(canvas.y + mVertical->GetThumbPosition()) * s);
    const Bucket pixel{x, y, x + 1, y + 1};
    const auto firstPixel = [&](const ImageFunction& function) {
        // Asks for one image pixel at scale 1, so the reading does not depend on the zoom. A
        // missing function or an empty answer, as for a point without image data, yields zero in
        // all four channels.
        Optional<BitmapImpl<Rgb, 0>> image = function ? function(pixel, 1.f) : std::nullopt;
        return hasPixels(image) ? (*image)(0, 0) : Rgb(0.f, 0.f, 0.f, 0.f);
    };
    Tulmar::Wx::ProbedPixel probed;
    probed.probe = firstPixel(mProbeFunction);
    probed.display = firstPixel(mDisplay);
    // Alpha comes from the probe function's pixel, not from the one prepared for display.
    probed.alpha = probed.probe.a;
    probed.position = {x, y};
    return probed;
}

} // namespace Tulmar::Vantor::Wx
