/*
 * A reader-writer lock that spreads its reader counts over several slots, so that readers on
 * different threads seldom share a counter. A reader counts itself in and then looks for a writer;
 * a writer raises mWriting and then looks for readers. Both orders are sequentially consistent, so
 * at least one side sees the other and backs off or waits.
 */
#include "tulmar/thread/Locks.h"

#include <thread>

namespace Tulmar {

i32 ReaderWriterLock::threadSlot() {
    static std::atomic<i32> next{0};
    // Slots are dealt out in turn and shared once there are more than SLOTS threads, which works
    // because each slot holds a count.
    thread_local const i32 slot = next.fetch_add(1, std::memory_order_relaxed) % SLOTS;
    return slot;
}

bool ReaderWriterLock::anyReader() const {
    for (const Slot& slot : mSlots) {
        if (slot.readers.load(std::memory_order_seq_cst) != 0) {
            return true;
        }
    }
    return false;
}

bool ReaderWriterLock::tryLockRead() {
    std::atomic<i32>& readers = mSlots[threadSlot()].readers;
    readers.fetch_add(1, std::memory_order_seq_cst);
    if (!mWriting.load(std::memory_order_seq_cst)) {
        return true;
    }
    // Taken back at once, since the writer waits until every slot is zero.
    readers.fetch_sub(1, std::memory_order_release);
    return false;
}

void ReaderWriterLock::lockRead() {
    while (!tryLockRead()) {
        while (mWriting.load(std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }
}

void ReaderWriterLock::unlockRead() {
    // Must run on the thread that locked, because the slot is found from the calling thread.
    mSlots[threadSlot()].readers.fetch_sub(1, std::memory_order_release);
}

void ReaderWriterLock::lockWrite() {
    mWriters.lock();
    mWriting.store(true, std::memory_order_seq_cst);
    while (anyReader()) {
        std::this_thread::yield();
    }
}

bool ReaderWriterLock::tryLockWrite() {
    if (!mWriters.try_lock()) {
        return false;
    }
    mWriting.store(true, std::memory_order_seq_cst);
    if (anyReader()) {
        mWriting.store(false, std::memory_order_release);
        mWriters.unlock();
        return false;
    }
    return true;
}

void ReaderWriterLock::unlockWrite() {
    mWriting.store(false, std::memory_order_release);
    mWriters.unlock();
}

} // namespace Tulmar
