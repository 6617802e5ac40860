#pragma once

#include "tulmar/core/String.h"

namespace Tulmar {

/// Names the calling thread. The system keeps only the first 15 bytes (cut at a character
/// boundary) for debuggers and `ps`; getThreadName gives the full name back.
void setThreadName(const String& name);
/// The full name given by setThreadName on this thread, else the system's name for it.
String getThreadName();

/// Blocks the calling thread for `ms` milliseconds of real time.
void sleep(i64 ms);
/// Lets other threads run.
void yield();

} // namespace Tulmar
