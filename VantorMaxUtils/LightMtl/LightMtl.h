#pragma once

#include "VantorMaxShared/LightmixModifiable.h"
#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxUtils/Mtl/ViewportTexture.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The parameters of "LightMtlPb", which the renderer reads by id.
namespace LightMtlParam {
enum : ParamID {
    affectAlpha = 100,
    intensity = 110,
    texmap = 111,
    texmapOn = 112,
    color = 113,
    visibleRefl = 122,
    visibleDirect = 123,
    visibleRefract = 124,
    opacityTexmap = 150,
    opacityTexmapOn = 151,
    occludeOther = 161,
    emitLight = 162,
    directionality = 163,
    excludeList = 164,
    excludeListIncludeMod = 165,
    visibleInMasks = 166,
    shadowcatcherIlluminator = 167,
    twosidedEmission = 168,
    legacyMode = 169,
    removedParam = 170,
    displayWire = 171,
    gBufferOverride = 172,
    nondirectionalFake = 173,
    visibleCaustics = 174,
};
} // namespace LightMtlParam

inline constexpr int LIGHT_MTL_PB_VERSION = 12845;

class LightMtl;

struct LightMtlTraits {
    using Class = LightMtl;
    using Base = ::Mtl;
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
};

/// The light material "VantorLightMtl": geometry that emits a colour or map scaled by an
/// intensity. The renderer reads its block; here it answers 3ds Max's colour queries (only a
/// self-illumination), shows its colour and opacity maps in the viewports, takes the light mix's
/// multipliers into its parameters and marks materials of older versions as legacy on loading.
class LightMtl : public MtlBaseTemplate<LightMtlTraits>, public ITextureDisplay, public LightmixModifiable {
public:
    /// The renderer finds the material by it (pluginClassCast).
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
    static inline const Class_ID CLASS_ID{0x53b7717a, 0x500d5093};

    explicit LightMtl(ClassDesc2* desc);
    ~LightMtl() override;

    using MtlBaseTemplate::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) override;
    Interface_ID GetID() override { return ITEXTURE_DISPLAY_INTERFACE_ID; }

    /// Registers the post-load upgrade, then reads the base data.
    IOResult Load(ILoad* iload) override;
    /// The base requirements, with the wireframe while `displayWire` is on.
    ULONG Requirements(int subMtlNum) override;

    // Viewport textures.
    BOOL SupportTexDisplay() override { return TRUE; }
    BOOL SupportsMultiMapsInViewport() override { return TRUE; }
    void ActivateTexDisplay(BOOL on) override;
    void SetupTextures(TimeValue t, DisplayTextureHelper& updater) override;

    // Viewport colours: the material only glows.
    Color GetAmbient(int = 0, BOOL = FALSE) override { return Color(0.f, 0.f, 0.f); }
    Color GetDiffuse(int = 0, BOOL = FALSE) override { return Color(0.f, 0.f, 0.f); }
    Color GetSpecular(int = 0, BOOL = FALSE) override { return Color(0.f, 0.f, 0.f); }
    float GetShininess(int = 0, BOOL = FALSE) override { return 0.f; }
    float GetShinStr(int = 0, BOOL = FALSE) override { return 0.f; }
    float GetXParency(int = 0, BOOL = FALSE) override { return 0.f; }
    /// `color` × `intensity` (a negative intensity as 0); black while the colour map shows in the
    /// viewport, which then carries the look.
    Color GetSelfIllumColor(int = 0, BOOL = FALSE) override;
    float GetSelfIllum(int mtlNum = 0, BOOL backFace = FALSE) override;
    /// Unsupported: stops and changes nothing.
    void SetAmbient(Color, TimeValue) override;
    void SetDiffuse(Color, TimeValue) override {}
    /// Unsupported: stops and changes nothing.
    void SetSpecular(Color, TimeValue) override;
    /// Unsupported: stops and changes nothing.
    void SetShininess(float, TimeValue) override;
    /// Only the system's renderer renders the material.
    void Shade(ShadeContext&) override {}

    void afterReset() override;
    void extraValidity(TimeValue t, Interval& valid) override;
    void referenceChanged(const Interval& changeInt, RefTargetHandle target, PartID& partId, RefMessage message,
                          BOOL propagate) override;

    /// Folds the mix's colour `m` and intensity `x` into `color` and `intensity` (the colour
    /// normalised by its largest component) and wraps an enabled colour map in a colour correction
    /// that keeps its look.
    void applyLightMix(const AColor& m, float x) override;

private:
    Texmap* texmapParam(ParamID id, TimeValue t);
    void dropViewportValidity();

    ViewportTexture mColorTexture;
    ViewportTexture mOpacityTexture;
};

/// Marks the block of a light material saved by another version as legacy, once the scene is
/// loaded. The loader deletes the callback after its run.
class LightMtlPostLoad : public PostLoadCallback {
public:
    explicit LightMtlPostLoad(LightMtl* mtl)
        : mMtl(mtl) {}
    void proc(ILoad* iload) override;

private:
    LightMtl* mMtl;
};

} // namespace Tulmar::Vantor
