#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Types.h"

namespace Tulmar::Vantor::Wx {

/// Wraps a progress reaction for operators that report from their own threads: each call queues the reaction, with
/// its fraction, to the process's main-thread queue, so the reactions run on the GUI thread in call order, whichever
/// threads made the calls. The reaction is shared with every queued call.
Function<void(f32)> progressInMainThread(Function<void(f32)> reaction);

} // namespace Tulmar::Vantor::Wx
