#include "PluginCamera.h"

#include "VantorMaxUtils/Camera/CameraParams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Tulmar::Vantor::TestSupport {

namespace {
HMODULE utilsLibrary() {
    static const HMODULE library = LoadLibraryW(std::filesystem::path(VANTOR_UTILS_LIBRARY).wstring().c_str());
    return library;
}
} // namespace

bool registerPluginClasses() {
    static const bool registered = [] {
        const HMODULE library = utilsLibrary();
        if (library == nullptr) {
            return false;
        }
        reinterpret_cast<int (*)()>(GetProcAddress(library, "LibInitialize"))();
        const auto count = reinterpret_cast<int (*)()>(GetProcAddress(library, "LibNumberClasses"));
        const auto classDesc = reinterpret_cast<ClassDesc* (*)(int)>(GetProcAddress(library, "LibClassDesc"));
        for (int i = 0; i < count(); ++i) {
            GetCOREInterface()->GetDllDir().ClassDir().addClass(classDesc(i));
        }
        return true;
    }();
    return registered;
}

::Object* newPluginCamera() {
    const HMODULE library = utilsLibrary();
    if (library == nullptr) {
        ADD_FAILURE() << "the scene-objects plug-in library did not load";
        return nullptr;
    }
    const auto count = reinterpret_cast<int (*)()>(GetProcAddress(library, "LibNumberClasses"));
    const auto classDesc = reinterpret_cast<ClassDesc* (*)(int)>(GetProcAddress(library, "LibClassDesc"));
    for (int i = 0; i < count(); ++i) {
        if (classDesc(i)->ClassID() == VANTOR_CAM_CLASS_ID) {
            return static_cast<::Object*>(classDesc(i)->Create(FALSE));
        }
    }
    ADD_FAILURE() << "the library has no camera class";
    return nullptr;
}

} // namespace Tulmar::Vantor::TestSupport
