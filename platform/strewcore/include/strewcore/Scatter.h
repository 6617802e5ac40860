#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::Scatter {

/// The library's start and end for an application (the 3D host is application 2). Both are recorded.
void startup(u32 appId);
void shutdown();
/// "startup <appId>" and "shutdown", in call order.
Stack<String> getRecordedCalls();
void clearRecordedCalls();

} // namespace Tulmar::Scatter
