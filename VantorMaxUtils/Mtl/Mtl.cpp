#include "VantorMaxUtils/Mtl/Mtl.h"

#include "VantorMaxUtils/Mtl/MtlDlgProc.h"
#include "VantorMaxUtils/Mtl/MtlPostLoad.h"

#include "tulmar/core/Exception.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

/// Sent to a material's dependents when the map it displaces with changes.
constexpr RefMessage REFMSG_DISPLACEMENT_CHANGED = 0x10293;

float mean(const Color& c) {
    return (c.r + c.g + c.b) / 3.f;
}

const MapSlotInfo& slotAt(const int i) {
    static const MapSlotInfo empty;
    const MapSlotTable slots = mtlMapSlots();
    return i >= 0 && i < int(slots.size()) ? slots[size_t(i)] : empty;
}

TimeValue now() {
    return GetCOREInterface()->GetTime();
}

} // namespace

Mtl::Mtl(ClassDesc2* desc)
    : MtlBaseTemplate(desc) {
    for (const MapSlotInfo& slot : mtlMapSlots()) {
        subMapTable.push(SubMapSlot{String(slot.name), slot.texmap, slot.enable});
    }
    declareThreadSafe(*this);
}

Mtl::~Mtl() = default;

BaseInterface* Mtl::GetInterface(const Interface_ID id) {
    if (id == ITEXTURE_DISPLAY_INTERFACE_ID) {
        return static_cast<ITextureDisplay*>(this);
    }
    return MtlBaseTemplate::GetInterface(id);
}

IOResult Mtl::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new MtlPostLoad(this), 5);
    return MtlBaseTemplate::Load(iload);
}

ULONG Mtl::LocalRequirements(int) {
    const Color opacity = pblock->GetColor(MtlParam::colorOpacity, 0) * pblock->GetFloat(MtlParam::levelOpacity, 0);
    const Color refract = pblock->GetColor(MtlParam::colorRefract, 0) * pblock->GetFloat(MtlParam::levelRefract, 0);
    ULONG requirements = MTLREQ_2SIDE | MTLREQ_TRANSP | MTLREQ_BUMPUV | MTLREQ_BGCOL | MTLREQ_PHONG;
    if (mean(Color(1.f, 1.f, 1.f) - opacity + refract) > 0.f) {
        requirements |= MTLREQ_TRANSP_IN_VP;
    }
    return requirements;
}

ParamDlg* Mtl::CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) {
    for (MtlDlgProc* proc : mtlDlgProcs()) {
        proc->setMtlEditWindow(hwMtlEdit);
    }
    return MtlBaseTemplate::CreateParamDlg(hwMtlEdit, imp);
}

void Mtl::ActivateTexDisplay(const BOOL on) {
    MtlBaseTemplate::ActivateTexDisplay(on);
    if (!on) {
        mDiffuseTexture.release();
        mOpacityTexture.release();
    }
}

void Mtl::SetupTextures(const TimeValue t, DisplayTextureHelper& updater) {
    using namespace MtlParam;
    const auto slot = [&](const ParamID map, const ParamID on, const ParamID amount, const ParamID level,
                          const ParamID color, const bool mono) {
        return ViewportTexture::Slot{pblock->GetInt(on, t) != 0 ? texmapParam(map, t) : nullptr,
                                     pblock->GetFloat(amount, t), pblock->GetFloat(level, t),
                                     pblock->GetColor(color, t), mono};
    };
    const ViewportTexture::Slot diffuse =
        slot(texmapDiffuse, texmapOnDiffuse, mapamountDiffuse, levelDiffuse, colorDiffuse, false);
    const ViewportTexture::Slot opacity =
        slot(texmapOpacity, texmapOnOpacity, mapamountOpacity, levelOpacity, colorOpacity, true);
    mDiffuseTexture.update(t, diffuse, updater);
    mOpacityTexture.update(t, opacity, updater);
    if (mDiffuseTexture.handle()) {
        updater.UpdateTextureMapInfo(t, 0, diffuse.map);
    }
    if (mOpacityTexture.handle()) {
        updater.UpdateTextureMapInfo(t, 1, opacity.map);
    }
}

Color Mtl::GetDiffuse(int, BOOL) {
    const TimeValue t = now();
    return pblock->GetColor(MtlParam::colorDiffuse, t) * pblock->GetFloat(MtlParam::levelDiffuse, t);
}

Color Mtl::GetSpecular(int, BOOL) {
    const TimeValue t = now();
    return pblock->GetColor(MtlParam::colorReflect, t) * pblock->GetFloat(MtlParam::levelReflect, t);
}

float Mtl::GetShininess(int, BOOL) {
    return std::max(pblock->GetFloat(MtlParam::reflectGlossiness, now()), 0.01f);
}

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

void Mtl::SetDiffuse(const Color c, const TimeValue t) {
    pblock->SetValue(MtlParam::colorDiffuse, t, c);
    pblock->SetValue(MtlParam::levelDiffuse, t, 1.f);
}

void Mtl::SetSpecular(Color, TimeValue) {
    TULMAR_STOP();
}

void Mtl::SetShininess(float, TimeValue) {
    TULMAR_STOP();
}

Texmap* Mtl::GetSubTexmap(const int i) {
    const MapSlotInfo& slot = slotAt(i);
    return slot.texmap != 0 ? texmapParam(slot.texmap, 0) : nullptr;
}

void Mtl::SetSubTexmap(const int i, Texmap* map) {
    if (slotAt(i).texmap != 0) {
        MtlBaseTemplate::SetSubTexmap(i, map);
    }
}

int Mtl::SubTexmapOn(const int i) {
    return subMapState(i) == 2 ? 1 : 0;
}

int Mtl::MapSlotType(const int i) {
    return i == 18 || i == 19 ? MAPSLOT_ENVIRON : MAPSLOT_TEXTURE;
}

int Mtl::subMapState(const int i) {
    const MapSlotInfo& slot = slotAt(i);
    if (!GetSubTexmap(i)) {
        return 0;
    }
    return slot.enable != 0 && pblock->GetInt(slot.enable, 0) != 0 ? 2 : 1;
}

void Mtl::afterReset() {
    dropViewportValidity();
}

void Mtl::extraValidity(const TimeValue t, Interval& valid) {
    for (int i = 0; i < MTL_SUB_MAP_COUNT; ++i) {
        if (Texmap* map = GetSubTexmap(i)) {
            map->Update(t, valid);
        }
    }
}

void Mtl::referenceChanged(const Interval&, RefTargetHandle target, PartID& partId, const RefMessage message, BOOL) {
    if (target != pblock || partId == 0 || message != REFMSG_CHANGE) {
        return;
    }
    dropViewportValidity();
    const ParamID changed = pblock->LastNotifyParamID();
    const TimeValue t = now();
    Texmap* displacement = texmapParam(MtlParam::texmapDisplace, t);
    if (pblock->GetInt(MtlParam::texmapOnDisplacement, t) == 0 || !displacement) {
        return;
    }
    const MapSlotTable slots = mtlMapSlots();
    const bool holdsIt = std::any_of(slots.begin(), slots.end(), [&](const MapSlotInfo& slot) {
        return slot.texmap != 0 && slot.texmap == changed && texmapParam(slot.texmap, t) == displacement;
    });
    if (holdsIt) {
        NotifyDependents(FOREVER, 0, REFMSG_DISPLACEMENT_CHANGED, NOTIFY_ALL, TRUE);
    }
}

Texmap* Mtl::texmapParam(const ParamID id, const TimeValue t) {
    Texmap* map = nullptr;
    Interval valid = FOREVER;
    pblock->GetValue(id, t, map, valid);
    return map;
}

void Mtl::dropViewportValidity() {
    mDiffuseTexture.invalidate();
    mOpacityTexture.invalidate();
}

} // namespace Tulmar::Vantor
