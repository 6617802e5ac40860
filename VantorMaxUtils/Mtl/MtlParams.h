#pragma once

#include "VantorMaxShared/MapSlotInfo.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The parameter ids of the physical material's block "VantorMtlPb". Saved in scenes and read by
/// the renderer's material conversion by number: never renumber.
namespace MtlParam {
enum : ParamID {
    colorDiffuse = 101,
    colorReflect = 102,
    colorRefract = 103,
    colorOpacity = 105,
    colorTranslucency = 106,
    colorSelfIllum = 107,
    levelDiffuse = 121,
    levelReflect = 122,
    levelRefract = 123,
    levelTranslucency = 126,
    levelOpacity = 127,
    levelSelfIllum = 128,
    texmapDiffuse = 141,
    texmapReflect = 142,
    texmapReflectGlossiness = 143,
    texmapRefract = 144,
    texmapRefractGlossiness = 145,
    texmapOpacity = 146,
    texmapBump = 147,
    texmapTranslucency = 148,
    texmapReflectAnisotropy = 150,
    texmapReflectAnisotropyRotation = 151,
    texmapIor = 152,
    texmapFresnelIor = 153,
    texmapDisplace = 154,
    texmapReflectBgOverride = 156,
    texmapRefractBgOverride = 157,
    texmapSelfIllum = 158,
    texmapTranslucencyFraction = 159,
    texmapOnDiffuse = 161,
    texmapOnReflect = 162,
    texmapOnReflectGlossiness = 163,
    texmapOnRefract = 164,
    texmapOnRefractGlossiness = 165,
    texmapOnOpacity = 166,
    texmapOnBump = 167,
    texmapOnTranslucency = 168,
    texmapOnAnisotropy = 170,
    texmapOnAnisotropyRotation = 171,
    texmapOnIor = 172,
    texmapOnFresnelIor = 173,
    texmapOnDisplacement = 174,
    texmapOnReflectBgOverride = 176,
    texmapOnRefractBgOverride = 177,
    texmapOnSelfIllum = 178,
    texmapOnTranslucencyFraction = 179,
    reflectGlossiness = 180,
    refractGlossiness = 181,
    fresnelIor = 182,
    ior = 183,
    absorptionDistance = 188,
    absorptionColor = 190,
    anisotropy = 194,
    anisotropyRotation = 195,
    alphaMode = 201,
    bsdf = 202,
    gBufferOverride = 205,
    displacementWaterLevel = 206,
    displacementMinimum = 207,
    displacementMaximum = 208,
    thin = 210,
    caustics = 211,
    scatterColor = 215,
    scatterDirectionality = 216,
    mapamountDiffuse = 290,
    mapamountReflect = 291,
    mapamountReflectGlossiness = 292,
    mapamountRefract = 293,
    mapamountRefractGlossiness = 294,
    mapamountOpacity = 295,
    mapamountBump = 296,
    mapamountTranslucency = 297,
    mapamountAnisotropy = 299,
    mapamountAnisotropyRotation = 300,
    mapamountIor = 301,
    mapamountFresnelIor = 302,
    mapamountSelfIllum = 303,
    mapamountTranslucencyFraction = 304,
    texmapAbsorption = 305,
    texmapOnAbsorption = 306,
    mapamountAbsorption = 307,
    texmapScatterColor = 308,
    texmapOnScatterColor = 309,
    mapamountScatterColor = 310,
    singleBounceOnly = 315,
    displacementWaterLevelOn = 316,
    legacyMode = 318,
    anisotropyOrientationMode = 400,
    anisotropyOrientationUvwChannel = 401,
    pbrMode = 402,
    opacityCutout = 403,
    refractDispersion = 404,
    refractDispersionEnable = 408,
    levelSss = 410,
    sssRadius = 411,
    sssScatterColor = 412,
    texmapSssAmount = 414,
    texmapSssScatterColor = 415,
    texmapOnSssAmount = 417,
    texmapOnSssScatterColor = 418,
    mapamountSssAmount = 421,
    mapamountSssScatterColor = 422,
    texmapSssRadius = 423,
    texmapOnSssRadius = 424,
    mapamountSssRadius = 425,
    materialLibraryId = 426,
    mediaMode = 427,
    renderElementPropagation = 428,

    // Placeholders ("removedParam") that old scenes carry and the upgrade reads; all but
    // propagateNever are obsolete (loaded, never saved again).
    removedRoundEdgesRadius = 196,
    removedRoundEdgesSamples = 197,
    removedPropagateSwitch = 212,
    removedRoundEdgesRadiusMap = 311,
    removedRoundEdgesRadiusMapOn = 312,
    propagateNever = 314,
};
} // namespace MtlParam

/// The rollouts of the block, by parameter-map id.
enum MtlRollout : MapID {
    MTL_ROLLOUT_BASIC = 54,
    MTL_ROLLOUT_VOLUME = 38,
    MTL_ROLLOUT_ADVANCED = 85,
    MTL_ROLLOUT_MAPS = 44,
};

/// Number of sub-map slots of the material; the last four are always empty.
inline constexpr int MTL_SUB_MAP_COUNT = 26;

/// The sub-map slots of the physical material, by sub-map index.
MapSlotTable mtlMapSlots();

/// The block's version; blocks up to 100 above it count as current.
inline constexpr int MTL_PB_VERSION = 1983724;

} // namespace Tulmar::Vantor
