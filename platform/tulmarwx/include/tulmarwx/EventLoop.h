#pragma once

#include "tulmar/core/Base.h"

namespace Tulmar::LibWx {

/// Starts wx for a program that keeps its own `main` (wx's own is not used), and ends it again. One at a time. When
/// wx runs already (started by the program), the session neither starts nor ends it. `isStarted` tells whether wx
/// runs (the start fails without a display).
class WxSession : public Noncopyable {
public:
    WxSession();
    ~WxSession();
    bool isStarted() const { return mStarted; }

private:
    bool mStarted = false;
    bool mOwned = false;
};

/// Runs the wx event loop until the last top-level window is closed; answers at once when none is open. The process's
/// main-thread queue runs inside the loop: queued jobs wake it, and its timers are driven by a wx timer. The calling
/// thread becomes the main thread for the loop's duration unless it already is. Needs a started `WxSession`.
void runEventLoop();

/// Handles everything that is waiting now: window-system events, wx's pending and queued events, and the windows
/// whose destruction wx deferred. Returns when nothing is left; does not wait for new events.
void processAllPendingEvents();

} // namespace Tulmar::LibWx
