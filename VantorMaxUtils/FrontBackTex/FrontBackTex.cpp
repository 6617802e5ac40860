/*
 * Provides a texture map with separate inputs for the two sides of a surface. Each side has a
 * colour, a sub-map and a switch in the parameter block, and the constructor lists the two
 * sub-maps with their switches as slots. Conversion reads the three parameters of each side and
 * puts the result into a new render-core map. The descriptors are built at load time in the order
 * written, as the block needs the address of the class descriptor.
 */
#include "VantorMaxUtils/FrontBackTex/FrontBackTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "tintlib/MaterialFactoryMaps.h"

namespace Tulmar::Vantor {

using namespace FrontBackTexParams;

namespace {

RegisteredClassDesc<FrontBackTex> classDesc(FRONT_BACK_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorFrontBack",
                                            String(TEXMAP_CAT_COMP), {}, 0);

enum : StringResID {
    S_ROLLOUT = 5651,
    S_BLOCK = 5652,
    S_FRONT_COLOR = 8155,
    S_BACK_COLOR,
    S_FRONT_TEXMAP_ON,
    S_BACK_TEXMAP_ON,
    S_FRONT_TEXMAP,
    S_BACK_TEXMAP,
};

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(FRONT_BACK_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 5584, S_ROLLOUT, 0, 0, nullptr});
    addColorSwatch(block, FRONT_COLOR, L"frontColor", S_FRONT_COLOR, Color(0.7f, 0.3f, 0.3f), 5181);
    addColorSwatch(block, BACK_COLOR, L"backColor", S_BACK_COLOR, Color(0.3f, 0.7f, 0.3f), 5178);
    addCheckbox(block, FRONT_TEXMAP_ON, L"frontTexmapOn", S_FRONT_TEXMAP_ON, true, 5183);
    addCheckbox(block, BACK_TEXMAP_ON, L"backTexmapOn", S_BACK_TEXMAP_ON, true, 5180);
    // The 0 here and the 1 below match the order in which the constructor pushes its slots, so
    // front and back must change places in both or in neither.
    addTexmapButton(block, FRONT_TEXMAP, L"frontTexmap", S_FRONT_TEXMAP, 0, 5182);
    addTexmapButton(block, BACK_TEXMAP, L"backTexmap", S_BACK_TEXMAP, 1, 5179);
}

ParamBlockDesc2 blockDesc(0, L"VantorFrontBackPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

} // namespace

FrontBackTex::FrontBackTex(ClassDesc2* desc)
    : MapHolderTexmap(desc) {
    subMapTable.push(SubMapSlot{u"Front color", FRONT_TEXMAP, FRONT_TEXMAP_ON});
    subMapTable.push(SubMapSlot{u"Back color", BACK_TEXMAP, BACK_TEXMAP_ON});
}

SharedPtr<IMap> FrontBackTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    auto map = makeShared<FrontBackMap>();
    FrontBackMap::FrontBackMapData& data = map->data();
    // The context is passed on because a side may hold a sub-map that has to be converted too. All
    // three ids must belong to the same side.
    data.set(data.frontMap, convertTexmapParam(pblock, context, t, FRONT_COLOR, FRONT_TEXMAP, FRONT_TEXMAP_ON));
    data.set(data.backMap, convertTexmapParam(pblock, context, t, BACK_COLOR, BACK_TEXMAP, BACK_TEXMAP_ON));
    return map;
}

RegisteredClassDesc<FrontBackTex>& frontBackTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& frontBackTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
