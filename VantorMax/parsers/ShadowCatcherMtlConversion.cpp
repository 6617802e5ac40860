#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

namespace Tulmar::Vantor {

namespace {

/// The parameters of the shadow catcher's block "ShadowCatcherPb".
namespace ShadowCatcherParam {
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
} // namespace ShadowCatcherParam

} // namespace

SharedPtr<IMaterialHandle> convertShadowCatcherMtl(const MaterialFactory& factory, ::Mtl& material,
                                                   const RayVisibility visibility, INode* node) {
    using namespace ShadowCatcherParam;
    IParamBlock2* const pb = material.GetParamBlock(0);
    const MtlParamReader reader{factory, pb, node};
    const TimeValue t = factory.time();
    SharedPtr<ShadowCatcherMtlHandle> catcher = makeShared<ShadowCatcherMtlHandle>();
    ShadowCatcherMtlData& data = catcher->data();
    commitGroup(data, data.common, [&](CommonMtlData& common) {
        common.set(common.name, String(material.GetName().data()));
        common.set(common.gBufferId, i32(material.GetGBufID()));
    });
    data.set(data.alphaMode, u8(readPblockIntInRange(pb, alphaMode, t)));
    data.set(data.projectionMode, u8(readPblockIntInRange(pb, projectionMode, t)));
    data.set(data.projectReflectionMaps, readPblockInt(pb, projectReflectionMaps, t));
    data.set(data.shadowAmount, readPblockFloat(pb, shadowAmount, t));
    data.set(data.backplate, reader.readPblockSlotFlagOff(backplateColor, backplateTexmap, true, 1.f));
    data.set(data.reflectColor,
             reader.readPblockSlotFlagOffWithFloat(colorReflect, reflectColorTexmap, true, reflectLevel));
    data.set(data.reflectIor, reader.readPblockSlotFlagOff(reflectIor, fresnelIorTexmap, true, 1.f));
    data.set(data.reflectGlossiness,
             reader.readPblockSlotFlagOff(reflectGlossiness, reflectGlossinessTexmap, true, 1.f));
    if (readPblockInt(pb, legacyReflect, t) && readPblockInt(pb, legacyEnable, t)) {
        data.set(data.legacyModeCode, u8(10));
    }
    // The bump is read at time 0, not at the render time.
    const f32 amount = readPblockFloat(pb, bumpAmount, 0) * 0.25f;
    data.set(data.bump, buildBumpData(reader, readPblockTexmap(pb, bump, 0), true, amount));
    data.set(data.offscreenOverride, !readPblockInt(pb, useEnviroOffscreen, t));
    data.set(data.offscreen, reader.readPblockSlotFlagOff(offscreenColor, ofscreenMap, true, 1.f));
    return selectSharedOrBuild(std::move(catcher), visibility);
}

} // namespace Tulmar::Vantor
