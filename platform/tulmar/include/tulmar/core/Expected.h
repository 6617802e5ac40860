#pragma once

#include <utility>
#include <variant>

namespace Tulmar {

class String;

/// Marks the error alternative of an Expected: `return Unexpected(String("..."));`
template <typename E> struct Unexpected {
    explicit Unexpected(E error)
        : error(std::move(error)) {}
    E error;
};

/// A result that carries either a value or an error (by default a user-facing sentence).
template <typename T, typename E = String> class Expected {
public:
    Expected(T value)
        : mState(std::in_place_index<0>, std::move(value)) {}
    template <typename F>
    Expected(Unexpected<F> error)
        : mState(std::in_place_index<1>, std::move(error.error)) {}

    bool hasValue() const { return mState.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T& value() & { return std::get<0>(mState); }
    const T& value() const& { return std::get<0>(mState); }
    T&& value() && { return std::get<0>(std::move(mState)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const { return std::get<1>(mState); }

    template <typename U> T valueOr(U&& fallback) const& { return hasValue() ? value() : T(std::forward<U>(fallback)); }

private:
    std::variant<T, E> mState;
};

/// The void form: success, or an error.
template <typename E> class Expected<void, E> {
public:
    Expected() = default;
    template <typename F>
    Expected(Unexpected<F> error)
        : mError(std::move(error.error))
        , mFailed(true) {}

    bool hasValue() const { return !mFailed; }
    explicit operator bool() const { return hasValue(); }
    const E& error() const { return mError; }

private:
    E mError{};
    bool mFailed = false;
};

} // namespace Tulmar
