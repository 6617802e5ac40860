#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Types.h"

namespace Tulmar::Detail {

struct MainThreadTimerState;

/// A function that the main-thread pump calls once its due time has come on the process clock,
/// once or every period. It may reschedule or destroy its own timer while it runs. Destroying
/// the timer on another thread while the pump runs its function waits for the function to end.
class MainThreadTimer : public Noncopyable {
public:
    MainThreadTimer();
    ~MainThreadTimer();

    void setFunction(Function<void()> function);
    bool hasFunction() const;
    /// Due `delayMs` from now; with `periodMs` > 0 due again `periodMs` after each run begins.
    /// Replaces an earlier schedule.
    void schedule(i64 delayMs, i64 periodMs);
    void cancel();
    bool isScheduled() const;

private:
    SharedPtr<MainThreadTimerState> mState;
};

} // namespace Tulmar::Detail
