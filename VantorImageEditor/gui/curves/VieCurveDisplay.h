#pragma once

#include "gui/curves/CurveSet.h"
#include "gui/curves/ICurveInterface.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/io/Path.h"
#include "tulmar/thread/DelayedCallback.h"
#include "tulmar/thread/RepeatedCallback.h"
#include "tulmarwx/Skin.h"

#include <wx/panel.h>

class wxMouseEvent;
class wxDC;

namespace Tulmar::Vantor::Wx {

/// How the histogram behind the curves is drawn.
enum class HistogramType : i32 {
    LINEAR = 0,
    LOGARITHMIC = 1,
    CUMULATIVE = 2,
    /// Passed to a refresh: keep the type shown now.
    KEEP = 3,
};

/// The canvas of the curves editor: draws the four tone curves over the histogram of the current channel and a
/// grid, and lets the user add (press on the curve), move (drag) and delete (right-click, or drag an inner point
/// past a neighbour) control points of the current curve; the wheel zooms about the plot's lower-left corner.
/// Edits reach the host through `onCurvesChanged`, 100 ms after the last one, with every channel edited since.
///
/// The plot lies 5 pixels inside every edge. Screen X = int(plotW x zoom x x) + 5, screen Y = H - int(plotH x zoom
/// x y) - 5, and back, truncating toward zero.
class VieCurveDisplay : public wxPanel {
public:
    /// Clamping of a dragged screen position (they combine).
    enum ClampFlags : i32 {
        CLAMP_X = 1,
        /// Not below the plot's bottom, nor below y = 0 when zoomed out.
        CLAMP_Y_LOW = 2,
        /// Not above the plot's top.
        CLAMP_Y_HIGH = 4,
        CLAMP_ALL = 7,
    };

    static constexpr f32 MIN_ZOOM = 0.13168724f;
    static constexpr f32 MAX_ZOOM = 7.59375f;
    /// Milliseconds from the last edit to its report.
    static constexpr i64 CHANGE_REPORT_DELAY_MS = 100;

    VieCurveDisplay(wxWindow* parent, const Tulmar::Wx::GuiSkin& skin, const Curves& curves, const wxSize& size,
                    SharedPtr<ICurveInterface> curveInterface, Function<void(HistogramType)> onHistogramTypeChanged);

    const Curves& curves() const { return mCurves; }
    i32 currentChannel() const { return mCurrentChannel; }
    HistogramType histogramType() const { return mHistogramType; }
    const Stack<u64>& histogram() const { return mHistogram; }
    f32 zoom() const { return mZoom; }
    bool isDragging() const { return mDragging; }
    Optional<i32> selectedPoint() const { return mSelected; }
    wxSize plotSize() const { return mPlotSize; }

    void setCurrentChannel(i32 channel);
    void setDisplaySize(const wxSize& size);
    /// Takes the curves when given (without reporting them) and fetches the histogram for `histogramType`.
    void setCurves(const Optional<Curves>& curves, HistogramType histogramType);
    void setInterpolation(CurveInterpolation interpolation);
    /// The current curve, or all four, back to the identity.
    void resetCurves(bool all);
    /// Makes the brightness curve spread the image's brightness evenly (from its cumulative histogram) and resets
    /// the others; shows the cumulative histogram. Without image data nothing changes.
    void equalize();
    /// Reads a curve file; the curves change only when the whole file could be read. False when it could not.
    bool loadCurvesFile(const Io::Path& path);
    bool saveCurvesFile(const Io::Path& path) const;

    /// Presses at the data point as a left click does: selects the point there or adds one on the curve, and starts
    /// dragging.
    void pickPoint(const Vector2& dataPoint);
    /// While dragging: to the screen position (absolute) or by the offset from the selected point (relative).
    void moveSelectedPoint(const wxPoint& offsetOrPosition, bool absolute, i32 clampFlags);
    void stopDragging() { mDragging = false; }
    void refreshHistogram(HistogramType histogramType);

    /// Draws what the panel shows (its paint draws through this, double-buffered) into `dc`.
    void draw(wxDC& dc) const;

    wxPoint toScreen(const Vector2& data) const;
    Vector2 toData(const wxPoint& screen) const;

private:
    void reportChanged(std::initializer_list<i32> channels);
    void deliverChanges();

    Curve& currentCurve() { return mCurves[size_t(mCurrentChannel)]; }
    wxPoint clamp(wxPoint position, i32 flags) const;
    Optional<i32> hitTest(const wxPoint& position) const;
    void press(const wxPoint& position);
    void dragTo(const wxPoint& position);
    /// The total of the bins and their exclusive running totals (summed in single precision).
    static f32 accumulate(const Stack<u64>& bins, Stack<u64>& cumulative);

    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onRightUp(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onWheel(wxMouseEvent& event);
    void onMiddleDoubleClick(wxMouseEvent& event);

    void drawHistogram(wxDC& dc) const;
    void drawGrid(wxDC& dc) const;
    void drawCurves(wxDC& dc) const;
    void drawPoints(wxDC& dc) const;

    Curves mCurves;
    Stack<i32> mPendingChannels;
    i32 mCurrentChannel = CHANNEL_MASTER;
    Optional<Vector2> mHover;
    SharedPtr<ICurveInterface> mCurveInterface;
    bool mDragging = false;
    Optional<i32> mSelected;
    f32 mDragMinX = 0.f;
    f32 mDragMaxX = 0.f;
    /// Debounces the change reports (on the base library's clock, from the main-thread pump).
    DelayedCallback mChangeTimer;
    Tulmar::Wx::GuiSkin mSkin;
    Stack<u64> mHistogram;
    Stack<u64> mCumulative;
    RepeatedCallback mRefreshTimer;
    HistogramType mHistogramType = HistogramType::LINEAR;
    Function<void(HistogramType)> mOnHistogramTypeChanged;
    f32 mLinearScale = 0.f;
    f32 mCumulativeScale = 0.f;
    /// False when the highest bin or the total is 0: there is nothing to scale the histogram by.
    bool mHistogramDrawable = false;
    wxSize mSize;
    wxSize mPlotSize;
    f32 mZoom = 1.f;
};

} // namespace Tulmar::Vantor::Wx
