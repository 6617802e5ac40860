#include "tulmarwx/EventLoop.h"

#include "tulmar/core/Optional.h"
#include "tulmar/thread/MainThread.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <iostream>
#include <memory>
#include <mutex>

namespace Tulmar::LibWx {

namespace {

/// The application object when the program did not bring one: wx needs one for its event loop.
class SessionApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

/// Pumps the main-thread queue from inside the wx loop. Posting threads reach it through a shared link that the pump
/// cuts before it goes away, so a late wake-up from another thread finds nobody instead of a destroyed handler.
class MainThreadPump : public wxEvtHandler {
public:
    MainThreadPump()
        : mLink(std::make_shared<Link>()) {
        mLink->pump = this;
        mTimer.SetOwner(this);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { pump(); });
        std::weak_ptr<Link> link = mLink;
        mPrevious = setMainThreadWakeUp([link] {
            if (const auto alive = link.lock()) {
                std::lock_guard lock(alive->mutex);
                if (alive->pump) {
                    alive->pump->CallAfter([pump = alive->pump] { pump->pump(); });
                }
            }
        });
        pump(); // jobs queued before the loop started
    }

    ~MainThreadPump() override {
        setMainThreadWakeUp(mPrevious);
        std::lock_guard lock(mLink->mutex);
        mLink->pump = nullptr;
    }

private:
    struct Link {
        std::mutex mutex;
        MainThreadPump* pump = nullptr;
    };

    void pump() {
        try {
            pumpMainThread();
        } catch (const std::exception& error) {
            std::cerr << "A main-thread job failed: " << error.what() << '\n';
        } catch (...) {
            std::cerr << "A main-thread job failed.\n";
        }
        const Optional<i64> due = nextMainThreadTimerDueMs();
        if (due) {
            mTimer.StartOnce(int(std::max<i64>(1, std::min<i64>(*due, 1 << 30))));
        } else {
            mTimer.Stop();
        }
    }

    std::shared_ptr<Link> mLink;
    wxTimer mTimer;
    Function<void()> mPrevious;
};

} // namespace

WxSession::WxSession() {
    if (wxTheApp) {
        mStarted = true; // the program runs wx already; it also ends it
        return;
    }
    wxApp::SetInstance(new SessionApp());
    static int argc = 1;
    static char name[] = "vantor";
    static char* argv[] = {name, nullptr};
    // While wx starts, what it reports goes to stderr: a start that fails for want of a display would otherwise show
    // its message in a window, which GTK cannot make without one.
    wxLog* const previous = wxLog::SetActiveTarget(new wxLogStderr());
    mStarted = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    mOwned = mStarted;
    if (!mStarted) {
        wxEntryCleanup();
    }
    delete wxLog::SetActiveTarget(previous);
}

WxSession::~WxSession() {
    if (!mOwned) {
        return;
    }
    processAllPendingEvents();
    wxTheApp->OnExit();
    wxEntryCleanup();
}

void runEventLoop() {
    if (!wxTheApp || wxTopLevelWindows.empty()) {
        return;
    }
    Optional<MainThreadBinding> binding;
    if (!isMainThread()) {
        binding.emplace();
    }
    MainThreadPump pump;
    wxTheApp->SetExitOnFrameDelete(true);
    wxTheApp->MainLoop();
}

void processAllPendingEvents() {
    if (!wxTheApp) {
        return;
    }
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxGUIEventLoop> ownLoop;
    Optional<wxEventLoopActivator> activator;
    if (!loop) {
        ownLoop = std::make_unique<wxGUIEventLoop>();
        activator.emplace(ownLoop.get());
        loop = ownLoop.get();
    }
    // Handling an event may post the next; the bound keeps a handler that always reposts from hanging the caller.
    for (i32 round = 0; round < 1000; ++round) {
        bool handled = false;
        while (loop->Pending()) {
            loop->Dispatch();
            handled = true;
        }
        if (wxTheApp->HasPendingEvents()) {
            wxTheApp->ProcessPendingEvents();
            handled = true;
        }
        wxTheApp->ProcessIdle();
        if (!handled) {
            break;
        }
    }
}

} // namespace Tulmar::LibWx
