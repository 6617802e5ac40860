#pragma once

// How a toolbar's layout changes between releases, so that buttons added later reach users' toolbars without
// undoing their own changes.

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/io/Path.h"

namespace Tulmar {

class IToolbarLayoutVersioning {
public:
    /// The layout being built while the changes between two versions are replayed.
    class IJournal {
    public:
        virtual ~IJournal() = default;
        /// Inserts `actionId` at `position` (none: at the end); true when the id was not added before.
        virtual bool addItem(i32 actionId, Optional<i32> position) = 0;
        /// The index of the first item with `actionId`.
        virtual Optional<i32> findItem(i32 actionId) const = 0;
    };

    virtual ~IToolbarLayoutVersioning() = default;
    virtual i32 getFirstVersion() const = 0;
    virtual i32 getCurrentVersion() const = 0;
    /// Tells `journal` the items that the versions after `fromVersion` up to `toVersion` added.
    virtual void describeChanges(i32 fromVersion, i32 toVersion, IJournal& journal) const = 0;
};

/// Where a toolbar keeps its layout and the version that layout was last brought up to.
class IToolbarSaveCallbacks {
public:
    virtual ~IToolbarSaveCallbacks() = default;
    /// None when no known version was saved.
    virtual Optional<i32> loadSavedVersion() = 0;
    virtual void saveVersion(i32 version) = 0;
    virtual Io::Path getLayoutDirectory() = 0;
};

/// The layout of one version (`baseline`), the layout of the current version (`items`) and the ids added between.
class ToolbarJournal final : public IToolbarLayoutVersioning::IJournal {
public:
    /// Replays the changes from the first version up to `startVersion` as the baseline, then up to the current one.
    ToolbarJournal(const IToolbarLayoutVersioning& versioning, i32 startVersion);

    bool addItem(i32 actionId, Optional<i32> position) override;
    Optional<i32> findItem(i32 actionId) const override;

    const Stack<i32>& baseline() const { return mBaseline; }
    const Stack<i32>& items() const { return mItems; }
    bool wasAdded(i32 actionId) const;

private:
    Stack<i32> mBaseline;
    Stack<i32> mItems;
    /// Ascending.
    Stack<i32> mAdded;
};

} // namespace Tulmar
