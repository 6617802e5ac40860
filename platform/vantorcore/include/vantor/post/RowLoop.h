#pragma once

#include "tulmar/core/Function.h"
#include "vantor/post/ImageOperatorsFlag.h"

namespace Tulmar {
class Scheduler;
}

namespace Tulmar::Vantor::Detail {

/// Calls `row(y)` for every y in [0, rows): on the workers of `scheduler` (the high-priority scheduler when null)
/// when `flags` hold MULTITHREADED, else in order on the calling thread. Returns when every row is done; the first
/// exception of a row is rethrown.
void forEachRow(ImageOperatorsFlags flags, i32 rows, const Function<void(i32 y)>& row, Scheduler* scheduler = nullptr);

} // namespace Tulmar::Vantor::Detail
