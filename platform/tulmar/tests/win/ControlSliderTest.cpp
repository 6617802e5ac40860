/*
 * Checks SliderWrapper's range, tics and position, then uses two sliders in a parent that keeps
 * them in step. Positions are clamped to the range, and values wider than 16 bits survive the
 * round trip.
 */
#include "tulmar/win/SliderWrapper.h"

#include "WindowTestSupport.h"

namespace {

using Tulmar::WinApi::SliderWrapper;

class ControlSliderTest : public WindowTest {};

TEST_F(ControlSliderTest, RangeTicsAndClampedPosition) {
    addControl(TRACKBAR_CLASSW, 2419);
    SliderWrapper slider = SliderWrapper::fromChild(dialog, 2419);
    slider.setRange(0, 100);
    slider.setTics(5);
    EXPECT_EQ(WinApiStandIn_trackbarTicFrequency(slider.window().hwnd()), 5);
    slider.setPosition(42);
    EXPECT_EQ(slider.getPosition(), 42);
    slider.setPosition(250);
    // 250 lies above the range and ends at its upper limit, 100.
    EXPECT_EQ(slider.getPosition(), 100);
    slider.setRange(-70000, 70000);
    slider.setPosition(-69999);
    EXPECT_EQ(slider.getPosition(), -69999) << "ranges beyond 16 bits";
}

// Two sliders kept as mirror images of each other (position b = 101 - position a) by the parent's scroll
// handling: only the user's move notifies, so setting the partner does not bounce back.
TEST_F(ControlSliderTest, AParentCanMirrorTwoSlidersFromTheUsersMoves) {
    SliderWrapper quality(addControl(TRACKBAR_CLASSW, 2416));
    SliderWrapper fileSize(addControl(TRACKBAR_CLASSW, 2418));
    for (SliderWrapper* slider : {&quality, &fileSize}) {
        slider->setRange(1, 100);
    }
    quality.setPosition(90);
    fileSize.setPosition(11);
    int notifications = 0;
    handler() = [&](const UINT message, WPARAM, const LPARAM lParam) -> LRESULT {
        if (message == WM_HSCROLL) {
            ++notifications;
            // Both sliders report to the same parent, and for a trackbar the lParam of WM_HSCROLL
            // is the window that moved.
            const bool fromQuality = HWND(lParam) == quality.window().hwnd();
            SliderWrapper& moved = fromQuality ? quality : fileSize;
            SliderWrapper& other = fromQuality ? fileSize : quality;
            // 101 is the sum of the range's two ends, so 1 to 100 maps onto itself: 80 gives 21,
            // and 100 gives 1.
            other.setPosition(101 - moved.getPosition());
        }
        return 0;
    };
    WinApiStandIn_dragTrackbar(quality.window().hwnd(), 80);
    EXPECT_EQ(fileSize.getPosition(), 21);
    WinApiStandIn_dragTrackbar(fileSize.window().hwnd(), 100);
    EXPECT_EQ(quality.getPosition(), 1);
    // One notification for each drag. If setPosition notified as well, the handler would set off
    // further calls to itself and the count would be higher.
    EXPECT_EQ(notifications, 2);
}

} // namespace
