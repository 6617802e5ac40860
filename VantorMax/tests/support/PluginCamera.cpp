#include "PluginCamera.h"

#include "VantorMaxUtils/Camera/CameraParams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Tulmar::Vantor::TestSupport {

::Object* newPluginCamera() {
    static const HMODULE library = LoadLibraryW(std::filesystem::path(VANTOR_UTILS_LIBRARY).wstring().c_str());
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
