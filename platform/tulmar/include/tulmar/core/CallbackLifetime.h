#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"

namespace Tulmar {

/// Handle of one callback registration. Releasing it (explicitly or by destroying the handle)
/// runs the unregistration once; an empty handle releases nothing. Move-only, so one
/// registration is undone exactly once.
class CallbackLifetime {
public:
    CallbackLifetime() = default;
    /// `unregister` undoes the registration; it must not throw.
    explicit CallbackLifetime(Function<void()> unregister)
        : mUnregister(std::move(unregister)) {}
    CallbackLifetime(CallbackLifetime&& other) noexcept
        : mUnregister(std::exchange(other.mUnregister, nullptr)) {}
    CallbackLifetime& operator=(CallbackLifetime&& other) noexcept {
        if (this != &other) {
            release();
            mUnregister = std::exchange(other.mUnregister, nullptr);
        }
        return *this;
    }
    CallbackLifetime(const CallbackLifetime&) = delete;
    CallbackLifetime& operator=(const CallbackLifetime&) = delete;
    ~CallbackLifetime() { release(); }

    /// Unregisters now; later releases do nothing.
    void release() noexcept {
        if (const Function<void()> unregister = std::exchange(mUnregister, nullptr)) {
            unregister();
        }
    }
    bool isActive() const { return bool(mUnregister); }

private:
    Function<void()> mUnregister;
};

/// Holds callback registrations for an object and releases them, first to last, when the
/// object goes (or on releaseAll), so no callback reaches a destroyed owner.
class CallbacksOwner {
public:
    CallbacksOwner() = default;
    CallbacksOwner(const CallbacksOwner&) = delete;
    CallbacksOwner& operator=(const CallbacksOwner&) = delete;
    ~CallbacksOwner() { releaseAll(); }

    void addCallback(CallbackLifetime lifetime) { mLifetimes.push(std::move(lifetime)); }
    /// Releases every registration held, first to last.
    void releaseAll() noexcept {
        Stack<CallbackLifetime> lifetimes = std::move(mLifetimes);
        for (CallbackLifetime& lifetime : lifetimes) {
            lifetime.release();
        }
    }

private:
    Stack<CallbackLifetime> mLifetimes;
};

} // namespace Tulmar
