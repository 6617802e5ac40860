#pragma once

#include "maxsdk/Strings.h"

#include <memory>
#include <vector>

/// One undoable change. The hold owns it once Put.
class RestoreObj {
public:
    virtual ~RestoreObj() = default;
    /// Puts the state back; `isUndo` is TRUE for a user undo.
    virtual void Restore(int isUndo) = 0;
    virtual void Redo() = 0;
    virtual int Size() { return 1; }
    virtual void EndHold() {}
    virtual MSTR Description() { return MSTR(L"---"); }
};

/// The undo system. Records Put between Begin and Accept form one undo entry, labelled by Accept;
/// nested Begin/Accept pairs merge into the outer entry.
class Hold {
public:
    void Begin();
    /// Takes ownership; discarded at once when nothing is being held.
    void Put(RestoreObj* record);
    void Accept(const MCHAR* label);
    /// Undoes the records of the open hold and discards them.
    void Cancel();
    bool Holding() const { return mLevel > 0 && mSuspended == 0; }
    void Suspend() { ++mSuspended; }
    void Resume() {
        if (mSuspended > 0) {
            --mSuspended;
        }
    }
    bool IsSuspended() const { return mSuspended > 0; }

    // Driven by the host or a test, as a user's undo and redo.
    bool Undo();
    bool Redo();
    /// The labels of the undo entries, oldest first.
    std::vector<MSTR> UndoLabels() const;
    int RedoCount() const { return int(mRedo.size()); }
    /// Forgets every entry (a new scene).
    void Reset();

private:
    struct Entry {
        MSTR label;
        std::vector<std::unique_ptr<RestoreObj>> records;
    };
    int mLevel = 0;
    int mSuspended = 0;
    std::vector<std::unique_ptr<RestoreObj>> mOpen;
    std::vector<Entry> mUndo;
    std::vector<Entry> mRedo;
};

extern Hold theHold;

/// Animate mode: keys are set while it is on and not suspended.
void AnimateOn();
void AnimateOff();
BOOL Animating();
void SuspendAnimate();
void ResumeAnimate();

/// Suspends, for its life or until Resume, the chosen kinds of recording. Only undo and animate
/// have an effect here; the other switches are kept for the record.
class SuspendAll {
public:
    SuspendAll(BOOL holdSuspend = FALSE, BOOL macroRecorder = FALSE, BOOL animateSuspend = FALSE,
               BOOL setKeyModeSuspend = FALSE, BOOL autoBackupSuspend = FALSE, BOOL xrefSuspend = FALSE,
               BOOL refMsgSuspend = FALSE);
    SuspendAll(const SuspendAll&) = delete;
    SuspendAll& operator=(const SuspendAll&) = delete;
    ~SuspendAll() { Resume(); }
    void Resume();
    BOOL Suspended(int which) const { return mSwitches[which]; }

private:
    BOOL mSwitches[7];
    bool mActive = true;
};
