#pragma once

// The compiler intrinsics that code written for Windows takes from <intrin.h>.

#include "winapi/Machine.h"
