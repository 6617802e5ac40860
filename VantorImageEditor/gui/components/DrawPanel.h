#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/io/Bitmap.h"
#include "tulmar/math/Bucket.h"
#include "tulmar/math/Pixel.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/thread/DelayedCallback.h"
#include "tulmarwx/ZoomableScrollable.h"

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/region.h>
#include <wx/scrolbar.h>
#include <wx/utils.h>

namespace Tulmar::Wx {
class PixelProbe;
struct ProbedPixel;
} // namespace Tulmar::Wx

namespace Tulmar::Vantor::Wx {

/// The editor's image view. It shows an image at a power-of-two zoom (levels -5..5), centred while it is smaller than
/// the view and scrollable with its own bars while it is larger. It never computes the image: its owner gives it two
/// functions that produce bitmaps for image rectangles, and the panel asks only for the rectangles it repaints. The
/// middle button pans, the wheel scrolls and zooms, the right button shows a pixel probe, and the left button, a
/// double click and the cursor are left to the owner's hooks.
class DrawPanel : public wxPanel, public ZoomableScrollable {
public:
    /// The bitmap of an image rectangle at a scale (image pixels per display pixel), or none when there is nothing
    /// to show.
    using ImageFunction = Function<Optional<BitmapImpl<Rgb, 0>>(const Bucket& region, f32 scale)>;

    /// A mouse event with its position in the zoomed image (display) and in image pixels.
    class MouseEvent : public wxMouseEvent {
    public:
        MouseEvent(const wxMouseEvent& event, const Pixel& displayPosition, const Pixel& imagePosition)
            : wxMouseEvent(event)
            , displayPosition(displayPosition)
            , imagePosition(imagePosition) {}
        wxEvent* Clone() const override { return new MouseEvent(*this); }

        Pixel displayPosition;
        Pixel imagePosition;
    };

    explicit DrawPanel(wxWindow* parent);
    ~DrawPanel() override;

    /// Shows a new image at zoom level 0.
    void setImage(const Pixel& imageSize, ImageFunction probe, ImageFunction display);
    Pixel getImageSize() const { return mImageSize; }
    i32 getZoomLevel() const { return mZoomLevel; }
    /// The image size at the current zoom.
    Pixel getZoomedSize() const;
    /// Zooms to `level` (clamped to -5..5) around the image point at the centre of the view.
    void setZoomLevel(i32 level);
    void zoomIn() { setZoomLevel(mZoomLevel + 1); }
    void zoomOut() { setZoomLevel(mZoomLevel - 1); }
    /// Scrolls by whole pages of the bars (15 display pixels each).
    void scrollByPages(i32 dx, i32 dy);

    bool Layout() override;

    void scrollByWheel(wxMouseEvent& event) override;
    void zoomByWheel(wxMouseEvent& event, i32 direction) override;

    wxWindow* canvas() const { return mCanvas; }
    wxScrollBar* horizontalBar() const { return mHorizontal; }
    wxScrollBar* verticalBar() const { return mVertical; }
    wxWindow* corner() const { return mCorner; }
    Tulmar::Wx::PixelProbe* pixelProbe() const { return mProbe; }
    /// What the canvas showed at the end of its last paint, pixel for pixel.
    const wxBitmap& shownPixels() const { return mShown; }

    Function<void()> onZoomChanged;
    Function<void(const MouseEvent&)> onLeftDown;
    Function<void(const MouseEvent&)> onLeftUp;
    Function<wxStockCursor(const MouseEvent&)> cursorFor;

private:
    struct View {
        i32 x0 = 0;
        i32 y0 = 0;
        i32 x1 = 0;
        i32 y1 = 0;
    };

    f32 zoomFactor() const;
    f32 scale() const;
    /// The display rectangle the canvas shows with the current thumbs.
    View currentView() const;
    MouseEvent toMouseEvent(const wxMouseEvent& event) const;
    void setThumbs(i32 horizontal, i32 vertical);
    void repaintCanvas();
    void scheduleSettleRepaint();

    void onCanvasPaint(wxPaintEvent& event);
    void onScrolled();
    void onCanvasMotion(wxMouseEvent& event);
    void showProbe(const wxPoint& canvasPosition);
    Optional<Tulmar::Wx::ProbedPixel> probePixel(const wxPoint& screenPosition) const;

    i32 mZoomLevel = 0;
    Pixel mImageSize;
    ImageFunction mDisplay;
    ImageFunction mProbeFunction;
    wxPanel* mCanvas;
    wxScrollBar* mHorizontal;
    wxScrollBar* mVertical;
    wxPanel* mCorner;
    Tulmar::Wx::PixelProbe* mProbe;
    DelayedCallback mSettleRepaint{CallbackRunMode::MAIN_THREAD};
    View mLastPainted;
    /// What the canvas showed at the end of its last paint. The window system does not move a window's pixels
    /// here, so a scroll moves them in this copy, and the next paint asks the display function only for the rest.
    wxBitmap mShown;
    /// False once a full repaint was asked for: then no pixels are worth moving.
    bool mShownCurrent = false;
    /// The part of the canvas that the last scroll filled from `mShown`; it holds for the next paint only.
    wxRegion mMoved;
    Pixel mDragAnchor;
};

} // namespace Tulmar::Vantor::Wx
