#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/io/Path.h"
#include "vantor/props/PropertyDescriptor.h"
#include "winapi/Base.h"

namespace Tulmar::Vantor {

/// What the application that hosts the render core tells it at start-up, and the services it offers the core's
/// windows. The application derives from it; `Core::startup` keeps a shared reference until shutdown.
class ApplicationContext : public Object {
public:
    /// `extraDescriptors` are the application's own property entries, served like the core's from start-up on.
    ApplicationContext(u32 appId, Optional<i32> optionalNumber, Io::Path configFolder,
                       Stack<PropertyDescriptor> extraDescriptors);

    /// Tells the application about a window of the core: `kind` 0 and 3 when it appears, 1 and 2 when it goes.
    virtual i32 windowHook(HWND window, i32 kind) = 0;
    virtual void disableAccelerators() = 0;
    virtual void enableAccelerators() = 0;
    /// The window the core's windows belong to; null when the application shows none.
    virtual HWND getParentWindow() const = 0;
    virtual i32 getGlobalSpinnerPrecision() const = 0;
    /// The spinners' snap step, when the application snaps them.
    virtual Optional<f32> getGlobalSpinnerClickSpeed() const = 0;

    /// The id under which the core knows the application (2 for the 3D host).
    u32 getAppId() const { return mAppId; }
    const Optional<i32>& getOptionalNumber() const { return mOptionalNumber; }
    const Io::Path& getConfigFolder() const { return mConfigFolder; }
    const Stack<PropertyDescriptor>& getExtraDescriptors() const { return mExtraDescriptors; }

private:
    u32 mAppId;
    Optional<i32> mOptionalNumber;
    Io::Path mConfigFolder;
    Stack<PropertyDescriptor> mExtraDescriptors;
};

} // namespace Tulmar::Vantor
