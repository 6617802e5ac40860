/*
 * Maps sub-material numbers 0 to 3 onto the block's consecutive ids from giMtl to directMtl, so
 * those ids must stay adjacent and in slot order. The value of viewportSource is such a number
 * too, and getShownSubMtl passes it straight to GetSubMtl.
 */
#include "VantorMaxUtils/RaySwitchMtl/RaySwitchMtl.h"

namespace Tulmar::Vantor {

using namespace RaySwitchMtlParam;

void RaySwitchMtl::Update(const TimeValue t, Interval& valid) {
    updateSubMtls(t, valid);
    pblock->GetValidity(t, valid);
}

::Mtl* RaySwitchMtl::GetSubMtl(const int i) {
    return dynamic_cast<::Mtl*>(pblock->GetReferenceTarget(ParamID(giMtl + i), 0));
}

void RaySwitchMtl::SetSubMtl(const int i, ::Mtl* mtl) {
    pblock->SetValue(ParamID(giMtl + i), 0, mtl);
    refreshUi();
}

::Mtl* RaySwitchMtl::getShownSubMtl() {
    return GetSubMtl(pblock->GetInt(viewportSource, GetCOREInterface()->GetTime()));
}

MSTR RaySwitchMtl::getSubMtlSlotName(const int i) {
    static const MSTR names[] = {L"Global illumination", L"Reflect override", L"Refract override", L"Direct override"};
    return i >= 0 && i < 4 ? names[i] : MSTR();
}

} // namespace Tulmar::Vantor
