#include "VantorMax/maxApi/MaxApplicationContext.h"

#include "VantorMax/core/PluginConfigDir.h"

#include "max.h"

#include "tulmar/core/Exception.h"

#include <windows.h>

namespace Tulmar::Vantor {

namespace {

/// The id under which the render core, the UI library and the scatter core know 3ds Max.
constexpr u32 MAX_APPLICATION_ID = 2;

BOOL CALLBACK registerWindow(HWND window, LPARAM) {
    GetCOREInterface()->RegisterDlgWnd(window);
    return TRUE;
}

BOOL CALLBACK unregisterWindow(HWND window, LPARAM) {
    GetCOREInterface()->UnRegisterDlgWnd(window);
    return TRUE;
}

} // namespace

MaxApplicationContext::MaxApplicationContext(Stack<PropertyDescriptor> descriptors)
    : ApplicationContext(MAX_APPLICATION_ID, i32(MAX_APPLICATION_ID), getPluginConfigDir(), std::move(descriptors)) {}

i32 MaxApplicationContext::windowHook(HWND window, const i32 kind) {
    WNDENUMPROC each = nullptr;
    switch (kind) {
    case 0:
    case 3:
        each = registerWindow;
        break;
    case 1:
    case 2:
        each = unregisterWindow;
        break;
    default:
        TULMAR_STOP();
    }
    each(window, 0);
    return EnumChildWindows(window, each, 0);
}

void MaxApplicationContext::disableAccelerators() {
    GetCOREInterface()->DisableAccelerators();
}

void MaxApplicationContext::enableAccelerators() {
    GetCOREInterface()->EnableAccelerators();
}

HWND MaxApplicationContext::getParentWindow() const {
    Interface* const max = GetCOREInterface();
    return max->IsNetServer() ? nullptr : max->GetMAXHWnd();
}

i32 MaxApplicationContext::getGlobalSpinnerPrecision() const {
    return GetCOREInterface()->GetSpinnerPrecision();
}

Optional<f32> MaxApplicationContext::getGlobalSpinnerClickSpeed() const {
    Interface* const max = GetCOREInterface();
    if (!max->GetSpinnerSnapOn()) {
        return {};
    }
    return max->GetSpinnerSnap();
}

} // namespace Tulmar::Vantor
