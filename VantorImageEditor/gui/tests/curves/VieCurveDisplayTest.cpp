/*
 * Sends mouse events to the curve display and checks the curves it holds, the point it selects and
 * what it tells its host. An edit changes the display's curves at once, but the host hears of it
 * 100 ms after the last edit, so tests advance the clock before reading the fake's changes.
 * Histogram requests are recorded by the same fake, and its bins and refresh interval must be set
 * before the call that is to use them. Positions are mostly given as curve data and turned into
 * whole pixels, which is why many checks allow an error of 1 / 256.
 */
#include "gui/curves/VieCurveDisplay.h"
#include "CurveTestFiles.h"
#include "CurvesGuiFixture.h"
#include "FakeCurveInterface.h"
#include "gui/components/EditorSkin.h"
#include "gui/curves/CurveEvaluation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::Wx;

namespace {

Curve linearCurve(std::initializer_list<Vector2> points) {
    return Curve(std::span<const Vector2>(points.begin(), points.size()), CurveInterpolation::LINEAR_SPLINES);
}

// On these lines y equals x, so a test knows where to press to hit the curve.
Curves linearIdentities() {
    return {linearCurve({{0.f, 0.f}, {1.f, 1.f}}), linearCurve({{0.f, 0.f}, {1.f, 1.f}}),
            linearCurve({{0.f, 0.f}, {1.f, 1.f}}), linearCurve({{0.f, 0.f}, {1.f, 1.f}})};
}

/// A display with a 256 x 256 plot over a recording host.
class CurveDisplayTest : public CurvesGuiFixture {
protected:
    // The 5 pixel margin on both sides leaves 266 - 10 = 256 pixels, so one pixel is 1 / 256 of
    // the range at zoom 1.
    void create(const Curves& curves = linearIdentities()) {
        display = new VieCurveDisplay(host, editorSkin(), curves, wxSize(266, 266), fake,
                                      [this](const HistogramType type) { typeChanges.push(type); });
        runEvents();
    }

    // ProcessEvent handles the event before it returns, so results can be checked directly after
    // the call. Motion is sent with the left button down and therefore counts as a drag; a
    // rotation of 120 equals the wheel delta and makes one step.
    void mouse(const wxEventType type, const wxPoint& position, const int rotation = 0) {
        wxMouseEvent event(type);
        event.SetEventObject(display);
        event.SetPosition(position);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
        display->GetEventHandler()->ProcessEvent(event);
    }
    void pressAt(const Vector2& data) { mouse(wxEVT_LEFT_DOWN, display->toScreen(data)); }
    void dragTo(const Vector2& data) { mouse(wxEVT_MOTION, display->toScreen(data)); }
    // Sent at the plot's origin, usually far from the last drag position, so a release that moved
    // the point would show in the checks after it.
    void release() { mouse(wxEVT_LEFT_UP, display->toScreen({0.f, 0.f})); }

    // Refers to the display's current points; call it again after an action instead of keeping the
    // reference.
    const Stack<Vector2>& points(const i32 channel = CHANNEL_MASTER) const {
        return display->curves()[size_t(channel)].points;
    }

    SharedPtr<FakeCurveInterface> fake = makeShared<FakeCurveInterface>();
    VieCurveDisplay* display = nullptr;
    Stack<HistogramType> typeChanges;
};

// The screen position is x = 5 + 256 * x and y = 261 - 256 * y, as the data's y grows upwards:
// (0.5, 0.25) gives 5 + 128 = 133 and 261 - 64 = 197.
TEST_F(CurveDisplayTest, mapsThePlotFivePixelsInsideTheEdges) {
    create();
    EXPECT_EQ(display->plotSize(), wxSize(256, 256));
    EXPECT_EQ(display->toScreen({0.f, 0.f}), wxPoint(5, 261));
    EXPECT_EQ(display->toScreen({1.f, 1.f}), wxPoint(261, 5));
    EXPECT_EQ(display->toScreen({0.5f, 0.25f}), wxPoint(133, 197));
    EXPECT_EQ(display->toData({133, 197}), Vector2(0.5f, 0.25f));
}

TEST_F(CurveDisplayTest, aPressFarFromCurveAndPointsDoesNothing) {
    create();
    // At x = 0.5 the curve is at 0.5, about 102 pixels below this press. The drag and release that
    // follow must not start anything either, and 500 ms is well past the delay of a report.
    pressAt({0.5f, 0.9f});
    EXPECT_FALSE(display->isDragging());
    EXPECT_FALSE(display->selectedPoint());
    dragTo({0.5f, 0.2f});
    release();
    advanceMs(500);
    EXPECT_EQ(display->curves(), linearIdentities());
    EXPECT_TRUE(fake->changes.empty());
}

// Offsets of 11 pixels hit and 13 miss, above the curve as well as below it.
TEST_F(CurveDisplayTest, aPressReachesTheCurveFromTwelvePixels) {
    struct Case {
        i32 offset;
        bool adds;
    };
    const Case cases[] = {{-13, false}, {13, false}, {-11, true}, {11, true}};
    create();
    for (const Case& c : cases) {
        // Gives the case fresh curves, because the hits before it have added and moved a point.
        display->setCurves(linearIdentities(), HistogramType::KEEP);
        const wxPoint onCurve = display->toScreen({0.5f, 0.5f});
        mouse(wxEVT_LEFT_DOWN, onCurve + wxPoint(0, c.offset));
        EXPECT_EQ(display->isDragging(), c.adds) << c.offset;
        EXPECT_EQ(points().size(), c.adds ? 3 : 2) << c.offset;
        EXPECT_EQ(display->selectedPoint(), c.adds ? Optional<i32>(1) : Optional<i32>()) << c.offset;
        mouse(wxEVT_MOTION, onCurve + wxPoint(0, 60));
        release();
        if (!c.adds) {
            EXPECT_EQ(display->curves(), linearIdentities()) << c.offset << ": the drag after it moves nothing";
        }
    }
}

// The new point is placed on the line, so the values on both sides of it must stay the same to
// within rounding.
TEST_F(CurveDisplayTest, aPressOnTheCurveAddsAndSelectsAPointWithoutChangingALinearShape) {
    create();
    pressAt({0.25f, 0.25f});
    EXPECT_TRUE(display->isDragging());
    ASSERT_EQ(points().size(), 3);
    EXPECT_EQ(display->selectedPoint(), Optional<i32>(1));
    EXPECT_NEAR(points()[1].x, 0.25f, 1.f / 256);
    release();
    EXPECT_FALSE(display->isDragging());
    for (const f32 x : {0.1f, 0.3f, 0.7f}) {
        EXPECT_NEAR(evaluateCurve(display->curves(), CHANNEL_MASTER, x), x, 1e-5f);
    }
    advanceMs(100);
    ASSERT_EQ(fake->changes.size(), 1);
    EXPECT_EQ(fake->changes[0].channels, Stack<i32>{CHANNEL_MASTER});
    EXPECT_EQ(fake->changes[0].curves[CHANNEL_MASTER].points.size(), 3);
}

// An inner point may lie between its neighbours' x plus and minus 0.01, here 0.01 to 0.99. Beyond
// that it is taken out together with the selection, yet the drag goes on and puts it back at index
// 1 when the mouse returns. 0.995 becomes pixel 254 of 256, or 0.992, and is out; 0.6 is in again.
TEST_F(CurveDisplayTest, anInnerPointDraggedPastItsNeighbourGoesAndComesBack) {
    create({linearCurve({{0.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}}), Curve(), Curve(), Curve()});
    pressAt({0.5f, 0.5f});
    ASSERT_EQ(display->selectedPoint(), Optional<i32>(1));
    dragTo({0.7f, 0.4f});
    ASSERT_EQ(points().size(), 3);
    EXPECT_NEAR(points()[1].x, 0.7f, 1.f / 256);
    EXPECT_NEAR(points()[1].y, 0.4f, 1.f / 256);
    dragTo({0.995f, 0.4f}); // past the last point's x minus 0.01
    EXPECT_EQ(points().size(), 2);
    EXPECT_FALSE(display->selectedPoint());
    dragTo({0.6f, 0.3f});
    ASSERT_EQ(points().size(), 3);
    EXPECT_NEAR(points()[1].x, 0.6f, 1.f / 256);
    EXPECT_EQ(display->selectedPoint(), Optional<i32>(1));
    dragTo({0.002f, 0.3f}); // past the first point's x plus 0.01
    EXPECT_EQ(points().size(), 2);
    release();
}

// End points are held back instead of removed: the first is dragged towards 0.5 and stops at 0.29,
// the last towards 0.1 and stops at 0.31. These x values come from the neighbour and not from a
// pixel, so they are compared more strictly than the y values.
TEST_F(CurveDisplayTest, endPointsStayAHundredthFromTheirNeighbours) {
    create({linearCurve({{0.f, 0.f}, {0.3f, 0.3f}, {1.f, 1.f}}), Curve(), Curve(), Curve()});
    pressAt({0.f, 0.f});
    dragTo({0.5f, 0.2f});
    release();
    EXPECT_FLOAT_EQ(points()[0].x, 0.3f - 0.01f);
    EXPECT_NEAR(points()[0].y, 0.2f, 1.f / 256);
    pressAt({1.f, 1.f});
    dragTo({0.1f, 0.9f});
    release();
    EXPECT_FLOAT_EQ(points()[2].x, 0.3f + 0.01f);
    EXPECT_NEAR(points()[2].y, 0.9f, 1.f / 256);
    EXPECT_EQ(points().size(), 3);
}

// A single point is first and last at once and has no neighbour, so no limit from one may hold it
// back.
TEST_F(CurveDisplayTest, aLonePointFollowsTheDrag) {
    create({linearCurve({{0.5f, 0.5f}}), Curve(), Curve(), Curve()});
    pressAt({0.5f, 0.5f});
    ASSERT_EQ(display->selectedPoint(), Optional<i32>(0));
    dragTo({0.7f, 0.3f});
    release();
    ASSERT_EQ(points().size(), 1);
    EXPECT_NEAR(points()[0].x, 0.7f, 1.f / 256);
    EXPECT_NEAR(points()[0].y, 0.3f, 1.f / 256);
}

TEST_F(CurveDisplayTest, dragsStayInsideThePlotAndAboveZero) {
    create({linearCurve({{0.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}}), Curve(), Curve(), Curve()});
    pressAt({0.5f, 0.5f});
    // (261 - 400) / 256 is about -0.54 and is raised to 0; the drag to -50 gives about 1.21 and is
    // lowered to 1.
    mouse(wxEVT_MOTION, {133, 400}); // below the panel
    EXPECT_FLOAT_EQ(points()[1].y, 0.f);
    mouse(wxEVT_MOTION, {133, -50}); // above it
    EXPECT_FLOAT_EQ(points()[1].y, 1.f);
    release();
}

// The selection is an index, so it must be dropped when the points it counts in are exchanged,
// either by a channel switch or by new curves. Moving without a selection then has to leave the
// curves alone.
TEST_F(CurveDisplayTest, aSelectionNeverOutlivesItsPoint) {
    const Curve fourPoints = linearCurve({{0.f, 0.f}, {0.3f, 0.3f}, {0.6f, 0.6f}, {1.f, 1.f}});
    create({fourPoints, Curve(), Curve(), Curve()});
    pressAt({0.6f, 0.6f});
    ASSERT_EQ(display->selectedPoint(), Optional<i32>(2));
    display->setCurrentChannel(CHANNEL_RED); // two points: index 2 is not there
    EXPECT_FALSE(display->selectedPoint());
    display->moveSelectedPoint({0, -20}, false, VieCurveDisplay::CLAMP_ALL);
    EXPECT_EQ(points(CHANNEL_RED).size(), 2);

    display->setCurrentChannel(CHANNEL_MASTER);
    // The selection was cleared by the switch and did not come back with the channel, so the point
    // is pressed again.
    pressAt({0.6f, 0.6f});
    ASSERT_EQ(display->selectedPoint(), Optional<i32>(2));
    display->setCurves(linearIdentities(), HistogramType::KEEP); // the host's curves have fewer points
    EXPECT_FALSE(display->selectedPoint());
    display->moveSelectedPoint({0, -20}, false, VieCurveDisplay::CLAMP_ALL);
    EXPECT_EQ(display->curves(), linearIdentities());
    release();
}

TEST_F(CurveDisplayTest, aRightClickDeletesOnlyInnerPoints) {
    create({linearCurve({{0.f, 0.f}, {0.5f, 0.6f}, {1.f, 1.f}}), Curve(), Curve(), Curve()});
    mouse(wxEVT_RIGHT_UP, display->toScreen({0.f, 0.f}));
    mouse(wxEVT_RIGHT_UP, display->toScreen({1.f, 1.f}));
    EXPECT_EQ(points().size(), 3);
    advanceMs(200);
    EXPECT_TRUE(fake->changes.empty());
    // The click is 3 pixels off in both directions, which still counts as hitting the point.
    mouse(wxEVT_RIGHT_UP, display->toScreen({0.5f, 0.6f}) + wxPoint(3, 3));
    EXPECT_EQ(points().size(), 2);
    advanceMs(100);
    EXPECT_EQ(fake->changes.size(), 1);
}

// The second edit comes at 60 ms and restarts the delay, so nothing is reported at 159 ms and both
// channels arrive in one report at 160 ms. A fixed delay from the first edit would have fired at
// 100 ms.
TEST_F(CurveDisplayTest, quickEditsAreReportedTogetherAHundredMillisecondsAfterTheLast) {
    create();
    display->setCurrentChannel(CHANNEL_RED);
    display->setInterpolation(CurveInterpolation::CUBIC_SPLINES);
    advanceMs(60);
    display->setCurrentChannel(CHANNEL_GREEN);
    display->setInterpolation(CurveInterpolation::CUBIC_SPLINES);
    advanceMs(99);
    EXPECT_TRUE(fake->changes.empty());
    advanceMs(1);
    ASSERT_EQ(fake->changes.size(), 1);
    EXPECT_EQ(fake->changes[0].channels, (Stack<i32>{CHANNEL_RED, CHANNEL_GREEN}));
    EXPECT_EQ(fake->changes[0].curves[CHANNEL_GREEN].interpolation, CurveInterpolation::CUBIC_SPLINES);
    advanceMs(1000);
    EXPECT_EQ(fake->changes.size(), 1);
}

// The reset leaves a report pending and the refresh interval keeps a second timer running. Both
// would fire within the 200 ms after the deletion if they outlived the display.
TEST_F(CurveDisplayTest, itsTimersStopWithIt) {
    fake->refreshInterval = 50;
    create();
    display->resetCurves(true);
    const i32 requests = fake->histogramRequests.size();
    delete display;
    advanceMs(200);
    EXPECT_TRUE(fake->changes.empty());
    EXPECT_EQ(fake->histogramRequests.size(), requests);
}

// One step is a factor of 1.5, and 1.5 to the fifth is 7.59375. The sixth step up must change
// nothing; going down, ten steps lead from one limit to the other and the eleventh must change
// nothing.
TEST_F(CurveDisplayTest, theWheelZoomsFiveStepsEachWayAndAsksForTheVisibleRange) {
    create();
    for (i32 step = 0; step < 6; ++step) {
        mouse(wxEVT_MOUSEWHEEL, {100, 100}, 120);
    }
    EXPECT_EQ(display->zoom(), VieCurveDisplay::MAX_ZOOM);
    EXPECT_EQ(display->zoom(), 7.59375f);
    // The plot shows 1 / zoom of the range, so the bins are asked for that part alone.
    EXPECT_FLOAT_EQ(fake->histogramRequests.back().range.y, 1.f / 7.59375f);
    // 256 * 0.1 * 7.59375 = 194.4, cut to 194, which gives the point (199, 67).
    EXPECT_EQ(display->toScreen({0.1f, 0.1f}),
              wxPoint(5 + i32(256 * 0.1f * 7.59375f), 261 - i32(256 * 0.1f * 7.59375f)));
    for (i32 step = 0; step < 11; ++step) {
        mouse(wxEVT_MOUSEWHEEL, {100, 100}, -120);
    }
    EXPECT_EQ(display->zoom(), VieCurveDisplay::MIN_ZOOM);
    mouse(wxEVT_MIDDLE_DCLICK, {100, 100});
    EXPECT_EQ(display->zoom(), 1.f);
    EXPECT_FLOAT_EQ(fake->histogramRequests.back().range.y, 1.f);
}

TEST_F(CurveDisplayTest, asksOneBinPerPlotColumnOfTheCurrentChannel) {
    create();
    ASSERT_FALSE(fake->histogramRequests.empty());
    EXPECT_EQ(fake->histogramRequests.back().binCount, 256);
    display->setCurrentChannel(CHANNEL_BLUE);
    EXPECT_EQ(fake->histogramRequests.back().channel, CHANNEL_BLUE);
    // The new size less 10 pixels of margin gives 306 x 286, and the bin count follows the width.
    display->setDisplaySize(wxSize(316, 296));
    EXPECT_EQ(display->plotSize(), wxSize(306, 286));
    EXPECT_EQ(fake->histogramRequests.back().binCount, 306);
}

TEST_F(CurveDisplayTest, fetchesTheHistogramAgainEveryIntervalTheHostAsksFor) {
    // Set before create(), so that the display starts out with the interval.
    fake->refreshInterval = 500;
    create();
    const i32 first = fake->histogramRequests.size();
    advanceMs(499);
    EXPECT_EQ(fake->histogramRequests.size(), first);
    advanceMs(1);
    EXPECT_EQ(fake->histogramRequests.size(), first + 1);
    advanceMs(500);
    EXPECT_EQ(fake->histogramRequests.size(), first + 2);
}

TEST_F(CurveDisplayTest, withoutAnIntervalTheHistogramIsFetchedOnlyOnChanges) {
    create();
    const i32 first = fake->histogramRequests.size();
    advanceMs(10000);
    EXPECT_EQ(fake->histogramRequests.size(), first);
}

// The fake delivers no bins until histogramBin is set, so the first request for the logarithmic
// type is ignored. Once there are bins the same call succeeds, and KEEP then leaves the type as it
// is.
TEST_F(CurveDisplayTest, anEmptyHistogramKeepsTheTypeShown) {
    create();
    display->setCurves(NONE, HistogramType::LOGARITHMIC);
    EXPECT_EQ(display->histogramType(), HistogramType::LINEAR);
    fake->histogramBin = [](i32) { return u64(1); };
    display->setCurves(NONE, HistogramType::LOGARITHMIC);
    EXPECT_EQ(display->histogramType(), HistogramType::LOGARITHMIC);
    display->setCurves(NONE, HistogramType::KEEP);
    EXPECT_EQ(display->histogramType(), HistogramType::LOGARITHMIC);
}

// Bins below 50 count 3 and the rest 1. With 100 bins over (0, 2) the lower half holds 150 of 200
// pixels, which is the 0.75 expected at x = 1. Red is the current channel, yet the result goes to
// the master curve.
TEST_F(CurveDisplayTest, equalizeSpreadsTheCumulativeHistogramOverTheBrightnessCurve) {
    fake->histogramBin = [](const i32 bin) { return u64(bin < 50 ? 3 : 1); };
    create();
    display->setCurrentChannel(CHANNEL_RED);
    display->equalize();
    const Stack<Vector2>& master = points(CHANNEL_MASTER);
    ASSERT_EQ(master.size(), 17);
    EXPECT_EQ(master[0], Vector2(0.f, 0.f));
    EXPECT_EQ(master.back(), Vector2(2.f, 1.f));
    // Three quarters of the pixels lie in the lower half of the range (0, 2).
    EXPECT_NEAR(evaluateCurve(display->curves(), CHANNEL_MASTER, 1.f), 0.75f, 0.02f);
    // The x values must rise strictly, as two points at the same x would leave no width to
    // interpolate over.
    for (i32 index = 1; index < master.size(); ++index) {
        EXPECT_FALSE(std::isnan(master[index].y));
        EXPECT_GT(master[index].x, master[index - 1].x);
    }
    EXPECT_EQ(points(CHANNEL_RED).size(), 2);
    EXPECT_EQ(display->histogramType(), HistogramType::CUMULATIVE);
    EXPECT_EQ(typeChanges, Stack<HistogramType>{HistogramType::CUMULATIVE});
    advanceMs(100);
    ASSERT_EQ(fake->changes.size(), 1);
    // The report names the four channels, although red still has its two points.
    EXPECT_EQ(fake->changes[0].channels, (Stack<i32>{0, 1, 2, 3}));
}

// Without a pixel count above zero there is nothing to divide the cumulative sums by, so
// equalizing has to leave everything as it was, including the histogram type.
TEST_F(CurveDisplayTest, equalizeWithoutImageDataChangesNothing) {
    struct Case {
        const char* name;
        Function<u64(i32)> bins;
    };
    const Case cases[] = {
        {"no histogram", nullptr},
        {"all bins empty", [](i32) { return u64(0); }},
    };
    // The first curve is not the identity, so a reset in place of no change would be noticed.
    const Curves curves{linearCurve({{0.f, 0.1f}, {1.f, 0.9f}}), Curve(), Curve(), Curve()};
    create(curves);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake->histogramBin = c.bins;
        display->equalize();
        EXPECT_EQ(display->curves(), curves);
        EXPECT_TRUE(typeChanges.empty());
    }
    // Fewer bins than asked for.
    struct ShortHistogram : FakeCurveInterface {
        // Returns three bins whatever count is asked for, so reading up to the requested count
        // would run past the end.
        Stack<u64> getHistogram(const Vector2&, i32, i32) override { return Stack<u64>(Stack<u64>{5, 5, 5}); }
    };
    // The first display goes before its successor is created, so just one of them works on the
    // fixture.
    display->Destroy();
    fake = makeShared<ShortHistogram>();
    create(curves);
    display->equalize();
    EXPECT_EQ(display->curves(), curves);
    advanceMs(200);
    EXPECT_TRUE(fake->changes.empty());
}

TEST_F(CurveDisplayTest, loadsOnlyFilesThatReadCompletely) {
    CurveFileFolder folder;
    create();
    // The third word promises three points, which need six more words, but three follow. Neither
    // this file nor the missing one may change the curves or lead to a report.
    display->loadCurvesFile(folder.writeWords("cut.acv", {4, 1, 3, 0, 0, 128}));
    display->loadCurvesFile(folder.path("missing.acv"));
    EXPECT_EQ(display->curves(), linearIdentities());
    // One curve of three complete points. The report below still names the four channels.
    display->loadCurvesFile(folder.writeWords("good.acv", {4, 1, 3, 0, 0, 200, 128, 255, 255}));
    EXPECT_EQ(points().size(), 3);
    advanceMs(100);
    ASSERT_EQ(fake->changes.size(), 1);
    EXPECT_EQ(fake->changes[0].channels, (Stack<i32>{0, 1, 2, 3}));
    EXPECT_TRUE(display->saveCurvesFile(folder.path("saved.acv")));
}

/// The colour in the middle of plot column `column`, a few rows above the bottom, away from grid and curves.
wxColour histogramPixel(const wxImage& image, const i32 column) {
    // Skips the 5 pixel margin; row 250 is 11 rows above the plot's bottom edge at 261.
    const i32 x = 5 + column;
    const i32 y = 250;
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

TEST_F(CurveDisplayTest, drawsTheHistogramInTheChannelColourAndNothingForEmptyBins) {
    // One bin belongs to one plot column at this size, so column 40 is empty and column 180 has a
    // bar.
    fake->histogramBin = [](const i32 bin) { return u64(bin < 128 ? 0 : 10); };
    create();
    display->setCurrentChannel(CHANNEL_GREEN);
    const wxImage green = render(*display);
    saveScreenshot(green, "curve-display-green-histogram");
    EXPECT_EQ(histogramPixel(green, 40), wxColour(60, 60, 60)) << "an empty bin draws nothing";
    EXPECT_EQ(histogramPixel(green, 180), wxColour(100, 220, 100));
    EXPECT_EQ(wxColour(green.GetRed(2, 2), green.GetGreen(2, 2), green.GetBlue(2, 2)), wxColour(68, 68, 68))
        << "the skin's background around the plot";

    fake->histogramBin = [](i32) { return u64(0); };
    // Switching the channel fetches the histogram again, which brings in the new bins.
    display->setCurrentChannel(CHANNEL_RED);
    const wxImage empty = render(*display);
    saveScreenshot(empty, "curve-display-zero-histogram");
    EXPECT_EQ(histogramPixel(empty, 180), wxColour(60, 60, 60)) << "a histogram of zeros is not drawn";
}

} // namespace
