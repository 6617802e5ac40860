#pragma once

#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxUtils/Mtl/MtlParams.h"
#include "VantorMaxUtils/Mtl/ViewportTexture.h"

#include "max.h"

namespace Tulmar::Vantor {

class Mtl;

struct MtlTraits {
    using Class = Mtl;
    using Base = ::Mtl;
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
};

/// The physical material "VantorMtl". It has no render logic: the renderer reads its block by
/// parameter id. Here it answers 3ds Max's colour and requirement queries, offers its 26 map
/// slots, shows its diffuse and opacity maps in the viewports and upgrades blocks of old scenes
/// after loading.
class Mtl : public MtlBaseTemplate<MtlTraits>, public ITextureDisplay {
public:
    /// The renderer finds the material by it (pluginClassCast).
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
    static inline const Class_ID CLASS_ID{0x70be6506, 0x448931dd};

    explicit Mtl(ClassDesc2* desc);
    ~Mtl() override;

    using MtlBaseTemplate::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) override;
    Interface_ID GetID() override { return ITEXTURE_DISPLAY_INTERFACE_ID; }

    /// Registers the post-load upgrade, then reads the base data.
    IOResult Load(ILoad* iload) override;
    ULONG LocalRequirements(int subMtlNum) override;
    /// Hands the material-editor window to the rollouts' procedures first.
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override;

    // Viewport textures.
    BOOL SupportTexDisplay() override { return TRUE; }
    BOOL SupportsMultiMapsInViewport() override { return TRUE; }
    void ActivateTexDisplay(BOOL on) override;
    void SetupTextures(TimeValue t, DisplayTextureHelper& updater) override;

    // Viewport colours, computed from the block at the current time.
    Color GetAmbient(int = 0, BOOL = FALSE) override { return Color(0.f, 0.f, 0.f); }
    Color GetDiffuse(int = 0, BOOL = FALSE) override;
    Color GetSpecular(int = 0, BOOL = FALSE) override;
    float GetShininess(int = 0, BOOL = FALSE) override;
    float GetShinStr(int = 0, BOOL = FALSE) override;
    float GetXParency(int = 0, BOOL = FALSE) override;
    float GetSelfIllum(int = 0, BOOL = FALSE) override;
    Color GetSelfIllumColor(int = 0, BOOL = FALSE) override;
    float WireSize(int = 0, BOOL = FALSE) override { return 1.f; }
    /// Unsupported: stops and changes nothing.
    void SetAmbient(Color, TimeValue) override;
    /// The colour at full level.
    void SetDiffuse(Color c, TimeValue t) override;
    /// Unsupported: stops and changes nothing.
    void SetSpecular(Color, TimeValue) override;
    /// Unsupported: stops and changes nothing.
    void SetShininess(float, TimeValue) override;
    /// Only the system's renderer renders the material.
    void Shade(ShadeContext&) override {}

    // Sub-maps, from the map-slot table.
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* map) override;
    int SubTexmapOn(int i) override;
    int MapSlotType(int i) override;
    /// 0 without a map, 1 for a map switched off, 2 for a map in use.
    int subMapState(int i);

    void afterReset() override;
    void extraValidity(TimeValue t, Interval& valid) override;
    void referenceChanged(const Interval& changeInt, RefTargetHandle target, PartID& partId, RefMessage message,
                          BOOL propagate) override;

private:
    Texmap* texmapParam(ParamID id, TimeValue t);
    void dropViewportValidity();

    ViewportTexture mDiffuseTexture;
    ViewportTexture mOpacityTexture;
};

} // namespace Tulmar::Vantor
