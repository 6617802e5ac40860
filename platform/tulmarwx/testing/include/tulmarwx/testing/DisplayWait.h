#pragma once

#include <chrono>

namespace Tulmar::LibWx::Testing {

/// Opens GTK's connection to the X display that DISPLAY names, trying again after short pauses until `limit` has
/// passed. GUI test programs call it before wx starts: under load a virtual X server can refuse a connection for a
/// moment, and wx, which opens the display once, would then fail to start. wx takes over the connection made here.
/// True once the display is open; false at once without DISPLAY, or when every attempt was refused.
bool waitForDisplay(std::chrono::milliseconds limit = std::chrono::seconds(20));

} // namespace Tulmar::LibWx::Testing
