#pragma once

#include "VantorMax/core/PluginConfigDir.h"

#include "vantor/core/ApplicationContext.h"

namespace Tulmar::Vantor::TestDoubles {

/// The smallest application context the render core accepts: 3ds Max's application id, the given property
/// descriptors (those the render settings would register) and the plug-in configuration folder; no windows.
class TestApplicationContext final : public ApplicationContext {
public:
    explicit TestApplicationContext(Stack<PropertyDescriptor> descriptors = {}, Io::Path folder = getPluginConfigDir())
        : ApplicationContext(2, 2, std::move(folder), std::move(descriptors)) {}
    i32 windowHook(HWND, i32) override { return 0; }
    void disableAccelerators() override {}
    void enableAccelerators() override {}
    HWND getParentWindow() const override { return nullptr; }
    i32 getGlobalSpinnerPrecision() const override { return 3; }
    Optional<f32> getGlobalSpinnerClickSpeed() const override { return {}; }
};

} // namespace Tulmar::Vantor::TestDoubles
