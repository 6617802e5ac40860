/*
 * Gathers the area's class descriptors in one list: maps first, then materials, then the
 * coordinate, output and curve parts.
 */
#include "MtlClasses.h"

#include "maxsdk/BrowserFilter.h"
#include "maxsdk/StdMaps.h"
#include "maxsdk/StdMtls.h"
#include "maxsdk/TexDisplay.h"

namespace MaxStandIn {

std::vector<ClassDesc*> mtlAreaClasses() {
    std::vector<ClassDesc*> classes = standardMapClasses();
    const std::vector<ClassDesc*> materials = standardMtlClasses();
    classes.insert(classes.end(), materials.begin(), materials.end());
    classes.push_back(&uvGenDesc());
    classes.push_back(&xyzGenDesc());
    classes.push_back(&textureOutputDesc());
    classes.push_back(&curveControlDesc());
    return classes;
}

// The returned values are dropped: the calls are made for what they set up.
void registerMtlCoreInterfaces() {
    MaxSDK::Graphics::IShaderManagerCreator::GetInstance();
    browserFilterManager();
}

} // namespace MaxStandIn
