/*
 * Builds the parameter block and rollout of a one-input texture map during static initialisation,
 * and turns that block into a renderer map on demand. The constructor ties the single sub-map slot
 * to the block's input parameter. Each conversion creates a fresh TonemapControlMap and copies the
 * switches and the input into it as they stand at the requested time.
 */
#include "VantorMaxUtils/TonemapControlTex/TonemapControlTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "tintlib/TonemapControlMap.h"

namespace Tulmar::Vantor {

using namespace TonemapControlTexParams;

namespace {

RegisteredClassDesc<TonemapControlTex> classDesc(TONEMAP_CONTROL_TEX_CLASS_ID, TEXMAP_CLASS_ID,
                                                 u"VantorTonemapControl", String(TEXMAP_CAT_COLMOD), {}, 0);
TonemapControlTexDlgProc dlgProc;

enum : StringResID {
    S_BLOCK = 6893,
    S_ROLLOUT = 6894,
    // The three names below count on from here, as 8814, 8815 and 8816, so a name inserted among
    // them shifts those after it.
    S_INPUT_TEXMAP = 8813,
    S_EXPOSURE_AFFECTED,
    S_LUT_AFFECTED,
    S_TONE_MAPPING_AFFECTED,
};

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(TONEMAP_CONTROL_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 6892, S_ROLLOUT, 0, 0, &dlgProc});
    addTexmapButton(block, INPUT_TEXMAP, L"inputTexmap", S_INPUT_TEXMAP, 0, 16352);
    addCheckbox(block, EXPOSURE_AFFECTED, L"exposureAffected", S_EXPOSURE_AFFECTED, true, 16353);
    // Control ids do not follow the parameter order here: LUT has 16355 and tone mapping 16354.
    addCheckbox(block, LUT_AFFECTED, L"lutAffected", S_LUT_AFFECTED, true, 16355);
    addCheckbox(block, TONE_MAPPING_AFFECTED, L"toneMappingAffected", S_TONE_MAPPING_AFFECTED, true, 16354);
}

ParamBlockDesc2 blockDesc(0, L"VantorTonemapControlTex", S_BLOCK, &classDesc,
                          P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// Statics of one file are initialised in order of definition, so blockDesc is already constructed
// when this call fills it.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

} // namespace

TonemapControlTex::TonemapControlTex(ClassDesc2* desc)
    : DisplayableTexmapMixin(desc) {
    subMapTable.push(SubMapSlot{u"Input", INPUT_TEXMAP, 0});
}

SharedPtr<IMap> TonemapControlTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    auto map = makeShared<TonemapControlMap>();
    TonemapControlMap::TonemapControlMapData& data = map->data();
    data.set(data.exposureAffected, pblock->GetInt(EXPOSURE_AFFECTED, t) != 0);
    data.set(data.lutAffected, pblock->GetInt(LUT_AFFECTED, t) != 0);
    data.set(data.toneMappingAffected, pblock->GetInt(TONE_MAPPING_AFFECTED, t) != 0);
    // Without an input the map falls back to black with alpha 0 as well.
    data.set(data.inputMap,
             convertTexmapParamWithColor(pblock, context, t, Rgb(0.f, 0.f, 0.f, 0.f), INPUT_TEXMAP, 0));
    return map;
}

RegisteredClassDesc<TonemapControlTex>& tonemapControlTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& tonemapControlTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
