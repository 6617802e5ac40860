#pragma once

#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// Writes one line of the distributed-rendering code to the plug-in's main log (through the process-wide logger of
/// the plug-in environment; nothing before its start-up). Any thread.
void logDrLine(u8 type, const String& text);

} // namespace Tulmar::Vantor
