#pragma once

#include "gui/components/HandOverTarget.h"
#include "tulmar/core/String.h"
#include "vantor/props/Property.h"

#include <wx/event.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace Tulmar::Vantor::Wx {

/// A wx window that reacts to changes reported on any thread: `passToMainThread` wraps a reaction into a function
/// that any thread may call and that only queues the reaction, with copies of its arguments, to this window, where
/// the GUI thread runs it in call order. The wrappers do not keep the window alive; once it is destroyed they do
/// nothing, and what was queued for it is discarded by wx with the window.
template <typename TBase> class PassToMainThreadMixin : public TBase {
public:
    using PropertyCallback = Function<void(i32 id, const Property& value)>;

    template <typename... TArgs>
    explicit PassToMainThreadMixin(TArgs&&... args)
        : TBase(std::forward<TArgs>(args)...)
        , mTarget(std::make_shared<HandOverTarget>(this)) {
        this->Bind(wxEVT_THREAD, &runHandedOverJob);
    }

    ~PassToMainThreadMixin() override { mTarget->close(); }

    PropertyCallback passToMainThread(PropertyCallback reaction) const { return handOver(std::move(reaction)); }
    Function<void(f32)> passToMainThread(Function<void(f32)> reaction) const { return handOver(std::move(reaction)); }
    Function<void(const String&)> passToMainThread(Function<void(const String&)> reaction) const {
        return handOver(std::move(reaction));
    }

private:
    template <typename... TArgs> Function<void(TArgs...)> handOver(Function<void(TArgs...)> reaction) const {
        return [target = mTarget, reaction = std::move(reaction)](TArgs... args) {
            target->post([reaction, ... copies = std::decay_t<TArgs>(args)] { reaction(copies...); });
        };
    }

    std::shared_ptr<HandOverTarget> mTarget;
};

} // namespace Tulmar::Vantor::Wx
