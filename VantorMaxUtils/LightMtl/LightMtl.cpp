/*
 * Connects the light material's parameter block to 3ds Max: viewport textures and glow, validity,
 * loading and the light mix. The block holds the look, and the two viewport textures are derived
 * from it and dropped when it changes or is reset. SetupTextures fills them, and the
 * self-illumination queries then depend on whether the colour texture has a handle. On loading, a
 * callback registered by Load inspects the block's saved version once the scene has been read.
 */
#include "VantorMaxUtils/LightMtl/LightMtl.h"

#include "VantorMaxShared/TexmapHelpers.h"

#include "tulmar/core/Exception.h"

#include <algorithm>

namespace Tulmar::Vantor {

using namespace LightMtlParam;

namespace {

/// Below this the mixed emission counts as black.
constexpr float MIX_EPSILON = 0.000001f;

TimeValue now() {
    return GetCOREInterface()->GetTime();
}

// The unsupported setters report the positions they have always had.
[[noreturn]] void stop(const i32 line) {
    Tulmar::Detail::throwStopException("LightMtl.h", line);
}

} // namespace

LightMtl::LightMtl(ClassDesc2* desc)
    : MtlBaseTemplate(desc) {
    // Colour before opacity is the order of the indices 0 and 1 that the block's map buttons are
    // given, so the two places must change together.
    subMapTable.push(SubMapSlot{u"Color", texmap, texmapOn});
    subMapTable.push(SubMapSlot{u"Opacity", opacityTexmap, opacityTexmapOn});
    declareThreadSafe(*this);
}

LightMtl::~LightMtl() = default;

BaseInterface* LightMtl::GetInterface(const Interface_ID id) {
    if (id == ITEXTURE_DISPLAY_INTERFACE_ID) {
        // The cast selects the ITextureDisplay part of this multiply inherited object, which is
        // what a caller asking for that id expects.
        return static_cast<ITextureDisplay*>(this);
    }
    return MtlBaseTemplate::GetInterface(id);
}

IOResult LightMtl::Load(ILoad* iload) {
    // The version check has to wait for the callback, since the block's saved data may not have
    // been read at this point.
    iload->RegisterPostLoadCallback(new LightMtlPostLoad(this), 5);
    return MtlBaseTemplate::Load(iload);
}

ULONG LightMtl::Requirements(const int subMtlNum) {
    ULONG requirements = MtlBaseTemplate::Requirements(subMtlNum);
    if (pblock->GetInt(displayWire, now()) != 0) {
        requirements |= MTLREQ_WIRE;
    }
    return requirements;
}

void LightMtl::ActivateTexDisplay(const BOOL on) {
    MtlBaseTemplate::ActivateTexDisplay(on);
    if (!on) {
        mColorTexture.release();
        mOpacityTexture.release();
    }
}

void LightMtl::SetupTextures(const TimeValue t, DisplayTextureHelper& updater) {
    // A map that is switched off is passed on as null, just like an empty slot.
    Texmap* colorMap = pblock->GetInt(texmapOn, t) != 0 ? texmapParam(texmap, t) : nullptr;
    Texmap* opacityMap = pblock->GetInt(opacityTexmapOn, t) != 0 ? texmapParam(opacityTexmap, t) : nullptr;
    // The colour bytes scaled by the intensity and clamped; the opacity as it is.
    mColorTexture.update(t, {colorMap, 1.f, pblock->GetFloat(intensity, t), Color(0.f, 0.f, 0.f), false}, updater);
    mOpacityTexture.update(t, {opacityMap, 1.f, 1.f, Color(0.f, 0.f, 0.f), true}, updater);
    installTextureStages(*this, t, updater, {{&mColorTexture, colorMap}, {&mOpacityTexture, opacityMap}});
}

Color LightMtl::GetSelfIllumColor(int, BOOL) {
    if (mColorTexture.handle()) {
        return Color(0.f, 0.f, 0.f);
    }
    const TimeValue t = now();
    return pblock->GetColor(color, t) * std::max(pblock->GetFloat(intensity, t), 0.f);
}

float LightMtl::GetSelfIllum(const int mtlNum, const BOOL backFace) {
    const Color c = GetSelfIllumColor(mtlNum, backFace);
    // A plain average that may exceed 1: colour (1, 0.5, 0) at intensity 2 gives (2 + 1 + 0) / 3 =
    // 1.
    return (c.r + c.g + c.b) / 3.f;
}

void LightMtl::SetAmbient(Color, TimeValue) {
    stop(148);
}

void LightMtl::SetSpecular(Color, TimeValue) {
    stop(154);
}

void LightMtl::SetShininess(float, TimeValue) {
    stop(156);
}

void LightMtl::afterReset() {
    dropViewportValidity();
}

void LightMtl::extraValidity(const TimeValue t, Interval& valid) {
    // The on/off switches are not consulted, so an animated map shortens the validity even while
    // it is switched off.
    for (const ParamID id : {texmap, opacityTexmap}) {
        if (Texmap* map = texmapParam(id, t)) {
            map->Update(t, valid);
        }
    }
}

void LightMtl::referenceChanged(const Interval&, RefTargetHandle target, PartID& partId, const RefMessage message,
                                BOOL) {
    if (target == pblock && partId != 0 && message == REFMSG_CHANGE) {
        dropViewportValidity();
    }
}

// Colour (1, 0.5, 0.25) at intensity 2, mixed with m (0.5, 1, 1) and x 3, gives the product (3, 3,
// 1.5). Its largest component 3 becomes the intensity and (1, 1, 0.5) the colour.
void LightMtl::applyLightMix(const AColor& m, const float x) {
    const TimeValue t = now();
    const float i = pblock->GetFloat(intensity, t);
    const Color c = pblock->GetColor(color, t);
    const Color p(i * c.r * m.r * x, i * c.g * m.g * x, i * c.b * m.b * x);
    const float h = std::max({p.r, p.g, p.b});
    if (h > MIX_EPSILON) {
        pblock->SetValue(color, t, p * (1.f / h));
        pblock->SetValue(intensity, t, h);
    } else {
        // A nearly black product cannot be normalised, so colour and intensity take their
        // multipliers separately and their product is still the mixed emission.
        pblock->SetValue(color, t, Color(c.r * m.r, c.g * m.g, c.b * m.b));
        pblock->SetValue(intensity, t, i * x);
    }
    Texmap* map = texmapParam(texmap, t);
    if (pblock->GetInt(texmapOn, t) != 0 && map) {
        // Uses the i read before the block was written. The new intensity h already contains the
        // colour, which must not dim the map, so scale × h restores i × x: in the example above, 6
        // / 3 = 2 and 2 × 3 = 6.
        const float scale = h >= MIX_EPSILON ? i * x / h : 1.f;
        // A map that cannot be wrapped stays: losing the user's map would be worse than its tint.
        if (Texmap* wrapped = wrapInColorCorrection(map, m, scale)) {
            pblock->SetValue(texmap, t, wrapped);
        }
    }
}

Texmap* LightMtl::texmapParam(const ParamID id, const TimeValue t) {
    Texmap* map = nullptr;
    Interval valid = FOREVER;
    pblock->GetValue(id, t, map, valid);
    return map;
}

void LightMtl::dropViewportValidity() {
    mColorTexture.invalidate();
    mOpacityTexture.invalidate();
}

// The unsigned subtraction tests both ends of the range at once. Version 12845 gives 0 and 12945
// gives 100, which stay unmarked; 12946 gives 101, and 12844 wraps to a huge number, so both are
// marked. Without a block or its load information nothing changes.
void LightMtlPostLoad::proc(ILoad*) {
    IParamBlock2* pb = mMtl->GetParamBlock(0);
    auto* info = pb ? dynamic_cast<IParamBlock2PostLoadInfo*>(pb->GetInterface(IPARAMBLOCK2POSTLOADINFO_ID)) : nullptr;
    // Blocks saved by this version or one of the hundred after it keep their look; older and
    // newer ones are marked.
    if (info && unsigned(info->GetVersion() - LIGHT_MTL_PB_VERSION) > 100u) {
        pb->SetValue(legacyMode, 0, TRUE);
    }
}

} // namespace Tulmar::Vantor
