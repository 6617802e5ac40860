#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Types.h"

namespace Tulmar {

/// Ends the process at once with `code` (standard streams are flushed, nothing else runs).
/// When a test has put a hook in place, calls the hook instead and returns.
void exitProcess(i32 code);

/// Replaces what exitProcess does; an empty function restores the real exit. Answers the
/// previous hook.
Function<void(i32)> setExitProcessHook(Function<void(i32)> hook);

} // namespace Tulmar
