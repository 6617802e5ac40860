#include "maxsdk/Hold.h"

#include "maxsdk/MainThread.h"

#include <algorithm>

Hold theHold;

void Hold::Begin() {
    MaxStandIn::requireMainThread("theHold.Begin");
    ++mLevel;
}

void Hold::Put(RestoreObj* record) {
    MaxStandIn::requireMainThread("theHold.Put");
    std::unique_ptr<RestoreObj> owned(record);
    if (owned && Holding()) {
        mOpen.push_back(std::move(owned));
    }
}

void Hold::Accept(const MCHAR* label) {
    if (mLevel == 0) {
        return;
    }
    if (--mLevel > 0 || mOpen.empty()) {
        return;
    }
    for (auto& record : mOpen) {
        record->EndHold();
    }
    mUndo.push_back(Entry{MSTR(label), std::move(mOpen)});
    mOpen.clear();
    mRedo.clear();
}

void Hold::Cancel() {
    if (mLevel == 0) {
        return;
    }
    mLevel = 0;
    std::vector<std::unique_ptr<RestoreObj>> records = std::move(mOpen);
    mOpen.clear();
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        (*it)->Restore(FALSE);
    }
}

bool Hold::Undo() {
    if (mUndo.empty()) {
        return false;
    }
    Entry entry = std::move(mUndo.back());
    mUndo.pop_back();
    ++mSuspended; // restoring must not record new changes
    for (auto it = entry.records.rbegin(); it != entry.records.rend(); ++it) {
        (*it)->Restore(TRUE);
    }
    --mSuspended;
    mRedo.push_back(std::move(entry));
    return true;
}

bool Hold::Redo() {
    if (mRedo.empty()) {
        return false;
    }
    Entry entry = std::move(mRedo.back());
    mRedo.pop_back();
    ++mSuspended;
    for (auto& record : entry.records) {
        record->Redo();
    }
    --mSuspended;
    mUndo.push_back(std::move(entry));
    return true;
}

std::vector<MSTR> Hold::UndoLabels() const {
    std::vector<MSTR> labels;
    for (const Entry& entry : mUndo) {
        labels.push_back(entry.label);
    }
    return labels;
}

void Hold::Reset() {
    mLevel = 0;
    mSuspended = 0;
    mOpen.clear();
    mUndo.clear();
    mRedo.clear();
}

namespace {
bool animateMode = false;
int animateSuspended = 0;
} // namespace

void AnimateOn() {
    animateMode = true;
}

void AnimateOff() {
    animateMode = false;
}

BOOL Animating() {
    return animateMode && animateSuspended == 0;
}

void SuspendAnimate() {
    ++animateSuspended;
}

void ResumeAnimate() {
    animateSuspended = std::max(0, animateSuspended - 1);
}

SuspendAll::SuspendAll(const BOOL holdSuspend, const BOOL macroRecorder, const BOOL animateSuspend,
                       const BOOL setKeyModeSuspend, const BOOL autoBackupSuspend, const BOOL xrefSuspend,
                       const BOOL refMsgSuspend)
    : mSwitches{holdSuspend,       macroRecorder, animateSuspend, setKeyModeSuspend,
                autoBackupSuspend, xrefSuspend,   refMsgSuspend} {
    if (holdSuspend) {
        theHold.Suspend();
    }
    if (animateSuspend) {
        SuspendAnimate();
    }
}

void SuspendAll::Resume() {
    if (!mActive) {
        return;
    }
    mActive = false;
    if (mSwitches[0]) {
        theHold.Resume();
    }
    if (mSwitches[2]) {
        ResumeAnimate();
    }
}
