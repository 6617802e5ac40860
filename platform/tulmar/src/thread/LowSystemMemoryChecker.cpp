/*
 * Watches system memory from a thread of its own and calls back when it turns low. The loop wakes
 * after each period or when checkNow asks, takes a reading from the probe or from /proc/meminfo,
 * and calls back only on the change from not low to low. Requests are numbered: checkNow raises
 * mRequested and sleeps until mCompleted has caught up. The mutex is released while the probe and
 * the callback run.
 */
#include "tulmar/thread/LowSystemMemoryChecker.h"

#include "ReportException.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/ThisThread.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace Tulmar {

LowSystemMemoryChecker::LowSystemMemoryChecker(const i64 periodMs)
    : mPeriodMs(std::max<i64>(periodMs, 1)) {}

LowSystemMemoryChecker::~LowSystemMemoryChecker() {
    stop();
}

void LowSystemMemoryChecker::start(Function<void()> onLowMemory) {
    // An earlier thread must be joined first: assigning to a joinable std::thread terminates the
    // process.
    stop();
    {
        std::lock_guard lock(mMutex);
        mCallback = std::move(onLowMemory);
        mStopping = false;
        mRunning = true;
    }
    mThread = std::thread([this] { loop(); });
}

void LowSystemMemoryChecker::stop() {
    if (!mThread.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mThread.join();
    // Declared outside the locked block, so that the callback's captures are destroyed without the
    // lock.
    Function<void()> callback;
    {
        std::lock_guard lock(mMutex);
        std::swap(callback, mCallback);
        mRunning = false;
    }
    // Releases a checkNow whose ticket the loop left unanswered when it stopped.
    mChecked.notify_all();
}

bool LowSystemMemoryChecker::isRunning() const {
    std::lock_guard lock(mMutex);
    return mRunning;
}

void LowSystemMemoryChecker::checkNow() {
    std::unique_lock lock(mMutex);
    if (!mRunning || mStopping) {
        return;
    }
    const u64 ticket = ++mRequested;
    mWake.notify_all();
    // If mRequested was 4, the ticket is 5. A check already under way completes only 4, so this
    // waits for one that begins after the call.
    mChecked.wait(lock, [&] { return mCompleted >= ticket || mStopping; });
}

void LowSystemMemoryChecker::setProbe(Probe probe) {
    std::lock_guard lock(mMutex);
    std::swap(mProbe, probe);
}

Optional<SystemMemoryStatus> LowSystemMemoryChecker::readSystemMemory() {
    std::ifstream meminfo("/proc/meminfo");
    Optional<u64> totalKb;
    Optional<u64> availableKb;
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string key;
        u64 kb = 0;
        // Skips lines that do not hold a key followed by a number.
        if (!(fields >> key >> kb)) {
            continue;
        }
        if (key == "MemTotal:") {
            totalKb = kb;
        } else if (key == "MemAvailable:") {
            availableKb = kb;
        }
    }
    if (!totalKb || !availableKb) {
        return NONE;
    }
    // The file counts in units of 1024 bytes, so 2048 there becomes 2097152 here.
    return SystemMemoryStatus{*totalKb * 1024, *availableKb * 1024};
}

void LowSystemMemoryChecker::loop() {
    setThreadName(u"TulmarMemoryCheck");
    bool wasLow = false;
    std::unique_lock lock(mMutex);
    while (!mStopping) {
        Detail::waitFor(mWake, lock, mPeriodMs, [&] { return mStopping || mRequested != mCompleted; });
        if (mStopping) {
            break;
        }
        // Read before the lock is released: a request that arrives during the check stays
        // unanswered and brings on another round at once.
        const u64 answering = mRequested;
        const Probe probe = mProbe;
        const Function<void()> callback = mCallback;
        lock.unlock();
        try {
            const Optional<SystemMemoryStatus> status = probe ? probe() : readSystemMemory();
            if (status) {
                const bool low = status->isLow();
                if (low && !wasLow && callback) {
                    callback();
                }
                // Not reached when the callback throws, so the next low reading calls it again. A
                // round without a status leaves the old value too.
                wasLow = low;
            }
        } catch (...) {
            Detail::reportUncaughtException("the low-memory callback");
        }
        lock.lock();
        mCompleted = answering;
        mChecked.notify_all();
    }
}

} // namespace Tulmar
