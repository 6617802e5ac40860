#pragma once

#include "vantor/core/ApplicationContext.h"

namespace Tulmar::Vantor::Ui {

/// The library's start and end for the hosting application. Both are recorded; `startup` keeps the context.
void startup(SharedPtr<ApplicationContext> context);
void shutdown();
/// The context given to `startup`, or null after `shutdown`.
SharedPtr<ApplicationContext> getApplicationContext();
/// "startup" and "shutdown", in call order.
Stack<String> getRecordedCalls();
void clearRecordedCalls();

} // namespace Tulmar::Vantor::Ui
