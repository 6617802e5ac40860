/*
 * Registers the bump converter map with 3ds Max and turns its parameter block into a render-core
 * map. The file-level objects are built at start-up from top to bottom, and each may refer to
 * those above it: the block description takes the address of the class description, and its
 * rollout that of the dialog procedure. At render time convertToIMap copies the block's values at
 * the requested time into a fresh map.
 */
#include "VantorMaxUtils/BumpConverterTex/BumpConverterTex.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "tintlib/BumpConverterMap.h"
#include "tulmar/data/GroupRegistration.h"

namespace Tulmar::Vantor {

using namespace BumpConverterTexParams;

namespace {

// Start-up, in this order: the render-core class the map builds, then its procedure and last its block.
[[maybe_unused]] const bool renderCoreClassesRegistered = [] {
    Entity::registerClass<BumpConverterMap>();
    DataObjects::addDelayedGroupRegistration<BumpConverterMap::BumpConverterMapData>();
    return true;
}();

RegisteredClassDesc<BumpConverterTex> classDesc(BUMP_CONVERTER_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorBumpConverter",
                                                String(TEXMAP_CAT_2D), {}, 0);
BumpConverterTexDlgProc dlgProc;

// The ids count up from 9620, so S_BLUR is 9624; inserting a name in the middle would shift those
// after it away from their resource strings.
enum : StringResID { S_BLOCK = 9620, S_ROLLOUT, S_INPUT, S_STRENGTH, S_BLUR };

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(BUMP_CONVERTER_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 6639, S_ROLLOUT, 0, 0, &dlgProc});
    addTexmapButton(block, INPUT, L"input", S_INPUT, 0, 6453);
    addFloatSpinner(block, STRENGTH, L"strength", S_STRENGTH, 1.f, -100.f, 100.f, {6635, 6636});
    // The lower limit of 0.01 keeps the radius entered here above zero, while the strength may be
    // negative.
    addFloatSpinner(block, BLUR, L"blur", S_BLUR, 1.f, 0.01f, 100.f, {6637, 6638});
}

ParamBlockDesc2 blockDesc(0, L"VantorBumpConverterPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// The comma expression exists to run buildBlock once during start-up. It has to stand after
// blockDesc, which must be constructed before it is filled.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

} // namespace

BumpConverterTex::BumpConverterTex(ClassDesc2* desc)
    : MapHolderTexmap(desc) {
    // Ties the slot to the INPUT parameter, so both name the same texture.
    subMapTable.push(SubMapSlot{u"Input", INPUT, 0});
}

SharedPtr<IMap> BumpConverterTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    auto map = makeShared<BumpConverterMap>();
    BumpConverterMap::BumpConverterMapData& data = map->data();
    Texmap* input = nullptr;
    Interval valid = FOREVER;
    pblock->GetValue(INPUT, t, input, valid);
    // With no input this part is skipped, and the new data keeps its own defaults for the map and
    // the channel.
    if (input) {
        const SharedPtr<IMap> converted =
            context.converter ? context.converter->convert(input, context.owner, context.flag) : nullptr;
        // A context without a converter still sets the entry, as black with a null map.
        data.set(data.map, Optional<ColorOrMap>(ColorOrMap(Rgb(0.f, 0.f, 0.f), converted, true)));
        data.set(data.mapChannel, i32(input->GetMapChannel()));
    }
    data.set(data.multiplier, pblock->GetFloat(STRENGTH, t));
    data.set(data.blurring, pblock->GetFloat(BLUR, t));
    return map;
}

void BumpConverterTexDlgProc::initTooltips(IParamMap2*) {
    setParamTooltip(STRENGTH, u"Provides easy access to Bump Map Strength without having to modify it in the Maps "
                              u"section of the material.");
    setParamTooltip(BLUR, u"Changes the radius from which the bump is computed, which controls how much is the map "
                          u"visually blurred. Note that high values (of 3 or above) may cause 'ghosting' in the "
                          u"result.");
}

// This and the two accessors below return file-level objects, so static initialisers of other
// files must not count on them being ready.
RegisteredClassDesc<BumpConverterTex>& bumpConverterTexClassDesc() {
    return classDesc;
}

BumpConverterTexDlgProc& bumpConverterTexDlgProc() {
    return dlgProc;
}

ParamBlockDesc2& bumpConverterTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
