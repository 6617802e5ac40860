/*
 * Finds the module that contains an address; its reference count is not raised, so callers must
 * not free the handle.
 */
#include "tulmar/win/Module.h"

namespace Tulmar::WinApi {

HINSTANCE moduleHandleFromAddress(const void* address) {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address), &module);
    return module;
}

} // namespace Tulmar::WinApi
