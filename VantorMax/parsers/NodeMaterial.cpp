/*
 * Turns each material slot of a node into a render-core material and its displacement, sharing
 * results between matching states through a sharded cache. A node record first picks its material;
 * then the slots are walked, the override is applied, and the state built for each slot serves as
 * the cache key. On a miss the callback converts outside the shard's lock. The thread that placed
 * the entry then publishes or withdraws it, which wakes the threads waiting on that shard.
 */
#include "VantorMax/parsers/NodeMaterial.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RenderedMaterial.h"
#include "VantorMax/parsers/MaterialFactory.h"
#include "VantorMax/parsers/ParserSettings.h"
#include "VantorMax/parsers/SceneParser.h"

#include <algorithm>
#include <cstdint>

namespace Tulmar::Vantor {

namespace {

/// The render core warns about emitting materials on displaced meshes.
constexpr i32 DISPLACED_LIGHT_MATERIAL_SETTING = 998;
constexpr i32 DISPLACED_LIGHT_MATERIAL_MESSAGE = 82;

} // namespace

MaterialCache::Shard& MaterialCache::shardOf(const MtlState& state) {
    // States of one key share their source; sources are distinct objects, so their addresses spread.
    static_assert(SHARD_COUNT == 64, "the shard index is the top six bits");
    // The product wraps modulo 2^64 and carries the address bits into the top six, so the index is
    // 0 to 63 and needs no range check.
    const u64 mixed = (u64(reinterpret_cast<uintptr_t>(state.source.pointer())) >> 4) * 0x9e3779b97f4a7c15ull;
    return mShards[size_t(mixed >> 58)];
}

// Walks the entries of the state's key from the oldest on, so the earliest one within tolerance
// wins. Without a match the walk stops just past the key's last entry; as the insertion hint, that
// position keeps the entries in the order they were placed.
MaterialCache::Found MaterialCache::find(Entries& entries, const MtlState& state) {
    Entries::iterator entry = entries.lower_bound(state);
    for (; entry != entries.end() && !ExactLess()(state, entry->first); ++entry) {
        if (levelsNear(entry->first.displacement, state.displacement)) {
            return Found{entry, entry};
        }
    }
    return Found{entries.end(), entry};
}

// `placed` is still valid here although other threads may have changed the map meanwhile: a
// multimap keeps its iterators when other entries come or go. Waiting threads test `ready` under
// the same mutex, so they cannot miss the change.
void MaterialCache::publish(Shard& shard, const Entries::iterator placed, const NodeMaterial& material) {
    {
        const std::lock_guard lock(shard.mutex);
        placed->second.material = material;
        placed->second.ready = true;
    }
    shard.settled.notify_all();
}

// The woken threads search again; the first to find no match places its own entry and converts.
void MaterialCache::withdraw(Shard& shard, const Entries::iterator placed) {
    {
        const std::lock_guard lock(shard.mutex);
        shard.entries.erase(placed);
    }
    shard.settled.notify_all();
}

// No conversion may be running: its thread still holds an iterator to its entry, which this would
// leave dangling.
void MaterialCache::clear() {
    for (Shard& shard : mShards) {
        const std::lock_guard lock(shard.mutex);
        shard.entries.clear();
    }
}

void SceneParser::convertNodeMaterial(Mtl* material, INode* node, const InstanceDetails* instance,
                                      MaterialLists& lists) {
    const TimeValue t = time();
    Mtl* override = nullptr;
    if (mParams.overrideMaterial != nullptr) {
        const bool listed =
            std::find(mParams.overrideNodes.begin(), mParams.overrideNodes.end(), node) != mParams.overrideNodes.end();
        // With A alone in the list, including overrides only A and excluding overrides every node
        // but A. An empty including list overrides nothing.
        if (listed == mParams.overrideNodesInclude) {
            override = resolveRenderedMtl(mParams.overrideMaterial, t);
        }
    }
    // A missing material, or a multi-material without sub-materials, still counts as one slot.
    const i32 slots = material != nullptr && material->IsMultiMtl() ? std::max(1, material->NumSubMtls()) : 1;
    const Optional<Rgb> instanceColour = instance != nullptr ? Optional<Rgb>(instance->wireColor) : NONE;
    for (i32 slot = 0; slot < slots; ++slot) {
        Mtl* const own = getSlotMaterial(material, slot, t);
        Mtl* converted = own;
        if (override != nullptr && !isPreservedUnderOverride(mParams, own)) {
            converted = override->IsMultiMtl() ? getSlotMaterial(override, slot, t) : override;
        }
        // With displacement preserved, the slot's own material still supplies it even where the
        // override replaces the look.
        const MtlState state = buildNodeDisplacement(node, converted, mParams.preserveDisplacement ? own : converted,
                                                     instanceColour, t, mDisplacementCache);
        lists.states.push(state);
        // The callback must not ask the cache for this same state again, or the thread would wait
        // for itself.
        NodeMaterial found = mMaterialCache.findOrConvert(state, [&] {
            Optional<Rgb> colour = instanceColour;
            // Zero colour applies when exactly one of the node's material and the converted one is
            // null, as for a bare node under an override.
            if (!colour && ((node->GetMtl() == nullptr) != (converted == nullptr))) {
                colour = Rgb(0.f, 0.f, 0.f, 0.f);
            }
            NodeMaterial result;
            result.handle =
                MaterialFactory(mParams, *mapConverter()).convertMaterial(converted, state.visibility, node, colour);
            result.displacement = displacementData(state.displacement, *mapConverter(), node);
            if (state.displacement.map != nullptr && result.handle->hasEmission() &&
                readParserSetting(mParams.getSettings(), DISPLACED_LIGHT_MATERIAL_SETTING, false, 0).asBool()) {
                logObjectWarning(node, DISPLACED_LIGHT_MATERIAL_MESSAGE,
                                 u"Light material might give wrong results when being applied on mesh that uses 2.5D "
                                 u"displacement.",
                                 u"Select object");
            }
            return result;
        });
        // The cache returned a copy, so moving out of it leaves the cached entry intact.
        lists.handles.push(std::move(found.handle));
        lists.displacement.push(std::move(found.displacement));
    }
}

// Without a map the data stays as constructed. The vector scale applies to the upper level only:
// levels 0.5 and 2 with a scale of 3 give 0.5 and 6.
DisplacementData displacementData(const DisplacementSettings& settings, TexmapToIMapConverter& converter, INode* node) {
    DisplacementData data;
    if (settings.map == nullptr) {
        return data;
    }
    data.set(data.map, converter.convert(settings.map, node, true));
    data.set(data.minLevel, settings.minLevel);
    data.set(data.maxLevel, settings.maxLevel * settings.vectorScale);
    data.set(data.waterLevel, settings.waterLevel);
    data.set(data.coreFlagA, settings.coreFlagA);
    data.set(data.coreFlagB, settings.coreFlagB);
    data.set(data.vectorFlag, settings.vectorFlag);
    data.set(data.vectorMode, settings.vectorMode);
    data.set(data.uvChannel, settings.uvChannel);
    if (settings.hasSizeOverride) {
        data.set(data.sizeOverride, Optional<f32>(settings.size));
    }
    return data;
}

void SceneParser::convertNodeRecordMaterial(const ParsedNode& entry, MaterialLists& lists) {
    // An instance's material is taken even when it is null; the node's own does not replace it.
    Mtl* const material = entry.instance ? entry.instance->material : entry.node->GetMtl();
    convertNodeMaterial(resolveRenderedMtl(material, time()), entry.node, entry.instance ? &*entry.instance : nullptr,
                        lists);
}

} // namespace Tulmar::Vantor
