/*
 * Drives a DrawPanel through its public calls and synthetic mouse events and checks what it
 * repaints, how it lays out its scroll bars, and how it scrolls, zooms and probes pixels. The
 * fixture's display function logs the image regions asked of it in `requests`; the tests read that
 * list to learn what was painted and clear it between steps. Delayed work runs on a manual clock,
 * so it needs both an advance of the clock and a pump of the main thread. Paints from the window
 * system still arrive in real time, which is why the helpers wait on a stopwatch. A test first
 * lets the panel settle, then acts, then inspects the list.
 */
#include "GuiFixture.h"

#include "gui/components/DrawPanel.h"
#include "tulmar/core/DebugLogger.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/MainThread.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/PixelProbe.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>
#include <wx/display.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

using namespace Tulmar;
using namespace Tulmar::Vantor::Wx;

namespace {

using Image = BitmapImpl<Rgb, 0>;

// One call of the display function. The region is in image pixels with an exclusive far corner;
// the scale is the number of image pixels per display pixel, so zoom level 1 gives 0.5 and level
// -1 gives 2.
struct Request {
    Bucket region;
    f32 scale;
    friend bool operator==(const Request&, const Request&) = default;
};

// Lets a failing expectation print the request in readable form.
std::ostream& operator<<(std::ostream& stream, const Request& request) {
    return stream << request.region << " at " << request.scale;
}

/// The panel inside a plain container, so that its size is the test's and not the frame's; the clock is manual, so
/// the settle repaint comes only when a test moves time on.
class DrawPanelTest : public GuiFixture {
protected:
    void SetUp() override {
        // Comes first, because the container below needs the fixture's `frame`.
        GuiFixture::SetUp();
        container = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
        panel = new DrawPanel(container);
        panel->SetSize(0, 0, 400, 300);
        settle();
    }

    /// A display function over a synthetic image of one colour that records what it is asked for.
    DrawPanel::ImageFunction recordingDisplay(const Rgb& color = Rgb(0.2f, 0.4f, 0.6f)) {
        return [this, color](const Bucket& region, const f32 scale) -> Optional<Image> {
            requests.push_back({region, scale});
            // The result is sized in display pixels, rounded up: a region 3 wide at scale 0.5
            // gives 6, one 5 wide at scale 2 gives 3. The lower bound of 1 keeps an empty region
            // from producing an image without pixels.
            const f32 z = 1.f / scale;
            return Image(std::max(1, i32(std::ceil(f32(region.width()) * z))),
                         std::max(1, i32(std::ceil(f32(region.height()) * z))), color);
        };
    }

    void showImage(const Pixel& size, DrawPanel::ImageFunction probe = nullptr) {
        panel->setImage(size, std::move(probe), recordingDisplay());
        // The first paint is awaited before settling, since settling clears the list. The tests
        // thus start with a painted panel and no requests.
        waitForPaint();
        settle();
    }

    /// Runs the events and the timers that are due, then lets 100 ms pass so that any settle repaint is done too;
    /// waits until the window system has been quiet for a moment (on a busy machine its first paints of a newly
    /// shown window can come late) and forgets what was asked for.
    void settle() {
        runEvents();
        // Moving the clock does not run anything by itself; the pump delivers the callbacks that
        // are now due, and the second round of events carries out the repaints they caused.
        clock.advanceMs(100);
        pumpMainThread();
        runEvents();
        const wxStopWatch watch;
        std::size_t seen = requests.size();
        long quietSince = watch.Time();
        // A new request restarts the 100 ms of quiet, and two seconds end the wait even if paints
        // keep coming. This is real time, independent of the manual clock.
        while (watch.Time() - quietSince < 100 && watch.Time() < 2000) {
            wxMilliSleep(5);
            runEvents();
            if (requests.size() != seen) {
                seen = requests.size();
                quietSince = watch.Time();
            }
        }
        requests.clear();
    }

    void repaint(const wxRect& rect) {
        // `RefreshRect` marks the area without erasing it and `Update` paints it at once; the wait
        // covers a window whose first paint is still to come.
        panel->canvas()->RefreshRect(rect, false);
        panel->canvas()->Update();
        waitForPaint();
    }

    /// The window system delivers a window's first paints once it is on screen, which takes a moment after it was
    /// shown; later paints come with `Update`. Waits (two seconds at most) until something was asked for.
    void waitForPaint() {
        const wxStopWatch watch;
        runEvents();
        // A request left over from an earlier step ends the wait immediately, so the list should
        // be empty beforehand. A timeout is not reported here; it shows in the caller's check of
        // `requests`.
        while (requests.empty() && watch.Time() < 2000) {
            wxMilliSleep(1);
            runEvents();
        }
    }

    /// The panel as it looks now: its background, and the canvas's last painted pixels where the canvas sits.
    wxImage shownPanel() const {
        return render(panel->GetSize(), [this](wxDC& dc) {
            dc.SetBackground(wxBrush(panel->GetBackgroundColour()));
            dc.Clear();
            // The canvas's position matters when the image is smaller than the panel and sits
            // centred in it.
            dc.DrawBitmap(panel->shownPixels(), panel->canvas()->GetPosition());
        });
    }

    // The scroll position in display pixels, which has to be added to a canvas point before
    // scaling to image pixels.
    Pixel thumbs() const {
        return {panel->horizontalBar()->GetThumbPosition(), panel->verticalBar()->GetThumbPosition()};
    }

    /// The image pixel under a canvas point, as the panel maps it.
    Pixel imagePixelAt(const wxPoint& canvasPoint) const {
        // For canvas x 7 and scroll position 40, level 1 gives 47 x 0.5 = 23.5, truncated to 23,
        // and level -1 gives 47 x 2 = 94.
        const f32 s = std::ldexp(1.f, -panel->getZoomLevel());
        return {i32(f32(canvasPoint.x + thumbs().x) * s), i32(f32(canvasPoint.y + thumbs().y) * s)};
    }

    // Builds an event without sending it. Button and modifier states stay unset, so a drag has to
    // set its button itself.
    wxMouseEvent mouse(const wxEventType type, const wxPoint& position) const {
        wxMouseEvent event(type);
        event.SetPosition(position);
        event.SetEventObject(panel->canvas());
        return event;
    }

    ManualClock clock;
    // The wx parents own these windows and destroy them, so the fixture does not delete them.
    wxPanel* container = nullptr;
    DrawPanel* panel = nullptr;
    std::vector<Request> requests;
};

} // namespace

TEST_F(DrawPanelTest, OneRequestPerUpdateRectangleCoveringTheImagePixelsItTouches) {
    showImage({2000, 1500});
    // The odd widths make edges fall inside an image pixel when zoomed in. At level -5 the image
    // shrinks to about 62 x 46 display pixels, and the rectangles, which end at 51 x 45 at most,
    // still lie within the canvas.
    const wxRect rects[] = {{0, 0, 1, 1}, {3, 5, 7, 3}, {10, 20, 41, 25}, {1, 1, 3, 3}};
    for (i32 level = -5; level <= 5; ++level) {
        panel->setZoomLevel(level);
        waitForPaint();
        settle();
        const f32 s = std::ldexp(1.f, -level);
        // Read anew for each level, because zooming moves the scroll position.
        const Pixel t = thumbs();
        for (const wxRect& r : rects) {
            repaint(r);
            ASSERT_EQ(requests.size(), 1u) << "level " << level << " rect " << r.x << "," << r.y;
            const Request& request = requests[0];
            EXPECT_EQ(request.scale, s);
            // The far corner is the image pixel under the last display pixel, plus one. For x 3
            // and width 7 at level 1, unscrolled, display pixels 3 to 9 give 1 to 4 (9 x 0.5 =
            // 4.5), hence a region from 1 to 5.
            const Bucket expected{i32(f32(r.x + t.x) * s), i32(f32(r.y + t.y) * s),
                                  i32(f32(r.x + r.width - 1 + t.x) * s) + 1,
                                  i32(f32(r.y + r.height - 1 + t.y) * s) + 1};
            EXPECT_EQ(request.region, expected) << "level " << level;
            // Every display pixel of the rectangle samples an image pixel inside the request.
            for (i32 dx = r.x; dx < r.x + r.width; ++dx) {
                const i32 ix = i32(f32(dx + t.x) * s);
                EXPECT_TRUE(ix >= request.region.x0 && ix < request.region.x1) << "level " << level << " x " << dx;
            }
            requests.clear();
        }
    }
    // Odd widths at a zoom-in level: the far corner rounds up instead of dropping the half-covered image pixel.
    panel->setZoomLevel(1);
    waitForPaint();
    settle();
    const Pixel t = thumbs();
    repaint({1, 0, 3, 1});
    ASSERT_EQ(requests.size(), 1u);
    // Unscrolled, display pixels 1 to 3 lie over image pixels 0 and 1, so the region runs from 0
    // to 2.
    EXPECT_EQ(requests[0].region.x0, (1 + t.x) / 2);
    EXPECT_EQ(requests[0].region.x1, (3 + t.x) / 2 + 1);
}

TEST_F(DrawPanelTest, RepaintsAreTracedOnlyInTheDevelopmentEnvironment) {
    showImage({2000, 1500});
    // The logger is shared by the whole process, so entries from earlier work have to go first.
    DebugLogger::instance().clear();
    repaint({0, 0, 4, 2});
    EXPECT_TRUE(DebugLogger::instance().entries().empty());

    setDevelopmentEnviro(true);
    repaint({2, 3, 4, 2});
    // Switched off before anything is asserted: a failing ASSERT leaves the test at once and would
    // otherwise keep the setting on for the tests that follow.
    setDevelopmentEnviro(false);
    const Stack<DebugLogEntry> entries = DebugLogger::instance().entries();
    DebugLogger::instance().clear();
    ASSERT_EQ(entries.size(), 1);
    // The far corner is exclusive: 2 + 4 = 6 and 3 + 2 = 5. Unscrolled at level 0, image and
    // display pixels coincide.
    EXPECT_EQ(entries[0].text, u"Repainting image from 2, 3 to 6, 5");
    EXPECT_EQ(entries[0].source, u"gui/components/DrawPanel");
    EXPECT_EQ(entries[0].function, u"Tulmar::Vantor::Wx::DrawPanel::onCanvasPaint");
}

TEST_F(DrawPanelTest, ScrollBarsAppearOnlyWhereTheImageDoesNotFit) {
    showImage({2000, 1500});
    // The large image shows both bars, so the thickness can be read from a bar that has been laid
    // out; it serves for both directions.
    const i32 t = panel->horizontalBar()->GetSize().y;
    ASSERT_GT(t, 0) << "real scroll bars have a thickness (GTK_OVERLAY_SCROLLING=0)";
    // A bar takes room from the other direction. An image of 401 x 300 needs the horizontal bar,
    // which leaves 300 - t rows, so the height no longer fits and the vertical bar follows. With a
    // height of 300 - t it still fits and one bar is enough.
    const struct {
        const char* name;
        Pixel image;
        bool horizontal;
        bool vertical;
        wxSize canvas;
    } cases[] = {
        {"exact fit", {400, 300}, false, false, {400, 300}},
        {"one pixel wider, so the height falls short", {401, 300}, true, true, {400 - t, 300 - t}},
        {"one pixel wider, the height still fits", {401, 300 - t}, true, false, {400, 300 - t}},
        {"one pixel taller, so the width falls short", {400, 301}, true, true, {400 - t, 300 - t}},
        {"one pixel taller, the width still fits", {400 - t, 301}, false, true, {400 - t, 300}},
        {"smaller in both", {200, 100}, false, false, {200, 100}},
    };
    for (const auto& c : cases) {
        showImage(c.image);
        EXPECT_EQ(panel->horizontalBar()->IsShown(), c.horizontal) << c.name;
        EXPECT_EQ(panel->verticalBar()->IsShown(), c.vertical) << c.name;
        EXPECT_EQ(panel->corner()->IsShown(), c.horizontal && c.vertical) << c.name;
        EXPECT_EQ(panel->canvas()->GetSize(), c.canvas) << c.name;
    }
    // Relies on the last case being the 200 x 100 image: (400 - 200) / 2 and (300 - 100) / 2 are
    // both 100.
    EXPECT_EQ(panel->canvas()->GetPosition(), wxPoint(100, 100)) << "a small image sits centred";
}

TEST_F(DrawPanelTest, ScrollWithinTheViewAsksForTheUncoveredStripAndRepaintsAllOnce50MsAfterTheLastScroll) {
    showImage({2000, 1500});
    const wxSize canvas = panel->canvas()->GetSize();
    panel->scrollByPages(1, 0); // 15 display pixels to the right
    runEvents();
    EXPECT_EQ(thumbs(), Pixel(15, 0));
    ASSERT_FALSE(requests.empty());
    for (const Request& request : requests) {
        // At level 0 image and display pixels are equally large, so the strip uncovered by a
        // scroll of 15 starts at the canvas's former right edge.
        EXPECT_EQ(request.region.x0, canvas.x) << "only the strip that came into view: " << request;
        EXPECT_EQ(request.region.x1, canvas.x + 15) << request;
    }
    requests.clear();

    clock.advanceMs(30);
    pumpMainThread();
    // A second scroll, 30 ms after the first, has to restart the wait. The 49 ms that follow make
    // 79 since the first scroll, so a delay counted from there would already have fired.
    panel->scrollByPages(0, 1);
    runEvents();
    requests.clear();
    clock.advanceMs(49);
    pumpMainThread();
    runEvents();
    EXPECT_TRUE(requests.empty()) << "the settle repaint waits for 50 ms after the last scroll";

    clock.advanceMs(1);
    pumpMainThread();
    runEvents();
    ASSERT_FALSE(requests.empty());
    // The window system may split one repaint into several requests, so their bounding box is
    // compared with the view.
    Bucket covered = requests[0].region;
    for (const Request& request : requests) {
        covered = {std::min(covered.x0, request.region.x0), std::min(covered.y0, request.region.y0),
                   std::max(covered.x1, request.region.x1), std::max(covered.y1, request.region.y1)};
    }
    // Each scroll moved its direction by 15 pixels, so the view starts at 15, 15.
    EXPECT_EQ(covered, (Bucket{15, 15, 15 + canvas.x, 15 + canvas.y})) << "the whole view, once";
    requests.clear();
    // More time brings nothing further, so the delayed repaint happens once per settling and does
    // not repeat.
    clock.advanceMs(200);
    pumpMainThread();
    runEvents();
    EXPECT_TRUE(requests.empty());
}

TEST_F(DrawPanelTest, AJumpPastTheViewRepaintsAtOnceAndSchedulesNothing) {
    showImage({2000, 1500});
    panel->scrollByPages(100, 0); // 1500 display pixels: no overlap with what was shown
    // Checked before any events run, so the repaint must have happened inside the scroll call
    // itself.
    ASSERT_FALSE(requests.empty()) << "repainted at once";
    for (const Request& request : requests) {
        // 100 pages of 15 pixels make 1500. The canvas is at most 400 wide, so the view ends
        // within the image's 2000 and the scroll is not cut short.
        EXPECT_GE(request.region.x0, 1500);
    }
    requests.clear();
    // Late paints from the window system are let in and dropped here, so they cannot be taken for
    // a delayed repaint below.
    runEvents();
    requests.clear();
    clock.advanceMs(200);
    pumpMainThread();
    runEvents();
    EXPECT_TRUE(requests.empty()) << "no settle repaint follows a jump";
}

TEST_F(DrawPanelTest, WheelZoomKeepsTheImagePixelUnderTheCursor) {
    showImage({2000, 1500});
    // Moves 300 pixels away from the image's corner. The cursor is then over pixel 423, 377, and
    // even at level -1 the scroll position needed to keep it there, about 88, 111, stays positive
    // and is not cut off at zero.
    panel->scrollByPages(20, 20);
    settle();
    const wxPoint cursor(123, 77); // the canvas fills the pane, so panel and canvas points agree
    // The levels passed through are 1, 2, 1, 0 and -1, so both zooming in and zooming out are
    // covered.
    for (const i32 direction : {1, 1, -1, -1, -1}) {
        const Pixel before = imagePixelAt(cursor);
        wxMouseEvent wheel = mouse(wxEVT_MOUSEWHEEL, cursor);
        panel->zoomByWheel(wheel, direction);
        settle();
        const Pixel after = imagePixelAt(cursor);
        // Zooming out maps a display pixel onto several image pixels: the one kept lies in that block.
        const i32 block = panel->getZoomLevel() < 0 ? 1 << -panel->getZoomLevel() : 1;
        // From level 0 upwards the block is 1 and the pixel must match exactly; at level -1 a
        // display pixel spans 2 image pixels, so a difference of 1 is accepted.
        EXPECT_LE(std::abs(after.x - before.x), block - 1) << "direction " << direction;
        EXPECT_LE(std::abs(after.y - before.y), block - 1) << "direction " << direction;
    }
    EXPECT_EQ(panel->getZoomLevel(), -1);
}

TEST_F(DrawPanelTest, ZoomingPastTheLimitsKeepsTheLevelYetLaysOutRepaintsAndCallsTheHook) {
    showImage({2000, 1500});
    i32 hooks = 0;
    panel->onZoomChanged = [&] { ++hooks; };
    for (const i32 limit : {5, -5}) {
        // Requests level 15 and then -15, which must end at 5 and -5.
        panel->setZoomLevel(limit * 3);
        settle();
        EXPECT_EQ(panel->getZoomLevel(), limit);
        // Drops the calls caused by reaching the limit, so the count below belongs to the one
        // further zoom step.
        hooks = 0;
        const wxRect laidOut = panel->canvas()->GetRect();
        panel->canvas()->SetSize(1, 1, 1, 1); // undone only by a layout
        if (limit > 0) {
            panel->zoomIn();
        } else {
            panel->zoomOut();
        }
        waitForPaint();
        EXPECT_EQ(panel->getZoomLevel(), limit);
        EXPECT_EQ(hooks, 1);
        EXPECT_EQ(panel->canvas()->GetRect(), laidOut) << "the layout ran";
        EXPECT_FALSE(requests.empty()) << "the canvas was repainted";
    }
}

TEST_F(DrawPanelTest, AWheelTurnOfZeroNeitherZoomsNorScrolls) {
    showImage({2000, 1500});
    // Away from the corner, an unwanted scroll would show in either direction instead of being
    // stopped at zero.
    panel->scrollByPages(3, 3);
    settle();
    i32 hooks = 0;
    panel->onZoomChanged = [&] { ++hooks; };
    const Pixel before = thumbs();
    wxMouseEvent wheel = mouse(wxEVT_MOUSEWHEEL, {50, 50});
    // The zero turn is tried in three ways: as a direct zoom call, as a wheel event with Ctrl and
    // as one without.
    panel->zoomByWheel(wheel, 0);
    wheel.SetEventObject(panel);
    wheel.SetControlDown(true);
    panel->ProcessWindowEvent(wheel); // Ctrl held, rotation 0
    wheel.SetControlDown(false);
    panel->ProcessWindowEvent(wheel);
    runEvents();
    EXPECT_EQ(panel->getZoomLevel(), 0);
    EXPECT_EQ(hooks, 0);
    EXPECT_EQ(thumbs(), before);

    wheel.m_wheelRotation = -120; // a real turn scrolls by its rotation in display pixels
    panel->ProcessWindowEvent(wheel);
    EXPECT_EQ(thumbs(), (Pixel{before.x, before.y + 120}));
    // The event keeps its rotation of -120 and now moves x by 120, while y stays where the
    // previous turn left it.
    wheel.m_wheelAxis = wxMOUSE_WHEEL_HORIZONTAL;
    panel->ProcessWindowEvent(wheel);
    EXPECT_EQ(thumbs(), (Pixel{before.x + 120, before.y + 120}));
}

TEST_F(DrawPanelTest, AMiddleDragKeepsItsAnchorPixelUnderTheCursor) {
    showImage({2000, 1500});
    panel->setZoomLevel(1);
    panel->scrollByPages(40, 40);
    settle();
    wxWindow* canvas = panel->canvas();
    wxMouseEvent down = mouse(wxEVT_MIDDLE_DOWN, {200, 150});
    down.SetMiddleDown(true);
    // Taken before the drag starts, as the pixel that all later positions are compared with.
    const Pixel anchor = imagePixelAt({200, 150});
    canvas->ProcessWindowEvent(down);
    // The moves go one way, then back past the start, and end one pixel from it. All are held
    // against the same anchor, so rounding errors that add up from move to move would show.
    for (const wxPoint to : {wxPoint(150, 120), wxPoint(260, 200), wxPoint(201, 151)}) {
        wxMouseEvent drag = mouse(wxEVT_MOTION, to);
        drag.SetMiddleDown(true);
        canvas->ProcessWindowEvent(drag);
        EXPECT_EQ(imagePixelAt(to), anchor) << to.x << "," << to.y;
    }
    wxMouseEvent up = mouse(wxEVT_MIDDLE_UP, {201, 151});
    canvas->ProcessWindowEvent(up);
    // The press may capture the mouse to follow a drag outside the canvas; after the release the
    // capture must be gone.
    EXPECT_FALSE(canvas->HasCapture());
}

TEST_F(DrawPanelTest, RightButtonShowsTheProbeWithBothValuesAndTheNanText) {
    const Pixel nanPixel{30, 40};
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    DrawPanel::ImageFunction probe = [&](const Bucket& region, const f32 scale) -> Optional<Image> {
        EXPECT_EQ(scale, 1.f);
        EXPECT_EQ(region.size(), Pixel(1, 1));
        const bool isNan = region.from() == nanPixel;
        return Image(1, 1, isNan ? Rgb(nan, 0.f, 0.f, 1.f) : Rgb(0.25f, 0.5f, 0.75f, 0.5f));
    };
    // The display colour differs from the probe's, so a read-out that mixed up the two sources
    // would fail. The image fits the panel at level 0, so canvas points are image pixels.
    panel->setImage({200, 100}, probe, recordingDisplay(Rgb(1.f, 0.f, 0.f)));
    settle();
    wxWindow* canvas = panel->canvas();
    Tulmar::Wx::PixelProbe* readOut = panel->pixelProbe();

    wxMouseEvent press = mouse(wxEVT_RIGHT_DOWN, {10, 20});
    canvas->ProcessWindowEvent(press);
    EXPECT_TRUE(readOut->IsShown());
    const wxString text = Tulmar::Wx::toWxString(readOut->text());
    EXPECT_TRUE(text.Contains("Position: 10, 20")) << text;
    EXPECT_TRUE(text.Contains("Color: 0.2500, 0.5000, 0.7500")) << text;
    EXPECT_TRUE(text.Contains("Alpha: 0.5000")) << text;
    EXPECT_TRUE(text.Contains("Display: 255, 0, 0")) << text;

    wxMouseEvent drag = mouse(wxEVT_MOTION, {nanPixel.x, nanPixel.y});
    drag.SetRightDown(true);
    canvas->ProcessWindowEvent(drag);
    EXPECT_TRUE(readOut->IsShown());
    const wxPoint pointer = canvas->ClientToScreen(wxPoint(nanPixel.x, nanPixel.y));
    EXPECT_EQ(readOut->GetPosition(), pointer + wxPoint(16, 16)) << "beside the pointer, not under it";
    EXPECT_TRUE(
        Tulmar::Wx::toWxString(readOut->text()).StartsWith("ERROR: The pixel contains NaN (Not a Number) value.\n"))
        << "the probe follows a right drag and reports the NaN";

    wxMouseEvent up = mouse(wxEVT_RIGHT_UP, {nanPixel.x, nanPixel.y});
    canvas->ProcessWindowEvent(up);
    EXPECT_FALSE(readOut->IsShown());
    // Shown once more, so that leaving the window is tested on a visible probe; no button release
    // comes in between.
    wxMouseEvent again = mouse(wxEVT_RIGHT_DOWN, {5, 5});
    canvas->ProcessWindowEvent(again);
    EXPECT_TRUE(readOut->IsShown());
    wxMouseEvent leave = mouse(wxEVT_LEAVE_WINDOW, {5, 5});
    canvas->ProcessWindowEvent(leave);
    EXPECT_FALSE(readOut->IsShown());
}

TEST_F(DrawPanelTest, TheProbeStaysOnTheDisplayBesideThePointer) {
    showImage({400, 300}, [](const Bucket&, f32) -> Optional<Image> { return Image(1, 1, Rgb(0.5f)); });
    wxWindow* canvas = panel->canvas();
    Tulmar::Wx::PixelProbe* readOut = panel->pixelProbe();
    // `GetFromWindow` returns -1 when the window is on no display; display 0 is used then.
    const wxRect area = wxDisplay(u32(std::max(wxDisplay::GetFromWindow(frame), 0))).GetClientArea();
    // The canvas's far corner at the display's: the probe cannot go below or right of the pointer there.
    const wxPoint corner(390, 290);
    // The distance from the frame's origin to this canvas point does not change when the frame
    // moves, so subtracting it below puts the point 4 pixels inside the display's lower right
    // corner.
    const wxPoint offset = canvas->ClientToScreen(corner) - frame->GetPosition();
    frame->Move(area.GetBottomRight() - wxPoint(4, 4) - offset);
    settle();
    for (const wxPoint& at : {wxPoint(10, 10), corner}) {
        wxMouseEvent press = mouse(wxEVT_RIGHT_DOWN, at);
        canvas->ProcessWindowEvent(press);
        const wxPoint pointer = canvas->ClientToScreen(at);
        const wxRect shown(readOut->GetPosition(), readOut->GetSize());
        EXPECT_TRUE(area.Contains(shown)) << at.x << "," << at.y;
        // Merely pushing the probe back onto the display could put it over the pixel being read,
        // so it must also stay clear of the pointer.
        EXPECT_FALSE(shown.Contains(pointer)) << at.x << "," << at.y;
        wxMouseEvent up = mouse(wxEVT_RIGHT_UP, at);
        canvas->ProcessWindowEvent(up);
    }
}

TEST_F(DrawPanelTest, LeftButtonAndCursorGoToTheOwnersHooksWithImagePositions) {
    showImage({2000, 1500});
    panel->setZoomLevel(-1);
    settle();
    std::vector<Pixel> downs;
    std::vector<Pixel> ups;
    i32 cursorAsked = 0;
    panel->onLeftDown = [&](const DrawPanel::MouseEvent& event) { downs.push_back(event.imagePosition); };
    // Records the display position where the hook above records the image position, so both
    // coordinates of the event get checked.
    panel->onLeftUp = [&](const DrawPanel::MouseEvent& event) { ups.push_back(event.displayPosition); };
    panel->cursorFor = [&](const DrawPanel::MouseEvent&) {
        ++cursorAsked;
        return wxCURSOR_HAND;
    };
    i32 doubleClicks = 0;
    panel->Bind(wxEVT_LEFT_DCLICK, [&](wxMouseEvent&) { ++doubleClicks; });
    const Pixel t = thumbs();
    wxWindow* canvas = panel->canvas();
    wxMouseEvent down = mouse(wxEVT_LEFT_DOWN, {10, 20});
    canvas->ProcessWindowEvent(down);
    wxMouseEvent up = mouse(wxEVT_LEFT_UP, {11, 21});
    canvas->ProcessWindowEvent(up);
    wxMouseEvent move = mouse(wxEVT_MOTION, {12, 22});
    canvas->ProcessWindowEvent(move);
    wxMouseEvent dclick = mouse(wxEVT_LEFT_DCLICK, {12, 22});
    canvas->ProcessWindowEvent(dclick);
    // At level -1 one display pixel spans 2 image pixels, so the scrolled canvas point is doubled;
    // the display position below is the same sum without the factor.
    EXPECT_EQ(downs, (std::vector<Pixel>{{(10 + t.x) * 2, (20 + t.y) * 2}}));
    EXPECT_EQ(ups, (std::vector<Pixel>{{11 + t.x, 21 + t.y}}));
    // The motion accounts for the single call; the presses and the double click do not ask for a
    // cursor.
    EXPECT_EQ(cursorAsked, 1);
    EXPECT_EQ(doubleClicks, 1) << "the double click reaches the owner's handler on the panel";
}

TEST_F(DrawPanelTest, ScreenshotASmallImageSitsCentredAndAnEmptyResultShowsRedWithAGreenOutline) {
    showImage({200, 100});
    wxImage shot = shownPanel();
    saveScreenshot(shot, "DrawPanel-centred-image");
    // Captures `shot` by reference, so after the reassignment below the same lambda reads the
    // second picture.
    const auto at = [&](const i32 x, const i32 y) {
        return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    };
    // The display function's default colour in 8 bits: 0.2, 0.4 and 0.6 times 255.
    const wxColour image(51, 102, 153);
    // The image covers x 100 to 299 and y 100 to 199. The points test its first and last pixels
    // and then their neighbours just outside.
    EXPECT_EQ(at(100, 100), image);
    EXPECT_EQ(at(299, 199), image);
    EXPECT_EQ(at(200, 150), image);
    EXPECT_NE(at(99, 100), image);
    EXPECT_NE(at(100, 99), image);
    EXPECT_NE(at(300, 199), image);
    EXPECT_NE(at(299, 200), image);

    panel->setImage({200, 100}, nullptr, [this](const Bucket& region, const f32 scale) -> Optional<Image> {
        requests.push_back({region, scale});
        return std::nullopt;
    });
    waitForPaint();
    shot = shownPanel();
    saveScreenshot(shot, "DrawPanel-empty-result");
    EXPECT_EQ(at(150, 150), wxColour(255, 0, 0)) << "red fill";
    // The outline lies on the image's own border pixels: x = 100 is its first column and y = 100
    // its first row.
    EXPECT_EQ(at(100, 150), wxColour(0, 255, 0)) << "green outline";
    EXPECT_EQ(at(200, 100), wxColour(0, 255, 0)) << "green outline";
}
