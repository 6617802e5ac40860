/*
 * Stores a copy of each line, message and event it receives, and returns copies of the three
 * lists. One lock covers them, so tests may read while other threads log.
 */
#pragma once

#include "tulmar/thread/Locks.h"
#include "vantor/render/Logger.h"

namespace Tulmar::Vantor::Testing {

/// Keeps everything it is told, for tests to read.
class RecordingLogger final : public ILogger {
public:
    void logText(const LogLine& line) override {
        LockGuard guard(mLock);
        mLines.push(line);
    }
    void logMessage(const LogMessage& message) override {
        LockGuard guard(mLock);
        // The fifth field is left empty, so tests cannot read it from here.
        mMessages.push({message.text, message.isError, message.id, message.helpLink, {}, message.flag});
    }
    void notify(const i32 event) override {
        LockGuard guard(mLock);
        mEvents.push(event);
    }

    // The copy is made before the guard is released.
    Stack<LogLine> lines() const {
        LockGuard guard(mLock);
        return mLines;
    }
    Stack<LogMessage> messages() const {
        LockGuard guard(mLock);
        return mMessages;
    }
    Stack<i32> events() const {
        LockGuard guard(mLock);
        return mEvents;
    }

private:
    mutable SimpleLock mLock;
    Stack<LogLine> mLines;
    Stack<LogMessage> mMessages;
    Stack<i32> mEvents;
};

} // namespace Tulmar::Vantor::Testing
