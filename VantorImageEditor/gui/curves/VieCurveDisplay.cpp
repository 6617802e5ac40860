/*
 * Draws four tone curves over a histogram and lets the mouse edit the current one. Handlers clamp
 * a pixel position, turn it into curve coordinates with `toData` and change the points; painting
 * goes the other way through `toScreen`. `press` selects or adds a point and opens a drag, which
 * `dragTo` continues until the button is released or the capture is lost. Edits end in
 * `reportChanged`, which collects channels and schedules a timer; `deliverChanges` then hands them
 * to the interface. Changes of zoom, channel or size fetch the histogram again.
 */
#include "gui/curves/VieCurveDisplay.h"

#include "gui/curves/CurveEvaluation.h"
#include "gui/curves/CurveStorage.h"
#include "tulmarwx/Convert.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Tulmar::Vantor::Wx {

namespace {

// Leaves room for the whole circle of a point, radius 4, at the edge of the plot.
constexpr i32 MARGIN = 5;
/// A press or hover this close (squared pixels) to a point or the curve reaches it.
constexpr i64 REACH_SQUARED = 144;
// The least x distance a drag leaves between neighbours; a segment without width would divide by
// zero in `evaluateCurve`.
constexpr f32 MIN_POINT_GAP = 0.01f;
constexpr f32 WHEEL_STEP = 1.5f;
constexpr i32 POINT_RADIUS = 4;

/// Truncation toward zero that stays defined for values no pixel can reach (a curve may shoot off to infinity).
i32 toPixel(const f32 value) {
    // A NaN would pass through the clamp, and converting it to an integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    return i32(std::clamp(value, -1e9f, 1e9f));
}

// Needs 64 bits: `toPixel` can answer a billion, whose square does not fit in 32.
i64 distanceSquared(const wxPoint& a, const wxPoint& b) {
    const i64 dx = i64(a.x) - b.x;
    const i64 dy = i64(a.y) - b.y;
    return dx * dx + dy * dy;
}

// The interpolation need not be compared, since two points are evaluated as a straight line
// whatever it is.
bool isIdentity(const Curve& curve) {
    return curve.points.size() == 2 && curve.points[0] == Vector2(0.f, 0.f) && curve.points[1] == Vector2(1.f, 1.f);
}

wxColour histogramColour(const i32 channel) {
    switch (channel) {
    case CHANNEL_RED:
        return {220, 100, 100};
    case CHANNEL_GREEN:
        return {100, 220, 100};
    case CHANNEL_BLUE:
        return {100, 100, 220};
    default:
        return {170, 170, 170};
    }
}

const wxColour& curveColour(const i32 channel) {
    switch (channel) {
    case CHANNEL_RED:
        return *wxRED;
    case CHANNEL_GREEN:
        return *wxGREEN;
    case CHANNEL_BLUE:
        return *wxBLUE;
    default:
        return *wxBLACK;
    }
}

} // namespace

VieCurveDisplay::VieCurveDisplay(wxWindow* parent, const Tulmar::Wx::GuiSkin& skin, const Curves& curves,
                                 const wxSize& size, SharedPtr<ICurveInterface> curveInterface,
                                 Function<void(HistogramType)> onHistogramTypeChanged)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxNO_BORDER | wxTAB_TRAVERSAL)
    , mCurves(curves)
    , mCurveInterface(std::move(curveInterface))
    , mSkin(skin)
    , mOnHistogramTypeChanged(std::move(onHistogramTypeChanged))
    , mSize(size)
    , mPlotSize(size - wxSize(2 * MARGIN, 2 * MARGIN)) {
    // `draw` covers the whole client area itself, so the system must not erase it first; together
    // with the buffered DC this avoids flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(size);
    SetSize(size);

    mChangeTimer.set([this] { deliverChanges(); });
    const i32 interval = mCurveInterface->getRefreshInterval();
    if (interval > 0) {
        mRefreshTimer.set([this] { refreshHistogram(HistogramType::KEEP); });
        mRefreshTimer.start(interval);
    }

    Bind(wxEVT_PAINT, &VieCurveDisplay::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_LEFT_DOWN, &VieCurveDisplay::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &VieCurveDisplay::onLeftUp, this);
    Bind(wxEVT_RIGHT_UP, &VieCurveDisplay::onRightUp, this);
    Bind(wxEVT_MOTION, &VieCurveDisplay::onMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &VieCurveDisplay::onWheel, this);
    Bind(wxEVT_MIDDLE_DCLICK, &VieCurveDisplay::onMiddleDoubleClick, this);
    // wx demands this handler of a window that captures the mouse. No button release may follow a
    // lost capture, so the drag has to end here.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { mDragging = false; });

    refreshHistogram(HistogramType::KEEP);
}

// Data y grows upward, screen y downward. A display of 210 x 210 has a plot of 200 x 200, so at
// zoom 1 the point (0.5, 0.25) lands on pixel (105, 155).
wxPoint VieCurveDisplay::toScreen(const Vector2& data) const {
    return {toPixel(f32(mPlotSize.x) * data.x * mZoom) + MARGIN,
            mSize.y - toPixel(f32(mPlotSize.y) * data.y * mZoom) - MARGIN};
}

// The inverse of `toScreen` up to its truncation to whole pixels. Results are not limited to 0..1:
// the right edge of the plot reads as 1 / mZoom.
Vector2 VieCurveDisplay::toData(const wxPoint& screen) const {
    return {(f32(screen.x - MARGIN) / mZoom) / f32(mPlotSize.x),
            (f32(mSize.y - screen.y - MARGIN) / mZoom) / f32(mPlotSize.y)};
}

void VieCurveDisplay::setCurrentChannel(const i32 channel) {
    mCurrentChannel = std::clamp(channel, i32(CHANNEL_MASTER), i32(CHANNEL_BLUE));
    // The selection is an index into the previous channel's curve.
    mSelected = NONE;
    mDragging = false;
    refreshHistogram(HistogramType::KEEP);
}

void VieCurveDisplay::setDisplaySize(const wxSize& size) {
    mSize = size;
    mPlotSize = size - wxSize(2 * MARGIN, 2 * MARGIN);
    SetMinSize(size);
    SetSize(size);
    // The histogram has one bin per plot column, so a new width needs new bins.
    refreshHistogram(HistogramType::KEEP);
}

// Without curves only the histogram is renewed. The selection is kept by index while that index
// exists, so curves sent back during a drag do not interrupt it. Nothing is reported from here, so
// the host does not hear its own curves again.
void VieCurveDisplay::setCurves(const Optional<Curves>& curves, const HistogramType histogramType) {
    if (curves) {
        mCurves = *curves;
        // The host's copy may have fewer points than the one being dragged (a point dragged past its neighbour).
        if (mSelected && *mSelected >= currentCurve().points.size()) {
            mSelected = NONE;
        }
    }
    refreshHistogram(histogramType);
}

void VieCurveDisplay::setInterpolation(const CurveInterpolation interpolation) {
    currentCurve().interpolation = interpolation;
    currentCurve().invalidate();
    reportChanged({mCurrentChannel});
}

void VieCurveDisplay::resetCurves(const bool all) {
    for (i32 channel = 0; channel < i32(mCurves.size()); ++channel) {
        if (all || channel == mCurrentChannel) {
            setIdentityPoints(mCurves[size_t(channel)]);
        }
    }
    mSelected = NONE;
    if (all) {
        reportChanged({CHANNEL_MASTER, CHANNEL_RED, CHANNEL_GREEN, CHANNEL_BLUE});
    } else {
        reportChanged({mCurrentChannel});
    }
}

// Each entry is the sum before its bin: bins 3, 5, 2 give 0, 3, 8, and the full sum 10 is only
// returned. The sum is a float, so very large counts are rounded.
f32 VieCurveDisplay::accumulate(const Stack<u64>& bins, Stack<u64>& cumulative) {
    cumulative.clear();
    cumulative.reserve(bins.size());
    f32 total = 0.f;
    for (const u64 bin : bins) {
        cumulative.push(u64(total));
        total += f32(bin);
    }
    return total;
}

// Makes the master curve follow the cumulative distribution of the histogram, so input ranges with
// many pixels get a steep slope and are spread over more output. The other channels restart from a
// default curve.
void VieCurveDisplay::equalize() {
    constexpr i32 BIN_COUNT = 100;
    constexpr f32 STEP = 0.062501f;
    // 100 bins over 0..2, so bin i starts at input 0.02 i.
    const Stack<u64> bins = mCurveInterface->getHistogram({0.f, 2.f}, CHANNEL_MASTER, BIN_COUNT);
    Stack<u64> cumulative;
    const f32 total = accumulate(bins, cumulative);
    if (bins.size() < BIN_COUNT || !(total > 0.f)) {
        return; // no image data to spread: every point would be 0 / 0
    }
    for (Curve& curve : mCurves) {
        curve = Curve();
    }
    Curve& master = mCurves[CHANNEL_MASTER];
    // The curve has to span the histogram's range, which ends at 2, not 1.
    master.points[1].x = 2.f;
    // The step is slightly above 1/16: the fifteenth t is 0.937515 and the sixteenth would be
    // 1.000016, so no point lands on the end point. The first t gives x = 0.125002 and reads entry
    // 6.
    for (f32 t = STEP; t < 1.f; t += STEP) {
        master.addPoint({2.f * t, f32(cumulative[i32(f32(BIN_COUNT) * t)]) / total});
    }
    // The end point was there before the inner ones were added, and the search in `evaluateCurve`
    // relies on points ordered by x.
    master.sort();
    master.invalidate();
    mSelected = NONE;
    reportChanged({CHANNEL_MASTER, CHANNEL_RED, CHANNEL_GREEN, CHANNEL_BLUE});
    refreshHistogram(HistogramType::CUMULATIVE);
    if (mOnHistogramTypeChanged) {
        mOnHistogramTypeChanged(HistogramType::CUMULATIVE);
    }
}

bool VieCurveDisplay::loadCurvesFile(const Io::Path& path) {
    // Reading into a copy leaves the shown curves untouched when the file fails part-way. As the
    // copy starts from the current curves, channels the file has no record for stay as they are.
    Curves read = mCurves;
    if (!CurveStorage(read).loadPhotoshopCurves(path)) {
        return false;
    }
    mCurves = std::move(read);
    mSelected = NONE;
    reportChanged({CHANNEL_MASTER, CHANNEL_RED, CHANNEL_GREEN, CHANNEL_BLUE});
    return true;
}

bool VieCurveDisplay::saveCurvesFile(const Io::Path& path) const {
    // CurveStorage takes a reference to non-const curves, which this const method cannot give to
    // its member.
    Curves copy = mCurves;
    return CurveStorage(copy).savePhotoshopCurves(path);
}

// Opens a drag as a mouse press does, but without capturing the mouse; `moveSelectedPoint`, which
// does nothing outside a drag, can then move the point.
void VieCurveDisplay::pickPoint(const Vector2& dataPoint) {
    press(clamp(toScreen(dataPoint), CLAMP_ALL));
    Refresh();
}

void VieCurveDisplay::moveSelectedPoint(const wxPoint& offsetOrPosition, const bool absolute, const i32 clampFlags) {
    if (!mDragging) {
        return;
    }
    // An offset needs a selected point to start from. An absolute position does not, so it can
    // bring back a point that was dropped during this drag.
    if (absolute) {
        dragTo(clamp(offsetOrPosition, clampFlags));
    } else {
        if (!mSelected) {
            return;
        }
        dragTo(clamp(toScreen(currentCurve().points[*mSelected]) + offsetOrPosition, clampFlags));
    }
    Refresh();
}

void VieCurveDisplay::refreshHistogram(const HistogramType histogramType) {
    // The bins cover just the visible inputs, so bin i belongs to plot column i.
    mHistogram = mCurveInterface->getHistogram({0.f, 1.f / mZoom}, mCurrentChannel, mPlotSize.x);
    if (mHistogram.empty()) {
        return;
    }
    const f32 total = accumulate(mHistogram, mCumulative);
    const u64 highest = *std::max_element(mHistogram.begin(), mHistogram.end());
    // With all bins at zero both scales below would be divisions by zero.
    mHistogramDrawable = highest > 0 && total > 0.f;
    if (mHistogramDrawable) {
        mLinearScale = f32(mPlotSize.y) / f32(highest);
        mCumulativeScale = f32(mPlotSize.y) / total;
    }
    if (histogramType != HistogramType::KEEP) {
        mHistogramType = histogramType;
    }
    Refresh();
}

// Edits made before the timer fires are delivered together, with the curves as they are by then.
void VieCurveDisplay::reportChanged(const std::initializer_list<i32> channels) {
    for (const i32 channel : channels) {
        mPendingChannels.push(channel);
    }
    Refresh();
    mChangeTimer.scheduleDelayed(CHANGE_REPORT_DELAY_MS);
}

void VieCurveDisplay::deliverChanges() {
    // The list is taken and emptied before the call, so an edit made while the host handles it
    // starts a new list.
    const Stack<i32> channels = std::move(mPendingChannels);
    mPendingChannels = {};
    mCurveInterface->onCurvesChanged(mCurves, channels);
}

wxPoint VieCurveDisplay::clamp(wxPoint position, const i32 flags) const {
    // The left limit is applied last and wins if the display is narrower than two margins.
    if (flags & CLAMP_X) {
        position.x = std::max(std::min(position.x, mSize.x - MARGIN), MARGIN);
    }
    const i32 zeroLine = toScreen({0.f, 0.f}).y;
    const i32 bottom = std::min(mSize.y - MARGIN, zeroLine);
    // True when the display is lower than two margins: a height of 9 gives 4, above the top limit
    // of 5. The two y limits would then contradict each other, so only the low one is used.
    if (bottom < MARGIN) {
        if (flags & CLAMP_Y_LOW) {
            position.y = zeroLine;
        }
        return position;
    }
    // Low and high are meant in curve values; on screen the low limit is the larger y.
    if (flags & CLAMP_Y_LOW) {
        position.y = std::min(position.y, bottom);
    }
    if (flags & CLAMP_Y_HIGH) {
        position.y = std::max(position.y, MARGIN);
    }
    return position;
}

// Finds the nearest point less than 12 pixels away in the current channel; at equal distances the
// lower index wins.
Optional<i32> VieCurveDisplay::hitTest(const wxPoint& position) const {
    const Stack<Vector2>& points = mCurves[size_t(mCurrentChannel)].points;
    Optional<i32> best;
    i64 bestDistance = 2 * 100 * 100;
    for (i32 index = 0; index < points.size(); ++index) {
        const i64 distance = distanceSquared(toScreen(points[index]), position);
        if (distance < REACH_SQUARED && distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

// A point within reach is selected; otherwise a press near the curve adds a point on it. A press
// elsewhere changes nothing and opens no drag.
void VieCurveDisplay::press(const wxPoint& position) {
    if (const Optional<i32> hit = hitTest(position)) {
        mSelected = hit;
    } else {
        const f32 x = toData(position).x;
        const Vector2 onCurve(x, evaluateCurve(mCurves, mCurrentChannel, x));
        // The curve is taken at the x of the press, so it is the vertical gap that counts: beside
        // a steep part a press can be near the line and still miss.
        if (distanceSquared(toScreen(onCurve), position) > REACH_SQUARED) {
            return;
        }
        currentCurve().addPoint(onCurve);
        currentCurve().sort();
        // Sorting may have moved the new point, so its index is looked up by position.
        mSelected = hitTest(position);
        reportChanged({mCurrentChannel});
    }
    mDragging = true;
    const Stack<Vector2>& points = currentCurve().points;
    // An inner point gets its limits once, at the press: neighbours at 0.2 and 0.6 allow 0.21 to
    // 0.59. End points are limited in `dragTo` against their single neighbour.
    if (mSelected && *mSelected > 0 && *mSelected < points.size() - 1) {
        mDragMinX = points[*mSelected - 1].x + MIN_POINT_GAP;
        mDragMaxX = points[*mSelected + 1].x - MIN_POINT_GAP;
    }
}

void VieCurveDisplay::dragTo(const wxPoint& position) {
    const Vector2 target = toData(position);
    const bool insideNeighbours = mDragMinX <= target.x && target.x <= mDragMaxX;
    Curve& curve = currentCurve();
    Stack<Vector2>& points = curve.points;
    // A single point is both first and last, so its case must come before the one for index 0,
    // which reads `points[1]`.
    const i32 last = points.size() - 1;
    if (!mSelected) {
        // The point was dragged past a neighbour earlier in this drag: it comes back once inside again.
        if (insideNeighbours) {
            curve.addPoint(target);
            curve.sort();
            mSelected = hitTest(position);
        }
    } else if (last == 0) {
        // A curve of one point (as a settings file may hold) has no neighbour to keep a gap from.
        points[0] = target;
    } else if (*mSelected == 0) {
        points[0] = target;
        // An end point is held back rather than removed: with its neighbour at 0.3 the first point
        // stops at 0.29, while y still follows the mouse.
        points[0].x = std::min(target.x, points[1].x - MIN_POINT_GAP);
    } else if (*mSelected == last) {
        points[last] = target;
        points[last].x = std::max(target.x, points[last - 1].x + MIN_POINT_GAP);
    } else if (insideNeighbours) {
        points[*mSelected] = target;
        curve.sort();
        mSelected = hitTest(position);
    } else {
        // Points and handles are parallel lists, so the same index leaves both.
        points.removeAt(*mSelected);
        curve.handles.removeAt(*mSelected);
        mSelected = NONE;
    }
    curve.invalidate();
    reportChanged({mCurrentChannel});
}

void VieCurveDisplay::onLeftDown(wxMouseEvent& event) {
    press(clamp(event.GetPosition(), CLAMP_ALL));
    // The capture keeps motion and release events coming when the mouse leaves the window during a
    // drag.
    if (!HasCapture()) {
        CaptureMouse();
    }
    Refresh();
    // Skipping lets the default handling give the panel the focus.
    event.Skip();
}

void VieCurveDisplay::onLeftUp(wxMouseEvent& event) {
    mDragging = false;
    if (HasCapture()) {
        ReleaseMouse();
    }
    event.Skip();
}

void VieCurveDisplay::onRightUp(wxMouseEvent& event) {
    const Optional<i32> hit = hitTest(event.GetPosition());
    Curve& curve = currentCurve();
    // The end points cannot be removed, so this never takes a curve below two points.
    if (hit && *hit > 0 && *hit < curve.points.size() - 1) {
        curve.points.removeAt(*hit);
        curve.handles.removeAt(*hit);
        curve.invalidate();
        // Indices behind the removed point have shifted, so a kept selection could name another
        // point.
        mSelected = NONE;
        reportChanged({mCurrentChannel});
    }
    event.Skip();
}

void VieCurveDisplay::onMotion(wxMouseEvent& event) {
    if (mDragging) {
        dragTo(clamp(event.GetPosition(), CLAMP_ALL));
        mHover = NONE;
        SetCursor(wxCursor(wxCURSOR_CROSS));
    } else {
        const f32 x = toData(event.GetPosition()).x;
        // The hover mark sits on the curve at the mouse's x, however far the mouse is from it
        // vertically.
        mHover = Vector2(x, evaluateCurve(mCurves, mCurrentChannel, x));
        SetCursor(wxCursor(hitTest(event.GetPosition()) ? wxCURSOR_SIZING : wxCURSOR_CROSS));
    }
    Refresh();
    event.Skip();
}

void VieCurveDisplay::onWheel(wxMouseEvent& event) {
    // One wheel event is one step, whatever its rotation: from 1 up to 1.5, then down to 1 again.
    // The plot's lower left corner stays at (0, 0) throughout.
    mZoom = std::clamp(event.GetWheelRotation() > 0 ? mZoom * WHEEL_STEP : mZoom / WHEEL_STEP, MIN_ZOOM, MAX_ZOOM);
    refreshHistogram(HistogramType::KEEP);
    Refresh();
}

void VieCurveDisplay::onMiddleDoubleClick(wxMouseEvent& event) {
    mZoom = 1.f;
    // The histogram covers the visible x range, which the zoom has just changed.
    refreshHistogram(HistogramType::KEEP);
    Refresh();
    event.Skip();
}

void VieCurveDisplay::onPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    draw(dc);
}

void VieCurveDisplay::draw(wxDC& dc) const {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Tulmar::Wx::toWxColour(mSkin[2])));
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    dc.SetBrush(wxBrush(wxColour(60, 60, 60)));
    dc.DrawRectangle(MARGIN, MARGIN, mPlotSize.x, mPlotSize.y);
    dc.SetClippingRegion(MARGIN, MARGIN, mPlotSize.x, mPlotSize.y);
    drawHistogram(dc);
    drawGrid(dc);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH));
    // The identity diagonal is drawn far beyond the plot and cut by the clipping region, so it
    // needs no regard to the zoom.
    dc.DrawLine(toScreen({-100.f, -100.f}), toScreen({100.f, 100.f}));
    drawCurves(dc);
    // Points come after the clipping ends, so that circles at the plot's edge can reach into the
    // margin.
    dc.DestroyClippingRegion();
    drawPoints(dc);
}

void VieCurveDisplay::drawHistogram(wxDC& dc) const {
    if (mHistogram.empty() || !mHistogramDrawable) {
        return;
    }
    dc.SetPen(wxPen(histogramColour(mCurrentChannel)));
    const f32 plotHeight = f32(mPlotSize.y);
    // The quotient gives back the highest bin, so the tallest column fills the plot: for 99 and a
    // height of 200 the scale is 200 / ln 100, and ln(99 + 1) times it is 200.
    const f32 logarithmicScale = plotHeight / std::log(plotHeight / mLinearScale + 1.f);
    for (i32 column = 0; column < mHistogram.size(); ++column) {
        f32 height = 0.f;
        switch (mHistogramType) {
        case HistogramType::LOGARITHMIC:
            height = std::log(f32(mHistogram[column]) + 1.f) * logarithmicScale;
            break;
        case HistogramType::CUMULATIVE:
            height = f32(mCumulative[column]) * mCumulativeScale;
            break;
        default:
            height = f32(mHistogram[column]) * mLinearScale;
            break;
        }
        const i32 x = column + MARGIN;
        dc.DrawLine(x, mPlotSize.y + MARGIN, x, mPlotSize.y - toPixel(height) + MARGIN);
    }
}

void VieCurveDisplay::drawGrid(wxDC& dc) const {
    // Lines lie at every eighth, as many as the zoom shows: 0 to 8 at zoom 1, 0 to 6 at zoom 1.5.
    // Those at 0 and 1 are thick.
    const i32 lines = i32(std::ceil(8.f / mZoom));
    for (i32 index = 0; index <= lines; ++index) {
        dc.SetPen(wxPen(wxColour(120, 120, 120), index == 0 || index == 8 ? 3 : 1));
        const f32 at = f32(index) / 8.f;
        const i32 x = toScreen({at, 0.f}).x;
        dc.DrawLine(x, MARGIN, x, mSize.y - MARGIN);
        const i32 y = toScreen({0.f, at}).y;
        dc.DrawLine(MARGIN, y, mSize.x - MARGIN, y);
    }
}

void VieCurveDisplay::drawCurves(wxDC& dc) const {
    const std::unique_ptr<wxGraphicsContext> context(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (!context) {
        return;
    }
    context->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    context->Clip(MARGIN, MARGIN, mPlotSize.x, mPlotSize.y);
    const auto drawCurve = [&](const i32 channel) {
        const auto screenY = [&](const i32 screenX) {
            // Values below 0 are drawn on the zero line. With 0 as the first argument `std::max`
            // also turns a NaN into 0.
            const f32 value = std::max(0.f, evaluateCurve(mCurves, channel, toData({screenX, 0}).x));
            return toScreen({0.f, value}).y;
        };
        wxGraphicsPath path = context->CreatePath();
        // Starts in the left margin, so the stroke enters the plot from outside the clip.
        path.MoveToPoint(0, screenY(0));
        for (i32 column = 1; column < mPlotSize.x; ++column) {
            path.AddLineToPoint(column + MARGIN, screenY(column + MARGIN));
        }
        context->SetPen(wxPen(curveColour(channel), channel == mCurrentChannel ? 2 : 1));
        context->StrokePath(path);
    };
    // Other channels are left out while they are the identity. The current one is drawn in any
    // case, last and thicker, so that it lies on top.
    for (i32 channel = 0; channel < i32(mCurves.size()); ++channel) {
        if (channel != mCurrentChannel && !isIdentity(mCurves[size_t(channel)])) {
            drawCurve(channel);
        }
    }
    drawCurve(mCurrentChannel);
}

void VieCurveDisplay::drawPoints(wxDC& dc) const {
    // Only circles that fit wholly into the window are drawn; zooming in can push points far
    // outside.
    const auto visible = [this](const wxPoint& centre) {
        return centre.x >= POINT_RADIUS && centre.x < mSize.x - POINT_RADIUS && centre.y >= POINT_RADIUS &&
               centre.y < mSize.y - POINT_RADIUS;
    };
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH));
    dc.SetBrush(*wxWHITE_BRUSH);
    for (const Vector2& point : mCurves[size_t(mCurrentChannel)].points) {
        const wxPoint centre = toScreen(point);
        if (visible(centre)) {
            dc.DrawCircle(centre, POINT_RADIUS);
        }
    }
    if (!mDragging && mHover) {
        const wxPoint centre = toScreen(*mHover);
        if (visible(centre)) {
            dc.SetPen(*wxWHITE_PEN);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawCircle(centre, POINT_RADIUS);
        }
    }
}

} // namespace Tulmar::Vantor::Wx
