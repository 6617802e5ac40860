/*
 * Answers 3ds Max's colour queries for the volume material from its parameter block and converts
 * the block of an old scene. Load registers the upgrade before the base class reads the data, and
 * the upgrade then decides by the version the block was saved with. The two colour getters read
 * the block at the current time and take a distance of 0 as the effect being off.
 */
#include "VantorMaxUtils/VolumeMtl/VolumeMtl.h"

#include "VantorMaxUtils/Common/BlockUpgradePostLoad.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

using namespace VolumeMtlParam;

namespace {

TimeValue now() {
    return GetCOREInterface()->GetTime();
}

// The unsupported setters report the positions they have always had.
[[noreturn]] void stop(const i32 line) {
    Tulmar::Detail::throwStopException("VolumeMtl.h", line);
}

/// 1 / ln 2: an absorption distance of the natural-log model in the base-2 one.
constexpr float LOG2_E = 1.442695f;

} // namespace

// The slots keep the order of the 0, 1 and 2 given to addTexmapButton in the block: absorption,
// scattering, emission. Reorder both together.
VolumeMtl::VolumeMtl(ClassDesc2* desc)
    : MtlBaseTemplate(desc) {
    subMapTable.push(SubMapSlot{u"Absorption", absorptionColorTexmap, absorptionColorTexmapOn});
    subMapTable.push(SubMapSlot{u"Scattering", scatteringColorTexmap, scatteringColorTexmapOn});
    subMapTable.push(SubMapSlot{u"Emission", emissionColorTexmap, emissionColorTexmapOn});
    declareThreadSafe(*this);
}

IOResult VolumeMtl::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new VolumeMtlPostLoad(this, &VolumeMtl::upgrade), 5);
    return MtlBaseTemplate::Load(iload);
}

Color VolumeMtl::GetDiffuse(int, BOOL) {
    const TimeValue t = now();
    return pblock->GetFloat(absorptionDist, t) > 0.f ? pblock->GetColor(absorptionColor, t) : Color(1.f, 1.f, 1.f);
}

Color VolumeMtl::GetSelfIllumColor(int, BOOL) {
    const TimeValue t = now();
    return pblock->GetFloat(emissionDist, t) > 0.f ? pblock->GetColor(emissionColor, t) : Color(0.f, 0.f, 0.f);
}

void VolumeMtl::SetAmbient(Color, TimeValue) {
    stop(112);
}

void VolumeMtl::SetSpecular(Color, TimeValue) {
    stop(118);
}

void VolumeMtl::SetShininess(float, TimeValue) {
    stop(120);
}

void VolumeMtl::upgrade(IParamBlock2& pb, const DWORD savedVersion) {
    // The subtraction is unsigned: version 47345 wraps to 4294967295 and is converted, while 47346
    // gives 0 and is left alone. A distance of 10 becomes about 14.43.
    if (savedVersion - DWORD(VOLUME_MTL_PB_VERSION) > 100u) {
        pb.SetValue(absorptionDist, 0, pb.GetFloat(absorptionDist, 0) * LOG2_E);
    }
}

} // namespace Tulmar::Vantor
