/*
 * Replays a toolbar's version history in two passes through one journal, so that buttons added
 * since the user's version can be told from older ones.
 */
#include "VantorMax/tools/ToolbarLayoutVersioning.h"

#include <algorithm>

namespace Tulmar {

ToolbarJournal::ToolbarJournal(const IToolbarLayoutVersioning& versioning, const i32 startVersion) {
    versioning.describeChanges(versioning.getFirstVersion(), startVersion, *this);
    mBaseline = mItems;
    // Forgets the ids of the first pass, while `mItems` carries on growing from the baseline.
    mAdded = Stack<i32>();
    versioning.describeChanges(startVersion, versioning.getCurrentVersion(), *this);
}

bool ToolbarJournal::addItem(const i32 actionId, const Optional<i32> position) {
    // With 3 items, position 9 becomes 3 and -1 becomes 0.
    const i32 at = position ? std::clamp(*position, 0, mItems.size()) : mItems.size();
    mItems.insert(at, actionId);
    const i32* const found = std::lower_bound(mAdded.begin(), mAdded.end(), actionId);
    if (found != mAdded.end() && *found == actionId) {
        return false;
    }
    // Inserting at the lower bound keeps the ids ascending, which `wasAdded` needs for its binary
    // search.
    mAdded.insert(i32(found - mAdded.begin()), actionId);
    return true;
}

Optional<i32> ToolbarJournal::findItem(const i32 actionId) const {
    const i32* const found = std::find(mItems.begin(), mItems.end(), actionId);
    return found != mItems.end() ? Optional<i32>(i32(found - mItems.begin())) : std::nullopt;
}

bool ToolbarJournal::wasAdded(const i32 actionId) const {
    return std::binary_search(mAdded.begin(), mAdded.end(), actionId);
}

} // namespace Tulmar
