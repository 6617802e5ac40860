/*
 * Maps the material's sub-material and mask numbers onto the tables of its parameter block.
 * Sub-material 0 is the base and number i is entry i - 1 of the layer table, while masks use their
 * number as the index directly. Both setters write to the block first and then refresh the
 * interface, so it shows the new value.
 */
#include "VantorMaxUtils/LayeredMtl/LayeredMtl.h"

#include <string>

namespace Tulmar::Vantor {

using namespace LayeredMtlParam;

void LayeredMtl::Update(const TimeValue t, Interval& valid) {
    for (int i = 0; i < NumSubTexmaps(); ++i) {
        if (Texmap* map = GetSubTexmap(i)) {
            map->Update(t, valid);
        }
    }
    updateSubMtls(t, valid);
    pblock->GetValidity(t, valid);
}

::Mtl* LayeredMtl::GetSubMtl(const int i) {
    // Number 3, for instance, reads entry 2 of the layer table.
    ReferenceTarget* target =
        i == 0 ? pblock->GetReferenceTarget(baseMtl, 0) : pblock->GetReferenceTarget(layers, 0, i - 1);
    return dynamic_cast<::Mtl*>(target);
}

void LayeredMtl::SetSubMtl(const int i, ::Mtl* mtl) {
    if (i == 0) {
        pblock->SetValue(baseMtl, 0, mtl);
    } else {
        pblock->SetValue(layers, 0, mtl, i - 1);
    }
    refreshUi();
}

::Mtl* LayeredMtl::getShownSubMtl() {
    for (int i = 0; i < NumSubMtls(); ++i) {
        if (::Mtl* mtl = GetSubMtl(i)) {
            return mtl;
        }
    }
    return nullptr;
}

MSTR LayeredMtl::getSubMtlSlotName(const int i) {
    return i == 0 ? MSTR(L"Base material") : MSTR(L"Layer ") + MSTR(std::to_wstring(i).c_str());
}

Texmap* LayeredMtl::GetSubTexmap(const int i) {
    return dynamic_cast<Texmap*>(pblock->GetReferenceTarget(mixmaps, 0, i));
}

void LayeredMtl::SetSubTexmap(const int i, Texmap* map) {
    pblock->SetValue(mixmaps, 0, map, i);
    refreshUi();
}

// Names count from 1, so mask 0 is "Mask 1" and belongs to "Layer 1".
MSTR LayeredMtl::GetSubTexmapSlotName(const int i) {
    return MSTR(L"Mask ") + MSTR(std::to_wstring(i + 1).c_str());
}

} // namespace Tulmar::Vantor
