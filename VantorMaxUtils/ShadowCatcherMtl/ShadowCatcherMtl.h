#pragma once

#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxUtils/Mtl/ViewportTexture.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The parameters of "ShadowCatcherPb", which the renderer reads by id.
namespace ShadowCatcherMtlParam {
enum : ParamID {
    backplateColor = 301,
    backplateTexmap = 302,
    alphaMode = 303,
    shadowAmount = 304,
    reflectLevel = 306,
    colorReflect = 307,
    reflectIor = 308,
    reflectGlossiness = 309,
    projectionMode = 310,
    preserveAspectRatio = 311,
    useEnviroOffscreen = 312,
    offscreenColor = 313,
    ofscreenMap = 350,
    fresnelIorTexmap = 351,
    reflectGlossinessTexmap = 352,
    bump = 353,
    reflectColorTexmap = 354,
    bumpAmount = 355,
    projectReflectionMaps = 356,
    legacyReflect = 357,
    legacyEnable = 358,
};
} // namespace ShadowCatcherMtlParam

inline constexpr int SHADOW_CATCHER_MTL_PB_VERSION = 12347;

class ShadowCatcherMtl;

struct ShadowCatcherMtlTraits {
    using Class = ShadowCatcherMtl;
    using Base = ::Mtl;
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
    static inline const Class_ID CLASS_ID{0x398acead, 0xacdc3625};
};

/// The shadow-catcher material "VantorShadowCatcherMtl": a matte that shows a backplate projected
/// onto the geometry and catches the scene's shadows and reflections. The renderer reads its
/// block; here it answers 3ds Max's colour queries, shows the backplate map in the viewports as it
/// is and marks materials of older versions as legacy on loading.
class ShadowCatcherMtl : public MtlBaseTemplate<ShadowCatcherMtlTraits>, public ITextureDisplay {
public:
    explicit ShadowCatcherMtl(ClassDesc2* desc);

    using MtlBaseTemplate::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) override;
    Interface_ID GetID() override { return ITEXTURE_DISPLAY_INTERFACE_ID; }

    /// Registers the post-load upgrade, then reads the base data.
    IOResult Load(ILoad* iload) override;

    // Viewport texture: the backplate map, not blended.
    BOOL SupportTexDisplay() override { return TRUE; }
    void ActivateTexDisplay(BOOL on) override;
    void SetupTextures(TimeValue t, DisplayTextureHelper& updater) override;

    // Viewport colours, computed from the block at the current time.
    Color GetAmbient(int = 0, BOOL = FALSE) override { return Color(0.f, 0.f, 0.f); }
    /// Grey, darker the more the shadows are darkened.
    Color GetDiffuse(int = 0, BOOL = FALSE) override;
    Color GetSpecular(int = 0, BOOL = FALSE) override;
    float GetShininess(int = 0, BOOL = FALSE) override;
    float GetShinStr(int = 0, BOOL = FALSE) override;
    float GetXParency(int = 0, BOOL = FALSE) override { return 0.f; }
    /// The backplate colour, while the backplate map does not show in the viewport.
    float GetSelfIllum(int = 0, BOOL = FALSE) override;
    Color GetSelfIllumColor(int = 0, BOOL = FALSE) override;
    float WireSize(int = 0, BOOL = FALSE) override { return 1.f; }
    /// Unsupported: stops and changes nothing.
    void SetAmbient(Color, TimeValue) override;
    void SetDiffuse(Color, TimeValue) override {}
    /// Unsupported: stops and changes nothing.
    void SetSpecular(Color, TimeValue) override;
    /// Unsupported: stops and changes nothing.
    void SetShininess(float, TimeValue) override;
    /// Only the system's renderer renders the material.
    void Shade(ShadeContext&) override {}

    void afterReset() override { mBackplateTexture.invalidate(); }
    void extraValidity(const TimeValue t, Interval& valid) override { updateSubTexmaps(t, valid); }
    void referenceChanged(const Interval& changeInt, RefTargetHandle target, PartID& partId, RefMessage message,
                          BOOL propagate) override;

    /// Scales the bump of blocks older than the current bump scale and marks blocks of other
    /// versions as legacy.
    static void upgrade(IParamBlock2& pb, DWORD savedVersion);

private:
    ViewportTexture mBackplateTexture;
};

} // namespace Tulmar::Vantor
