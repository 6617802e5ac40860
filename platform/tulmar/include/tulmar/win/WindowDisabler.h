#pragma once

#include "tulmar/win/WindowHandle.h"

namespace Tulmar {

/// Keeps a window disabled while it lives (typically the main window under a modal dialog). On destruction the
/// window is enabled again only if this object disabled it, so nested disablers and windows that were disabled
/// already keep their state; a window destroyed meanwhile is left alone.
class WindowDisabler {
public:
    explicit WindowDisabler(WindowHandle window);
    ~WindowDisabler();
    WindowDisabler(const WindowDisabler&) = delete;
    WindowDisabler& operator=(const WindowDisabler&) = delete;

private:
    WindowHandle mWindow;
    bool mReenable = false;
};

} // namespace Tulmar
