#pragma once

#include "winapi/System.h"

namespace Tulmar::WinApi {

/// The handle of the module (library or program) whose code holds `address`; null when none does.
HINSTANCE moduleHandleFromAddress(const void* address);

namespace Detail {
// Internal linkage on purpose: every library that includes this header gets its own anchor, so
// its address lies inside that library.
[[maybe_unused]] static const char MODULE_ANCHOR = 0;
} // namespace Detail

/// The handle of the library whose code calls this, as its DllMain would receive it. Inline and of
/// internal linkage, so that it is compiled into (and answers for) each calling library.
[[maybe_unused]] static inline HINSTANCE getMyModuleHandle() {
    return moduleHandleFromAddress(&Detail::MODULE_ANCHOR);
}

} // namespace Tulmar::WinApi
