#include "VantorMax/parsers/SceneParser.h"

namespace Tulmar::Vantor {

void SceneParser::convertNodeMaterial(Mtl* material, INode* node, MaterialLists& lists) {
    const i32 slots = material != nullptr && material->IsMultiMtl() ? std::max(material->NumSubMtls(), 1) : 1;
    for (i32 slot = 0; slot < slots; ++slot) {
        Mtl* const slotMaterial = getSlotMaterial(material, slot, time());
        MtlState state;
        state.source = slotMaterial != nullptr ? OpaqueHandle::of(slotMaterial) : OpaqueHandle::of(node);
        lists.states.push(state);
        lists.displacements.push(state.displacement);
    }
}

} // namespace Tulmar::Vantor
