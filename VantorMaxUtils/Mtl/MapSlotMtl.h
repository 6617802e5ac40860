#pragma once

#include "VantorMaxShared/MapSlotInfo.h"
#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxUtils/Mtl/ViewportTexture.h"

#include "max.h"

#include <algorithm>

namespace Tulmar::Vantor {

/// Sent to a material's dependents when the map it displaces with changes.
inline constexpr RefMessage REFMSG_DISPLACEMENT_CHANGED = 0x10293;

/// The parameters behind one viewport texture: the slot's map and its switch, and the amount,
/// level and colour the map's bytes are blended with.
struct ViewportTextureParams {
    ParamID map = 0;
    ParamID on = 0;
    ParamID amount = 0;
    ParamID level = 0;
    ParamID color = 0;
};

/// What a material with a map-slot table says about itself: the table, the colour and level of its
/// diffuse colour, the colour (stage 0) and opacity (stage 1) viewport textures, and its
/// displacement map and switch (0 when it has none).
struct MapSlotMtlLayout {
    MapSlotTable slots;
    ParamID diffuseColor = 0;
    ParamID diffuseLevel = 0;
    ViewportTextureParams colorTexture;
    ViewportTextureParams opacityTexture;
    ParamID displaceMap = 0;
    ParamID displaceOn = 0;
};

/// The layer of the materials whose sub-maps come from a map-slot table (and whose rollouts carry
/// small map buttons): the sub-map answers, the two viewport textures with their validity, and the
/// displacement notice, the diffuse colour and no self-illumination. `Traits::Class` defines `shareMtlEditWindow`,
/// which hands the material editor's window to its rollout procedures.
template <typename Traits> class MapSlotMtl : public MtlBaseTemplate<Traits>, public ITextureDisplay {
    using Parent = MtlBaseTemplate<Traits>;

public:
    MapSlotMtl(ClassDesc2* desc, const MapSlotMtlLayout& layout)
        : Parent(desc)
        , mLayout(layout) {
        for (const MapSlotInfo& slot : layout.slots) {
            this->subMapTable.push(SubMapSlot{String(slot.name), slot.texmap, slot.enable});
        }
        declareThreadSafe(*this);
    }

    using Parent::GetInterface;
    BaseInterface* GetInterface(const Interface_ID id) override {
        if (id == ITEXTURE_DISPLAY_INTERFACE_ID) {
            return static_cast<ITextureDisplay*>(this);
        }
        return Parent::GetInterface(id);
    }
    Interface_ID GetID() override { return ITEXTURE_DISPLAY_INTERFACE_ID; }

    /// Hands the material-editor window to the rollouts' procedures first.
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override {
        static_cast<typename Traits::Class*>(this)->shareMtlEditWindow(hwMtlEdit);
        return Parent::CreateParamDlg(hwMtlEdit, imp);
    }

    // Viewport textures.
    BOOL SupportTexDisplay() override { return TRUE; }
    BOOL SupportsMultiMapsInViewport() override { return TRUE; }
    void ActivateTexDisplay(const BOOL on) override {
        Parent::ActivateTexDisplay(on);
        if (!on) {
            mColorTexture.release();
            mOpacityTexture.release();
        }
    }
    void SetupTextures(const TimeValue t, DisplayTextureHelper& updater) override {
        const ViewportTexture::Slot color = textureSlot(mLayout.colorTexture, t, false);
        const ViewportTexture::Slot opacity = textureSlot(mLayout.opacityTexture, t, true);
        mColorTexture.update(t, color, updater);
        mOpacityTexture.update(t, opacity, updater);
        installTextureStages(*this, t, updater, {{&mColorTexture, color.map}, {&mOpacityTexture, opacity.map}});
    }

    // Viewport colours: the diffuse colour at the current time, no self-illumination.
    Color GetAmbient(int = 0, BOOL = FALSE) override { return Color(0.f, 0.f, 0.f); }
    Color GetDiffuse(int = 0, BOOL = FALSE) override {
        const TimeValue t = GetCOREInterface()->GetTime();
        return this->pblock->GetColor(mLayout.diffuseColor, t) * this->pblock->GetFloat(mLayout.diffuseLevel, t);
    }
    BOOL GetSelfIllumColorOn(int = 0, BOOL = FALSE) override { return FALSE; }
    float GetSelfIllum(int = 0, BOOL = FALSE) override { return 0.f; }
    Color GetSelfIllumColor(int = 0, BOOL = FALSE) override { return Color(0.f, 0.f, 0.f); }
    float WireSize(int = 0, BOOL = FALSE) override { return 1.f; }
    /// The diffuse colour at full level.
    void SetDiffuse(const Color c, const TimeValue t) override {
        this->pblock->SetValue(mLayout.diffuseColor, t, c);
        this->pblock->SetValue(mLayout.diffuseLevel, t, 1.f);
    }
    /// Only the system's renderer renders the material.
    void Shade(ShadeContext&) override {}

    // Sub-maps, from the map-slot table; an index without a row has no map.
    Texmap* GetSubTexmap(const int i) override {
        const MapSlotInfo& slot = slotAt(i);
        return slot.texmap != 0 ? texmapParam(slot.texmap, 0) : nullptr;
    }
    void SetSubTexmap(const int i, Texmap* map) override {
        if (slotAt(i).texmap != 0) {
            Parent::SetSubTexmap(i, map);
        }
    }
    int SubTexmapOn(const int i) override { return subMapState(i) == 2 ? 1 : 0; }
    int MapSlotType(int) override { return MAPSLOT_TEXTURE; }
    MSTR GetSubTexmapSlotName(const int i) override { return MSTR(String(slotAt(i).name).toWide()); }
    /// 0 without a map, 1 for a map switched off, 2 for a map in use.
    int subMapState(const int i) {
        const MapSlotInfo& slot = slotAt(i);
        if (!GetSubTexmap(i)) {
            return 0;
        }
        return slot.enable != 0 && this->pblock->GetInt(slot.enable, 0) != 0 ? 2 : 1;
    }

    void afterReset() override { dropViewportValidity(); }
    void extraValidity(const TimeValue t, Interval& valid) override { this->updateSubTexmaps(t, valid); }
    /// A change of the block makes the viewport textures stale; a change of the map that a slot
    /// shares with the switched-on displacement tells the dependents to displace again.
    void referenceChanged(const Interval&, RefTargetHandle target, PartID& partId, const RefMessage message,
                          BOOL) override {
        if (target != this->pblock || partId == 0 || message != REFMSG_CHANGE) {
            return;
        }
        dropViewportValidity();
        if (mLayout.displaceMap == 0) {
            return;
        }
        const ParamID changed = this->pblock->LastNotifyParamID();
        const TimeValue t = GetCOREInterface()->GetTime();
        Texmap* displacement = texmapParam(mLayout.displaceMap, t);
        if (this->pblock->GetInt(mLayout.displaceOn, t) == 0 || !displacement) {
            return;
        }
        const bool holdsIt = std::any_of(mLayout.slots.begin(), mLayout.slots.end(), [&](const MapSlotInfo& slot) {
            return slot.texmap != 0 && slot.texmap == changed && texmapParam(slot.texmap, t) == displacement;
        });
        if (holdsIt) {
            this->NotifyDependents(FOREVER, 0, REFMSG_DISPLACEMENT_CHANGED, NOTIFY_ALL, TRUE);
        }
    }

protected:
    Texmap* texmapParam(const ParamID id, const TimeValue t) {
        Texmap* map = nullptr;
        Interval valid = FOREVER;
        this->pblock->GetValue(id, t, map, valid);
        return map;
    }
    /// Whether the colour texture shows in the viewport now.
    bool showsColorTexture() const { return mColorTexture.handle() != nullptr; }

private:
    const MapSlotInfo& slotAt(const int i) const {
        static const MapSlotInfo empty;
        return i >= 0 && i < int(mLayout.slots.size()) ? mLayout.slots[size_t(i)] : empty;
    }
    ViewportTexture::Slot textureSlot(const ViewportTextureParams& params, const TimeValue t, const bool mono) {
        IParamBlock2* pb = this->pblock;
        return ViewportTexture::Slot{pb->GetInt(params.on, t) != 0 ? texmapParam(params.map, t) : nullptr,
                                     pb->GetFloat(params.amount, t), pb->GetFloat(params.level, t),
                                     pb->GetColor(params.color, t), mono};
    }
    void dropViewportValidity() {
        mColorTexture.invalidate();
        mOpacityTexture.invalidate();
    }

    MapSlotMtlLayout mLayout;
    ViewportTexture mColorTexture;
    ViewportTexture mOpacityTexture;
};

} // namespace Tulmar::Vantor
