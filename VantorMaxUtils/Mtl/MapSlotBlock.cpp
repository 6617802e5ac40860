/*
 * Adds parameters to a material's block description in one common pattern, so callers give only
 * what differs between them. Ids drive the rest: a parameter's local name is the string resource
 * at `localNames` plus its id. `color` and `spinner` return the definition, so a caller can chain
 * further settings, while `mapSlots` declares a whole table of slots in three passes.
 */
#include "VantorMaxUtils/Mtl/MapSlotBlock.h"

#include <string>

namespace Tulmar::Vantor {

namespace {
std::wstring named(const MCHAR* prefix, const MCHAR* suffix) {
    return std::wstring(prefix) + suffix;
}
} // namespace

ParamDef& MapSlotBlock::color(const ParamID id, const MCHAR* name, const Color& value, const int swatch) const {
    return pb.AddParam(id, name, TYPE_RGBA, P_ANIMATABLE, StringResID(localNames + id))
        .Default(value)
        .BindControl(TYPE_COLORSWATCH, {swatch}, valueMap);
}

ParamDef& MapSlotBlock::spinner(const ParamID id, const MCHAR* name, const float value, const float low,
                                const float high, std::vector<int> controls, const ParamType2 type) const {
    return pb.AddParam(id, name, type, P_ANIMATABLE, StringResID(localNames + id))
        .Default(value)
        .Range(low, high)
        .BindControl(TYPE_SPINNER, std::move(controls), valueMap);
}

void MapSlotBlock::mapSlots(const std::span<const MapSlotParams> slots, const MapID mapsMap, PBAccessor* accessor,
                            const int firstSubMap) const {
    // The passes keep maps, switches and amounts in separate runs of the block. Only the maps take
    // a sub-map number, from their table position: with `firstSubMap` 2, the third slot becomes
    // sub-map 4.
    for (size_t i = 0; i < slots.size(); ++i) {
        const MapSlotParams& slot = slots[i];
        pb.AddParam(slot.texmap, named(L"texmap", slot.suffix).c_str(), TYPE_TEXMAP, P_SUBANIM,
                    StringResID(localNames + slot.texmap))
            .SubTexNo(firstSubMap + int(i))
            .Accessor(accessor)
            .BindControl(TYPE_TEXMAPBUTTON, {slot.controls[3]}, mapsMap);
    }
    for (const MapSlotParams& slot : slots) {
        pb.AddParam(slot.enable, named(L"texmapOn", slot.suffix).c_str(), TYPE_BOOL, P_ANIMATABLE,
                    StringResID(localNames + slot.enable))
            .Default(TRUE)
            .Accessor(accessor)
            .BindControl(TYPE_SINGLECHEKBOX, {slot.controls[0]}, mapsMap);
    }
    for (const MapSlotParams& slot : slots) {
        if (slot.amount == 0) {
            continue;
        }
        ParamDef& def = pb.AddParam(slot.amount, named(L"mapamount", slot.suffix).c_str(), TYPE_FLOAT, P_ANIMATABLE,
                                    StringResID(localNames + slot.amount))
                            .Default(1.f)
                            .BindControl(TYPE_SPINNER, {slot.controls[1], slot.controls[2]}, mapsMap);
        // The suffix is a plain character pointer, so it is wrapped in a string to compare its
        // text; `==` on the pointers would compare addresses. Only bump may go negative and is
        // shown unscaled.
        if (std::wstring(slot.suffix) == L"Bump") {
            def.Range(-99.f, 99.f);
        } else {
            def.Range(0.f, 100.f).Dimension(stdPercentDim);
        }
    }
}

} // namespace Tulmar::Vantor
