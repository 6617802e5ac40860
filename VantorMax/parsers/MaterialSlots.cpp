/*
 * Builds the slots, bump groups and scalar values that the material converters write into
 * render-core data. Textures pass through the factory's convertMap with the reader's node, so the
 * slot helpers share one way of converting maps. makeScalarSlot serves the evaluation side: it
 * reduces a colour-or-map to a constant or a prepared map.
 */
#include "VantorMax/parsers/MaterialSlots.h"

#include "VantorMax/parsers/MaterialFactory.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "vantor/scene/MaterialHandle.h"

namespace Tulmar::Vantor {

MaterialMapSlot makeMapSlot(const MtlParamReader& reader, const f32 value, Texmap* texmap, const bool mapEnabled,
                            const f32 level, const f32 amount) {
    return makeMapSlotColor(reader, Rgb(value, value, value, value), texmap, mapEnabled, level, amount);
}

MaterialMapSlot makeMapSlotColor(const MtlParamReader& reader, const Rgb& value, Texmap* texmap, const bool mapEnabled,
                                 const f32 level, const f32 amount) {
    // The switch goes both into the map conversion and into the slot itself. A null texture gives
    // an empty map, which leaves the slot with its constant.
    return MaterialMapSlot(value, reader.factory.convertMap(texmap, reader.node, mapEnabled), mapEnabled, level, true,
                           amount);
}

MaterialMapSlot constantSlot(const Rgb& value, const f32 level) {
    return MaterialMapSlot(value, nullptr, true, level, true, 1.f);
}

void setNondirectionalDirectMaterial(const NativeMtlData& data, RaySwitcherMtlData& rays) {
    const EmissionData emission = data.get(data.emission);
    // Either a profile or a positive directionality is enough to go on; with neither, `rays` is
    // left untouched.
    if (emission.get(emission.profile) == nullptr && emission.get(emission.directionality) <= 0.f) {
        return;
    }
    SharedPtr<NativeMtlHandle> copy = makeShared<NativeMtlHandle>();
    // The edits below are made on a separate handle, so the original keeps its directional
    // emission for the other rays.
    copy->data().assign(data);
    NativeMtlData& copied = copy->data();
    commitGroup(copied, copied.emission, [](EmissionData& e) {
        e.set(e.directionality, 0.f);
        e.set(e.profile, SharedPtr<Entity>());
        // The copy is there to be seen; without this switch it could add light on top of the
        // original emitter.
        e.set(e.noLightEmission, true);
    });
    rays.set(rays.directMaterial, SharedPtr<IMaterialHandle>(std::move(copy)));
}

ColorOrMap makeColorOrMap(const Rgb& colour, SharedPtr<IMap>&& map, const bool enabled) {
    ColorOrMap value(colour);
    value.map = std::move(map);
    value.enabled = enabled;
    return value;
}

ScalarSlot makeScalarSlot(const ColorOrMap& value) {
    ScalarSlot slot;
    slot.color = RgbAlpha{Rgb(value.color.r, value.color.g, value.color.b, 1.f), 1.f};
    // The mono value is the plain average of the channels, without luminance weights: (0.2, 0.4,
    // 0.9) gives 0.5.
    slot.mono = (value.color.r + value.color.g + value.color.b) / 3.f;
    slot.monoAlpha = 1.f;
    // A disabled map counts as no map, so the constant set above stands.
    if (value.enabled && value.map != nullptr) {
        slot.map = value.map;
        // A map that is constant everywhere is folded into numbers. Its own replacement map is
        // taken over as well, which is null for a BlinnToGgxMap, so no evaluation remains.
        if (Optional<PreparedColorOrMap> constant = slot.map->getConstantValue()) {
            slot.color = constant->color;
            slot.mono = constant->mono;
            slot.monoAlpha = constant->monoAlpha;
            slot.map = constant->map;
        }
    }
    // Callers run the map's evaluation methods directly, so a map that survives the folding must
    // be prepared before the slot is returned.
    if (slot.map != nullptr) {
        slot.map->ensurePrepared();
    }
    return slot;
}

BumpData buildBumpData(const MtlParamReader& reader, Texmap* texmap, const bool enabled, const f32 intensity) {
    BumpData bump;
    bump.set(bump.intensity, intensity);
    bump.set(bump.enabled, enabled);
    MaterialMapSlot slot = makeMapSlot(reader, 0.f, texmap, enabled, 1.f, 1.f);
    // With no converted map the group's map stays unset, rather than holding an empty
    // colour-or-map. The inner flag can be true because the group carries the real switch in
    // `enabled`.
    if (slot.map != nullptr) {
        bump.set(bump.map, Optional<ColorOrMap>(makeColorOrMap(Rgb(0.f, 0.f, 0.f, 0.f), std::move(slot.map), true)));
    }
    return bump;
}

BumpData readBumpData(const MtlParamReader& reader, const ParamID amount, const ParamID on, const ParamID map) {
    // An amount of 2 becomes an intensity of 0.5. Amount, switch and map are read at the same
    // time, so animated values match.
    const f32 intensity = readPblockFloat(reader.paramBlock, amount, reader.time()) * 0.25f;
    const bool enabled = readPblockInt(reader.paramBlock, on, reader.time());
    return buildBumpData(reader, readPblockTexmap(reader.paramBlock, map, reader.time()), enabled, intensity);
}

} // namespace Tulmar::Vantor
