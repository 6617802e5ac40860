/*
 * Answers 3ds Max's material queries from the hair material's parameter block and repairs old
 * scenes after loading. The viewport getters multiply each colour by its level at the current time
 * and clamp the result, while the requirement flags are judged at time 0. Loading first registers
 * the upgrade callback and then lets the base class read the data, so the upgrade sees a filled
 * block.
 */
#include "VantorMaxUtils/HairMtl/HairMtl.h"

#include "VantorMaxUtils/Common/BlockUpgradePostLoad.h"
#include "VantorMaxUtils/HairMtl/HairMtlDlgProc.h"

#include "tulmar/core/Exception.h"

#include <algorithm>

namespace Tulmar::Vantor {

using namespace HairMtlParam;

namespace {

float mean(const Color& c) {
    return (c.r + c.g + c.b) / 3.f;
}

TimeValue now() {
    return GetCOREInterface()->GetTime();
}

/// The versions whose blocks store the colorless glossiness as it is read now.
constexpr DWORD FIRST_CURRENT_VERSION = 20170513;
// Both bounds are inclusive. HAIR_MTL_PB_VERSION must stay between them, or newly saved scenes
// would have their value inverted on loading.
constexpr DWORD LAST_CURRENT_VERSION = 20170613;

} // namespace

HairMtl::HairMtl(ClassDesc2* desc)
    : MapSlotMtl(desc, {hairMtlMapSlots(),
                        colorDiffuse,
                        levelDiffuse,
                        {texmapTint, texmapOnTint, mapamountTint, levelTint, colorTint},
                        {texmapOpacity, texmapOnOpacity, mapamountOpacity, levelOpacity, colorOpacity}}) {}

IOResult HairMtl::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new BlockUpgradePostLoad(this, &HairMtl::upgrade), 5);
    return MtlBaseTemplate::Load(iload);
}

ULONG HairMtl::LocalRequirements(int) {
    const Color opacity = pblock->GetColor(colorOpacity, 0) * pblock->GetFloat(levelOpacity, 0);
    const Color tint = pblock->GetColor(colorTint, 0) * pblock->GetFloat(levelTint, 0);
    ULONG requirements = MTLREQ_2SIDE | MTLREQ_TRANSP | MTLREQ_BUMPUV | MTLREQ_BGCOL | MTLREQ_PHONG;
    // Full opacity with a black tint gives 1 - 1 + 0 = 0 and no flag; the default white tint gives
    // 1 - 1 + 1 = 1 and sets it.
    if (mean(Color(1.f, 1.f, 1.f) - opacity + tint) > 0.f) {
        requirements |= MTLREQ_TRANSP_IN_VP;
    }
    return requirements;
}

void HairMtl::shareMtlEditWindow(HWND hwMtlEdit) {
    for (HairMtlDlgProc* proc : hairMtlDlgProcs()) {
        proc->setMtlEditWindow(hwMtlEdit);
    }
}

Color HairMtl::GetSpecular(int, BOOL) {
    const TimeValue t = now();
    return pblock->GetColor(colorTint, t) * pblock->GetFloat(levelTint, t);
}

float HairMtl::GetShininess(int, BOOL) {
    return std::max(pblock->GetFloat(glossiness, now()), 0.01f);
}

float HairMtl::GetShinStr(int, BOOL) {
    const TimeValue t = now();
    // The defaults, glossiness 0.5 and IOR 1.55, give 0.5 * 0.096875 * 10, about 0.48.
    return std::max(pblock->GetFloat(glossiness, t), 0.05f) * std::min(pblock->GetFloat(ior, t) * 0.0625f, 1.f) * 10.f;
}

float HairMtl::GetXParency(int, BOOL) {
    const TimeValue t = now();
    const float opacity = mean(pblock->GetColor(colorOpacity, t)) * pblock->GetFloat(levelOpacity, t);
    const float tint = mean(pblock->GetColor(colorTint, t) * pblock->GetFloat(levelTint, t));
    // With the default white opacity and tint this is min(1, 0.99) * 0.9 = 0.891; a black tint at
    // full opacity gives 0.
    return std::min(1.f - opacity + tint, 0.99f) * 0.9f;
}

void HairMtl::SetAmbient(Color, TimeValue) {
    TULMAR_STOP();
}

void HairMtl::SetSpecular(Color, TimeValue) {
    TULMAR_STOP();
}

void HairMtl::SetShininess(float, TimeValue) {
    TULMAR_STOP();
}

void HairMtl::upgrade(IParamBlock2& pb, const DWORD savedVersion) {
    if (savedVersion < FIRST_CURRENT_VERSION || savedVersion > LAST_CURRENT_VERSION) {
        // A stored 0.3 becomes 0.7.
        pb.SetValue(colorlessGlossiness, 0, 1.f - pb.GetFloat(colorlessGlossiness, 0));
    }
}

} // namespace Tulmar::Vantor
