// The exported entry points of the scene-objects plug-in library. Built into the plug-in itself,
// whose static descriptors fill the class list before 3ds Max asks for it.

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/LibInitialize.h"

#include "tulmar/win/Module.h"

extern "C" {

BOOL DllMain(HINSTANCE instance, ULONG reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        Tulmar::Vantor::moduleInstance = instance;
    }
    return TRUE;
}

const MCHAR* LibDescription() {
    return L"Vantor renderer utilities library";
}

int LibNumberClasses() {
    return Tulmar::Vantor::getRegisteredClassDescs().count();
}

/// Null for an index outside the list.
ClassDesc* LibClassDesc(const int i) {
    return Tulmar::Vantor::getRegisteredClassDescs().at(i);
}

ULONG LibVersion() {
    return Get3DSMAXVersion();
}

/// Missing translation tables leave the English texts and still succeed; only an exception (no
/// memory for the callback registration) fails, since nothing may escape to the host.
int LibInitialize() {
    try {
        Tulmar::Vantor::initializeSceneObjectsLibrary(Tulmar::WinApi::getMyModuleHandle());
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

int LibShutdown() {
    return TRUE;
}

ULONG CanAutoDefer() {
    return 0;
}

} // extern "C"
