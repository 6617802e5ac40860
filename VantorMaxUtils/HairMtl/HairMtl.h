#pragma once

#include "VantorMaxUtils/Mtl/MapSlotMtl.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The parameters of "VantorHairMtlPb", which the renderer reads by id.
namespace HairMtlParam {
enum : ParamID {
    colorTint = 101,
    colorDiffuse = 102,
    colorOpacity = 103,
    levelTint = 104,
    levelDiffuse = 105,
    levelOpacity = 106,
    ior = 107,
    glossiness = 108,
    softness = 109,
    colorlessGlossiness = 110,
    highlightShift = 111,
    texmapTint = 112,
    texmapDiffuse = 113,
    texmapOpacity = 114,
    texmapIor = 115,
    texmapGlossiness = 116,
    texmapSoftness = 117,
    texmapColorlessGlossiness = 118,
    texmapHighlightShift = 119,
    texmapBump = 120,
    texmapOnTint = 121,
    texmapOnDiffuse = 122,
    texmapOnOpacity = 123,
    texmapOnIor = 124,
    texmapOnGlossiness = 125,
    texmapOnSoftness = 126,
    texmapOnColorlessGlossiness = 127,
    texmapOnHighlightShift = 128,
    texmapOnBump = 129,
    mapamountTint = 130,
    mapamountDiffuse = 131,
    mapamountOpacity = 132,
    mapamountIor = 133,
    mapamountGlossiness = 134,
    mapamountSoftness = 135,
    mapamountColorlessGlossiness = 136,
    mapamountHighlightShift = 137,
    mapamountBump = 138,
    gBufferOverride = 139,
    removedParam = 140,
    melanin = 141,
    pheomelanin = 142,
    randomizeMelanin = 143,
    texmapMelanin = 144,
    texmapPheomelanin = 145,
    texmapOnMelanin = 146,
    texmapOnPheomelanin = 147,
    mapamountMelanin = 148,
    mapamountPheomelanin = 149,
    colorlessSpecular = 150,
    coloredSpecular = 151,
    transmission = 152,
    texmapColorlessSpecular = 153,
    texmapColoredSpecular = 154,
    texmapTransmission = 155,
    texmapOnColorlessSpecular = 156,
    texmapOnColoredSpecular = 157,
    texmapOnTransmission = 158,
    mapamountColorlessSpecular = 159,
    mapamountColoredSpecular = 160,
    mapamountTransmission = 161,
    glintStrength = 162,
    texmapGlintStrength = 163,
    texmapOnGlintStrength = 164,
    mapamountGlintStrength = 165,
    giSimplification = 166,
    materialLibraryId = 167,
};
} // namespace HairMtlParam

inline constexpr int HAIR_MTL_PB_VERSION = 20170513;
inline constexpr MapID HAIR_MTL_ROLLOUT_BASIC = 54;
inline constexpr MapID HAIR_MTL_ROLLOUT_MAPS = 44;
inline constexpr int HAIR_MTL_SUB_MAP_COUNT = 15;

/// The hair material's map-slot table, indexed by sub-map number.
MapSlotTable hairMtlMapSlots();

class HairMtl;

struct HairMtlTraits {
    using Class = HairMtl;
    using Base = ::Mtl;
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
    static inline const Class_ID CLASS_ID{0x22c05dd6, 0xca41f546};
};

/// The hair material "VantorHairMtl": melanin pigments, a tint, two reflection lobes, transmission
/// and glints of hair strands. The renderer reads its block; here it answers 3ds Max's colour
/// queries, shows its tint and opacity maps in the viewports and upgrades the colorless glossiness
/// of old scenes.
class HairMtl : public MapSlotMtl<HairMtlTraits> {
public:
    explicit HairMtl(ClassDesc2* desc);

    /// Registers the post-load upgrade, then reads the base data.
    IOResult Load(ILoad* iload) override;
    ULONG LocalRequirements(int subMtlNum) override;
    void shareMtlEditWindow(HWND hwMtlEdit);

    // Viewport colours, computed from the block at the current time.
    /// The tint.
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

    /// Blocks saved outside the versions that stored the colorless glossiness inverted get it
    /// inverted.
    static void upgrade(IParamBlock2& pb, DWORD savedVersion);
};

} // namespace Tulmar::Vantor
