// The exported entry points of the renderer plug-in library. Nothing may reach 3ds Max as an exception: a start-up
// that fails is answered FALSE, so 3ds Max detaches the library instead of running it half started.

#include "VantorMax/maxApi/RendererPlugin.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/MaterialTypes.h"
#include "VantorMaxShared/rendererTools/RendererDataObjects.h"
#include "tulmar/win/Module.h"

#include <cstdio>
#include <exception>

namespace {

void reportFailure(const char* entryPoint, const std::exception& e) {
    std::fprintf(stderr, "VantorMax: %s failed: %s\n", entryPoint, e.what());
}

} // namespace

// Named here so that the material handle, data-group and map-layer registrations of the shared library are
// linked into this one and run when it loads.
[[maybe_unused]] static const auto& materialTypes = Tulmar::Vantor::registeredMaterialClassNames();
[[maybe_unused]] static const auto& mapLayerTypes = Tulmar::Vantor::rendererDataObjectRegistrations();

extern "C" {

BOOL DllMain(HINSTANCE instance, ULONG reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        Tulmar::Vantor::moduleInstance = instance;
    }
    return TRUE;
}

const MCHAR* LibDescription() {
    return Tulmar::Vantor::rendererLibDescription();
}

int LibNumberClasses() {
    return Tulmar::Vantor::rendererLibNumberClasses();
}

ClassDesc* LibClassDesc(const int i) {
    try {
        return Tulmar::Vantor::rendererLibClassDesc(i);
    } catch (const std::exception& e) {
        reportFailure("LibClassDesc", e);
        return nullptr;
    }
}

ULONG LibVersion() {
    return Get3DSMAXVersion();
}

int LibInitialize() {
    // Loaded through the loader stub, the library gets no DllMain call on this platform.
    if (Tulmar::Vantor::moduleInstance == nullptr) {
        Tulmar::Vantor::moduleInstance = Tulmar::WinApi::getMyModuleHandle();
    }
    try {
        return Tulmar::Vantor::rendererLibInitialize(Tulmar::Vantor::moduleInstance);
    } catch (const std::exception& e) {
        reportFailure("LibInitialize", e);
        return FALSE;
    }
}

int LibShutdown() {
    try {
        return Tulmar::Vantor::rendererLibShutdown();
    } catch (const std::exception& e) {
        reportFailure("LibShutdown", e);
        return FALSE;
    }
}

ULONG CanAutoDefer() {
    return 0;
}
}
