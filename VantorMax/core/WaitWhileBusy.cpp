/*
 * Runs one step of a wait loop: it handles pending messages, then looks at the logger's abort
 * state when the timer has run out. The timer and the 3ds Max interface are function statics, so
 * successive calls share one period even if they pass different cores.
 */
#include "VantorMax/core/WaitWhileBusy.h"

#include "VantorMax/core/MaxEnvironment.h"

#include "max.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/Timer.h"

#include <windows.h>

namespace Tulmar::Vantor {

namespace {

constexpr i64 ABORT_CHECK_PERIOD_MS = 333;

void actOnAbortState(IRenderingCore& core) {
    const MaxEnvironment* const environment = MaxEnvironment::instance();
    const SharedPtr<MaxLogger> logger = environment != nullptr ? environment->getLogger() : nullptr;
    // Without an environment or a logger the state counts as 0 and rendering goes on.
    switch (logger ? logger->checkAbort() : 0) {
    case 0:
        break;
    case 2:
        core.stop();
        break;
    case 1:
        core.finishGracefully();
        break;
    default:
        TULMAR_STOP();
    }
}

void pumpWindowMessages(const i32 milliseconds) {
    const i64 start = clockMs();
    MSG message{};
    // An empty queue ends the loop at once, so the step doesn't sleep out the remaining time.
    while (clockMs() - start < milliseconds && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

void waitWhileBusy(const bool abortCheckOnly, const i32 milliseconds, IRenderingCore& core) {
    static Timer abortTimer(ABORT_CHECK_PERIOD_MS);
    static Interface10* const max = GetCOREInterface10();
    if (abortCheckOnly) {
        actOnAbortState(core);
        return;
    }
    if (milliseconds <= 0) {
        max->ProcessPendingMessages();
    } else {
        pumpWindowMessages(milliseconds);
    }
    if (abortTimer.expired()) {
        actOnAbortState(core);
        abortTimer.restart();
    }
}

} // namespace Tulmar::Vantor
