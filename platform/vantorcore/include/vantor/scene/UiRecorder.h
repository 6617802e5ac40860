#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/String.h"
#include "tulmar/thread/Locks.h"

namespace Tulmar::Vantor {

/// The render core's windows are not shown in this build: each one records what it is asked to do here, one
/// line per call, so that tests can check what the host asked for. Safe from any thread.
class UiRecorder : public Noncopyable {
public:
    static UiRecorder& instance();

    void record(const String& line);
    Stack<String> lines() const;
    void clear();

private:
    UiRecorder() = default;

    mutable SimpleLock mLock;
    Stack<String> mLines;
};

} // namespace Tulmar::Vantor
