#pragma once

#include "max.h"

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// One undo record for a whole table parameter of a parameter block. It keeps a snapshot of the
/// table; undo and redo swap the table between the snapshot and the contents it had at that moment,
/// so an edit made of many table calls becomes one undo step.
///
/// `Value` is what the block holds per element (int, float or INode*), `Stored` what the record
/// keeps (nodes are kept by handle, so a node deleted meanwhile restores as an empty entry).
template <typename Value, typename Stored> class TabRestoreObj : public RestoreObj {
public:
    /// Takes the snapshot at once.
    TabRestoreObj(IParamBlock2* block, ParamID id);

    void Restore(int isUndo) override;
    void Redo() override;
    /// Bytes the record holds: 4 per reserved element plus its own 64.
    int Size() override { return 4 * mValues.capacity() + 64; }

private:
    Stack<Stored> snapshot() const;
    void apply(const Stack<Stored>& values);

    IParamBlock2* mBlock;
    ParamID mId;
    bool mUndone = false;
    Stack<Stored> mValues;
};

/// A record for the table parameter `id` of `block`, on the host's heap, chosen by the parameter's
/// type: an integer, float or node table. Any other type is a broken invariant and stops.
RestoreObj* createTabRestoreObj(IParamBlock2* block, ParamID id);

/// Files an edit of several table parameters as one labelled undo step. The constructor snapshots
/// each table and suspends the hold, so the block records nothing of its own while the caller
/// edits. Then: `resume`, and when something changed `commit`; `close` (also run by the destructor,
/// e.g. when an exception leaves the edit) ends the step. Without a commit no step is filed.
class TabEditUndoScope {
public:
    /// Tables given co-parameters first, the node table last. Stops (before the hold is begun)
    /// when one of them is not an integer, float or node table.
    TabEditUndoScope(String label, IParamBlock2* block, const Stack<ParamID>& ids);
    TabEditUndoScope(const TabEditUndoScope&) = delete;
    TabEditUndoScope& operator=(const TabEditUndoScope&) = delete;
    ~TabEditUndoScope();

    void resume();
    /// Hands every record to the hold, which owns them from now on.
    void commit();
    /// Accepts the hold under the label and drops the records not committed. Runs once.
    void close();

private:
    String mLabel;
    Stack<RestoreObj*> mRecords;
    bool mResumed = false;
    bool mClosed = false;
};

} // namespace Tulmar::Vantor
