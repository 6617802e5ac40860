/*
 * Converts a shadow catcher material into a ShadowCatcherMtlHandle by copying parameter block 0
 * into the handle's data. Constants and map slots are read at the factory's time, the bump at time
 * 0. The filled handle then goes through selectSharedOrBuild together with the ray visibility,
 * which yields the result.
 */
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMaxUtils/ShadowCatcherMtl/ShadowCatcherMtl.h"

namespace Tulmar::Vantor {

SharedPtr<IMaterialHandle> convertShadowCatcherMtl(const MaterialFactory& factory, ::Mtl& material,
                                                   const RayVisibility visibility, INode* node) {
    using namespace ShadowCatcherMtlParam;
    IParamBlock2* const pb = material.GetParamBlock(0);
    const MtlParamReader reader{factory, pb, node};
    const TimeValue t = factory.time();
    SharedPtr<ShadowCatcherMtlHandle> catcher = makeShared<ShadowCatcherMtlHandle>();
    ShadowCatcherMtlData& data = catcher->data();
    commitGroup(data, data.common, [&](CommonMtlData& common) {
        common.set(common.name, String(material.GetName().data()));
        common.set(common.gBufferId, i32(material.GetGBufID()));
    });
    // The mode goes through the range reader before the cast, since u8 keeps just the low eight
    // bits: a plain 256 would turn into 0.
    data.set(data.alphaMode, u8(readPblockIntInRange(pb, alphaMode, t)));
    data.set(data.projectionMode, u8(readPblockIntInRange(pb, projectionMode, t)));
    data.set(data.projectReflectionMaps, readPblockInt(pb, projectReflectionMaps, t));
    data.set(data.shadowAmount, readPblockFloat(pb, shadowAmount, t));
    data.set(data.backplate, reader.readPblockSlotFlagOff(backplateColor, backplateTexmap, true, 1.f));
    // This slot takes its level from the reflectLevel parameter, while the other slots here pass a
    // fixed 1.
    data.set(data.reflectColor,
             reader.readPblockSlotFlagOffWithFloat(colorReflect, reflectColorTexmap, true, reflectLevel));
    data.set(data.reflectIor, reader.readPblockSlotFlagOff(reflectIor, fresnelIorTexmap, true, 1.f));
    data.set(data.reflectGlossiness,
             reader.readPblockSlotFlagOff(reflectGlossiness, reflectGlossinessTexmap, true, 1.f));
    // Both switches must be non-zero; otherwise legacyModeCode keeps the value the new handle
    // started with.
    if (readPblockInt(pb, legacyReflect, t) && readPblockInt(pb, legacyEnable, t)) {
        data.set(data.legacyModeCode, u8(10));
    }
    // The bump is read at time 0, not at the render time.
    const f32 amount = readPblockFloat(pb, bumpAmount, 0) * 0.25f;
    // The map is read at time 0 like its amount. An amount parameter of 2 arrives here as 0.5.
    data.set(data.bump, buildBumpData(reader, readPblockTexmap(pb, bump, 0), true, amount));
    // The sense is inverted: the parameter says to use the environment off screen, the data says
    // to override it, so a parameter of 0 gives true.
    data.set(data.offscreenOverride, !readPblockInt(pb, useEnviroOffscreen, t));
    data.set(data.offscreen, reader.readPblockSlotFlagOff(offscreenColor, ofscreenMap, true, 1.f));
    return selectSharedOrBuild(std::move(catcher), visibility);
}

} // namespace Tulmar::Vantor
