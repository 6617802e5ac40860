#pragma once

#include "tulmar/core/Types.h"

#include <atomic>

namespace Tulmar::Bench {

/// Every heap allocation of the benchmark program so far (the program replaces the global `operator new`).
extern std::atomic<i64> heapAllocations;

} // namespace Tulmar::Bench
