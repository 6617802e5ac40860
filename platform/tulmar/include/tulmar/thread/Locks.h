#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Types.h"

#include <atomic>
#include <mutex>

namespace Tulmar {

/// A mutex that one thread holds at a time; locking it again from the holding thread deadlocks.
class SimpleLock : public Noncopyable {
public:
    void lock() { mMutex.lock(); }
    bool tryLock() { return mMutex.try_lock(); }
    void unlock() { mMutex.unlock(); }

private:
    std::mutex mMutex;
};

/// A mutex that the holding thread may lock again; it is free after as many unlocks.
class RecursiveLock : public Noncopyable {
public:
    void lock() { mMutex.lock(); }
    bool tryLock() { return mMutex.try_lock(); }
    void unlock() { mMutex.unlock(); }

private:
    std::recursive_mutex mMutex;
};

/// Many readers or one writer. Readers count themselves in one of several slots of their own cache
/// line (a thread always uses the same slot), so that readers on many threads do not contend with
/// each other; a writer excludes new readers and waits until every slot is empty. Neither kind may
/// be taken again by a thread that holds the lock.
class ReaderWriterLock : public Noncopyable {
public:
    void lockRead();
    bool tryLockRead();
    void unlockRead();
    void lockWrite();
    bool tryLockWrite();
    void unlockWrite();

private:
    static constexpr i32 SLOTS = 32;
    struct alignas(64) Slot {
        std::atomic<i32> readers{0};
    };
    /// The slot of the calling thread.
    static i32 threadSlot();
    bool anyReader() const;

    Slot mSlots[SLOTS];
    std::atomic<bool> mWriting{false};
    std::mutex mWriters;
};

/// Holds a SimpleLock or RecursiveLock for its scope.
template <typename Lock> class LockGuard : public Noncopyable {
public:
    explicit LockGuard(Lock& lock)
        : mLock(lock) {
        mLock.lock();
    }
    ~LockGuard() { mLock.unlock(); }

private:
    Lock& mLock;
};

/// Holds a ReaderWriterLock for reading for its scope.
class ReadLockGuard : public Noncopyable {
public:
    explicit ReadLockGuard(ReaderWriterLock& lock)
        : mLock(lock) {
        mLock.lockRead();
    }
    ~ReadLockGuard() { mLock.unlockRead(); }

private:
    ReaderWriterLock& mLock;
};

/// Holds a ReaderWriterLock for writing for its scope.
class WriteLockGuard : public Noncopyable {
public:
    explicit WriteLockGuard(ReaderWriterLock& lock)
        : mLock(lock) {
        mLock.lockWrite();
    }
    ~WriteLockGuard() { mLock.unlockWrite(); }

private:
    ReaderWriterLock& mLock;
};

} // namespace Tulmar
