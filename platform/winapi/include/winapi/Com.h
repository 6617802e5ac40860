#pragma once

// The few COM services used: per-thread initialisation (counted, so tests can check that it is balanced) and the
// task allocator that hands strings to callers.

#include "winapi/Base.h"

extern "C" {
/// S_OK on the thread's first call, S_FALSE when the thread already initialised COM.
HRESULT CoInitialize(LPVOID pvReserved);
/// Ends one CoInitialize of the calling thread. A call without one is counted as unbalanced and otherwise ignored.
void CoUninitialize();
/// A block that CoTaskMemFree releases; also for size 0. Null when memory runs out.
LPVOID CoTaskMemAlloc(SIZE_T cb);
/// Null is ignored, and so is a pointer that CoTaskMemAlloc did not hand out (it is not freed).
void CoTaskMemFree(LPVOID pv);
}

struct WinApiStandIn_ComCounts {
    int initializeCalls = 0;
    int uninitializeCalls = 0;
    /// CoUninitialize calls on a thread that had no CoInitialize left to end.
    int unbalancedUninitializeCalls = 0;
    /// Task memory blocks handed out and not yet freed.
    int liveTaskMemoryBlocks = 0;
};
WinApiStandIn_ComCounts WinApiStandIn_GetComCounts();
/// Sets the call counts to zero (live blocks stay counted until they are freed).
void WinApiStandIn_ResetComCounts();
