/*
 * Answers 3ds Max's requirement and viewport colour queries from the skin material's parameter
 * block. Specular colour, shininess and shine strength share one blend of the two reflection
 * layers, while transparency reads just the opacity parameters. Nothing is cached, so each query
 * reads the block again.
 */
#include "VantorMaxUtils/SkinMtl/SkinMtl.h"

#include "VantorMaxUtils/SkinMtl/SkinMtlDlgProc.h"

#include "tulmar/core/Exception.h"

#include <algorithm>

namespace Tulmar::Vantor {

using namespace SkinMtlParam;

namespace {

float mean(const Color& c) {
    return (c.r + c.g + c.b) / 3.f;
}

TimeValue now() {
    return GetCOREInterface()->GetTime();
}

// The unsupported setters report the positions they have always had.
[[noreturn]] void stop(const i32 line) {
    Tulmar::Detail::throwStopException("SkinMtl.h", line);
}

} // namespace

// The base gets the skin and opacity ids as two groups of map, switch, amount, level and colour.
// Displacement passes a map and a switch, as it has no amount.
SkinMtl::SkinMtl(ClassDesc2* desc)
    : MapSlotMtl(desc, {skinMtlMapSlots(),
                        skinColor,
                        skinLevel,
                        {texmapSkinColor, texmapOnSkinColor, mapamountSkinColor, skinLevel, skinColor},
                        {texmapOpacityColor, texmapOnOpacityColor, mapamountOpacityColor, opacityLevel, opacityColor},
                        texmapDisplace,
                        texmapOnDisplace}) {}

ULONG SkinMtl::LocalRequirements(int) {
    // The levels are not normalised here.
    const Color sum = pblock->GetColor(reflection1Color, 0) * pblock->GetFloat(reflection1Level, 0) +
                      pblock->GetColor(reflection2Color, 0) * pblock->GetFloat(reflection2Level, 0) +
                      (Color(1.f, 1.f, 1.f) - pblock->GetColor(opacityColor, 0) * pblock->GetFloat(opacityLevel, 0));
    // Reflection counts as well as transparency: the block's defaults give 1 + 0 + (1 - 1) = 1, so
    // the viewport flag is set.
    ULONG requirements = MTLREQ_2SIDE | MTLREQ_TRANSP | MTLREQ_BUMPUV | MTLREQ_BGCOL | MTLREQ_PHONG;
    if (mean(sum) > 0.f) {
        requirements |= MTLREQ_TRANSP_IN_VP;
    }
    return requirements;
}

void SkinMtl::shareMtlEditWindow(HWND hwMtlEdit) {
    for (SkinMtlDlgProc* proc : skinMtlDlgProcs()) {
        proc->setMtlEditWindow(hwMtlEdit);
    }
}

SkinMtl::Reflection SkinMtl::reflection() {
    const TimeValue t = now();
    float w1 = pblock->GetFloat(reflection1Level, t);
    float w2 = pblock->GetFloat(reflection2Level, t);
    // Levels 1 and 0.5 become 2/3 and 1/3. A sum up to 1 stays as it is, which also keeps two zero
    // levels out of the division.
    if (w1 + w2 > 1.f) {
        const float sum = w1 + w2;
        w1 /= sum;
        w2 /= sum;
    }
    return {pblock->GetColor(reflection1Color, t) * w1 + pblock->GetColor(reflection2Color, t) * w2,
            w1 * pblock->GetFloat(reflection1Glossiness, t) + w2 * pblock->GetFloat(reflection2Glossiness, t),
            w1 * pblock->GetFloat(reflection1Ior, t) + w2 * pblock->GetFloat(reflection2Ior, t)};
}

Color SkinMtl::GetSpecular(int, BOOL) {
    return reflection().color;
}

float SkinMtl::GetShininess(int, BOOL) {
    // With both levels at 0 the blended glossiness is 0, hence the floor.
    return std::max(reflection().glossiness, 0.01f);
}

float SkinMtl::GetShinStr(int, BOOL) {
    const Reflection r = reflection();
    // Glossiness 0.5 and IOR 1.4 give 0.5 * 0.0875 * 10 = 0.4375; the IOR factor reaches its cap
    // at 16.
    return std::max(r.glossiness, 0.05f) * std::min(r.ior * 0.0625f, 1.f) * 10.f;
}

float SkinMtl::GetXParency(int, BOOL) {
    const TimeValue t = now();
    // White at level 1 yields 0; level 0 yields 0.99 * 0.9 = 0.891, the upper limit.
    return std::min(1.f - mean(pblock->GetColor(opacityColor, t)) * pblock->GetFloat(opacityLevel, t), 0.99f) * 0.9f;
}

void SkinMtl::SetAmbient(Color, TimeValue) {
    stop(126);
}

void SkinMtl::SetSpecular(Color, TimeValue) {
    stop(136);
}

void SkinMtl::SetShininess(float, TimeValue) {
    stop(138);
}

} // namespace Tulmar::Vantor
