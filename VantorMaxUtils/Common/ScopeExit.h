#pragma once

#include <utility>

namespace Tulmar::Vantor {

/// Runs its function when it goes out of scope, however the scope is left (flags and counters that a throw must
/// not leave set).
template <typename F> class ScopeExit {
public:
    explicit ScopeExit(F onExit)
        : mOnExit(std::move(onExit)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { mOnExit(); }

private:
    F mOnExit;
};

} // namespace Tulmar::Vantor
