#pragma once

#include "VantorMaxUtils/Mtl/MapSlotMtl.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The parameters of "VantorSkinMtlPb", which the renderer reads by id.
namespace SkinMtlParam {
enum : ParamID {
    skinColor = 101,
    skinLevel = 102,
    sssAmount = 103,
    sssRadiusScale = 104,
    sss1Color = 105,
    sss1Radius = 106,
    sss1Weight = 107,
    sss2Color = 108,
    sss2Radius = 109,
    sss2Weight = 110,
    sss3Color = 111,
    sss3Radius = 112,
    sss3Weight = 113,
    reflection1Color = 114,
    reflection1Level = 115,
    reflection1Glossiness = 116,
    reflection1Ior = 117,
    reflection2Color = 118,
    reflection2Level = 119,
    reflection2Glossiness = 120,
    reflection2Ior = 121,
    opacityColor = 122,
    opacityLevel = 123,
    texmapSkinColor = 124,
    texmapSssAmount = 125,
    texmapSss1Color = 126,
    texmapSss1Radius = 127,
    texmapSss1Weight = 128,
    texmapSss2Color = 129,
    texmapSss2Radius = 130,
    texmapSss2Weight = 131,
    texmapSss3Color = 132,
    texmapSss3Radius = 133,
    texmapSss3Weight = 134,
    texmapReflection1Color = 135,
    texmapReflection1Glossiness = 137,
    texmapReflection1Ior = 138,
    texmapReflection2Color = 139,
    texmapReflection2Glossiness = 141,
    texmapReflection2Ior = 142,
    texmapOpacityColor = 143,
    texmapBump = 144,
    texmapOnSkinColor = 145,
    texmapOnSssAmount = 146,
    texmapOnSss1Color = 147,
    texmapOnSss1Radius = 148,
    texmapOnSss1Weight = 149,
    texmapOnSss2Color = 150,
    texmapOnSss2Radius = 151,
    texmapOnSss2Weight = 152,
    texmapOnSss3Color = 153,
    texmapOnSss3Radius = 154,
    texmapOnSss3Weight = 155,
    texmapOnReflection1Color = 156,
    texmapOnReflection1Glossiness = 158,
    texmapOnReflection1Ior = 159,
    texmapOnReflection2Color = 160,
    texmapOnReflection2Glossiness = 162,
    texmapOnReflection2Ior = 163,
    texmapOnOpacityColor = 164,
    texmapOnBump = 165,
    mapamountSkinColor = 166,
    mapamountSssAmount = 167,
    mapamountSss1Color = 168,
    mapamountSss1Radius = 169,
    mapamountSss1Weight = 170,
    mapamountSss2Color = 171,
    mapamountSss2Radius = 172,
    mapamountSss2Weight = 173,
    mapamountSss3Color = 174,
    mapamountSss3Radius = 175,
    mapamountSss3Weight = 176,
    mapamountReflection1Color = 177,
    mapamountReflection1Glossiness = 179,
    mapamountReflection1Ior = 180,
    mapamountReflection2Color = 181,
    mapamountReflection2Glossiness = 183,
    mapamountReflection2Ior = 184,
    mapamountOpacityColor = 185,
    mapamountBump = 186,
    texmapDisplace = 189,
    texmapOnDisplace = 190,
    displaceWaterLevel = 200,
    displaceMinimum = 201,
    displaceMaximum = 202,
    displaceWaterLevelOn = 203,
    gBufferOverride = 204,
    sssMode = 205,
    materialLibraryId = 206,
};
} // namespace SkinMtlParam

inline constexpr int SKIN_MTL_PB_VERSION = 20170824;
inline constexpr MapID SKIN_MTL_ROLLOUT_BASIC = 54;
inline constexpr MapID SKIN_MTL_ROLLOUT_ADVANCED = 34;
inline constexpr MapID SKIN_MTL_ROLLOUT_MAPS = 44;
inline constexpr int SKIN_MTL_SUB_MAP_COUNT = 20;

/// The skin material's map-slot table, indexed by sub-map number.
MapSlotTable skinMtlMapSlots();

class SkinMtl;

struct SkinMtlTraits {
    using Class = SkinMtl;
    using Base = ::Mtl;
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
    static inline const Class_ID CLASS_ID{0xbec41c73, 0x44cfde95};
};

/// The skin material "VantorSkinMtl": a skin colour, three subsurface-scattering layers, two
/// reflection layers, opacity, bump and displacement. The renderer reads its block; here it
/// answers 3ds Max's colour queries, shows its colour and opacity maps in the viewports and tells
/// its dependents when the map it displaces with changes.
class SkinMtl : public MapSlotMtl<SkinMtlTraits> {
public:
    explicit SkinMtl(ClassDesc2* desc);

    ULONG LocalRequirements(int subMtlNum) override;
    void shareMtlEditWindow(HWND hwMtlEdit);

    // Viewport colours, computed from the block at the current time; the two reflection layers
    // are weighted by their levels, normalised when they sum to more than 1.
    Color GetSpecular(int = 0, BOOL = FALSE) override;
    float GetShininess(int = 0, BOOL = FALSE) override;
    float GetShinStr(int = 0, BOOL = FALSE) override;
    float GetXParency(int = 0, BOOL = FALSE) override;
    /// Unsupported: stops and changes nothing.
    void SetAmbient(Color, TimeValue) override;
    /// Unsupported: stops and changes nothing.
    void SetSpecular(Color, TimeValue) override;
    /// Unsupported: stops and changes nothing.
    void SetShininess(float, TimeValue) override;

private:
    struct Reflection {
        Color color;
        float glossiness;
        float ior;
    };
    /// The two reflection layers blended by their weights at the current time.
    Reflection reflection();
};

} // namespace Tulmar::Vantor
