// The headless host's JSON scene description, built into a scene of the host's own classes (the standard
// primitives and meshes) and cleared again. Mesh files it names are looked for in the harness's private folder.

#include "FuzzSupport.h"

#include "SceneDescription.h"

#include <maxsdk/DllDir.h>
#include <maxsdk/SceneText.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    static DllDir dlls;
    const Tulmar::Io::Path folder = Tulmar::Fuzz::inputFolder();
    MaxStandIn::Scene scene;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string error = MaxHost::buildSceneFromJson(text, dlls.ClassDir(), scene, nullptr,
                                                          std::filesystem::path(folder.nativeStr().asUtf8()));
    Tulmar::Fuzz::touch(error.data(), error.size());
    Tulmar::Fuzz::touchValue(scene.roots().size());
    scene.clear();
    return 0;
}
