/*
 * Registers the select map with 3ds Max, describes its parameter block and rollout, and converts a
 * block into a SelectMap for rendering. The block may store a selection beyond the current map
 * count, so viewport display, slot names and conversion all go through effectiveSelection, which
 * in turn relies on effectiveCount. The descriptor, the dialog procedure and the block are statics
 * that refer to each other by address and are built from top to bottom.
 */
#include "VantorMaxUtils/SelectTex/SelectTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/SelectMtl/SelectDlgProc.h"
#include "VantorMaxUtils/SelectTex/SelectMap.h"

#include <algorithm>
#include <string>

namespace Tulmar::Vantor {

using namespace SelectTexParams;

namespace {

RegisteredClassDesc<SelectTex> classDesc(SELECT_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorSelect",
                                         String(TEXMAP_CAT_COMP), {}, 0);

// The control ids form adjacent runs of 25: buttons 16432 to 16456, the hidden button 16457,
// radios 16458 to 16482, labels 16483 to 16507, then the note. A larger ROWS would make the runs
// overlap unless the ids move too.
constexpr int ROWS = 25;
constexpr int FIRST_BUTTON = 16432;
constexpr int HIDDEN_BUTTON = 16457;
constexpr int FIRST_RADIO = 16458;
constexpr int FIRST_LABEL = 16483;
constexpr int NOTE = 16508;

std::vector<SelectDlgProc::Row> rows() {
    std::vector<SelectDlgProc::Row> list;
    for (int i = 0; i < ROWS; ++i) {
        list.push_back({FIRST_BUTTON + i, FIRST_RADIO + i, FIRST_LABEL + i});
    }
    // The hidden button gets a row of its own, with 0 in place of a radio and a label.
    list.push_back({HIDDEN_BUTTON, 0, 0});
    return list;
}

SelectDlgProc dlgProc(rows(), MAP_COUNT, NOTE);

enum : StringResID { S_BLOCK = 5808, S_ROLLOUT = 5814, S_MAP_COUNT = 8466, S_TEXMAPS = 8477, S_SELECTED = 8524 };

std::vector<int> buttonControls() {
    std::vector<int> ids;
    // The texmap table needs a control for each of its 100 entries, but only 25 have a visible
    // row. Entry 24 gets button 16456; entries 25 to 99 all share the hidden one.
    for (int i = 0; i < SELECT_TEX_ENTRIES; ++i) {
        ids.push_back(i < ROWS ? FIRST_BUTTON + i : HIDDEN_BUTTON);
    }
    return ids;
}

std::vector<int> radioControls() {
    std::vector<int> ids;
    for (int i = 0; i < ROWS; ++i) {
        ids.push_back(FIRST_RADIO + i);
    }
    return ids;
}

// Radio i stores the value i, so the stored selection is directly the index into the texmap table.
// The list must stay as long as the one from radioControls, with which it is paired.
std::vector<int> radioValues() {
    std::vector<int> values;
    for (int i = 0; i < ROWS; ++i) {
        values.push_back(i);
    }
    return values;
}

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(SELECT_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 16423, S_ROLLOUT, 0, 0, &dlgProc});
    block.AddParam(MAP_COUNT, L"mapCount", TYPE_INT, P_ANIMATABLE, S_MAP_COUNT)
        .Default(2)
        .Range(1, SELECT_TEX_ENTRIES)
        .BindControl(TYPE_SPINNER, {16430, 16431});
    block.AddParam(TEXMAPS, L"texmaps", TYPE_TEXMAP_TAB, P_SUBANIM, S_TEXMAPS)
        .TableSize(SELECT_TEX_ENTRIES)
        .BindControl(TYPE_TEXMAPBUTTON, buttonControls());
    block.AddParam(SELECTED, L"selected", TYPE_INT, P_ANIMATABLE, S_SELECTED)
        .Default(0)
        .Range(0, SELECT_TEX_ENTRIES - 1)
        .BindControl(TYPE_RADIO, radioControls())
        .RadioValues(radioValues());
}

ParamBlockDesc2 blockDesc(0, L"SelectTexPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// The comma expression runs buildBlock during static initialisation, so it has to stay below
// blockDesc.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

} // namespace

int SelectTex::effectiveCount(const TimeValue t) {
    return std::clamp(pblock->GetInt(MAP_COUNT, t), 1, SELECT_TEX_ENTRIES);
}

int SelectTex::effectiveSelection(const TimeValue t) {
    // The count is at least 1, so the result lies within 0 to count - 1. With 4 maps counted, a
    // stored 9 gives min(9, 3) = 3, and a stored -2 gives max(-2, 0) = 0.
    return std::max(std::min(pblock->GetInt(SELECTED, t), effectiveCount(t) - 1), 0);
}

int SelectTex::NumSubTexmaps() {
    return effectiveCount(GetCOREInterface()->GetTime());
}

Texmap* SelectTex::GetSubTexmap(const int i) {
    Texmap* map = nullptr;
    Interval valid = FOREVER;
    pblock->GetValue(TEXMAPS, 0, map, valid, i);
    return map;
}

void SelectTex::SetSubTexmap(const int i, Texmap* map) {
    pblock->SetValue(TEXMAPS, 0, map, i);
    // The map may be set from outside the rollout, whose button would otherwise go on showing the
    // old one.
    blockDesc.InvalidateUI();
}

MSTR SelectTex::GetSubTexmapSlotName(const int i) {
    const bool selected = i == effectiveSelection(GetCOREInterface()->GetTime());
    return MSTR((L"Map " + std::to_wstring(i) + (selected ? L" (selected)" : L"")).c_str());
}

Texmap* SelectTex::displayTexmap() {
    return GetSubTexmap(effectiveSelection(GetCOREInterface()->GetTime()));
}

SharedPtr<IMap> SelectTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    // The selection is clamped for the map only: a write here would change the scene from the renderer's
    // conversion threads, and lowering the count for a moment would lose the user's choice.
    const int selection = effectiveSelection(t);
    const int count = effectiveCount(t);
    auto map = makeShared<SelectMap>();
    SelectMap::SelectMapData& data = map->data();
    // Each counted entry appends exactly one element, with black as its colour, even if its slot
    // is empty. Skipping empty slots would shift the later entries and make the index pick the
    // wrong one.
    for (int i = 0; i < count; ++i) {
        data.append(data.inputMaps,
                    ColorOrMap(Rgb(0.f, 0.f, 0.f, 0.f), convertMapParam(pblock, context, t, TEXMAPS, i), true));
    }
    data.set(data.index, selection);
    return map;
}

RegisteredClassDesc<SelectTex>& selectTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& selectTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
