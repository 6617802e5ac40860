#pragma once

#include "VantorMax/parsers/MtlState.h"

#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"
#include "vantor/scene/MaterialHandle.h"

#include <map>

namespace Tulmar::Vantor {

/// The render-core materials converted during one render, by material state: nodes whose states are equal share
/// one converted material. Not locked: the scene parser's material lock guards it.
class MaterialCache {
public:
    struct Entry {
        MtlState state;
        SharedPtr<IMaterialHandle> handle;
    };
    /// The materials cached under `state`'s exact key (made empty when new), found with one look-up: `find` in
    /// them, and on a miss `insert` into the same place.
    Stack<Entry>& entriesOf(const MtlState& state) { return mEntries[state]; }
    /// The material of `entries` whose levels match `state`, or null.
    static SharedPtr<IMaterialHandle> find(const Stack<Entry>& entries, const MtlState& state);
    static void insert(Stack<Entry>& entries, const MtlState& state, SharedPtr<IMaterialHandle> handle);
    void clear() { mEntries.clear(); }

private:
    struct ExactLess {
        bool operator()(const MtlState& a, const MtlState& b) const { return exactStateLess(a, b); }
    };
    /// Keyed by the exactly compared fields; the tolerant levels are matched within a key's entries.
    std::map<MtlState, Stack<Entry>, ExactLess> mEntries;
};

} // namespace Tulmar::Vantor
