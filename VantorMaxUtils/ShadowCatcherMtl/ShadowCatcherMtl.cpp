/*
 * Answers 3ds Max's viewport queries for the material from its parameter block and upgrades older
 * blocks after loading. The backplate map is kept as a viewport texture: SetupTextures fills it,
 * block changes invalidate it and switching the display off releases it. The self-illumination
 * depends on that texture, since the plain backplate colour stands in only while there is no
 * texture handle.
 */
#include "VantorMaxUtils/ShadowCatcherMtl/ShadowCatcherMtl.h"

#include "VantorMaxUtils/Common/BlockUpgradePostLoad.h"

#include "tulmar/core/Exception.h"

#include <algorithm>

namespace Tulmar::Vantor {

using namespace ShadowCatcherMtlParam;

namespace {

TimeValue now() {
    return GetCOREInterface()->GetTime();
}

/// The first version with today's bump scale, which only lacked the current reflection model.
constexpr DWORD BUMP_SCALED_VERSION = 12346;

} // namespace

ShadowCatcherMtl::ShadowCatcherMtl(ClassDesc2* desc)
    : MtlBaseTemplate(desc) {
    // The order fixes the sub-map numbers: SetupTextures fetches the backplate as number 0, and
    // the block's texmap buttons carry the same numbers, 0 to 5. Moving an entry here means
    // renumbering there.
    subMapTable.push(SubMapSlot{u"Backplate", backplateTexmap});
    subMapTable.push(SubMapSlot{u"Off-screen map", ofscreenMap});
    subMapTable.push(SubMapSlot{u"Fresnel IOR", fresnelIorTexmap});
    subMapTable.push(SubMapSlot{u"Reflect gloss.", reflectGlossinessTexmap});
    subMapTable.push(SubMapSlot{u"Bump", bump});
    subMapTable.push(SubMapSlot{u"Reflect color", reflectColorTexmap});
    declareThreadSafe(*this);
}

BaseInterface* ShadowCatcherMtl::GetInterface(const Interface_ID id) {
    if (id == ITEXTURE_DISPLAY_INTERFACE_ID) {
        // The cast picks the ITextureDisplay base of this object; with two base classes, its
        // address can differ from that of the material itself.
        return static_cast<ITextureDisplay*>(this);
    }
    return MtlBaseTemplate::GetInterface(id);
}

IOResult ShadowCatcherMtl::Load(ILoad* iload) {
    // The upgrade is only registered here and runs as a post-load callback, because it reads and
    // rewrites block values that must have been loaded first.
    iload->RegisterPostLoadCallback(new ScMtlPostLoad(this, &ShadowCatcherMtl::upgrade), 5);
    return MtlBaseTemplate::Load(iload);
}

void ShadowCatcherMtl::ActivateTexDisplay(const BOOL on) {
    MtlBaseTemplate::ActivateTexDisplay(on);
    if (!on) {
        mBackplateTexture.release();
    }
}

void ShadowCatcherMtl::SetupTextures(const TimeValue t, DisplayTextureHelper& updater) {
    Texmap* backplate = GetSubTexmap(0);
    // Amount and level 1 without a colour: the map's bytes as they are.
    mBackplateTexture.update(t, {backplate, 1.f, 1.f, Color(0.f, 0.f, 0.f), false}, updater);
    installTextureStages(*this, t, updater, {{&mBackplateTexture, backplate}});
}

Color ShadowCatcherMtl::GetDiffuse(int, BOOL) {
    const float grey = pblock->GetFloat(shadowAmount, now()) / 3.f;
    return Color(grey, grey, grey);
}

Color ShadowCatcherMtl::GetSpecular(int, BOOL) {
    const TimeValue t = now();
    return pblock->GetColor(colorReflect, t) * pblock->GetFloat(reflectLevel, t);
}

float ShadowCatcherMtl::GetShininess(int, BOOL) {
    return std::max(pblock->GetFloat(reflectGlossiness, now()), 0.01f);
}

float ShadowCatcherMtl::GetShinStr(int, BOOL) {
    const TimeValue t = now();
    // The IOR factor grows by 1/16 per unit and stops at 1 from an IOR of 16 on. The block's
    // defaults, glossiness 0.5 and IOR 1.52, give 0.5 * 0.095 * 10 = 0.475.
    return std::max(pblock->GetFloat(reflectGlossiness, t), 0.05f) *
           std::min(pblock->GetFloat(reflectIor, t) * 0.0625f, 1.f) * 10.f;
}

float ShadowCatcherMtl::GetSelfIllum(const int mtlNum, const BOOL backFace) {
    const Color c = GetSelfIllumColor(mtlNum, backFace);
    return (c.r + c.g + c.b) / 3.f;
}

Color ShadowCatcherMtl::GetSelfIllumColor(int, BOOL) {
    return mBackplateTexture.handle() ? Color(0.f, 0.f, 0.f) : pblock->GetColor(backplateColor, now());
}

void ShadowCatcherMtl::SetAmbient(Color, TimeValue) {
    TULMAR_STOP();
}

void ShadowCatcherMtl::SetSpecular(Color, TimeValue) {
    TULMAR_STOP();
}

void ShadowCatcherMtl::SetShininess(float, TimeValue) {
    TULMAR_STOP();
}

void ShadowCatcherMtl::referenceChanged(const Interval&, RefTargetHandle target, PartID& partId,
                                        const RefMessage message, BOOL) {
    // Only a change message from the block that names changed parts makes the cached texture
    // stale; other messages leave it alone.
    if (target == pblock && partId != 0 && message == REFMSG_CHANGE) {
        mBackplateTexture.invalidate();
    }
}

void ShadowCatcherMtl::upgrade(IParamBlock2& pb, const DWORD savedVersion) {
    // The subtraction is unsigned, so a version below 12347 wraps to a huge number and fails the
    // test: 12346 gives 4294967295. Versions 12347 to 12447 pass, and 12345 is let through by
    // name.
    const bool current = savedVersion == 12345 || savedVersion - SHADOW_CATCHER_MTL_PB_VERSION <= 100;
    if (current) {
        return;
    }
    if (savedVersion != BUMP_SCALED_VERSION) {
        // Version 12346 skips this step, as its bump already has today's scale. For the other
        // versions that get here, a stored 0.5 becomes 2.
        pb.SetValue(bumpAmount, 0, pb.GetFloat(bumpAmount, 0) * 4.f);
    }
    // The two flags have separate jobs in the rollout: legacyReflect makes the legacy switch
    // visible, and legacyEnable is the value behind that switch.
    pb.SetValue(legacyReflect, 0, TRUE);
    pb.SetValue(legacyEnable, 0, TRUE);
}

} // namespace Tulmar::Vantor
