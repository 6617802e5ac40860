#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"

namespace Tulmar::Vantor {

namespace {
constexpr int MTL_EDITOR_SLOTS = 24;
} // namespace

void refreshMaterialEditorSlots() {
    // Everything but the reference messages is suspended: the change message must reach the slot previews.
    SuspendAll suspend(TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE);
    Interface* const max = GetCOREInterface();
    for (int slot = 0; slot < MTL_EDITOR_SLOTS; ++slot) {
        MtlBase* const mtl = max->GetMtlSlot(slot);
        if (mtl == nullptr || mtl->SuperClassID() != MATERIAL_CLASS_ID) {
            continue;
        }
        if (IParamBlock2* const block = mtl->GetParamBlock(0)) {
            block->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, TRUE, nullptr);
        }
    }
}

} // namespace Tulmar::Vantor
