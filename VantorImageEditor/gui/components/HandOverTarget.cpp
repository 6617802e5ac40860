#include "gui/components/HandOverTarget.h"

#include <wx/event.h>

#include <exception>
#include <iostream>

namespace Tulmar::Vantor::Wx {

bool HandOverTarget::post(Function<void()> job) const {
    std::lock_guard guard(mLock);
    if (!mHandler) {
        return false;
    }
    auto* event = new wxThreadEvent(wxEVT_THREAD, wxID_ANY);
    event->SetPayload(std::move(job));
    // Not through the virtual table: while the window is destroyed, its destructors rewrite that table before the
    // window closes this target, and a worker must not read it then.
    mHandler->wxEvtHandler::QueueEvent(event); // takes ownership
    return true;
}

void HandOverTarget::close() {
    std::lock_guard guard(mLock);
    mHandler = nullptr;
}

void runHandedOverJob(wxThreadEvent& event) {
    const auto job = event.GetPayload<Function<void()>>();
    try {
        job();
    } catch (const std::exception& error) {
        std::cerr << "A change handed over to the GUI thread failed: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "A change handed over to the GUI thread failed.\n";
    }
}

} // namespace Tulmar::Vantor::Wx
