#pragma once

#include <wx/dc.h>
#include <wx/image.h>

#include <functional>

namespace GuiTest {

/// A picture of `size` made by `draw` in memory, not read back from the screen, where the windows of test programs
/// that run side by side on one display may cover each other.
wxImage renderOffscreen(const wxSize& size, const std::function<void(wxDC&)>& draw);

/// Saves a screenshot as "<name>.png" under "test-results/screenshots" beside the test program's folder, so the
/// pictures stay with the build's test results and a failure can be seen.
void saveScreenshot(const wxImage& image, const char* name);

} // namespace GuiTest
