// The other renderer's material, rebuilt as a native material from its value, option and map blocks.

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMaxShared/SceneHelpers.h"

#include "maxsdk/StdMtls.h"

#include "tintlib/MaterialFactoryMaps.h"
#include "vantor/scene/Medium.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

constexpr SClass_ID MATERIAL_SUPER_CLASS = 0xC00;
constexpr i32 UNSUPPORTED_BRDF_MESSAGE = 32;

using Block = SubTexmapSlotReader::Block;

// Alpha does not count.
f32 meanOf(const Rgb& c) {
    return (c.r + c.g + c.b) / 3.f;
}

// Replaces only the constant; the slot's map, if it has one, stays.
MaterialMapSlot withConstant(MaterialMapSlot slot, const f32 value) {
    slot.color = Rgb(value, value, value, value);
    return slot;
}

// Limits the constant to 1 to 999, so 0.8 becomes 1.
MaterialMapSlot iorSlot(const MaterialMapSlot& slot) {
    return withConstant(slot, std::clamp(meanOf(slot.color), 1.f, 999.f));
}

} // namespace

// Degrees become fractions of a full turn: 90 gives 0.25.
MaterialMapSlot rotationToTurns(const MaterialMapSlot& slot) {
    return withConstant(slot, meanOf(slot.color) / 360.f);
}

// The whole slot, constant and map, becomes the input of the converting map. The new slot's own
// constant is zero, and its value comes from that map.
MaterialMapSlot wrapBlinnToGgx(const MaterialMapSlot& slot) {
    SharedPtr<BlinnToGgxMap> map = makeShared<BlinnToGgxMap>();
    map->data().set(map->data().blinnGlossiness, slot);
    return MaterialMapSlot(Rgb(0.f, 0.f, 0.f, 0.f), std::move(map));
}

// Null means no conversion was made: the material is of another class, one of the three blocks is
// absent, or a parameter turned out invalid. A material whose plug-in 3ds Max could not load is
// accepted too, since its blocks may still hold the values.
SharedPtr<IMaterialHandle> convertOrvoMtl(const MaterialFactory& factory, ::Mtl& material,
                                          const RayVisibility visibility, INode* node) {
    const Class_ID id = material.ClassID();
    if (id != ORVO_MTL_CLASS_ID && !(id == MISSING_MTL_CLASS_ID && material.SuperClassID() == MATERIAL_SUPER_CLASS)) {
        return nullptr;
    }
    IParamBlock2* const values = nthParamBlock(&material, 0);
    IParamBlock2* const options = nthParamBlock(&material, 1);
    IParamBlock2* const maps = nthParamBlock(&material, 3);
    if (values == nullptr || options == nullptr || maps == nullptr) {
        return nullptr;
    }
    const TimeValue t = factory.time();
    const MtlParamReader context{factory, values, node};
    const SubTexmapSlotReader slots{values, options, maps, &material, context, t};
    const auto colourSlot = [&](const int k, const ParamID value, const ParamID c, const f32 level = 1.f) {
        return slots.readPercentColorSlot(k, value, c, Block::A, level);
    };
    const auto floatSlot = [&](const int k, const ParamID value, const ParamID c, const f32 level = 1.f) {
        return slots.readPercentSlot(k, value, c, Block::A, level);
    };
    try {
        SharedPtr<NativeMtlHandle> native = makeShared<NativeMtlHandle>();
        // Refers into the handle, so every value has to be set before the handle is moved away at
        // the end.
        NativeMtlData& data = native->data();
        data.set(data.diffuse, colourSlot(7, 1, 100));
        data.set(data.reflect, colourSlot(8, 2, 101));
        data.set(data.refract, colourSlot(9, 5, 102));
        data.set(data.translucency, colourSlot(15, 37, 108));
        data.set(data.reflectGlossiness, floatSlot(11, 3, 104));
        // With Fresnel off, an index of 999 takes its place: at normal incidence it reflects (998
        // / 1000)^2, about 0.996, so reflection hardly depends on the angle.
        if (!readPblockInt(values, 8, t)) {
            data.set(data.fresnelIor, constantSlot(Rgb(999.f, 999.f, 999.f, 999.f)));
        } else {
            // Value 65 ties the Fresnel index to the slot that also supplies the refraction index
            // below; otherwise it has a slot of its own.
            data.set(data.fresnelIor,
                     iorSlot(readPblockInt(values, 65, t) ? floatSlot(16, 9, 109) : floatSlot(18, 63, 111)));
        }
        const MaterialMapSlot anisotropy = floatSlot(21, 54, 114, 0.5f);
        // Moves the constant to a range centred on 1: -1 gives 0.5, 0 gives 1 and 1 gives 1.5.
        data.set(data.anisotropy, withConstant(anisotropy, 0.5f * meanOf(anisotropy.color) + 1.f));
        data.set(data.anisotropyRotation, rotationToTurns(floatSlot(22, 58, 115)));
        data.set(data.anisotropyOrientationMode, u8(readPblockIntInRange(options, 59, t) != 0 ? 1 : 0));
        data.set(data.anisotropyUvwChannel, readPblockIntValue(options, 55, t));
        const i32 brdf = readPblockIntInRange(options, 10, t);
        // Types 0 and 2 select a native type. Type 1 leaves the native type at its default and
        // converts the glossiness instead, and type 4 passes without a change. Any other type is
        // reported, yet the conversion goes on with the default.
        if (brdf == 0 || brdf == 2) {
            data.set(data.bsdf, u8(brdf == 2 ? 1 : 0));
        } else if (brdf == 1) {
            // Wraps the glossiness set above, so it has to come after that step.
            data.set(data.reflectGlossiness, wrapBlinnToGgx(data.get(data.reflectGlossiness)));
        } else if (brdf != 4) {
            reportMaterialProblem(factory.renderer(), node, UNSUPPORTED_BRDF_MESSAGE,
                                  u"OrvoMtl uses unsupported BRDF type.\nOffending material: " +
                                      String(material.GetName().data()));
        }
        const MaterialMapSlot refractGlossiness = floatSlot(12, 6, 105);
        // Type 1 needs the same conversion for refraction, or the two glossiness values would be
        // on different scales.
        data.set(data.refractGlossiness, brdf == 1 ? wrapBlinnToGgx(refractGlossiness) : refractGlossiness);
        data.set(data.ior, iorSlot(floatSlot(16, 9, 109)));
        if (readPblockInt(values, 75, t)) {
            data.set(data.dispersion, Optional<f32>(readPblockFloat(values, 74, t)));
        }
        // The bump amount is a percentage: 30 becomes 0.3.
        data.set(data.bump, buildBumpData(context, getSubTexmapChecked(&material, 10), readPblockInt(maps, 153, t),
                                          readPblockFloat(maps, 203, t) * 0.01f));
        const Rgb fog = readPblockColor(values, 23, t);
        // White fog absorbs nothing, so it gets no medium. The comparison is exact: a channel of
        // 0.999 already creates one.
        if (fog.r != 1.f || fog.g != 1.f || fog.b != 1.f) {
            SharedPtr<SimpleMediumParams> medium = makeShared<SimpleMediumParams>();
            SimpleMediumParams::MediumParamsData& m = medium->data();
            // The distance is the reciprocal of the fog value: 0.5 gives 2. The lower bound
            // prevents a division by zero, so 0 gives a distance of about a million.
            m.set(m.attenuationDist, 1.f / std::max(readPblockFloat(values, 24, t), 0.000001f));
            m.set(m.attenuationColor, colourSlot(23, 23, 116));
            data.set(data.medium, SharedPtr<IMediumParams>(std::move(medium)));
        }
        const MaterialMapSlot emission = colourSlot(24, 81, 117, readPblockFloat(values, 83, t));
        // The group is enabled even when the emission is black.
        commitGroup(data, data.emission, [&](EmissionData& group) {
            group.set(group.color, emission);
            group.set(group.enabled, true);
        });
        // Opacity is set only when its map exists; otherwise the common group keeps its defaults.
        if (getSubTexmapChecked(&material, 19) != nullptr) {
            const MaterialMapSlot opacity = floatSlot(19, 0, 112);
            commitGroup(data, data.common, [&](CommonMtlData& common) { common.set(common.opacity, opacity); });
        }
        if (readPblockInt(maps, 157, t)) {
            // One converted map serves both overrides, so reflection and refraction see the same
            // environment.
            if (Texmap* const environment = getSubTexmapChecked(&material, 14)) {
                const ColorOrMap value =
                    makeColorOrMap(Rgb(1.f, 0.f, 0.f, 0.f), factory.convertMap(environment, node, true), true);
                data.set(data.reflectBgOverride, Optional<ColorOrMap>(value));
                data.set(data.refractBgOverride, Optional<ColorOrMap>(value));
            }
        }
        return selectSharedOrBuild(std::move(native), visibility);
    } catch (const InvalidParam&) {
        // The partly filled handle is released with its shared pointer. Other exceptions pass
        // through to the caller.
        return nullptr;
    }
}

} // namespace Tulmar::Vantor
