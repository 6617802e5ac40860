// The headless host's OBJ reader for the meshes a scene description names, into a mesh of the SDK stand-in.

#include "FuzzSupport.h"

#include "MeshDescription.h"

#include <maxsdk/Mesh.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    Mesh mesh;
    const std::string error = MaxHost::readObjText(std::string(reinterpret_cast<const char*>(data), size), mesh);
    Tulmar::Fuzz::touch(error.data(), error.size());
    Tulmar::Fuzz::touchValue(mesh.getNumVerts());
    Tulmar::Fuzz::touchValue(mesh.getNumFaces());
    Tulmar::Fuzz::touchValue(mesh.getNumTVerts());
    return 0;
}
