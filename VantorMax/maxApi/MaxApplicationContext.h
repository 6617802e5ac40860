#pragma once

#include "vantor/core/ApplicationContext.h"

namespace Tulmar::Vantor {

/// What the renderer plug-in tells the render core and the UI library about 3ds Max: application id 2, the plug-in
/// configuration folder, the renderer's property descriptors, and 3ds Max's window handling, accelerators and
/// spinner settings for their windows.
class MaxApplicationContext final : public ApplicationContext {
public:
    explicit MaxApplicationContext(Stack<PropertyDescriptor> descriptors);

    /// Kinds 0 and 3 register the window and its children with 3ds Max's dialog handling, 1 and 2 unregister
    /// them; any other kind is a broken invariant.
    i32 windowHook(HWND window, i32 kind) override;
    void disableAccelerators() override;
    void enableAccelerators() override;
    /// Null on a network render server, which shows no windows.
    HWND getParentWindow() const override;
    i32 getGlobalSpinnerPrecision() const override;
    Optional<f32> getGlobalSpinnerClickSpeed() const override;
};

} // namespace Tulmar::Vantor
