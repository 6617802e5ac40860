#pragma once

#include "tulmar/core/Function.h"

namespace Tulmar::Vantor {

/// Runs `action` on behalf of a callback that the host calls (a dialog procedure, a pick mode, a
/// menu command). An exception it raises must not reach the host: it is written to the host's log
/// as an error naming `where`, and false is returned; true when the action finished.
bool runGuarded(const char16_t* where, const Function<void()>& action);

} // namespace Tulmar::Vantor
