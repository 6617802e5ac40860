/*
 * Translates a physical material's first parameter block into the renderer's native material data.
 * Values common to both media modes are read first; the media mode then selects either refraction
 * with a medium or subsurface scattering, and bump and background overrides follow for both. Most
 * textured values go through a table of parameter ids, one row per slot, which the reader resolves
 * at the factory's time. The filled handle is finally given to selectSharedOrBuild together with
 * the ray visibility.
 */
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMaxUtils/Mtl/Mtl.h"

#include "vantor/scene/Medium.h"

namespace Tulmar::Vantor {

namespace {

using namespace MtlParam;

// Every other mode value is treated as volumetric.
constexpr i32 MEDIA_MODE_SSS = 0;
// These are the values stored in the native refractMode, not parameter values: the mode is worked
// out from the thin and caustics switches.
constexpr u8 REFRACT_MODE_CAUSTICS = 0;
constexpr u8 REFRACT_MODE_THIN = 1;
constexpr u8 REFRACT_MODE_PLAIN = 2;

// Each row gives the constant, its map, the map's switch, the map amount and the level parameter.
// The order matters, since the ids are told apart by position only.
constexpr SlotParamIds DIFFUSE{colorDiffuse, texmapDiffuse, texmapOnDiffuse, mapamountDiffuse, levelDiffuse};
constexpr SlotParamIds OPACITY{colorOpacity, texmapOpacity, texmapOnOpacity, mapamountOpacity, levelOpacity};
// Here the level parameter itself is the slot's constant, so the last place, which would hold a
// separate level, is 0.
constexpr SlotParamIds TRANSLUCENCY_FRACTION{levelTranslucency, texmapTranslucencyFraction,
                                             texmapOnTranslucencyFraction, mapamountTranslucencyFraction, 0};
constexpr SlotParamIds TRANSLUCENCY{colorTranslucency, texmapTranslucency, texmapOnTranslucency, mapamountTranslucency,
                                    0};
constexpr SlotParamIds REFLECT{colorReflect, texmapReflect, texmapOnReflect, mapamountReflect, levelReflect};
constexpr SlotParamIds SELF_ILLUM{colorSelfIllum, texmapSelfIllum, texmapOnSelfIllum, mapamountSelfIllum,
                                  levelSelfIllum};
constexpr SlotParamIds REFLECT_GLOSSINESS{reflectGlossiness, texmapReflectGlossiness, texmapOnReflectGlossiness,
                                          mapamountReflectGlossiness, 0};
constexpr SlotParamIds ANISOTROPY{anisotropy, texmapReflectAnisotropy, texmapOnAnisotropy, mapamountAnisotropy, 0};
constexpr SlotParamIds ANISOTROPY_ROTATION{anisotropyRotation, texmapReflectAnisotropyRotation,
                                           texmapOnAnisotropyRotation, mapamountAnisotropyRotation, 0};
constexpr SlotParamIds FRESNEL_IOR{fresnelIor, texmapFresnelIor, texmapOnFresnelIor, mapamountFresnelIor, 0};
constexpr SlotParamIds REFRACT{colorRefract, texmapRefract, texmapOnRefract, mapamountRefract, levelRefract};
constexpr SlotParamIds REFRACT_GLOSSINESS{refractGlossiness, texmapRefractGlossiness, texmapOnRefractGlossiness,
                                          mapamountRefractGlossiness, 0};
constexpr SlotParamIds IOR{ior, texmapIor, texmapOnIor, mapamountIor, 0};
constexpr SlotParamIds ABSORPTION{absorptionColor, texmapAbsorption, texmapOnAbsorption, mapamountAbsorption, 0};
constexpr SlotParamIds SCATTER{scatterColor, texmapScatterColor, texmapOnScatterColor, mapamountScatterColor, 0};
constexpr SlotParamIds SSS_AMOUNT{levelSss, texmapSssAmount, texmapOnSssAmount, mapamountSssAmount, 0};
constexpr SlotParamIds SSS_SCATTER{sssScatterColor, texmapSssScatterColor, texmapOnSssScatterColor,
                                   mapamountSssScatterColor, 0};

/// The slot with its constant replaced by f(mean of its R, G, B) in all four channels.
template <typename F> MaterialMapSlot withMeanConstant(MaterialMapSlot slot, F f) {
    // Only the constant goes through f; a map in the slot is passed on as it is.
    const f32 v = f((slot.color.r + slot.color.g + slot.color.b) / 3.f);
    slot.color = Rgb(v, v, v, v);
    return slot;
}

/// A background override: the converted map when its switch is on and it has one.
Optional<ColorOrMap> readBgOverride(const MtlParamReader& reader, const ParamID on, const ParamID map) {
    // The switch is tested before the map, so a map that is switched off is not converted.
    if (!readPblockInt(reader.paramBlock, on, reader.time())) {
        return NONE;
    }
    Texmap* const texmap = readPblockTexmap(reader.paramBlock, map, reader.time());
    if (texmap == nullptr) {
        return NONE;
    }
    return makeColorOrMap(Rgb(1.f, 0.f, 0.f, 0.f), reader.factory.convertMap(texmap, reader.node, true), true);
}

} // namespace

// The data reference points into the handle, so all writes must come before the handle is moved
// away at the end. Some steps also depend on earlier ones: the attenuation test reads back the
// refraction mode, and the subsurface branch reuses the diffuse slot.
SharedPtr<IMaterialHandle> convertPhysicalMtl(const MaterialFactory& factory, Mtl& material,
                                              const RayVisibility visibility, INode* node) {
    IParamBlock2* const pb = material.GetParamBlock(0);
    const MtlParamReader reader{factory, pb, node};
    const TimeValue t = factory.time();
    SharedPtr<NativeMtlHandle> handle = makeShared<NativeMtlHandle>();
    NativeMtlData& data = handle->data();

    // Members of the nested common and emission groups are set through commitGroup, while members
    // of the data itself are set directly. Keep to this split when adding a value.
    commitGroup(data, data.common, [&](CommonMtlData& common) {
        common.set(common.renderElementPropagation, u8(readPblockIntInRange(pb, renderElementPropagation, t)));
    });
    data.set(data.bsdf, u8(readPblockIntInRange(pb, bsdf, t)));
    data.set(data.anisotropyOrientationMode, u8(readPblockIntInRange(pb, anisotropyOrientationMode, t)));
    data.set(data.anisotropyUvwChannel, readPblockIntValue(pb, anisotropyOrientationUvwChannel, t));
    // The code is written only when the mode is off; otherwise the data keeps its initial value.
    if (!readPblockInt(pb, pbrMode, t)) {
        data.set(data.pbrModeCode, u8(10));
    }
    const bool volumetric = readPblockIntInRange(pb, mediaMode, t) != MEDIA_MODE_SSS;
    const String name(material.GetName().data());
    commitGroup(data, data.common, [&](CommonMtlData& common) { common.set(common.name, name); });
    const i32 gBufferId = gBufferIdOf(material, readPblockIntValue(pb, gBufferOverride, t));
    commitGroup(data, data.common, [&](CommonMtlData& common) { common.set(common.gBufferId, gBufferId); });
    // The renderer's switch overrides the material's parameter. A forced 1 is stored as 5 after
    // the shift below.
    const i32 alpha = factory.renderer().alphaAlwaysSolid ? 1 : readPblockIntInRange(pb, alphaMode, t);
    // The render core reads the material's own alpha modes from 4 on.
    data.set(data.alphaMode, u8(alpha + 4));

    const MaterialMapSlot diffuse = readTableSlot(reader, DIFFUSE);
    data.set(data.diffuse, diffuse);
    if (volumetric) {
        data.set(data.translucencyFraction, readTableSlot(reader, TRANSLUCENCY_FRACTION));
        data.set(data.translucency, readTableSlot(reader, TRANSLUCENCY));
    }
    const bool cutout = readPblockInt(pb, opacityCutout, t);
    commitGroup(data, data.common, [&](CommonMtlData& common) { common.set(common.opacityCutout, cutout); });
    // The node's visibility enters the opacity slot, so the handle's contents depend on the node
    // as well as on the material.
    const MaterialMapSlot opacity = readTableSlot(reader, OPACITY, visibility.nodeVisibility);
    commitGroup(data, data.common, [&](CommonMtlData& common) { common.set(common.opacity, opacity); });
    data.set(data.reflect, readTableSlot(reader, REFLECT));
    const MaterialMapSlot selfIllum = readTableSlot(reader, SELF_ILLUM);
    commitGroup(data, data.emission, [&](EmissionData& emission) {
        // Emission is enabled whatever the self-illumination colour, and is always marked as not
        // emitting light.
        emission.set(emission.enabled, true);
        emission.set(emission.color, selfIllum);
        emission.set(emission.noLightEmission, true);
    });
    data.set(data.reflectGlossiness, readTableSlot(reader, REFLECT_GLOSSINESS));
    // Both slots are kept in locals because their constants change range before being stored. An
    // anisotropy of 0 becomes 0.5, and -1 becomes 0.
    const MaterialMapSlot anisotropySlot = readTableSlot(reader, ANISOTROPY);
    const MaterialMapSlot rotationSlot = readTableSlot(reader, ANISOTROPY_ROTATION);
    data.set(data.fresnelIor, readTableSlot(reader, FRESNEL_IOR));
    // -1 to 1 becomes 0 to 1; degrees become turns.
    data.set(data.anisotropy, withMeanConstant(anisotropySlot, [](const f32 v) { return (v + 1.f) * 0.5f; }));
    // The factor is 1/360, so 90 degrees is stored as 0.25.
    data.set(data.anisotropyRotation, withMeanConstant(rotationSlot, [](const f32 v) { return v * 0.0027777778f; }));

    if (volumetric) {
        data.set(data.refract, readTableSlot(reader, REFRACT));
        u8 refractMode = REFRACT_MODE_PLAIN;
        // Thin takes precedence: with both switches on, the caustics switch is not even read.
        if (readPblockInt(pb, thin, t)) {
            refractMode = REFRACT_MODE_THIN;
        } else if (readPblockInt(pb, caustics, t)) {
            refractMode = REFRACT_MODE_CAUSTICS;
        }
        data.set(data.refractMode, refractMode);
        data.set(data.refractGlossiness, readTableSlot(reader, REFRACT_GLOSSINESS));
        MaterialMapSlot iorSlot = readTableSlot(reader, IOR);
        // When the check reports the IOR map, the map is dropped and the slot's constant alone
        // sets the index.
        if (warnFalloffFresnel(readPblockTexmap(pb, texmapIor, t), u"Refract IOR", name, factory.renderer(), node)) {
            iorSlot.map = nullptr;
        }
        data.set(data.ior, iorSlot);
        // With the switch off, dispersion stays unset, which differs from storing a value of 0.
        if (readPblockInt(pb, refractDispersionEnable, t)) {
            data.set(data.dispersion, Optional<f32>(readPblockFloat(pb, refractDispersion, t)));
        }
        SharedPtr<SimpleMediumParams> medium = makeShared<SimpleMediumParams>();
        SimpleMediumParams::MediumParamsData& m = medium->data();
        const f32 distance = readPblockFloat(pb, absorptionDistance, t);
        // The mode is read back from the data, so it has to be stored before this point. A thin
        // material or a distance of 0 gets no attenuation, but the scattering values below are
        // still written.
        if (distance != 0.f && data.get(data.refractMode) != REFRACT_MODE_THIN) {
            m.set(m.attenuationColor, readTableSlot(reader, ABSORPTION));
            m.set(m.attenuationDist, distance);
        }
        m.set(m.meanCosine, readPblockFloat(pb, scatterDirectionality, t));
        m.set(m.scatteringAlbedo, readTableSlot(reader, SCATTER));
        m.set(m.singleScatteringOnly, readPblockInt(pb, singleBounceOnly, t));
        // The medium is moved into the data here, so its members must all be set by now.
        data.set(data.medium, SharedPtr<IMediumParams>(std::move(medium)));
    } else {
        // Subsurface scattering takes the same slot as the plain diffuse, map included, without
        // reading it again.
        data.set(data.sssDiffuse, diffuse);
        data.set(data.sssAmount, readTableSlot(reader, SSS_AMOUNT));
        data.set(data.sssScatterColor, readTableSlot(reader, SSS_SCATTER));
        // This call takes the map and its switch before the constant, unlike the slot rows, where
        // the constant comes first.
        data.set(data.sssRadius, reader.readPblockTexmapSlotWithFloatAndAmount(1.f, texmapSssRadius, texmapOnSssRadius,
                                                                               sssRadius, mapamountSssRadius));
    }
    data.set(data.bump, readBumpData(reader, mapamountBump, texmapOnBump, texmapBump));
    // An override that is switched off or has no map leaves the member unset instead of storing an
    // empty one.
    if (Optional<ColorOrMap> reflectBg = readBgOverride(reader, texmapOnReflectBgOverride, texmapReflectBgOverride)) {
        data.set(data.reflectBgOverride, reflectBg);
    }
    if (Optional<ColorOrMap> refractBg = readBgOverride(reader, texmapOnRefractBgOverride, texmapRefractBgOverride)) {
        data.set(data.refractBgOverride, refractBg);
    }
    return selectSharedOrBuild(std::move(handle), visibility);
}

} // namespace Tulmar::Vantor
