#pragma once

#include "tulmar/core/Types.h"

namespace Tulmar::Bench {

/// Every heap allocation of the calling thread so far (the program replaces the global `operator new`). Counted per
/// thread, so that benchmarks allocating on many threads at once do not contend for one shared counter.
i64 heapAllocations();

} // namespace Tulmar::Bench
