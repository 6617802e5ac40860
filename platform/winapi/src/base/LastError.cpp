/*
 * Each thread has its own last error, so a failure on one thread never replaces another's code.
 */
#include <windows.h>

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

extern "C" DWORD GetLastError() {
    return lastError;
}

extern "C" void SetLastError(const DWORD code) {
    lastError = code;
}
