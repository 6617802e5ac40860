// The shadow-catcher material's class descriptor, rollout procedure and parameter block
// "ShadowCatcherPb", all static and built at library initialisation in this order.

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/ShadowCatcherMtl/ShadowCatcherMtl.h"
#include "VantorMaxUtils/ShadowCatcherMtl/ShadowCatcherMtlDlgProc.h"

namespace Tulmar::Vantor {

namespace {

using namespace ShadowCatcherMtlParam;

// Has to be defined above the block, which takes its address and is built right after it.
RegisteredClassDesc<ShadowCatcherMtl> shadowCatcherMtlDesc(ShadowCatcherMtlTraits::CLASS_ID, MATERIAL_CLASS_ID,
                                                           u"VantorShadowCatcherMtl", u"Vantor", {}, 0);

ShadowCatcherMtlDlgProc dlgProc;

// Local names at LOCAL_NAMES + the parameter id.
constexpr StringResID LOCAL_NAMES = 43200;
// The names computed from parameter ids run from 43501 (id 301) to 43558 (id 358), so the
// separately numbered strings from 43570 on stay clear of them. A new parameter id of 370 or more
// would run into them.
constexpr StringResID S_BLOCK = 43570;
constexpr StringResID S_ROLLOUT = 5615;
constexpr StringResID S_ALWAYS_SOLID = 43571;
constexpr StringResID S_FOR_COMPOSITING = 43572;
constexpr StringResID S_ALWAYS_TRANSPARENT = 43573;
constexpr StringResID S_SCREEN_PROJECTION = 43574;
constexpr StringResID S_ENVIRO_PROJECTION = 43575;
constexpr StringResID S_NO_PROJECTION = 43576;

// Gives backplateColor, id 301, the string 43200 + 301 = 43501. A new parameter therefore needs
// its name in the string table at exactly that offset.
constexpr StringResID name(const ParamID id) {
    return StringResID(LOCAL_NAMES + id);
}

void buildBlock(ParamBlockDesc2& pb) {
    // ShadowCatcherMtl::upgrade compares the version saved with a scene against this same
    // constant, so raising it also moves the range of versions that upgrade leaves untouched.
    pb.SetVersion(SHADOW_CATCHER_MTL_PB_VERSION);
    pb.SetRefNo(0);
    pb.AddRollout({0, 5609, S_ROLLOUT, 0, 0, &dlgProc});
    addColorSwatch(pb, backplateColor, L"backplateColor", name(backplateColor), Color(0.5f, 0.5f, 0.5f), 5158);
    // The number before the control id is the sub-map number, which must match the entry's place
    // in the table filled by the ShadowCatcherMtl constructor.
    addTexmapButton(pb, backplateTexmap, L"backplateTexmap", name(backplateTexmap), 0, 5760);
    addColorSwatch(pb, colorReflect, L"colorReflect", name(colorReflect), Color(1.f, 1.f, 1.f), 5754);
    // The lower limit of 0.1 keeps the amount above zero, unlike the reflection level below, whose
    // default of 0 means no reflection colour in GetSpecular.
    addFloatSpinner(pb, shadowAmount, L"shadowAmount", name(shadowAmount), 1.f, 0.1f, 10.f, {5750, 5751});
    addFloatSpinner(pb, reflectLevel, L"reflectLevel", name(reflectLevel), 0.f, 0.f, 1.f, {5752, 5753});
    addFloatSpinner(pb, reflectIor, L"reflectIor", name(reflectIor), 1.52f, 1.f, 999.f, {5755, 5756});
    addFloatSpinner(pb, reflectGlossiness, L"reflectGlossiness", name(reflectGlossiness), 0.5f, 0.f, 1.f, {5757, 5758});
    pb.AddParam(alphaMode, L"alphaMode", TYPE_INT, P_ANIMATABLE, name(alphaMode))
        .Default(1)
        .Range(1, 3)
        .BindControl(TYPE_INT_COMBOBOX, {5759})
        .ComboItems({{S_ALWAYS_SOLID, 1}, {S_FOR_COMPOSITING, 2}, {S_ALWAYS_TRANSPARENT, 3}});
    addTexmapButton(pb, ofscreenMap, L"ofscreenMap", name(ofscreenMap), 1, 5520);
    pb.AddParam(projectionMode, L"projectionMode", TYPE_INT, P_ANIMATABLE, name(projectionMode))
        .Default(0)
        .Range(0, 2)
        .BindControl(TYPE_INT_COMBOBOX, {5761})
        .ComboItems({{S_SCREEN_PROJECTION, 0}, {S_ENVIRO_PROJECTION, 1}, {S_NO_PROJECTION, 2}});
    addCheckbox(pb, preserveAspectRatio, L"preserveAspectRatio", name(preserveAspectRatio), false, 5762);
    addCheckbox(pb, useEnviroOffscreen, L"useEnviroOffscreen", name(useEnviroOffscreen), true, 5355);
    addColorSwatch(pb, offscreenColor, L"offscreenColor", name(offscreenColor), Color(1.f, 1.f, 1.f), 5900);
    addTexmapButton(pb, fresnelIorTexmap, L"fresnelIorTexmap", name(fresnelIorTexmap), 2, 5777);
    addTexmapButton(pb, reflectGlossinessTexmap, L"reflectGlossinessTexmap", name(reflectGlossinessTexmap), 3, 5778);
    // The reflection colour is sub-map 5 although it is added before the bump, which is sub-map 4:
    // the explicit number counts, not the order of these calls.
    addTexmapButton(pb, reflectColorTexmap, L"reflectColorTexmap", name(reflectColorTexmap), 5, 5764);
    addTexmapButton(pb, bump, L"bump", name(bump), 4, 5765);
    addFloatSpinner(pb, bumpAmount, L"bumpAmount", name(bumpAmount), 1.f, 0.f, 999.f, {5779, 5780});
    addCheckbox(pb, projectReflectionMaps, L"projectReflectionMaps", name(projectReflectionMaps), true, 5766);
    // Both legacy flags start as false, so a new material is not a legacy one; the upgrade on
    // loading sets them to true for older blocks.
    addCheckbox(pb, legacyEnable, L"legacyEnable", name(legacyEnable), false, 6252, P_ANIMATABLE | P_RESET_DEFAULT);
    addCheckbox(pb, legacyReflect, L"legacyReflect", name(legacyReflect), false, 0, P_ANIMATABLE | P_RESET_DEFAULT);
}

ParamBlockDesc2 shadowCatcherBlock(0, L"ShadowCatcherPb", S_BLOCK, &shadowCatcherMtlDesc,
                                   P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// Fills the block as a side effect of initialising the constant, which must therefore stay below
// shadowCatcherBlock.
[[maybe_unused]] const bool blockBuilt = (buildBlock(shadowCatcherBlock), true);

} // namespace

} // namespace Tulmar::Vantor
