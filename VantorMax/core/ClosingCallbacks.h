#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"

namespace Tulmar::Vantor {

class ILogger;

/// Clean-up work registered while a render runs, undone in reverse order when it ends.
class ClosingCallbacks : public Noncopyable {
public:
    void pushCleanupFunction(Function<void()> function);
    /// Runs the callbacks, last added first; one that throws is reported (to `logger`, else to the plug-in's log)
    /// and does not keep the others from running. Afterwards the list is empty.
    void runCleanupStack(ILogger* logger = nullptr);
    i32 size() const { return mCallbacks.size(); }

private:
    Stack<SharedPtr<Function<void()>>> mCallbacks;
};

/// Reports the exception being handled as an internal error (message id 3) with its text: to `logger`, or to the
/// plug-in's log when it is null. For catch blocks of threads and callbacks, which must not let it escape.
void reportCurrentException(ILogger* logger) noexcept;

} // namespace Tulmar::Vantor
