/*
 * Builds a light material as two nested handles: a native material that holds opacity, emission
 * and alpha mode, and a ray switcher around it that says which kinds of rays see it. The
 * parameters are read at the factory's time and committed to the native data group by group. The
 * emit switch steers most of the result: it decides about the opacity, the emission flag and the
 * switcher's GI entry. The switcher is what the caller gets.
 */
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/MaterialSlotProduct.h"
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxUtils/LightMtl/LightMtl.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

using namespace LightMtlParam;

constexpr f32 MAX_INTENSITY = 10000.f;

} // namespace

SharedPtr<IMaterialHandle> convertLightMtl(const MaterialFactory& factory, LightMtl& material,
                                           const RayVisibility visibility, INode* node) {
    IParamBlock2* const pb = material.GetParamBlock(0);
    const MtlParamReader reader{factory, pb, node};
    const TimeValue t = factory.time();
    const bool emits = readPblockInt(pb, emitLight, t);
    const bool occludes = readPblockInt(pb, occludeOther, t);
    SharedPtr<NativeMtlHandle> native = makeShared<NativeMtlHandle>();
    NativeMtlData& data = native->data();

    // Read once up front because it is used twice: as the opacity of the common group and as a
    // factor of the emission colour.
    const MaterialMapSlot opacity = reader.readPblockColorTexmapSlot(Rgb(1.f, 1.f, 1.f, 1.f), opacityTexmap,
                                                                     opacityTexmapOn, visibility.nodeVisibility);
    const String name(material.GetName().data());
    const i32 gBufferId = gBufferIdOf(material, readPblockIntValue(pb, gBufferOverride, t));
    const bool inMasks = readPblockInt(pb, visibleInMasks, t);
    commitGroup(data, data.common, [&](CommonMtlData& common) {
        common.set(common.name, name);
        common.set(common.gBufferId, gBufferId);
        // This value stands if the material does not emit, or if it emits, occludes and is visible
        // to GI. In the other cases the block below replaces it with zero.
        common.set(common.opacity, opacity);
        // An emitter that does not block the light of others lets it through.
        if (emits && !(visibility.gi && occludes)) {
            common.set(common.opacity, constantSlot(Rgb(0.f, 0.f, 0.f, 0.f)));
        }
        common.set(common.renderElementPropagation, u8(inMasks ? 0 : 4));
    });

    const ExcludedNodes excluded = readNodeTabParam(pb, excludeList, excludeListIncludeMod);
    const f32 directionalityValue = readPblockFloat(pb, directionality, t);
    MaterialMapSlot colour = reader.readPblockMapSlotWithFloat(color, texmap, texmapOn, intensity, 1.f);
    // The multiplier is limited before the opacity is multiplied in: 25000 becomes 10000 and -3
    // becomes 0.
    colour.multiplier = std::clamp(colour.multiplier, 0.f, MAX_INTENSITY);
    const bool illuminator = readPblockInt(pb, shadowcatcherIlluminator, t);
    const bool twoSided = readPblockInt(pb, twosidedEmission, t);
    const bool caustics = readPblockInt(pb, visibleCaustics, t);
    commitGroup(data, data.emission, [&](EmissionData& emission) {
        emission.set(emission.enabled, true);
        emission.set(emission.excludeList, excluded);
        emission.set(emission.directionality, directionalityValue);
        emission.set(emission.color, colour);
        emission.set(emission.shadowcatcherIlluminator, illuminator);
        emission.set(emission.twoSided, twoSided);
        emission.set(emission.visibleInCaustics, caustics);
        // The emission group stays enabled even when the material does not emit; this flag carries
        // the difference.
        emission.set(emission.noLightEmission, !emits);
        if (emits) {
            // The common opacity may have been set to zero above, so the opacity read from the
            // material is carried by the emission colour instead. The colour is read back from the
            // group, so it must have been set first.
            emission.set(emission.color, multiplyMapSlots(emission.get(emission.color), opacity));
        }
    });
    const bool affects = readPblockInt(pb, affectAlpha, t);
    // The renderer's solid alpha setting wins with 1. Otherwise the material's own switch chooses
    // 0 when it affects alpha and 2 when it does not.
    data.set(data.alphaMode, u8(factory.renderer().alphaAlwaysSolid ? 1 : (affects ? 0 : 2)));

    SharedPtr<RaySwitcherMtlHandle> switcher = makeShared<RaySwitcherMtlHandle>();
    RaySwitcherMtlData& rays = switcher->data();
    rays.set(rays.baseMaterial, SharedPtr<IMaterialHandle>(native));
    rays.set(rays.gi, emits);
    // A ray type sees the material if both the caller's visibility and the material's own switch
    // allow it. The GI entry above follows the emit switch alone.
    rays.set(rays.direct, visibility.direct && readPblockInt(pb, visibleDirect, t));
    rays.set(rays.reflect, visibility.reflect && readPblockInt(pb, visibleRefl, t));
    rays.set(rays.refract, visibility.refract && readPblockInt(pb, visibleRefract, t));

    // Tests the combined direct entry set above, not the raw parameter, so it has to come after
    // the switcher is filled.
    if (readPblockInt(pb, nondirectionalFake, t) && rays.get(rays.direct) && emits) {
        setNondirectionalDirectMaterial(data, rays);
    }
    return switcher;
}

} // namespace Tulmar::Vantor
