#pragma once

#include "../support/Screenshots.h"
#include "gui/curves/VieCurveDisplay.h"
#include "tulmar/thread/Clock.h"
#include "tulmarwx/DialogScript.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

/// A shown frame with a panel to put windows in (a frame would stretch a lone child over its client area); both
/// and everything in them are destroyed at the end. The base library's clock is a manual one while the test runs,
/// so delayed callbacks fire only when `advanceMs` says so. The script (required answers) stands in for every dialog.
class CurvesGuiFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void runEvents();
    /// Moves the manual clock on and runs what is due on the main thread, then wx's pending events.
    void advanceMs(long long ms);

    /// The picture the display paints, drawn off screen: parallel test programs share one X display, and their
    /// windows may cover each other there.
    static wxImage render(const Tulmar::Vantor::Wx::VieCurveDisplay& display);
    static void saveScreenshot(const wxImage& image, const char* name) { GuiTest::saveScreenshot(image, name); }

    Tulmar::ManualClock clock;
    wxFrame* frame = nullptr;
    wxPanel* host = nullptr;
    Tulmar::Wx::ScopedDialogScript script;
};
