// The SDK stand-in's saved scenes (".vscene") as the headless host loads them, with the host's own classes, and
// cleared again.

#include "FuzzSupport.h"

#include <maxsdk/DllDir.h>
#include <maxsdk/Scene.h>

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    static DllDir dlls;
    MaxStandIn::Scene scene;
    const std::wstring error = scene.load(std::vector<std::uint8_t>(data, data + size), dlls.ClassDir());
    Tulmar::Fuzz::touch(error.data(), error.size() * sizeof(wchar_t));
    Tulmar::Fuzz::touchValue(scene.roots().size());
    Tulmar::Fuzz::touchValue(scene.loadWarnings().size());
    scene.clear();
    return 0;
}
