/*
 * Blocks each caller of pass until open has been called; the gate never closes again, so a later
 * pass returns at once.
 */
#pragma once

#include <condition_variable>
#include <mutex>

// Holds threads until the test opens it.
class Gate {
public:
    void open() {
        {
            std::lock_guard lock(mMutex);
            mOpen = true;
        }
        mCondition.notify_all();
    }
    void pass() {
        std::unique_lock lock(mMutex);
        mCondition.wait(lock, [this] { return mOpen; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mCondition;
    bool mOpen = false;
};
