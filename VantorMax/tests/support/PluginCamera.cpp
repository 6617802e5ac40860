/*
 * Creates objects from the real scene-objects plug-in library, found at the path in
 * VANTOR_UTILS_LIBRARY, so that tests work with its own classes. The typed functions at the end
 * pass a superclass and class id to newPluginObject, which searches the library's class list.
 * registerPluginClasses uses the same library handle to add those classes to the host's class
 * directory.
 */
#include "PluginCamera.h"

#include "VantorMaxUtils/Camera/CameraParams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Tulmar::Vantor::TestSupport {

namespace {

HMODULE utilsLibrary() {
    // Loaded on first use and not freed here, since objects and class descriptors need its code. A
    // failed load is remembered as null and not retried.
    static const HMODULE library = LoadLibraryW(std::filesystem::path(VANTOR_UTILS_LIBRARY).wstring().c_str());
    return library;
}

// Returns null after recording a non-fatal test failure, so callers must check the result before
// using it.
void* newPluginObject(const SClass_ID superClass, const Class_ID& id) {
    const HMODULE library = utilsLibrary();
    if (library == nullptr) {
        ADD_FAILURE() << "the scene-objects plug-in library did not load";
        return nullptr;
    }
    const auto count = reinterpret_cast<int (*)()>(GetProcAddress(library, "LibNumberClasses"));
    const auto classDesc = reinterpret_cast<ClassDesc* (*)(int)>(GetProcAddress(library, "LibClassDesc"));
    for (int i = 0; i < count(); ++i) {
        // Both ids must match, as a class id is only meaningful within its superclass.
        if (classDesc(i)->SuperClassID() == superClass && classDesc(i)->ClassID() == id) {
            return classDesc(i)->Create(FALSE);
        }
    }
    ADD_FAILURE() << "the library has no such class";
    return nullptr;
}

} // namespace

bool registerPluginClasses() {
    // The static makes the lambda run once, so repeated calls neither initialize the library again
    // nor add its classes twice.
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
    return static_cast<::Object*>(newPluginObject(CAMERA_CLASS_ID, VANTOR_CAM_CLASS_ID));
}

::Object* newPluginSceneObject(const SClass_ID superClass, const Class_ID& id) {
    // The cast from void* is unchecked, so the superclass must be one whose instances are
    // ::Object.
    return static_cast<::Object*>(newPluginObject(superClass, id));
}

Modifier* newPluginModifier(const Class_ID& id) {
    return static_cast<Modifier*>(newPluginObject(OSM_CLASS_ID, id));
}

::Object* newPluginLight(const Class_ID& id) {
    return static_cast<::Object*>(newPluginObject(LIGHT_CLASS_ID, id));
}

Texmap* newPluginTexmap(const Class_ID& id) {
    return static_cast<Texmap*>(newPluginObject(TEXMAP_CLASS_ID, id));
}

::Mtl* newPluginMaterial(const Class_ID& id) {
    return static_cast<::Mtl*>(newPluginObject(MATERIAL_CLASS_ID, id));
}

} // namespace Tulmar::Vantor::TestSupport
