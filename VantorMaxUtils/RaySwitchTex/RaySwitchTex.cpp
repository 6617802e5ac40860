/*
 * Registers the ray-switch map and converts it into the renderer's RaySwitcherMap. One table,
 * ENTRIES, drives both the parameter block and the sub-map slots, and entry k stands for the same
 * kind of ray in the table, the ids and the converted map. The descriptor, the block and the call
 * that fills it are statics, built in that order as each needs the one before.
 */
#include "VantorMaxUtils/RaySwitchTex/RaySwitchTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/maps/RaySwitcherMap.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "tulmar/core/DebugLogger.h"

namespace Tulmar::Vantor {

using namespace RaySwitchTexParams;

namespace {

RegisteredClassDesc<RaySwitchTex> classDesc(RAY_SWITCH_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorRaySwitch",
                                            String(TEXMAP_CAT_COMP), {}, 0);

enum : StringResID { S_BLOCK = 5713, S_ROLLOUT = 5714 };

struct Entry {
    const MCHAR* colorName;
    StringResID colorLocal;
    int swatch;
    const MCHAR* texmapName;
    StringResID texmapLocal;
    int button;
    const char16_t* slot;
};

// Row k belongs to the parameters FIRST_COLOR + k and FIRST_TEXMAP + k, so row 2 is colour 102
// with map 112. Saved scenes rely on these ids, so a swapped row would attach names and controls
// to the wrong parameter.
constexpr Entry ENTRIES[4] = {
    {L"giColor", 8177, 5381, L"giTexmap", 8178, 5382, u"Global illumination"},
    {L"reflectColor", 8179, 5385, L"reflectTexmap", 8180, 5386, u"Reflect override"},
    {L"refractColor", 8181, 5387, L"refractTexmap", 8182, 5388, u"Refract override"},
    {L"directColor", 8183, 5383, L"directTexmap", 8184, 5384, u"Direct override"},
};

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(RAY_SWITCH_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 5597, S_ROLLOUT, 0, 0, nullptr});
    for (int k = 0; k < 4; ++k) {
        addColorSwatch(block, FIRST_COLOR + k, ENTRIES[k].colorName, ENTRIES[k].colorLocal, Color(0.f, 0.f, 0.f),
                       ENTRIES[k].swatch);
    }
    // The k passed before the button id matches the order in which the constructor pushes the
    // slots.
    for (int k = 0; k < 4; ++k) {
        addTexmapButton(block, FIRST_TEXMAP + k, ENTRIES[k].texmapName, ENTRIES[k].texmapLocal, k, ENTRIES[k].button);
    }
}

ParamBlockDesc2 blockDesc(0, L"RaySwitchTexPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

} // namespace

RaySwitchTex::RaySwitchTex(ClassDesc2* desc)
    : ForwardedDisplayTexmap(desc) {
    // The last field, 0, stands where other maps put the id of an on/off parameter; these slots
    // have no such switch.
    for (int k = 0; k < 4; ++k) {
        subMapTable.push(SubMapSlot{ENTRIES[k].slot, ParamID(FIRST_TEXMAP + k), 0});
    }
}

// The first assigned map in the listed order wins, with direct visibility ahead of the id order.
// Maps are read at time 0, and null is returned when none of the four is set.
Texmap* RaySwitchTex::displayTexmap() {
    for (const ParamID id : {DIRECT_TEXMAP, GI_TEXMAP, REFLECT_TEXMAP, REFRACT_TEXMAP}) {
        Texmap* map = nullptr;
        Interval valid = FOREVER;
        pblock->GetValue(id, 0, map, valid);
        if (map) {
            return map;
        }
    }
    return nullptr;
}


SharedPtr<IMap> RaySwitchTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    if (isDevelopmentEnviro()) {
        DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::RaySwitchTex::convertToIMap", u"RaySwitchTex",
                                    __LINE__, String(u"RaySwitchTex::convertToIMap ") + texmapName(this));
    }
    StaticArray<ColorOrMap, 4> maps;
    // Each colour is read together with its own map at time t. The array index is the entry
    // number, so the order of ENTRIES reaches the renderer's map unchanged.
    for (int k = 0; k < 4; ++k) {
        maps[k] = convertTexmapParam(pblock, context, t, FIRST_COLOR + k, FIRST_TEXMAP + k, 0);
    }
    auto map = makeShared<RaySwitcherMap>();
    map->data().set(map->data().maps, maps);
    return map;
}

RegisteredClassDesc<RaySwitchTex>& raySwitchTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& raySwitchTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
