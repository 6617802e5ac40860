/*
 * Checks that a parameter block survives saving and loading, in three steps meant to run in order:
 * fill the block with values unlike its defaults, load its saved bytes into a new map, and compare
 * the two blocks. Filling and comparing pick parameters through the same filter, so what is
 * compared is what was changed. Both touch only entry 0 of a list and work at time 0.
 */
#include "TexmapFixture.h"

#include <algorithm>
#include <cmath>

namespace TexmapTest {

namespace {

// A range counts only when its low end is below its high end. The limits sit in a union, so the
// type, list bit included, selects the member to read.
bool hasRange(const ParamDef& def) {
    return def.type == TYPE_INT || def.type == TYPE_INT_TAB ? def.range_low.i < def.range_high.i
                                                            : def.range_low.f < def.range_high.f;
}

/// A value inside the range, away from the default.
int otherInt(const ParamDef& def) {
    // A default of 0 without a range gives 3; in a range of 0 to 10 it gives 10, and a default of
    // 10 gives 0.
    if (!hasRange(def)) {
        return def.def.i + 3;
    }
    return def.def.i != def.range_high.i ? def.range_high.i : def.range_low.i;
}

float otherFloat(const ParamDef& def) {
    // The width of a range as wide as float itself overflows to infinity, so such a range is
    // treated as none.
    if (!hasRange(def) || !std::isfinite(def.range_high.f - def.range_low.f)) {
        return def.def.f + 1.5f;
    }
    // A range of 0 to 1 gives 0.375, or 1 if 0.375 is the default.
    const float value = def.range_low.f + (def.range_high.f - def.range_low.f) * 0.375f;
    return value != def.def.f ? value : def.range_high.f;
}

/// Whether `id` is a plain value of a type the round trip compares; `base` is its type without the list bit.
bool isPlain(const ParamDef& def, ParamType2& base) {
    base = ParamType2(def.type & ~TYPE_TAB);
    // An empty list has no entry 0 to set or read.
    if (def.IsObsolete() || (def.flags & P_TRANSIENT) != 0 || (def.IsTable() && def.tab_size == 0)) {
        return false;
    }
    return base == TYPE_INT || base == TYPE_BOOL || base == TYPE_FLOAT || base == TYPE_PCNT_FRAC ||
           base == TYPE_WORLD || base == TYPE_ANGLE || base == TYPE_RGBA;
}

} // namespace

void setNonDefaultValues(IParamBlock2& block) {
    ParamBlockDesc2* const desc = block.GetDesc();
    for (int i = 0; i < desc->Count(); ++i) {
        const ParamDef& def = desc->GetParamDefByIndex(i);
        ParamType2 base;
        if (!isPlain(def, base)) {
            continue;
        }
        switch (base) {
        case TYPE_BOOL:
            block.SetValue(def.ID, 0, def.def.i != 0 ? 0 : 1);
            break;
        case TYPE_INT:
            block.SetValue(def.ID, 0, otherInt(def));
            break;
        case TYPE_RGBA:
            block.SetValue(def.ID, 0, Color(0.125f, 0.25f, 0.375f));
            break;
        default:
            block.SetValue(def.ID, 0, otherFloat(def));
            break;
        }
    }
}

MtlBase* reloadBlock(ClassDesc2& desc, IParamBlock2& block) {
    MaxStandIn::ChunkWriter writer;
    if (block.Save(&writer) != IO_OK) {
        return nullptr;
    }
    auto* const map = static_cast<MtlBase*>(desc.Create());
    // The map's own stream is empty; the saved values arrive through the block's stream alone.
    MaxStandIn::ChunkReader mapChunks(std::vector<std::uint8_t>{});
    MaxStandIn::ChunkReader blockChunks(writer.bytes());
    if (map->Load(&mapChunks) != IO_OK || map->GetParamBlock(0)->Load(&blockChunks) != IO_OK) {
        map->DeleteThis();
        return nullptr;
    }
    // Run only after both loads, so the callbacks find the block filled.
    mapChunks.runPostLoadCallbacks();
    return map;
}

void expectSameValues(IParamBlock2& expected, IParamBlock2& actual) {
    ParamBlockDesc2* const desc = expected.GetDesc();
    for (int i = 0; i < desc->Count(); ++i) {
        const ParamDef& def = desc->GetParamDefByIndex(i);
        ParamType2 base;
        if (!isPlain(def, base)) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "parameter " << def.ID);
        if (base == TYPE_INT || base == TYPE_BOOL) {
            EXPECT_EQ(actual.GetInt(def.ID), expected.GetInt(def.ID));
        } else if (base == TYPE_RGBA) {
            EXPECT_EQ(actual.GetPoint3(def.ID), expected.GetPoint3(def.ID));
        } else {
            EXPECT_FLOAT_EQ(actual.GetFloat(def.ID), expected.GetFloat(def.ID));
        }
    }
}

} // namespace TexmapTest
