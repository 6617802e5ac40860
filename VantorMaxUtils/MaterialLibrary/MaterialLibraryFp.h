#pragma once

#include "tulmar/core/Types.h"

#include "max.h"

namespace Tulmar::Vantor::MaterialLibrary {

#define MATERIAL_LIBRARY_FP_INTERFACE_ID Interface_ID(0x057a44de, 0x62ce5ee5)

/// The material library's MAXScript interface "MaterialLibraryFp", a static interface of the plug-in's class. It acts
/// on the running plug-in.
class FpInterface {
public:
    virtual ~FpInterface() = default;
    /// Whether the local material resource and its catalogue beside it are installed.
    virtual bool isInstalled() = 0;
    /// Shows or hides the browser: 0 when that was done, 1 when the library is not installed.
    virtual i32 showBrowserIfPossible(bool show) = 0;
};

class FpImplementation final : public FpInterface, public FPStaticInterface {
public:
    FpImplementation();

    bool isInstalled() override;
    i32 showBrowserIfPossible(bool show) override;
    FPStatus _dispatch_fn(FunctionID fid, TimeValue t, FPValue& result, FPParams* p) override;
};

/// The one "MaterialLibraryFp" object, built with the library.
FpImplementation& materialLibraryFp();

} // namespace Tulmar::Vantor::MaterialLibrary
