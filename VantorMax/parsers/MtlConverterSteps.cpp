#include "VantorMax/parsers/MtlConverterSteps.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "maxsdk/StdMaps.h"

namespace Tulmar::Vantor {

namespace {

constexpr i32 FALLOFF_FRESNEL_MESSAGE = 9;
constexpr ParamID FALLOFF_TYPE_PARAM = 8;
constexpr i32 FALLOFF_TYPE_FRESNEL = 2;

} // namespace

SharedPtr<IMaterialHandle> selectSharedOrBuild(SharedPtr<IMaterialHandle> handle, const RayVisibility& visibility) {
    if (visibility.direct && visibility.reflect && visibility.refract && visibility.gi) {
        return handle;
    }
    SharedPtr<RaySwitcherMtlHandle> switcher = makeShared<RaySwitcherMtlHandle>();
    RaySwitcherMtlData& data = switcher->data();
    data.set(data.baseMaterial, std::move(handle));
    data.set(data.gi, visibility.gi);
    data.set(data.reflect, visibility.reflect);
    data.set(data.refract, visibility.refract);
    data.set(data.direct, visibility.direct);
    return switcher;
}

bool warnFalloffFresnel(Texmap* texmap, const String& slotName, const String& materialName,
                        const RenderParams& renderer, Animatable* object) {
    if (texmap == nullptr || texmap->ClassID() != FALLOFF_CLASS_ID || texmap->GetParamBlock(0) == nullptr) {
        return false;
    }
    if (readPblockIntValue(texmap->GetParamBlock(0), FALLOFF_TYPE_PARAM, renderer.time) != FALLOFF_TYPE_FRESNEL) {
        return false;
    }
    reportMaterialProblem(renderer, object, FALLOFF_FRESNEL_MESSAGE,
                          u"Falloff map in Fresnel mode is not supported in " + slotName +
                              u" slot.\nOffending material: " + materialName);
    return true;
}

void reportMaterialProblem(const RenderParams& renderer, Animatable* object, const i32 kind, const String& text) {
    if (!renderer.isMtlEditorRender()) {
        logObjectError(object, kind, text, u"Select object");
    }
}

} // namespace Tulmar::Vantor
