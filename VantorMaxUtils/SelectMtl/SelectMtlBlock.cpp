// The select material's class descriptor, rollout procedure and parameter block "SelectMtlPb",
// all static and built at library initialisation in this order.

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/SelectMtl/SelectDlgProc.h"
#include "VantorMaxUtils/SelectMtl/SelectMtl.h"

namespace Tulmar::Vantor {

namespace {

using namespace SelectMtlParam;

RegisteredClassDesc<SelectMtl> selectMtlDesc(Class_ID(0xc74e9f94, 0xc319f213), MATERIAL_CLASS_ID, u"VantorSelectMtl",
                                             u"Vantor", {}, 0);

// Has to equal SHOWN_ROWS in SelectDlgProc, or the note would appear at the wrong count.
constexpr int ROW_COUNT = 25;
// The id ranges adjoin: buttons 16511 to 16535, the hidden button 16536, radios 16537 to 16561,
// labels 16562 to 16586. More rows would make them overlap.
constexpr int FIRST_MTL_BUTTON = 16511;
constexpr int HIDDEN_MTL_BUTTON = 16536;
constexpr int FIRST_RADIO = 16537;
constexpr int FIRST_LABEL = 16562;

std::vector<SelectDlgProc::Row> rows() {
    std::vector<SelectDlgProc::Row> made;
    for (int i = 0; i < ROW_COUNT; ++i) {
        made.push_back({FIRST_MTL_BUTTON + i, FIRST_RADIO + i, FIRST_LABEL + i});
    }
    // The zero second control makes onPaint keep this button hidden.
    made.push_back({HIDDEN_MTL_BUTTON, 0, 0});
    return made;
}

SelectDlgProc dlgProc(rows(), mtlCount, 16587);

enum : StringResID {
    S_BLOCK = 33200,
    S_ROLLOUT,
    S_MTL_COUNT,
    S_MATERIALS,
    S_SELECTED,
};

std::vector<int> materialButtons() {
    std::vector<int> ids;
    for (int i = 0; i < SELECT_MTL_MAX_COUNT; ++i) {
        // The table needs a button for each of its 100 entries; entries 25 to 99 share the hidden
        // one.
        ids.push_back(i < ROW_COUNT ? FIRST_MTL_BUTTON + i : HIDDEN_MTL_BUTTON);
    }
    return ids;
}

std::vector<int> radioButtons() {
    std::vector<int> ids;
    for (int i = 0; i < ROW_COUNT; ++i) {
        ids.push_back(FIRST_RADIO + i);
    }
    // Only 25 radios exist, so a selection of 25 or more has none to light.
    return ids;
}

void buildBlock(ParamBlockDesc2& pb) {
    pb.SetVersion(20190224);
    pb.SetRefNo(0);
    pb.AddRollout({0, 16424, S_ROLLOUT, 0, 0, &dlgProc});
    pb.AddParam(mtlCount, L"mtlCount", TYPE_INT, P_ANIMATABLE, S_MTL_COUNT)
        .Default(2)
        .Range(1, SELECT_MTL_MAX_COUNT)
        .BindControl(TYPE_SPINNER, {16509, 16510});
    pb.AddParam(materials, L"materials", TYPE_MTL_TAB, P_SUBANIM, S_MATERIALS)
        .TableSize(SELECT_MTL_MAX_COUNT)
        .BindControl(TYPE_MTLBUTTON, materialButtons());
    // The range is fixed at 0 to 99 and ignores mtlCount; selectedIndex does the clamping to the
    // list.
    pb.AddParam(selected, L"selected", TYPE_INT, P_ANIMATABLE, S_SELECTED)
        .Default(0)
        .Range(0, SELECT_MTL_MAX_COUNT - 1)
        .BindControl(TYPE_RADIO, radioButtons());
}

ParamBlockDesc2 selectMtlBlock(0, L"SelectMtlPb", S_BLOCK, &selectMtlDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// The comma expression runs buildBlock during static initialisation, so it has to stand below
// selectMtlBlock.
[[maybe_unused]] const bool blockBuilt = (buildBlock(selectMtlBlock), true);

} // namespace

} // namespace Tulmar::Vantor
