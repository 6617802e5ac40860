/*
 * Answers 3ds Max's questions about the material from its parameter block. The constructor passes
 * `layout()` to `MapSlotMtl`, which then handles sub-maps, viewport textures and the diffuse
 * colour, while the getters here supply highlight, transparency and glow. They read the block on
 * each call and keep no copy, so an edit shows at the next query.
 */
#include "VantorMaxUtils/Mtl/Mtl.h"

#include "VantorMaxUtils/Mtl/MtlDlgProc.h"
#include "VantorMaxUtils/Mtl/MtlPostLoad.h"

#include "tulmar/core/Exception.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

float mean(const Color& c) {
    return (c.r + c.g + c.b) / 3.f;
}

TimeValue now() {
    return GetCOREInterface()->GetTime();
}

// Filled by position: most members are plain parameter ids, so two swapped entries would still
// compile and show the wrong map or colour.
MapSlotMtlLayout layout() {
    using namespace MtlParam;
    return {mtlMapSlots(),
            colorDiffuse,
            levelDiffuse,
            {texmapDiffuse, texmapOnDiffuse, mapamountDiffuse, levelDiffuse, colorDiffuse},
            {texmapOpacity, texmapOnOpacity, mapamountOpacity, levelOpacity, colorOpacity},
            texmapDisplace,
            texmapOnDisplacement};
}

} // namespace

Mtl::Mtl(ClassDesc2* desc)
    : MapSlotMtl(desc, layout()) {}

Mtl::~Mtl() = default;

IOResult Mtl::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new MtlPostLoad(this), 5);
    return MtlBaseTemplate::Load(iload);
}

ULONG Mtl::LocalRequirements(int) {
    const Color opacity = pblock->GetColor(MtlParam::colorOpacity, 0) * pblock->GetFloat(MtlParam::levelOpacity, 0);
    const Color refract = pblock->GetColor(MtlParam::colorRefract, 0) * pblock->GetFloat(MtlParam::levelRefract, 0);
    ULONG requirements = MTLREQ_2SIDE | MTLREQ_TRANSP | MTLREQ_BUMPUV | MTLREQ_BGCOL | MTLREQ_PHONG;
    // Opacity lowers the sum and refraction raises it, so opacity 1 with refraction 0 gives 0 and
    // the material counts as opaque.
    if (mean(Color(1.f, 1.f, 1.f) - opacity + refract) > 0.f) {
        requirements |= MTLREQ_TRANSP_IN_VP;
    }
    return requirements;
}

void Mtl::shareMtlEditWindow(HWND hwMtlEdit) {
    for (MtlDlgProc* proc : mtlDlgProcs()) {
        proc->setMtlEditWindow(hwMtlEdit);
    }
}

Color Mtl::GetSpecular(int, BOOL) {
    const TimeValue t = now();
    return pblock->GetColor(MtlParam::colorReflect, t) * pblock->GetFloat(MtlParam::levelReflect, t);
}

float Mtl::GetShininess(int, BOOL) {
    return std::max(pblock->GetFloat(MtlParam::reflectGlossiness, now()), 0.01f);
}

// With glossiness 1 and IOR 1.52 this gives 1 * 0.095 * 10 = 0.95. The IOR factor reaches its cap
// of 1 at 16.
float Mtl::GetShinStr(int, BOOL) {
    const TimeValue t = now();
    return std::max(pblock->GetFloat(MtlParam::reflectGlossiness, t), 0.05f) *
           std::min(pblock->GetFloat(MtlParam::fresnelIor, t) * 0.0625f, 1.f) * 10.f;
}

float Mtl::GetXParency(int, BOOL) {
    const TimeValue t = now();
    const float opacity =
        mean(pblock->GetColor(MtlParam::colorOpacity, t)) * pblock->GetFloat(MtlParam::levelOpacity, t);
    const float refract =
        mean(pblock->GetColor(MtlParam::colorRefract, t) * pblock->GetFloat(MtlParam::levelRefract, t));
    // Opacity 0.5 and refraction 0.25 give 0.75 * 0.9 = 0.675; the result cannot exceed 0.891.
    return std::min(1.f - opacity + refract, 0.99f) * 0.9f;
}

Color Mtl::GetSelfIllumColor(int, BOOL) {
    const TimeValue t = now();
    return pblock->GetColor(MtlParam::colorSelfIllum, t) * std::max(pblock->GetFloat(MtlParam::levelSelfIllum, t), 0.f);
}

float Mtl::GetSelfIllum(const int mtlNum, const BOOL backFace) {
    return mean(GetSelfIllumColor(mtlNum, backFace));
}

void Mtl::SetAmbient(Color, TimeValue) {
    TULMAR_STOP();
}

void Mtl::SetSpecular(Color, TimeValue) {
    TULMAR_STOP();
}

void Mtl::SetShininess(float, TimeValue) {
    TULMAR_STOP();
}

// 18 and 19 are row positions in the slot table and must follow it if rows move.
int Mtl::MapSlotType(const int i) {
    return i == 18 || i == 19 ? MAPSLOT_ENVIRON : MAPSLOT_TEXTURE;
}

} // namespace Tulmar::Vantor
