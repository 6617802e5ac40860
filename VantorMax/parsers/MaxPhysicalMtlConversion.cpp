// 3ds Max's Physical Material, rebuilt as a native material, and as a layered material under a mirror-like coat
// when it has one.

#include "VantorMax/parsers/MaterialSlotProduct.h"
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"
#include "VantorMax/renderElements/ParamReaders.h"

#include "VantorMaxShared/maps/ColorMathMap.h"
#include "VantorMaxShared/maps/NativeMapFrame.h"

#include "tintlib/MaterialFactoryMaps.h"
#include "tulmar/math/Blackbody.h"
#include "vantor/scene/Medium.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

/// Value, map and switch of one slot.
struct Ids {
    ParamID value, map, on;
};

// In these tables a map's switch has the map's ID plus 50, as in 100 and 150; the coat weight is
// the one exception. The bump and opacity IDs written out in the conversion follow the same step.
constexpr Ids DIFFUSE_WEIGHT{1, 100, 150};
constexpr Ids DIFFUSE_COLOUR{2, 101, 151};
constexpr Ids REFLECTION_WEIGHT{3, 102, 152};
constexpr Ids REFLECTION_COLOUR{10, 103, 153};
constexpr Ids ROUGHNESS{4, 104, 154};
constexpr Ids ANISOTROPY{20, 107, 157};
constexpr Ids ANISOTROPY_ANGLE{21, 108, 158};
constexpr Ids REFRACTION_WEIGHT{30, 109, 159};
constexpr Ids REFRACTION_COLOUR{31, 110, 160};
constexpr Ids IOR{33, 112, 162};
constexpr Ids REFRACTION_ROUGHNESS{35, 111, 161};
constexpr Ids TRANSLUCENCY_FRACTION{40, 113, 163};
constexpr Ids TRANSLUCENCY_COLOUR{41, 114, 164};
constexpr Ids EMISSION_WEIGHT{50, 116, 166};
constexpr Ids EMISSION_COLOUR{51, 117, 167};
// The coat weight's map follows the coat colour's switch (169), unlike every other map here; scenes rely on it.
constexpr Ids COAT_WEIGHT{60, 118, 169};
constexpr Ids COAT_COLOUR{61, 119, 169};
constexpr Ids COAT_ROUGHNESS{62, 120, 170};

/// An IOR at or below this is taken as 999, its reciprocal's limit, rather than handed on as infinity.
constexpr f32 SMALLEST_IOR = 1.f / 999.f;

MaterialMapSlot readSlot(const MtlParamReader& reader, const Ids& ids) {
    return reader.readPblockMapSlot(ids.value, ids.map, ids.on, 1.f, 1.f);
}

MaterialMapSlot readProduct(const MtlParamReader& reader, const Ids& a, const Ids& b) {
    // Held in a local so that a is read before b; as two arguments of one call their order would
    // be unspecified.
    const MaterialMapSlot first = readSlot(reader, a);
    return multiplyMapSlots(first, readSlot(reader, b));
}

f32 meanOf(const Rgb& c) {
    return (c.r + c.g + c.b) / 3.f;
}

MaterialMapSlot unitSlot(const Rgb& constant, SharedPtr<IMap> map = nullptr) {
    return MaterialMapSlot(constant, std::move(map));
}

/// A roughness as a glossiness: the map inverted through a colour-math map, the constant one minus its mean.
MaterialMapSlot inverted(MaterialMapSlot slot) {
    if (slot.map != nullptr) {
        SharedPtr<ColorMathMap> invert = makeSharedColorMathMap();
        ColorMathMap::ColorMathMapData& data = invert->data();
        // The colour-math map takes the original map as its input before slot.map is replaced by
        // the colour-math map itself.
        data.set(data.input, ColorOrMap(Rgb(), slot.map, true));
        data.set(data.invert, true);
        slot.map = std::move(invert);
    }
    // The constant is inverted whether or not there is a map: a mean of 0.3 becomes 0.7 in all
    // four channels, alpha included.
    const f32 v = 1.f - meanOf(slot.color);
    slot.color = Rgb(v, v, v, v);
    return slot;
}

MaterialMapSlot glossinessOf(const MtlParamReader& reader, const Ids& roughness, const bool isGlossiness) {
    const MaterialMapSlot slot = readSlot(reader, roughness);
    return isGlossiness ? slot : inverted(slot);
}

/// The colour of a black body at `kelvin` in linear sRGB, normalised to the mean 1.
Rgb temperatureColour(const f32 kelvin) {
    const Rgb xyz = blackbodyColor(kelvin);
    Rgb rgb(3.2404542f * xyz.r - 1.5371385f * xyz.g - 0.4985314f * xyz.b,
            -0.9692660f * xyz.r + 1.8760108f * xyz.g + 0.0415560f * xyz.b,
            0.0556434f * xyz.r - 0.2040259f * xyz.g + 1.0572252f * xyz.b, 0.f);
    rgb *= 1.f / std::max({rgb.r, rgb.g, rgb.b});
    // After the division by the largest channel, (2, 1, 0.5) is (1, 0.5, 0.25) with mean 0.583;
    // this step makes it about (1.714, 0.857, 0.429), whose mean is 1. Brightness can then come
    // from a separate factor alone.
    rgb *= 1.f / meanOf(rgb);
    return rgb;
}

BumpData readBump(const MtlParamReader& reader, const ParamID map, const ParamID on, const ParamID amount) {
    const TimeValue t = reader.time();
    const f32 intensity = readPblockFloat(reader.paramBlock, amount, t);
    const bool enabled = readPblockIntValue(reader.paramBlock, on, t) != 0;
    return buildBumpData(reader, readPblockTexmap(reader.paramBlock, map, t), enabled, intensity);
}

} // namespace

// Fills the base material slot by slot from the parameter block, then looks at the coat weight.
// Without a coat the base itself goes to selectSharedOrBuild; otherwise it becomes the bottom of a
// layered material. Some steps read back slots set earlier, so their order matters.
SharedPtr<IMaterialHandle> convertMaxPhysicalMtl(const MaterialFactory& factory, ::Mtl& material,
                                                 const RayVisibility visibility, INode* node) {
    IParamBlock2* const pb = material.GetParamBlock(0);
    const MtlParamReader reader{factory, pb, node};
    const TimeValue t = factory.time();
    SharedPtr<NativeMtlHandle> base = makeShared<NativeMtlHandle>();
    NativeMtlData& data = base->data();

    Texmap* const opacityMap = readPblockTexmap(pb, 133, t);
    const bool opacityOn = readPblockIntValue(pb, 183, t) != 0;
    // Kept in a local because the emission below is multiplied by it as well, so a surface that
    // fades out also stops glowing.
    const MaterialMapSlot opacity = makeMapSlot(reader, 1.f, opacityMap, opacityOn, visibility.nodeVisibility, 1.f);
    commitGroup(data, data.common, [&](CommonMtlData& common) { common.set(common.opacity, opacity); });
    data.set(data.bump, readBump(reader, 130, 180, 230));
    data.set(data.diffuse, readProduct(reader, DIFFUSE_WEIGHT, DIFFUSE_COLOUR));
    data.set(data.reflect, readProduct(reader, REFLECTION_WEIGHT, REFLECTION_COLOUR));

    MaterialMapSlot ior = readSlot(reader, IOR);
    const f32 n = meanOf(ior.color);
    if (n < 1.f) {
        // An IOR below 1 is replaced by its reciprocal: 0.5 becomes 2, while 0.0005 and 0 both
        // become 999. The limit is tested first, so there is no division by zero.
        const f32 reciprocal = n <= SMALLEST_IOR ? 999.f : 1.f / n;
        ior.color = Rgb(reciprocal, reciprocal, reciprocal, reciprocal);
    }
    data.set(data.fresnelIor, ior);
    data.set(data.ior, ior);

    MaterialMapSlot anisotropy = readSlot(reader, ANISOTROPY);
    // 0.5 (1 - log100 of the ratio); clamped, so a ratio of 0 gives 1 rather than infinity.
    const f32 ratio = meanOf(anisotropy.color);
    // The factor is 0.5 / ln(100), which turns the natural logarithm into half a base-100 one. A
    // ratio of 1 gives 0.5, 0.1 gives 0.75, 0.01 gives 1 and 100 gives 0; ratios beyond those ends
    // are clamped.
    const f32 a = ratio > 0.f ? std::clamp(0.5f - std::log(ratio) * 0.10857362f, 0.f, 1.f) : 1.f;
    anisotropy.color = Rgb(a, a, a, a);
    data.set(data.anisotropy, anisotropy);
    data.set(data.anisotropyRotation, readSlot(reader, ANISOTROPY_ANGLE));
    data.set(data.anisotropyOrientationMode, u8(readPblockIntValue(pb, 22, t) != 0 ? 1 : 0));
    data.set(data.anisotropyUvwChannel, readPblockIntValue(pb, 23, t));

    data.set(data.reflectGlossiness, glossinessOf(reader, ROUGHNESS, readPblockIntValue(pb, 5, t) != 0));
    data.set(data.refract, readProduct(reader, REFRACTION_WEIGHT, REFRACTION_COLOUR));
    const bool thin = readPblockIntValue(pb, 37, t) != 0;
    data.set(data.refractMode, u8(thin ? 1 : 2));
    if (readPblockIntValue(pb, 34, t) != 0) {
        // Copies the slot stored above, map included, so the reflection glossiness has to be set
        // before this point.
        data.set(data.refractGlossiness, data.get(data.reflectGlossiness));
    } else {
        data.set(data.refractGlossiness,
                 glossinessOf(reader, REFRACTION_ROUGHNESS, readPblockIntValue(pb, 36, t) != 0));
    }
    data.set(data.translucency, readSlot(reader, TRANSLUCENCY_COLOUR));
    data.set(data.translucencyFraction, readSlot(reader, TRANSLUCENCY_FRACTION));
    // Mode 1 is the thin case chosen above, which gets no medium; the scattering and attenuation
    // parameters are then not read at all.
    if (data.get(data.refractMode) != 1) {
        SharedPtr<SimpleMediumParams> medium = makeShared<SimpleMediumParams>();
        SimpleMediumParams::MediumParamsData& m = medium->data();
        m.set(m.scatteringAlbedo, unitSlot(readPblockColor(pb, 44, t)));
        m.set(m.attenuationDist, readPblockFloat(pb, 43, t) * readPblockFloat(pb, 42, t));
        data.set(data.medium, SharedPtr<IMediumParams>(std::move(medium)));
    }

    const f32 s = readPblockFloat(pb, 52, t) * 0.20943999f * 0.01f;
    // The temperature colour has mean 1, so s alone sets the mean of c: a value of 1000 in
    // parameter 52 gives 1000 * 0.20943999 * 0.01, about 2.094.
    const Rgb c = temperatureColour(readPblockFloat(pb, 54, t)) * s;
    const MaterialMapSlot emission =
        multiplyMapSlots(readProduct(reader, EMISSION_WEIGHT, EMISSION_COLOUR), multiplyMapSlots(opacity, unitSlot(c)));
    commitGroup(data, data.emission, [&](EmissionData& group) {
        group.set(group.enabled, true);
        group.set(group.color, emission);
    });

    const MaterialMapSlot coatWeight = readSlot(reader, COAT_WEIGHT);
    // A map can raise the weight at some points whatever the constant says, so the coat is dropped
    // only when there is no map and the constant is practically 0.
    if (coatWeight.map == nullptr && meanOf(coatWeight.color) < 0.000001f) {
        return selectSharedOrBuild(std::move(base), visibility);
    }
    SharedPtr<NativeMtlHandle> coat = makeShared<NativeMtlHandle>();
    NativeMtlData& coatData = coat->data();
    coatData.set(coatData.diffuse, unitSlot(Rgb(0.f, 0.f, 0.f, 0.f)));
    // An IOR of 999 reflects about ((999 - 1) / (999 + 1))^2 = 0.996 even head-on, so the coat
    // material itself has almost no angular falloff. That falloff comes from the Fresnel map in
    // the layer's weight, which uses the coat's own IOR.
    coatData.set(coatData.fresnelIor, unitSlot(Rgb(999.f, 999.f, 999.f, 999.f)));
    coatData.set(coatData.reflect, readSlot(reader, COAT_COLOUR));
    coatData.set(coatData.reflectGlossiness, glossinessOf(reader, COAT_ROUGHNESS, getParamBool(pb, 63, t)));
    const f32 coatBumpAmount = getParamFloat(pb, 231, t);
    const bool coatBumpOn = getParamBool(pb, 181, t);
    // The cast yields null when the reference is empty or is not a texture map.
    Texmap* const coatBumpMap = dynamic_cast<Texmap*>(getParamReference(pb, 131, t));
    coatData.set(coatData.bump, buildBumpData(reader, coatBumpMap, coatBumpOn, coatBumpAmount));

    SharedPtr<FresnelMap> fresnel = makeShared<FresnelMap>();
    fresnel->data().set(fresnel->data().ior, readPblockFloat(pb, 66, t));
    SharedPtr<LayeredMtlHandle> layered = makeShared<LayeredMtlHandle>();
    LayeredMtlData& layers = layered->data();
    // The handle is moved into the layered material here, so base must not be used after this
    // line.
    layers.set(layers.baseMaterial, SharedPtr<IMaterialHandle>(std::move(base)));
    // The layer's weight is the coat weight times the Fresnel map, so the base shows through most
    // where the coat is seen head-on and least at grazing angles.
    layers.append(layers.layers, LayeredMtlData::MtlEntry{std::move(coat),
                                                          multiplyMapSlots(coatWeight, unitSlot(Rgb(0.f, 0.f, 0.f, 0.f),
                                                                                                std::move(fresnel)))});
    return selectSharedOrBuild(std::move(layered), visibility);
}

} // namespace Tulmar::Vantor
