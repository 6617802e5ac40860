/*
 * Describes the renderer plug-in to 3ds Max: it creates the renderer, tells which materials and
 * maps fit it and supplies its action table. One static descriptor serves all the free functions
 * at the end. It builds the action table on first request and owns it until it is released.
 */
#include "VantorMax/settings/VantorClassDesc.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/maxApi/VantorMaxClassDesc.h"
#include "VantorMax/tools/RendererActions.h"

#include "VantorMaxShared/MtlFilter.h"

namespace Tulmar::Vantor {

namespace {
constexpr DWORD MATERIAL_CATEGORY = 1;
constexpr DWORD MAP_CATEGORY = 2;
} // namespace

VantorClassDesc::VantorClassDesc() {
    IMtlRender_Compatibility_Renderer::LoadDescriptor(MTL_RENDER_COMPATIBILITY_RENDERER_ID,
                                                      L"IMtlRender_Compability_Renderer", 0, this, 0);
}

VantorClassDesc::~VantorClassDesc() {
    releaseActionTable();
}

void* VantorClassDesc::Create(BOOL) {
    return new VantorMax();
}

HINSTANCE VantorClassDesc::HInstance() {
    const MaxEnvironment* const environment = MaxEnvironment::instance();
    // Falls back to moduleInstance while no environment exists.
    return environment != nullptr ? environment->getModuleHandle() : moduleInstance;
}

bool VantorClassDesc::IsCompatibleWithMtlBase(ClassDesc& mtlBaseClassDesc) {
    // Whatever is not a material is filtered as a map.
    const DWORD category = mtlBaseClassDesc.SuperClassID() == MATERIAL_CLASS_ID ? MATERIAL_CATEGORY : MAP_CATEGORY;
    return vantorMtlFilter().includeImpl(mtlBaseClassDesc, category);
}

ActionTable* VantorClassDesc::GetActionTable(int) {
    if (mActionTable == nullptr) {
        mActionTable = buildActionTable();
    }
    return mActionTable;
}

void VantorClassDesc::releaseActionTable() {
    delete mActionTable;
    // Clearing the pointer makes a second release harmless, such as the destructor's, and lets
    // GetActionTable build a new table.
    mActionTable = nullptr;
}

namespace {
// Constructed on first use, which also loads the compatibility descriptor.
VantorClassDesc& descriptor() {
    static VantorClassDesc descriptor;
    return descriptor;
}
} // namespace

ClassDesc2* vantorMaxClassDesc() {
    return &descriptor();
}

void releaseRendererActionTable() {
    descriptor().releaseActionTable();
}

ClassDesc* vantorRendererClassDesc() {
    return vantorMaxClassDesc();
}

} // namespace Tulmar::Vantor
