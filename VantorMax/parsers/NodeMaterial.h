#pragma once

#include "VantorMax/parsers/MtlState.h"

#include "tulmar/core/SharedPtr.h"
#include "vantor/scene/MaterialData.h"
#include "vantor/scene/MaterialHandle.h"

#include <array>
#include <cstdint>
#include <condition_variable>
#include <map>
#include <mutex>

namespace Tulmar::Vantor {

/// What one material slot of a node converts to: the render-core material and the displacement of the slot's
/// mesh faces.
struct NodeMaterial {
    SharedPtr<IMaterialHandle> handle;
    DisplacementData displacement;
};

/// The render-core materials converted during one render, by material state: nodes whose states are equal share
/// one converted material. Conversion workers use it at once: the states are spread over shards by their source,
/// each shard with a lock of its own that is held only to find or place an entry. A material converts outside
/// the locks; a thread that finds its state still converting on another thread waits for that one, so that each
/// state converts once.
class MaterialCache {
public:
    /// The material cached for `state`, or the one `convert()` makes, which is then cached. A conversion that
    /// throws leaves no entry: the exception goes to its caller, and a thread that waited for it converts anew.
    template <typename Convert> NodeMaterial findOrConvert(const MtlState& state, Convert&& convert);
    void clear();

private:
    struct ExactLess {
        bool operator()(const MtlState& a, const MtlState& b) const {
            // The sources tell most states apart; only states of one source need the other fields.
            const uintptr_t first = reinterpret_cast<uintptr_t>(a.source.pointer());
            const uintptr_t second = reinterpret_cast<uintptr_t>(b.source.pointer());
            return first != second ? first < second : exactStateLess(a, b);
        }
    };
    struct Slot {
        NodeMaterial material;
        /// False while the thread that placed the entry converts its material.
        bool ready = false;
    };
    /// Keyed by the exactly compared fields; the tolerant levels are matched within a key's entries, in the order
    /// they were placed.
    using Entries = std::multimap<MtlState, Slot, ExactLess>;
    /// A cache line or more each: workers that lock neighbouring shards do not contend for one line.
    struct alignas(64) Shard {
        std::mutex mutex;
        /// Told whenever an entry of the shard became ready or was withdrawn.
        std::condition_variable settled;
        Entries entries;
    };
    static constexpr i32 SHARD_COUNT = 64;

    Shard& shardOf(const MtlState& state);
    struct Found {
        /// The entry whose levels match `state`'s, or the end.
        Entries::iterator entry;
        /// Where an entry for the state goes: after the others of its key.
        Entries::iterator place;
    };
    /// One descent of the tree; the caller holds the shard's lock.
    static Found find(Entries& entries, const MtlState& state);
    static void publish(Shard& shard, Entries::iterator placed, const NodeMaterial& material);
    static void withdraw(Shard& shard, Entries::iterator placed);

    std::array<Shard, SHARD_COUNT> mShards;
};

template <typename Convert> NodeMaterial MaterialCache::findOrConvert(const MtlState& state, Convert&& convert) {
    Shard& shard = shardOf(state);
    Entries::iterator placed;
    {
        std::unique_lock lock(shard.mutex);
        Found found = find(shard.entries, state);
        for (; found.entry != shard.entries.end(); found = find(shard.entries, state)) {
            if (found.entry->second.ready) {
                return found.entry->second.material;
            }
            shard.settled.wait(lock);
        }
        placed = shard.entries.emplace_hint(found.place, state, Slot());
    }
    try {
        NodeMaterial material = convert();
        publish(shard, placed, material);
        return material;
    } catch (...) {
        withdraw(shard, placed);
        throw;
    }
}

} // namespace Tulmar::Vantor
