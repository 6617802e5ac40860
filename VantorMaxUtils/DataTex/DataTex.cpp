#include "VantorMaxUtils/DataTex/DataTex.h"

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/maps/DebugMapRegistration.h"
#include "VantorMaxUtils/Common/BlockParams.h"


namespace Tulmar::Vantor {

namespace {

// Start-up, in this order: the render-core class the map builds, then its descriptor and last its block.
[[maybe_unused]] const bool renderCoreClassesRegistered = [] {
    registerDebugMapClass();
    return true;
}();

RegisteredClassDesc<DataTex> classDesc(DATA_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorData", String(TEXMAP_CAT_2D), {}, 0);

enum : StringResID { S_BLOCK = 9560, S_ROLLOUT, S_MODE, S_FIRST_ITEM };

/// The combo box's items in display order, with the mode each stores (texts from S_FIRST_ITEM on).
constexpr int MODE_ITEMS[] = {0, 7, 5, 6, 14, 1, 8, 9, 10, 11, 12, 13, 4, 2, 3, 15, 16, 17, 18};

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(DATA_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 5606, S_ROLLOUT, 0, 0, sharedEmptyDlgProc()});
    std::vector<ComboItem> items;
    for (const int mode : MODE_ITEMS) {
        items.push_back({StringResID(S_FIRST_ITEM + items.size()), mode});
    }
    block.AddParam(DATA_TEX_MODE, L"mode", TYPE_INT, P_ANIMATABLE, S_MODE)
        .Default(17)
        .Range(0, 18)
        .BindControl(TYPE_INT_COMBOBOX, {5557})
        .ComboItems(std::move(items));
}

ParamBlockDesc2 blockDesc(0, L"VantorDataTexCd", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

/// Scenes from before the block's current version numbered the modes without two entries since dropped: their stored
/// mode moves to the value of the same entry today.
class MyPostLoad : public PostLoadCallback {
public:
    explicit MyPostLoad(DataTex& map)
        : mMap(map) {}

    void proc(ILoad*) override {
        IParamBlock2* const block = mMap.GetParamBlock(0);
        if (loadedBeforeVersionWindow(block, DATA_TEX_BLOCK_VERSION)) {
            int mode = block->GetInt(DATA_TEX_MODE, 0);
            mode = mode >= 3 && mode <= 8 ? mode - 1 : mode;
            block->SetValue(DATA_TEX_MODE, 0, mode >= 10 ? mode - 2 : mode);
        }
    }

private:
    DataTex& mMap;
};

} // namespace

IOResult DataTex::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new MyPostLoad(*this));
    return MapHolderTexmap::Load(iload);
}

SharedPtr<IMap> DataTex::convertToIMap(const TimeValue t, ConversionContext&) {
    SharedPtr<DebugMap> map = makeSharedDebugMap();
    DebugMap::DebugMapData& data = map->data();
    data.set(data.mode, DebugMap::Mode(getIntInRange(*pblock, DATA_TEX_MODE, t)));
    data.set(data.uvwChannel, 1);
    return map;
}

RegisteredClassDesc<DataTex>& dataTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& dataTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
