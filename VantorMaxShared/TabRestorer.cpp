/*
 * Turns edits of whole table parameters into single undo steps. A scope first builds one record
 * per parameter, each copying its table, and then begins and suspends the hold. The caller edits,
 * resumes, and commits if something changed; closing accepts the hold. After that, undo and redo
 * swap the live table with the copy in the record, and nodes pass in and out of the copy as
 * handles.
 */
#include "VantorMaxShared/TabRestorer.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

namespace {

TimeValue currentTime() {
    return GetCOREInterface()->GetTime();
}

template <typename Value, typename Stored> Stored toStored(const Value value) {
    return value;
}

// A null node becomes handle 0, which `fromStored` turns back into null, so empty entries keep
// their place in the table.
template <> ULONG toStored<INode*, ULONG>(INode* const node) {
    return node ? node->GetHandle() : 0;
}

template <typename Value, typename Stored> Value fromStored(const Stored value) {
    return value;
}

template <> INode* fromStored<INode*, ULONG>(const ULONG handle) {
    return handle ? GetCOREInterface()->GetINodeByHandle(handle) : nullptr;
}

} // namespace

template <typename Value, typename Stored>
TabRestoreObj<Value, Stored>::TabRestoreObj(IParamBlock2* block, const ParamID id)
    : mBlock(block)
    , mId(id)
    , mValues(snapshot()) {}

template <typename Value, typename Stored> Stack<Stored> TabRestoreObj<Value, Stored>::snapshot() const {
    Stack<Stored> values;
    const TimeValue t = currentTime();
    const int count = mBlock->Count(mId);
    for (int i = 0; i < count; ++i) {
        Value value{};
        Interval valid = FOREVER;
        // Each element is read at the current time only, so the snapshot holds one value per entry
        // and no animation.
        mBlock->GetValue(mId, t, value, valid, i);
        values.push(toStored<Value, Stored>(value));
    }
    return values;
}

template <typename Value, typename Stored> void TabRestoreObj<Value, Stored>::apply(const Stack<Stored>& values) {
    // Emptying the table first makes the appends rebuild it in order: a snapshot of 3 entries
    // replaces a table of 5 with nothing left over.
    mBlock->SetCount(mId, 0);
    for (const Stored& stored : values) {
        Value value = fromStored<Value, Stored>(stored);
        mBlock->Append(mId, 1, &value);
    }
    if (ParamBlockDesc2* desc = mBlock->GetDesc()) {
        desc->InvalidateUI();
    }
}

template <typename Value, typename Stored> void TabRestoreObj<Value, Stored>::Restore(const int isUndo) {
    // A second undo without a redo between would swap the edited contents back in.
    if (mUndone) {
        return;
    }
    if (isUndo) {
        // The edited contents must be read before `apply` overwrites them; they become what `Redo`
        // puts back.
        Stack<Stored> current = snapshot();
        apply(mValues);
        mValues = std::move(current);
    } else {
        // The hold is being cancelled: nothing will ask for a redo.
        apply(mValues);
        mValues.clear();
    }
    mUndone = true;
}

template <typename Value, typename Stored> void TabRestoreObj<Value, Stored>::Redo() {
    if (!mUndone) {
        return;
    }
    Stack<Stored> current = snapshot();
    apply(mValues);
    mValues = std::move(current);
    mUndone = false;
}

template class TabRestoreObj<int, int>;
template class TabRestoreObj<float, float>;
template class TabRestoreObj<INode*, ULONG>;

RestoreObj* createTabRestoreObj(IParamBlock2* block, const ParamID id) {
    switch (block->GetParameterType(id)) {
    case TYPE_INT_TAB:
        return new TabRestoreObj<int, int>(block, id);
    case TYPE_FLOAT_TAB:
        return new TabRestoreObj<float, float>(block, id);
    case TYPE_INODE_TAB:
        return new TabRestoreObj<INode*, ULONG>(block, id);
    default:
        // Stops keep the file and line under which they have always been reported.
        Tulmar::Detail::throwStopException("TabRestorer", 169);
    }
}

TabEditUndoScope::TabEditUndoScope(String label, IParamBlock2* block, const Stack<ParamID>& ids)
    : mLabel(std::move(label)) {
    try {
        for (const ParamID id : ids) {
            mRecords.push(createTabRestoreObj(block, id));
        }
    } catch (...) {
        // The destructor does not run when the constructor throws, so the records already listed
        // are deleted here. The hold has not begun yet and needs no closing.
        for (RestoreObj* record : mRecords) {
            delete record;
        }
        throw;
    }
    theHold.Begin();
    theHold.Suspend();
}

TabEditUndoScope::~TabEditUndoScope() {
    close();
}

void TabEditUndoScope::resume() {
    if (!mResumed) {
        mResumed = true;
        theHold.Resume();
    }
}

void TabEditUndoScope::commit() {
    for (RestoreObj* record : mRecords) {
        theHold.Put(record);
    }
    // An emptied list keeps `close` from deleting records that the hold now owns.
    mRecords.clear();
}

void TabEditUndoScope::close() {
    if (mClosed) {
        return;
    }
    // Set before the work, so that the destructor does not accept the hold again after an explicit
    // `close`.
    mClosed = true;
    // An edit left by an exception never reached `resume`; the hold must not stay suspended.
    resume();
    theHold.Accept(mLabel.toWide().c_str());
    for (RestoreObj* record : mRecords) {
        delete record;
    }
    mRecords.clear();
    mLabel = String();
}

} // namespace Tulmar::Vantor
