#pragma once

// The material library's function-published interface as the renderer reaches it across the plug-ins: through
// 3ds Max's GetInterface with the library's global-utility class and the interface id.

#include "max.h"

#include "tulmar/core/Types.h"

namespace Tulmar::Vantor::MaterialLibrary {

inline const Class_ID LIBRARY_CLASS_ID(0x552e486e, 0x23a5460a);
inline const Interface_ID FP_INTERFACE_ID(0x057a44de, 0x62ce5ee5);

class FpInterface {
public:
    virtual ~FpInterface() = default;
    virtual bool isInstalled() = 0;
    /// Opens (or closes) the library's browser when the library is installed; otherwise tells the user and
    /// answers 1.
    virtual i32 showBrowserIfPossible(bool show) = 0;
};

/// The interface of the loaded library, or null when it is not loaded.
inline FpInterface* findFpInterface() {
    return dynamic_cast<FpInterface*>(::GetInterface(GUP_CLASS_ID, LIBRARY_CLASS_ID, FP_INTERFACE_ID));
}

} // namespace Tulmar::Vantor::MaterialLibrary
