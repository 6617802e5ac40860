// Timing helpers the editor's benchmarks share.
#pragma once

#include "tulmar/core/Types.h"

#include <chrono>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace Tulmar::Vantor::Bench {

using Clock = std::chrono::steady_clock;

inline f64 secondsSince(const Clock::time_point start) {
    return std::chrono::duration<f64>(Clock::now() - start).count();
}

/// Runs a program (found on the PATH, no shell) with `arguments` (the first names it) and answers how long it took;
/// 0 when it could not start or did not succeed.
inline f64 programSeconds(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return 0.0;
    }
    int status = 0;
    waitpid(child, &status, 0);
    const f64 seconds = secondsSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : 0.0;
}

} // namespace Tulmar::Vantor::Bench
