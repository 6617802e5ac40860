/*
 * Finds out what is being handled by rethrowing it, so that a std::exception can be printed with
 * its message.
 */
#include "ReportException.h"

#include <cstdio>
#include <exception>

namespace Tulmar::Detail {

void reportUncaughtException(const char* where) noexcept {
    try {
        // Outside a handler this would terminate the process.
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Uncaught exception in %s: %s\n", where, e.what());
    } catch (...) {
        std::fprintf(stderr, "Uncaught exception in %s\n", where);
    }
}

} // namespace Tulmar::Detail
