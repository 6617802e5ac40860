/*
 * Ends the process without running static destructors or atexit handlers, unless a hook is
 * installed: then the hook gets the code, and exitProcess returns to its caller if the hook
 * returns.
 */
#include "tulmar/thread/ExitProcess.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace Tulmar {

namespace {
std::mutex gHookMutex;
Function<void(i32)> gHook;
} // namespace

void exitProcess(const i32 code) {
    // Copied out so that the hook runs without the lock and may itself call setExitProcessHook.
    Function<void(i32)> hook;
    {
        std::lock_guard lock(gHookMutex);
        hook = gHook;
    }
    if (hook) {
        hook(code);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

Function<void(i32)> setExitProcessHook(Function<void(i32)> hook) {
    std::lock_guard lock(gHookMutex);
    std::swap(gHook, hook);
    return hook;
}

} // namespace Tulmar
