#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Tulmar {

template <typename Signature> class Function;

/// Copyable callable that may be empty. Copies share one callable (and so its state),
/// which callers rely on when they hand a callback to several owners.
template <typename R, typename... Args> class Function<R(Args...)> {
public:
    Function() = default;
    Function(std::nullptr_t) {}
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, Function> && std::is_invocable_r_v<R, F&, Args...>) Function(F&& callable)
        : mImpl(std::make_shared<std::function<R(Args...)>>(std::forward<F>(callable))) {}

    explicit operator bool() const { return mImpl != nullptr; }
    bool isEmpty() const { return mImpl == nullptr; }

    /// Throws std::bad_function_call when empty.
    R operator()(Args... args) const {
        if (!mImpl) {
            throw std::bad_function_call();
        }
        return (*mImpl)(std::forward<Args>(args)...);
    }

    friend bool operator==(const Function& f, std::nullptr_t) { return !f.mImpl; }

private:
    std::shared_ptr<std::function<R(Args...)>> mImpl;
};

} // namespace Tulmar
