/*
 * Runs the curves editor window over a fake main frame and a real settings store, with time moved
 * by hand. Data goes round in a circle: the settings fill the editor's curves, edits are written
 * back after a quiet period of 100 ms, and the store's callbacks return through the GUI thread to
 * reload the editor. Tests must therefore run the events before they look for a change made in the
 * settings. Picks enter separately, as a mouse event plus an image position, and become points of
 * the current channel's curve.
 */
#include "gui/windows/PropertyCurvesEditor.h"
#include "CurvesGuiFixture.h"
#include "FakeMainFrame.h"
#include "base/core/Settings.h"
#include "gui/windows/CurvesProperties.h"
#include "tulmar/thread/MainThread.h"
#include "tulmarwx/Buttons.h"
#include "tulmarwx/ComboBox.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::Wx;

namespace {

/// A horizontal ramp: red runs 0..1 from left to right, green is half of it, blue is 0.26.
Pipeline::ColorBitmap rampImage() {
    // With 256 bins over 0 to 1, two columns of 64 pixels fall into each red bin, so the red
    // histogram is flat. The half pixel added to x takes the value at the pixel's centre: column
    // 255 gives 255.5 / 512 = 0.499.
    Pipeline::ColorBitmap image(512, 64);
    for (i32 y = 0; y < image.height(); ++y) {
        for (i32 x = 0; x < image.width(); ++x) {
            const f32 red = (f32(x) + 0.5f) / f32(image.width());
            image(x, y) = Rgb(red, red / 2.f, 0.26f, 1.f);
        }
    }
    return image;
}

class PropertyCurvesEditorTest : public CurvesGuiFixture {
protected:
    void SetUp() override {
        CurvesGuiFixture::SetUp();
        context = std::make_unique<FakeMainFrame>(frame);
        context->image.image = rampImage();
    }
    void TearDown() override {
        // The editor was built on the context and the settings, so it is closed while both still
        // exist. A test that destroys the editor itself must set the pointer to null, or this
        // would use a dead window.
        if (editor) {
            editor->Close(true);
        }
        CurvesGuiFixture::TearDown();
    }

    // Settings changed before this call test the initial load, those changed after it the reload.
    void create() {
        editor = new PropertyCurvesEditor(*context, settings);
        editor->Show();
        runEvents();
    }

    /// Counts the store's notifications of the curve properties.
    void countWrites() {
        // Call it after the settings are prepared, so that the log holds just the writes of the
        // editing under test.
        for (const i32 id : curvesPropertyIds()) {
            registrations.addCallback(CallbackLifetime(
                settings.addCallback(id, [this](const i32 changed, const Property&) { writes.push(changed); })));
        }
    }

    // The events are handed straight to the editor's pick methods, so position and button state
    // are all they carry.
    static wxMouseEvent mouseAt(const wxEventType type, const wxPoint& position, const bool leftDown) {
        wxMouseEvent event(type);
        event.SetPosition(position);
        event.m_leftDown = leftDown;
        return event;
    }

    Settings settings;
    std::unique_ptr<FakeMainFrame> context;
    PropertyCurvesEditor* editor = nullptr;
    Stack<i32> writes;
    // Declared last and so destroyed first, while the stack its callbacks write to and the
    // settings are still alive.
    CallbacksOwner registrations;
};

// The order is 369, then the points of the four channels, then their four interpolations, although
// the ids of points and interpolation alternate.
TEST_F(PropertyCurvesEditorTest, groupsTheCurveProperties) {
    EXPECT_EQ(curvesPropertyIds(), (Stack<i32>{369, 370, 372, 374, 376, 371, 373, 375, 377}));
}

TEST_F(PropertyCurvesEditorTest, showsTheCurvesOfTheSettings) {
    settings.setValue(374, Property(Stack<Vector2>{{0.f, 0.2f}, {0.5f, 0.4f}, {1.f, 0.9f}}));
    settings.setValue(375, Property(1));
    settings.setValue(376, Property(Stack<Vector2>{}));
    settings.setValue(377, Property(7)); // from a damaged file: no such interpolation
    create();
    EXPECT_EQ(editor->GetTitle(), "Curves Editor");
    const Curves& curves = editor->display()->curves();
    EXPECT_EQ(curves[CHANNEL_GREEN].points, (Stack<Vector2>{{0.f, 0.2f}, {0.5f, 0.4f}, {1.f, 0.9f}}));
    EXPECT_EQ(curves[CHANNEL_GREEN].interpolation, CurveInterpolation::LINEAR_SPLINES);
    EXPECT_EQ(curves[CHANNEL_BLUE].points, (Stack<Vector2>{{0.f, 0.f}, {1.f, 1.f}})) << "an empty list is the identity";
    EXPECT_EQ(curves[CHANNEL_BLUE].interpolation, CurveInterpolation::CUBIC_SPLINES) << "an unknown type";
    // Values that had to be replaced on loading must also leave curves that can be drawn.
    EXPECT_NO_THROW(render(*editor->display()));
    EXPECT_EQ(editor->GetParent(), frame);
}

TEST_F(PropertyCurvesEditorTest, editingRedWritesItsPropertiesOnceAfterTheLastChangeAndTheEchoRedraws) {
    create();
    countWrites();
    VieCurveDisplay* display = editor->display();
    editor->channelList()->selectIndex(CHANNEL_RED, true);
    editor->interpolationList()->selectIndex(1, true);
    // The edits below come 50 ms after the last one and start the 100 ms wait anew. Without that,
    // the writes would already appear during the 99 ms that follow.
    advanceMs(50);
    display->pickPoint({0.5f, 0.5f});
    display->moveSelectedPoint(display->toScreen({0.5f, 0.8f}), true, VieCurveDisplay::CLAMP_ALL);
    display->stopDragging();
    advanceMs(99);
    EXPECT_TRUE(writes.empty());
    // Taken before the write, so the growth checked further down cannot come from the earlier
    // edits.
    const i32 requests = context->image.requests.size();
    clock.advanceMs(1);
    pumpMainThread();
    // The new interpolation, the added point and its move end in one write per property, and the
    // untouched channels are not written.
    EXPECT_EQ(writes, (Stack<i32>{372, 373}));
    const Stack<Vector2> written = settings.getValue(372).asVec2Array();
    ASSERT_EQ(written.size(), 3);
    // The target went through whole screen pixels, so it can be off by one part in 256.
    EXPECT_NEAR(written[1].y, 0.8f, 1.f / 256);
    EXPECT_EQ(settings.getValue(373).asInt(), 1);

    // The store's callbacks come back through the GUI thread and reload what was written.
    runEvents();
    EXPECT_EQ(display->curves()[CHANNEL_RED].points, written);
    EXPECT_GT(context->image.requests.size(), requests) << "the reload fetches the histogram again";
    advanceMs(1000);
    EXPECT_EQ(writes.size(), 2) << "the echo is not written again";
}

TEST_F(PropertyCurvesEditorTest, followsChangesMadeOnOtherThreadsOnlyOnTheGuiThread) {
    create();
    const Stack<Vector2> blue{{0.f, 0.1f}, {1.f, 0.6f}};
    std::thread worker([&] { settings.setValue(376, Property(blue)); });
    // After the join the setting has surely been written, so the old curve seen next shows that
    // the reload waits for the GUI thread's events.
    worker.join();
    EXPECT_NE(editor->display()->curves()[CHANNEL_BLUE].points, blue);
    runEvents();
    EXPECT_EQ(editor->display()->curves()[CHANNEL_BLUE].points, blue);
}

TEST_F(PropertyCurvesEditorTest, closingFromTheTitleBarHidesAndShowingReloads) {
    create();
    editor->Close();
    runEvents();
    // An assertion that stops the test, because the lines below go on using the window.
    ASSERT_FALSE(editor->IsBeingDeleted());
    EXPECT_FALSE(editor->IsShown());
    const Stack<Vector2> red{{0.f, 0.3f}, {1.f, 0.7f}};
    settings.setValue(372, Property(red));
    runEvents();
    EXPECT_NE(editor->display()->curves()[CHANNEL_RED].points, red) << "a hidden editor does not reload";
    editor->Show();
    runEvents();
    EXPECT_EQ(editor->display()->curves()[CHANNEL_RED].points, red);

    editor->Close(true); // a close that cannot be vetoed destroys it
    // Keeps TearDown from closing the destroyed window again.
    editor = nullptr;
    runEvents();
    settings.setValue(372, Property(Stack<Vector2>{{0.f, 0.f}, {1.f, 0.5f}}));
    runEvents(); // nothing reaches the destroyed editor
}

// Picking has two conditions, and each is broken in turn: first the pick button is off, then it is
// on but the window is hidden.
TEST_F(PropertyCurvesEditorTest, pickingNeedsPickOnAndAShownWindow) {
    create();
    VieCurveDisplay* display = editor->display();
    const wxMouseEvent down = mouseAt(wxEVT_LEFT_DOWN, {100, 20}, true);
    editor->pickFromImage(down, {256, 3});
    EXPECT_FALSE(display->isDragging());
    // A region one pixel wide is the mark of a pick, since the histogram reads the full 512
    // columns. The test for an empty stack protects back().
    EXPECT_TRUE(context->image.requests.empty() || context->image.requests.back().region.width() != 1);
    EXPECT_EQ(editor->pickCursor(mouseAt(wxEVT_MOTION, {100, 30}, true)), wxCURSOR_ARROW);

    editor->pickButton()->setValue(true, true);
    editor->Hide();
    editor->pickFromImage(down, {256, 3});
    EXPECT_FALSE(display->isDragging());
    EXPECT_EQ(editor->pickCursor(mouseAt(wxEVT_MOTION, {100, 30}, true)), wxCURSOR_ARROW);
    EXPECT_EQ(display->curves()[CHANNEL_MASTER].points.size(), 2);
}

TEST_F(PropertyCurvesEditorTest, aPickAddsThePixelsValueAndADragMovesItUpAndDown) {
    create();
    VieCurveDisplay* display = editor->display();
    editor->pickButton()->setValue(true, true);
    editor->channelList()->selectIndex(CHANNEL_RED, true);
    editor->pickFromImage(mouseAt(wxEVT_LEFT_DOWN, {100, 20}, true), {255, 3}); // red (255.5 / 512)
    ASSERT_TRUE(display->isDragging());
    // A reference to the display's own points, so the checks below see the drag without fetching
    // them again.
    const Stack<Vector2>& red = display->curves()[CHANNEL_RED].points;
    ASSERT_EQ(red.size(), 3);
    EXPECT_NEAR(red[1].x, 0.5f, 1.f / 256);
    EXPECT_NEAR(red[1].y, 0.5f, 1.f / 256);
    EXPECT_EQ(context->image.requests.back().region, (Bucket{255, 3, 256, 4}));

    // The drag counts from the press at y = 20: 84 - 20 = 64 pixels, a quarter of the 256 pixel
    // plot, which lowers the point from 0.5 to 0.25. The x stays with the picked value.
    EXPECT_EQ(editor->pickCursor(mouseAt(wxEVT_MOTION, {100, 84}, true)), wxCURSOR_CROSS);
    EXPECT_NEAR(red[1].y, 0.5f - 64.f / 256, 1.f / 256) << "64 pixels down";
    EXPECT_NEAR(red[1].x, 0.5f, 1.f / 256);
    // 380 pixels down would be about 1.48 below the start, so the value stops at 0.
    EXPECT_EQ(editor->pickCursor(mouseAt(wxEVT_MOTION, {100, 400}, true)), wxCURSOR_CROSS);
    EXPECT_FLOAT_EQ(red[1].y, 0.f) << "never below 0";
    editor->endPick();
    EXPECT_FALSE(display->isDragging());
    // With the pick ended and the button up the cursor still shows the pick mode, but moving back
    // to the starting height leaves the point at 0.
    EXPECT_EQ(editor->pickCursor(mouseAt(wxEVT_MOTION, {100, 20}, false)), wxCURSOR_CROSS);
    EXPECT_FLOAT_EQ(red[1].y, 0.f);
}

TEST_F(PropertyCurvesEditorTest, screenshotShowsTheHistogramOfTheImageInTheChannelColour) {
    create();
    editor->channelList()->selectIndex(CHANNEL_RED, true);
    runEvents();
    const wxImage red = render(*editor->display());
    saveScreenshot(red, "property-curves-editor-red");
    // The red ramp fills every column alike: the whole plot height is histogram, away from the grid and curves.
    const auto at = [&red](const i32 x, const i32 y) {
        return wxColour(red.GetRed(x, y), red.GetGreen(x, y), red.GetBlue(x, y));
    };
    // Column 40, 11 rows above the plot's bottom edge, and then column 195 close to the top: equal
    // bins reach the full height.
    EXPECT_EQ(at(45, 250), wxColour(220, 100, 100));
    EXPECT_EQ(at(200, 20), wxColour(220, 100, 100));

    editor->channelList()->selectIndex(CHANNEL_BLUE, true);
    const wxImage blue = render(*editor->display());
    saveScreenshot(blue, "property-curves-editor-blue");
    // Blue is 0.26 everywhere: one column (66, at x = 5 + 66) holds every pixel, the others stay the plot's grey.
    EXPECT_EQ(at(45, 250), wxColour(220, 100, 100)); // the earlier picture is unchanged
    const auto blueAt = [&blue](const i32 x, const i32 y) {
        return wxColour(blue.GetRed(x, y), blue.GetGreen(x, y), blue.GetBlue(x, y));
    };
    EXPECT_EQ(blueAt(45, 250), wxColour(60, 60, 60));
    // 0.26 * 256 = 66.56, truncated to column 66; the plot itself starts 5 pixels from the edge.
    EXPECT_EQ(blueAt(5 + 66, 240), wxColour(100, 100, 220));
}

} // namespace
