/*
 * Defines a map that mixes a top and a bottom input by a chosen operation and a mix amount, each
 * of the three with an optional map. The parameter block built at load time holds the settings and
 * drives the rollout. When a scene loads, a callback brings older blocks to the present operation
 * numbers and sRGB behaviour. For rendering, convertToIMap reads the block at the given time and
 * fills a MixMap with the values.
 */
#include "VantorMaxUtils/MixTex/MixTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/maps/IMapHolders.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "tintlib/MixMap.h"

namespace Tulmar::Vantor {

using namespace MixTexParams;

namespace {

// The static objects here depend on their order: the descriptor and the dialog procedure come
// before blockDesc, which refers to both once it is filled.
RegisteredClassDesc<MixTex> classDesc(MIX_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorMix", String(TEXMAP_CAT_COMP), {}, 0);
MixTexDlgProc dlgProc;

// Entries without a number continue from the one before, so inserting one shifts the ids after it:
// S_MIX_OPERATION is 8162.
enum : StringResID {
    S_ROLLOUT = 5671,
    S_BLOCK = 5672,
    S_MIX_AMOUNT = 8161,
    S_MIX_OPERATION,
    S_MULTIPLIER_TOP,
    S_SCALE_BOTTOM,
    S_OFFSET_TOP,
    S_OFFSET_BOTTOM,
    S_TEXMAP_TOP,
    S_TEXMAP_BOTTOM,
    S_TEXMAP_MIX,
    S_COLOR_BOTTOM,
    S_COLOR_TOP,
    S_TEXMAP_MIX_ON = 8440,
    S_TEXMAP_BOTTOM_ON,
    S_TEXMAP_TOP_ON,
    S_MIX_IN_SRGB = 8569,
};

/// The operation combo box's item texts, in value order.
constexpr StringResID OPERATION_ITEMS[] = {5685, 5698, 5695, 5689, 5693, 5692, 5694, 5690, 5688, 5697, 5696,
                                           5687, 5686, 5691, 6371, 6208, 6209, 6211, 6212, 6213, 6214};

std::vector<ComboItem> operationItems() {
    std::vector<ComboItem> items;
    for (const StringResID text : OPERATION_ITEMS) {
        // The value of an item is its position, so reordering the table would change the meaning
        // of saved scenes.
        items.push_back({text, int(items.size())});
    }
    return items;
}

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(MIX_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 5588, S_ROLLOUT, 0, 0, &dlgProc});
    // The internal names are what scripts address, so renaming a parameter breaks them.
    block.AddParam(MIX_OPERATION, L"mixOperation", TYPE_INT, P_ANIMATABLE, S_MIX_OPERATION)
        .Default(0)
        .Range(0, 20)
        .BindControl(TYPE_INT_COMBOBOX, {5344})
        .ComboItems(operationItems());
    addFloatSpinner(block, MIX_AMOUNT, L"mixAmount", S_MIX_AMOUNT, 1.f, 0.f, 1.f, {5338, 5339});
    addFloatSpinner(block, MULTIPLIER_TOP, L"multiplierTop", S_MULTIPLIER_TOP, 1.f, -100000.f, 100000.f,
                    {5347, 5348});
    addFloatSpinner(block, SCALE_BOTTOM, L"scaleBottom", S_SCALE_BOTTOM, 1.f, -100000.f, 100000.f, {5345, 5346});
    addFloatSpinner(block, OFFSET_TOP, L"offsetTop", S_OFFSET_TOP, 0.f, -10.f, 10.f, {5342, 5343});
    addFloatSpinner(block, OFFSET_BOTTOM, L"offfsetBottom", S_OFFSET_BOTTOM, 0.f, -100000.f, 100000.f, {5340, 5341});
    // The numbers 0, 1 and 2 given to the three map buttons follow the order in which the
    // constructor fills subMapTable: top, bottom, mix.
    addTexmapButton(block, TEXMAP_TOP, L"texmapTop", S_TEXMAP_TOP, 0, 5353);
    addTexmapButton(block, TEXMAP_BOTTOM, L"texmapBottom", S_TEXMAP_BOTTOM, 1, 5351);
    addTexmapButton(block, TEXMAP_MIX, L"texmapMix", S_TEXMAP_MIX, 2, 5352);
    addColorSwatch(block, COLOR_BOTTOM, L"colorBottom", S_COLOR_BOTTOM, Color(0.f, 0.f, 0.f), 5349);
    addColorSwatch(block, COLOR_TOP, L"colorTop", S_COLOR_TOP, Color(1.f, 1.f, 1.f), 5350);
    addCheckbox(block, TEXMAP_MIX_ON, L"texmapMixOn", S_TEXMAP_MIX_ON, true, 5809);
    addCheckbox(block, TEXMAP_TOP_ON, L"texmapTopOn", S_TEXMAP_TOP_ON, true, 5810);
    addCheckbox(block, TEXMAP_BOTTOM_ON, L"texmapBottomOn", S_TEXMAP_BOTTOM_ON, true, 5811);
    addCheckbox(block, MIX_IN_SRGB, L"mixInSRgb", S_MIX_IN_SRGB, true, 6258);
}

ParamBlockDesc2 blockDesc(0, L"VantorMixPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// The initialiser exists for its side effect: it fills the block description during static
// initialisation, and the comma expression then yields true.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

/// The number of parameters that blocks with the sRGB switch hold.
constexpr int PARAMS_WITH_SRGB = 15;

// Delays the upgrade until the host has finished loading, when the values of the block are in
// place.
class MixTexPostLoad : public PostLoadCallback {
public:
    explicit MixTexPostLoad(MixTex& map)
        : mMap(map) {}

    void proc(ILoad*) override {
        mMap.upgradeLoadedBlock();
    }

private:
    MixTex& mMap;
};

} // namespace

MixTex::MixTex(ClassDesc2* desc)
    : DisplayableTexmapMixin(desc) {
    subMapTable.push(SubMapSlot{u"Top", TEXMAP_TOP, TEXMAP_TOP_ON});
    subMapTable.push(SubMapSlot{u"Bottom", TEXMAP_BOTTOM, TEXMAP_BOTTOM_ON});
    subMapTable.push(SubMapSlot{u"Mix", TEXMAP_MIX, TEXMAP_MIX_ON});
}

IOResult MixTex::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new MixTexPostLoad(*this));
    return DisplayableTexmapMixin::Load(iload);
}

void MixTex::upgradeLoadedBlock() {
    // Without load information there is no version to judge by, so the block stays as it is.
    IParamBlock2PostLoadInfo* const info = postLoadInfo(pblock);
    if (info == nullptr) {
        return;
    }
    const int version = info->GetVersion();
    // Blocks of these versions need neither the sRGB correction nor the renumbering.
    if (version >= 1983714 && version <= 1983814) {
        return;
    }
    // Fifteen is the full set of parameters built above. A block that loaded 14 predates the
    // switch, whose default is on, so it is turned off to keep the scene's look. Version 1983713
    // is exempt from this but is still renumbered below.
    if (version != 1983713 && info->GetParamLoadedCount() != PARAMS_WITH_SRGB) {
        pblock->SetValue(MIX_IN_SRGB, 0, 0);
    }
    // Two operations were removed before 1983714: 15 and 16 became minimum and maximum, the later ones moved down.
    const int operation = pblock->GetInt(MIX_OPERATION, 0);
    // So 15 becomes 4 and 16 becomes 5, while 17 becomes 15 and 22 becomes 20, the last valid
    // operation.
    if (operation == 15 || operation == 16) {
        pblock->SetValue(MIX_OPERATION, 0, operation - 11);
    } else if (operation >= 17) {
        pblock->SetValue(MIX_OPERATION, 0, operation - 2);
    }
}

// Builds a new MixMap on each call, with the settings evaluated at time t; the input maps are
// converted through the same context.
SharedPtr<IMap> MixTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    auto map = makeShared<MixMap>();
    MixMap::MixMapData& data = map->data();
    if (uvGen) {
        data.set(data.uvMapper, EntityHolder<UvMapper>(convertUvGen(*uvGen, t)));
    }
    // The stored number is cast directly, so the combo box order and MixMap::Mode must stay in
    // step.
    data.set(data.mode, MixMap::Mode(getIntInRange(*pblock, MIX_OPERATION, t)));
    data.set(data.mixInSRgb, pblock->GetInt(MIX_IN_SRGB, t) != 0);
    // Each input is read from three parameters: a plain value or colour, a map and the switch of
    // that map.
    data.set(data.mixMap, convertTexmapParam(pblock, context, t, MIX_AMOUNT, TEXMAP_MIX, TEXMAP_MIX_ON));
    data.set(data.topMap, convertTexmapParam(pblock, context, t, COLOR_TOP, TEXMAP_TOP, TEXMAP_TOP_ON));
    data.set(data.topMultiplier, pblock->GetFloat(MULTIPLIER_TOP, t));
    // The offset turns into a contrast of opposite sign and a tenth of the size: the spinner's 10
    // gives -1, and -5 gives 0.5.
    data.set(data.topContrast, pblock->GetFloat(OFFSET_TOP, t) * -0.1f);
    data.set(data.bottomMap, convertTexmapParam(pblock, context, t, COLOR_BOTTOM, TEXMAP_BOTTOM, TEXMAP_BOTTOM_ON));
    data.set(data.bottomMultiplier, pblock->GetFloat(SCALE_BOTTOM, t));
    data.set(data.bottomContrast, pblock->GetFloat(OFFSET_BOTTOM, t) * -0.1f);
    return map;
}

void MixTexDlgProc::initTooltips(IParamMap2*) {
    setParamTooltip(MIX_IN_SRGB, u"When enabled, this map operates in the sRGB color space, similar to popular 2D "
                                 u"image editing software, making the results of advanced operations such as Screen "
                                 u"and Overlay identical between Vantor and these applications.");
}

// The descriptor is a namespace-level static, so the static initialisers of other source files
// cannot count on it being built yet.
RegisteredClassDesc<MixTex>& mixTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& mixTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
