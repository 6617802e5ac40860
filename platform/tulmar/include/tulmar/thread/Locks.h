#pragma once

#include "tulmar/core/Base.h"

#include <mutex>
#include <shared_mutex>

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

/// Many readers or one writer.
class ReaderWriterLock : public Noncopyable {
public:
    void lockRead() { mMutex.lock_shared(); }
    bool tryLockRead() { return mMutex.try_lock_shared(); }
    void unlockRead() { mMutex.unlock_shared(); }
    void lockWrite() { mMutex.lock(); }
    bool tryLockWrite() { return mMutex.try_lock(); }
    void unlockWrite() { mMutex.unlock(); }

private:
    std::shared_mutex mMutex;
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
