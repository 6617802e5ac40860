/*
 * Stops a debug build with a message when an entry point runs off the bound main thread.
 */
#include "maxsdk/MainThread.h"

#include "tulmar/thread/MainThread.h"

#include <cstdio>
#include <cstdlib>

void MaxStandIn::requireMainThread([[maybe_unused]] const char* entryPoint) {
#ifndef NDEBUG
    if (Tulmar::isMainThreadBound() && !Tulmar::isMainThread()) {
        std::fprintf(stderr, "maxsdk: %s called off the main thread\n", entryPoint);
        std::abort();
    }
#endif
}
