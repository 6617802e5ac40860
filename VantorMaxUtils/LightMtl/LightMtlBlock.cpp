// The light material's class descriptor, rollout procedure and parameter block "LightMtlPb", all
// static and built at library initialisation in this order.

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/LightMtl/LightMtl.h"
#include "VantorMaxUtils/LightMtl/LightMtlDlgProc.h"

namespace Tulmar::Vantor {

namespace {

using namespace LightMtlParam;

// The class id repeats LightMtl::CLASS_ID and must stay equal to it, because the renderer finds
// the material by that id and saved scenes refer to it.
RegisteredClassDesc<LightMtl> lightMtlDesc(Class_ID(0x53b7717a, 0x500d5093), MATERIAL_CLASS_ID, u"VantorLightMtl",
                                           u"Vantor", {}, 0);

// Defined before the block because buildBlock hands its address to the rollout. It has to live as
// long as the descriptor does.
LightMtlDlgProc dlgProc;

// The ids count up from 33000, so an entry inserted in the middle shifts those after it; the
// string resources must follow the same numbering.
enum : StringResID {
    S_BLOCK = 33000,
    S_ROLLOUT,
    S_INTENSITY,
    S_TEXMAP_ON,
    S_TEXMAP,
    S_COLOR,
    S_AFFECT_ALPHA,
    S_OCCLUDE_OTHER,
    S_EMIT_LIGHT,
    S_VISIBLE_REFL,
    S_VISIBLE_DIRECT,
    S_VISIBLE_REFRACT,
    S_OPACITY_TEXMAP,
    S_OPACITY_TEXMAP_ON,
    S_DIRECTIONALITY,
    S_EXCLUDE_LIST,
    S_EXCLUDE_LIST_INCLUDE_MOD,
    S_VISIBLE_IN_MASKS,
    S_SHADOWCATCHER_ILLUMINATOR,
    S_TWOSIDED_EMISSION,
    S_LEGACY_MODE,
    S_DISPLAY_WIRE,
    S_REMOVED_PARAM,
    S_GBUFFER_OVERRIDE,
    S_NONDIRECTIONAL_FAKE,
    S_VISIBLE_CAUSTICS,
};

void buildBlock(ParamBlockDesc2& pb) {
    // LightMtlPostLoad compares the version stored in a scene with this same constant, so raising
    // it also moves the range of versions that are not marked as legacy.
    pb.SetVersion(LIGHT_MTL_PB_VERSION);
    pb.SetRefNo(0);
    pb.AddRollout({0, 5587, S_ROLLOUT, 0, 0, &dlgProc});
    addFloatSpinner(pb, intensity, L"intensity", S_INTENSITY, 1.f, 0.f, 10000.f, {5123, 5124});
    addCheckbox(pb, texmapOn, L"texmapOn", S_TEXMAP_ON, true, 5131);
    addTexmapButton(pb, texmap, L"texmap", S_TEXMAP, 0, 5130);
    addColorSwatch(pb, color, L"color", S_COLOR, Color(1.f, 1.f, 1.f), 5122);
    addCheckbox(pb, affectAlpha, L"affectAlpha", S_AFFECT_ALPHA, true, 5121);
    addCheckbox(pb, occludeOther, L"occludeOther", S_OCCLUDE_OTHER, true, 5297);
    addCheckbox(pb, emitLight, L"emitLight", S_EMIT_LIGHT, true, 5293);
    addCheckbox(pb, visibleRefl, L"visibleRefl", S_VISIBLE_REFL, true, 5126);
    addCheckbox(pb, visibleDirect, L"visibleDirect", S_VISIBLE_DIRECT, true, 5125);
    addCheckbox(pb, visibleRefract, L"visibleRefract", S_VISIBLE_REFRACT, true, 5127);
    addTexmapButton(pb, opacityTexmap, L"opacityTexmap", S_OPACITY_TEXMAP, 1, 5128);
    addCheckbox(pb, opacityTexmapOn, L"opacityTexmapOn", S_OPACITY_TEXMAP_ON, true, 5129);
    // 5291 is also DIRECTIONALITY_SPINNER in the dialog procedure, which greys the control by that
    // number.
    addFloatSpinner(pb, directionality, L"directionality", S_DIRECTIONALITY, 0.f, 0.f, 1.f, {5288, 5291});
    // Starts empty and grows as nodes are added. No control is bound here; the dialog procedure
    // receives this id and the next one and handles the list through its own buttons.
    pb.AddParam(excludeList, L"excludeList", TYPE_INODE_TAB, P_VARIABLE_SIZE, S_EXCLUDE_LIST).TableSize(0);
    pb.AddParam(excludeListIncludeMod, L"excludeListIncludeMod", TYPE_BOOL, P_ANIMATABLE | P_RESET_DEFAULT,
                S_EXCLUDE_LIST_INCLUDE_MOD)
        .Default(FALSE);
    addCheckbox(pb, visibleInMasks, L"visibleInMasks", S_VISIBLE_IN_MASKS, true, 5784);
    addCheckbox(pb, shadowcatcherIlluminator, L"shadowcatcherIlluminator", S_SHADOWCATCHER_ILLUMINATOR, false, 5785);
    addCheckbox(pb, twosidedEmission, L"twosidedEmission", S_TWOSIDED_EMISSION, false, 5904);
    // Off by default, so a new material uses the current shading; the post-load callback switches
    // it on. The dialog procedure hides its check box.
    pb.AddParam(legacyMode, L"legacyMode", TYPE_BOOL, P_ANIMATABLE | P_RESET_DEFAULT, S_LEGACY_MODE)
        .Default(FALSE)
        .BindControl(TYPE_SINGLECHEKBOX, {5299});
    addCheckbox(pb, displayWire, L"displayWire", S_DISPLAY_WIRE, false, 6238);
    // Keeps id 170 and its name taken, so that scenes that stored the parameter still match the
    // block and a new parameter does not reuse the id.
    pb.AddParam(removedParam, L"removedParam", TYPE_BOOL, P_ANIMATABLE | P_INVISIBLE | P_OBSOLETE, S_REMOVED_PARAM);
    // -1 stands for no override, so 0 remains usable as a real value.
    pb.AddParam(gBufferOverride, L"gBufferOverride", TYPE_INT, P_ANIMATABLE, S_GBUFFER_OVERRIDE)
        .Default(-1)
        .Range(-1, 9999)
        .BindControl(TYPE_SPINNER, {6387, 6391});
    // Although on by default, its check box starts greyed out, because directionality defaults to
    // 0.
    addCheckbox(pb, nondirectionalFake, L"nondirectionalFake", S_NONDIRECTIONAL_FAKE, true, 5907);
    addCheckbox(pb, visibleCaustics, L"visibleCaustics", S_VISIBLE_CAUSTICS, true, 5422);
}

ParamBlockDesc2 lightMtlBlock(0, L"LightMtlPb", S_BLOCK, &lightMtlDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// The comma expression runs buildBlock during static initialisation and yields true. It must stay
// below lightMtlBlock, because objects in one source file are initialised in the order of their
// definitions.
[[maybe_unused]] const bool blockBuilt = (buildBlock(lightMtlBlock), true);

} // namespace

} // namespace Tulmar::Vantor
