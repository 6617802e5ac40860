#pragma once

#include "vantor/core/IRenderingCore.h"

namespace Tulmar::Vantor {

/// One step that keeps 3ds Max responsive while the main thread waits for rendering work: it lets 3ds Max handle
/// its pending messages (with `milliseconds` > 0: pumps window messages for at most that long) and, every 333 ms,
/// asks the logger whether the user aborted, stopping `core` if so. With `abortCheckOnly` (3ds Max is locked
/// during the render) it only asks, at every call. Main thread only.
void waitWhileBusy(bool abortCheckOnly, i32 milliseconds, IRenderingCore& core);

} // namespace Tulmar::Vantor
