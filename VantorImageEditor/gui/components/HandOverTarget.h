#pragma once

#include "tulmar/core/Function.h"

#include <memory>
#include <mutex>

class wxEvtHandler;
class wxThreadEvent;

namespace Tulmar::Vantor::Wx {

/// The window that hand-over wrappers post to, shared between the window and every wrapper made for it. The window
/// closes it while it is destroyed, so a wrapper called later, or at that very moment from another thread, posts
/// nothing instead of reaching a destroyed event handler.
class HandOverTarget {
public:
    explicit HandOverTarget(wxEvtHandler* handler)
        : mHandler(handler) {}
    HandOverTarget(const HandOverTarget&) = delete;
    HandOverTarget& operator=(const HandOverTarget&) = delete;

    /// Queues `job` to run on the GUI thread when the window's event loop reaches it; answers false (and drops the
    /// job) once the window is gone. Any thread may call it.
    bool post(Function<void()> job) const;
    /// Called by the window on its way out; later posts do nothing.
    void close();

private:
    mutable std::mutex mLock;
    wxEvtHandler* mHandler;
};

/// The GUI thread's half of the hand-over: runs the job carried by a posted event. A job that throws is reported on
/// stderr, so nothing escapes into the event loop.
void runHandedOverJob(wxThreadEvent& event);

} // namespace Tulmar::Vantor::Wx
