#pragma once

#include "VantorMax/core/RendererServices.h"

namespace Tulmar::Vantor {

/// Keeps the automatic reload of changed bitmap files suspended for a scope (when `suspend` is true) and resumes it
/// at the end when it was on.
class AutoReloadSuspension : public Noncopyable {
public:
    explicit AutoReloadSuspension(const bool suspend)
        : mWasOn(suspend && suspendBitmapAutoReload()) {}
    ~AutoReloadSuspension() {
        if (mWasOn) {
            resumeBitmapAutoReload();
        }
    }

private:
    bool mWasOn;
};

} // namespace Tulmar::Vantor
