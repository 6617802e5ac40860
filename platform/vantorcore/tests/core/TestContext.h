/*
 * Supplies fixed answers for the window, accelerator and spinner overrides of ApplicationContext:
 * callers get no parent window, a spinner precision of 3 and no click speed, and switching
 * accelerators has no effect.
 */
#pragma once

#include "vantor/core/ApplicationContext.h"

namespace Tulmar::Vantor::Testing {

/// An application that shows no windows.
class TestContext final : public ApplicationContext {
public:
    using ApplicationContext::ApplicationContext;

    i32 windowHook(HWND, i32) override { return 1; }
    void disableAccelerators() override {}
    void enableAccelerators() override {}
    HWND getParentWindow() const override { return nullptr; }
    i32 getGlobalSpinnerPrecision() const override { return 3; }
    Optional<f32> getGlobalSpinnerClickSpeed() const override { return NONE; }
};

} // namespace Tulmar::Vantor::Testing
