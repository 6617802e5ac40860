// The converters of 3ds Max's Blend, Double Sided and Top/Bottom materials: layered materials over their
// sub-materials, or the one sub-material used, or an empty material.

#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "tintlib/MaterialFactoryMaps.h"

#include <utility>

namespace Tulmar::Vantor {

namespace {

/// A sub-material parameter whose enable switch is on; null otherwise (then the material is not read).
::Mtl* enabledMaterial(IParamBlock2* pb, const ParamID enabled, const ParamID material, const TimeValue t) {
    // The switch is read at the same time as the material, so an animated switch follows the
    // frame.
    return readPblockIntValue(pb, enabled, t) != 0 ? readPblockMtl(pb, material, t) : nullptr;
}

/// The two sub-materials of a Double Sided or Top/Bottom material (ParamIDs 0 and 1, switched by 2 and 3), each
/// checked for a nested multi-material.
std::pair<::Mtl*, ::Mtl*> readSubMaterialPair(const MaterialFactory& factory, ::Mtl& material,
                                              const String& displayName) {
    // Slot 0 is the front or top material and slot 1 the back or bottom one; callers rely on this
    // order when they unpack the pair.
    IParamBlock2* const pb = material.GetParamBlock(0);
    ::Mtl* const first = enabledMaterial(pb, 2, 0, factory.time());
    ::Mtl* const second = enabledMaterial(pb, 3, 1, factory.time());
    checkMultiSubNesting(first, &material, displayName, factory.renderer());
    checkMultiSubNesting(second, &material, displayName, factory.renderer());
    return {first, second};
}

/// The material of a compound without any sub-material in use: its name and G-buffer id only.
SharedPtr<IMaterialHandle> emptyMaterial(::Mtl& material) {
    SharedPtr<NativeMtlHandle> handle = makeShared<NativeMtlHandle>();
    NativeMtlData& data = handle->data();
    commitGroup(data, data.common,
                [&](CommonMtlData& common) { common.set(common.gBufferId, i32(material.GetGBufID())); });
    commitGroup(data, data.common,
                [&](CommonMtlData& common) { common.set(common.name, String(material.GetName().data())); });
    return handle;
}

/// `top` layered over `base` by the map `weight`.
SharedPtr<IMaterialHandle> layerByMap(SharedPtr<IMaterialHandle> base, SharedPtr<IMaterialHandle> top,
                                      SharedPtr<IMap> weight, const RayVisibility& visibility) {
    // A layered material with a single layer: `base` lies underneath and `weight` decides, point
    // by point, how much of `top` covers it.
    SharedPtr<LayeredMtlHandle> layered = makeShared<LayeredMtlHandle>();
    LayeredMtlData& data = layered->data();
    data.set(data.baseMaterial, std::move(base));
    data.append(data.layers,
                LayeredMtlData::MtlEntry{std::move(top), MaterialMapSlot(Rgb(0.f, 0.f, 0.f, 0.f), std::move(weight))});
    // The handle is moved away here, so `data`, which refers into it, must not be used after this
    // line.
    return selectSharedOrBuild(std::move(layered), visibility);
}

} // namespace

SharedPtr<IMaterialHandle> convertBlendMtl(const MaterialFactory& factory, ::Mtl& material,
                                           const RayVisibility visibility, INode* node,
                                           const Optional<Rgb> overrideColour) {
    static const String DISPLAY_NAME = u"Blend";
    IParamBlock2* const pb = material.GetParamBlock(0);
    const TimeValue t = factory.time();
    ::Mtl* const first = enabledMaterial(pb, 8, 5, t);
    ::Mtl* const second = enabledMaterial(pb, 9, 6, t);
    // A mask that is switched off counts as no mask, and the mix amount then decides alone.
    Texmap* const mask = readPblockIntValue(pb, 10, t) != 0 ? readPblockTexmap(pb, 7, t) : nullptr;
    const f32 mix = readPblockFloat(pb, 0, t);
    // Without a mask, a mix of 0 uses the first material alone, 1 the second alone, and 0.25 both.
    // With a mask the amount can vary over the surface, so the mix can't rule a material out and
    // both take part when present.
    const bool useFirst = first != nullptr && (mask != nullptr || mix < 1.f);
    const bool useSecond = second != nullptr && (mask != nullptr || mix > 0.f);
    if (useFirst) {
        // Checks just the materials that take part; one ruled out by the mix raises no warning
        // about nesting.
        checkMultiSubNesting(first, &material, DISPLAY_NAME, factory.renderer());
    }
    if (useSecond) {
        checkMultiSubNesting(second, &material, DISPLAY_NAME, factory.renderer());
    }
    if (!useFirst && !useSecond) {
        return emptyMaterial(material);
    }
    // A single material in use is converted directly, without a layer around it. It appears at
    // full strength: with the first one switched off and a mix of 0.5, the second covers
    // everything.
    if (!useFirst || !useSecond) {
        return factory.convertMaterial(useFirst ? first : second, visibility, node, overrideColour);
    }
    SharedPtr<LayeredMtlHandle> layered = makeShared<LayeredMtlHandle>();
    LayeredMtlData& data = layered->data();
    // The first material is the base and the second the layer over it, so the amount is the share
    // of the second. Swapping them would invert the blend.
    data.set(data.baseMaterial, factory.convertMaterial(first, visibility, node, overrideColour));
    // The mix fills all four channels and the mask, if there is one, goes with it as the slot's
    // map.
    const MaterialMapSlot amount(Rgb(mix, mix, mix, mix), factory.convertMap(mask, node, true));
    data.append(data.layers,
                LayeredMtlData::MtlEntry{factory.convertMaterial(second, visibility, node, overrideColour), amount});
    return selectSharedOrBuild(std::move(layered), visibility);
}

SharedPtr<IMaterialHandle> convertDoubleSidedMtl(const MaterialFactory& factory, ::Mtl& material,
                                                 const RayVisibility visibility, INode* node,
                                                 const Optional<Rgb> overrideColour) {
    const auto [front, back] = readSubMaterialPair(factory, material, u"Double Sided");
    // The parameter is a percentage: 30 becomes 0.3.
    const f32 translucency = readPblockFloat(material.GetParamBlock(0), 4, factory.time()) * 0.01f;
    // Both tests come before any conversion, so the layering below can count on two materials.
    if (front == nullptr && back == nullptr) {
        return emptyMaterial(material);
    }
    // With one side missing, the other material is used for both sides and the translucency has no
    // effect.
    if (front == nullptr || back == nullptr) {
        return factory.convertMaterial(front != nullptr ? front : back, visibility, node, overrideColour);
    }
    SharedPtr<IMaterialHandle> convertedFront = factory.convertMaterial(front, visibility, node, overrideColour);
    SharedPtr<IMaterialHandle> convertedBack = factory.convertMaterial(back, visibility, node, overrideColour);
    // The front material weighs 1 - t over the back material on the front side and t on the back side.
    SharedPtr<FrontBackMap> sides = makeShared<FrontBackMap>();
    FrontBackMap::FrontBackMapData& map = sides->data();
    // At a translucency of 0.3 the front side shows 0.7 of the front material and 0.3 of the back
    // one, and the back side the reverse. At 0 each side shows its own material alone; at 0.5 the
    // two sides look alike.
    const f32 frontWeight = 1.f - translucency;
    map.set(map.frontMap, ColorOrMap(Rgb(frontWeight, frontWeight, frontWeight, frontWeight)));
    map.set(map.backMap, ColorOrMap(Rgb(translucency, translucency, translucency, translucency)));
    // The back material is the base and the front one the layer, which is why the map holds the
    // front material's weight on either side.
    return layerByMap(std::move(convertedBack), std::move(convertedFront), std::move(sides), visibility);
}

SharedPtr<IMaterialHandle> convertTopBottomMtl(const MaterialFactory& factory, ::Mtl& material,
                                               const RayVisibility visibility, INode* node,
                                               const Optional<Rgb> overrideColour) {
    const auto [top, bottom] = readSubMaterialPair(factory, material, u"Top/Bottom");
    IParamBlock2* const pb = material.GetParamBlock(0);
    const TimeValue t = factory.time();
    // Maps a position of 0 to 100 onto -1 to 1: 50 gives 0 and 75 gives 0.5.
    const f32 threshold = readPblockFloat(pb, 5, t) * 0.02f - 1.f;
    const bool local = readPblockIntValue(pb, 6, t) != 0;
    // The blend width is a percentage as well: 10 becomes 0.1.
    const f32 width = readPblockFloat(pb, 4, t) * 0.01f;
    // Rules out the case of two nulls, which the steps below depend on.
    if (top == nullptr && bottom == nullptr) {
        return emptyMaterial(material);
    }
    SharedPtr<IMaterialHandle> convertedTop;
    if (top != nullptr) {
        convertedTop = factory.convertMaterial(top, visibility, node, overrideColour);
        // With no bottom material the top one covers the whole object, and position, width and
        // coordinate choice play no part.
        if (bottom == nullptr) {
            return convertedTop;
        }
    }
    // `bottom` can't be null here: a missing bottom has returned above, either with the top
    // material or as an empty one.
    SharedPtr<IMaterialHandle> convertedBottom = factory.convertMaterial(bottom, visibility, node, overrideColour);
    if (top == nullptr) {
        return convertedBottom;
    }
    // Carries the position, width and coordinate choice into the layer's weight, so the split
    // between top and bottom is worked out by the map and not here.
    SharedPtr<TopBottomMap> weight = makeShared<TopBottomMap>();
    TopBottomMap::Data& map = weight->data();
    map.set(map.threshold, threshold);
    map.set(map.width, width);
    map.set(map.useLocalCoords, local);
    // The bottom material is the base and the top one the layer, so the map gives the share of the
    // top.
    return layerByMap(std::move(convertedBottom), std::move(convertedTop), std::move(weight), visibility);
}

} // namespace Tulmar::Vantor
