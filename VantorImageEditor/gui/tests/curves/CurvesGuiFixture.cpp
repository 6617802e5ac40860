/*
 * Runs each curve test in a live frame and drives time by hand: the clock moves first, then due
 * callbacks run, then the wx events they may have raised.
 */
#include "CurvesGuiFixture.h"

#include "tulmar/thread/MainThread.h"
#include "tulmarwx/EventLoop.h"

void CurvesGuiFixture::SetUp() {
    frame = new wxFrame(nullptr, wxID_ANY, "curves test", wxPoint(40, 40), wxSize(700, 600));
    host = new wxPanel(frame);
    frame->Show();
    runEvents();
}

void CurvesGuiFixture::TearDown() {
    frame->Destroy();
    // Destroy only queues the frame for deletion, so events have to run afterwards.
    runEvents();
    Tulmar::pumpMainThread();
}

void CurvesGuiFixture::runEvents() {
    Tulmar::LibWx::processAllPendingEvents();
}

void CurvesGuiFixture::advanceMs(const long long ms) {
    clock.advanceMs(ms);
    Tulmar::pumpMainThread();
    runEvents();
}

wxImage CurvesGuiFixture::render(const Tulmar::Vantor::Wx::VieCurveDisplay& display) {
    runEvents();
    return GuiTest::renderOffscreen(display.GetClientSize(), [&display](wxDC& dc) { display.draw(dc); });
}
