#pragma once

#include "VantorMax/core/MaxLogger.h"

#include "tulmar/core/Optional.h"
#include "vantor/render/Logger.h"

class Animatable;

namespace Tulmar::Vantor {

// The plug-in's own way to report problems: through the process-wide logger of the plug-in environment, which
// each call holds for its duration. Between the environment's start-up and shutdown; before or after, nothing is
// reported. Any thread may call them.

/// The plug-in environment's logger; null before its start-up or after its shutdown.
SharedPtr<MaxLogger> processLogger();

void logError(i32 id, const String& text);
void logWarning(i32 id, const String& text);
void logErrorWithAction(i32 id, const String& text, Optional<LogAction> action, i32 flag);
void logWarningWithAction(i32 id, const String& text, Optional<LogAction> action, i32 flag);
void reportError(i32 id, const String& text, Stack<LogAction> actions, i32 flag);
void reportWarning(i32 id, const String& text, Stack<LogAction> actions, i32 flag);
/// A message about one scene object (may be null): it offers a button that selects the object, or, for an object
/// of an XRef scene, names that scene instead.
void logObjectError(Animatable* object, i32 id, const String& text, const String& caption);
void logObjectWarning(Animatable* object, i32 id, const String& text, const String& caption);

/// One button captioned `caption` that selects those of `objects` (nulls ignored) that still exist when it is
/// pressed; none without objects. The button answers false: selecting fixes nothing by itself.
Stack<LogAction> makeSelectAction(const Stack<Animatable*>& objects, const String& caption);
Stack<LogAction> makeSelectObjectAction(Animatable* object, const String& caption);

} // namespace Tulmar::Vantor
