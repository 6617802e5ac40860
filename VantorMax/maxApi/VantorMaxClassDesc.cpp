/*
 * Hands 3ds Max one shared static descriptor, through which it makes the plug-in's renderer
 * objects; both accessors return that same object.
 */
#include "VantorMax/maxApi/VantorMaxClassDesc.h"

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/maxApi/VantorMax.h"

namespace Tulmar::Vantor {

namespace {

class VantorMaxClassDescImpl final : public ClassDesc2 {
public:
    int IsPublic() override { return TRUE; }
    // DeleteThis of the renderer calls delete, so the object has to come from new here.
    void* Create(BOOL) override { return new VantorMax(); }
    const MCHAR* ClassName() override { return L"VantorRenderer"; }
    SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }
    Class_ID ClassID() override { return VANTOR_RENDERER_CLASS_ID; }
    const MCHAR* Category() override { return L""; }
    const MCHAR* InternalName() override { return L"VantorRenderer"; }
};

} // namespace

ClassDesc2* vantorMaxClassDesc() {
    static VantorMaxClassDescImpl descriptor;
    return &descriptor;
}

ClassDesc* vantorRendererClassDesc() {
    return vantorMaxClassDesc();
}

} // namespace Tulmar::Vantor
