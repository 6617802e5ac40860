/*
 * Tests a watcher that calls back when a chosen file changes. Callbacks run on the watcher's
 * thread, so each test counts them in a Counter and waits on it instead of sleeping. To show that
 * something was not notified, a test writes a marker file last and waits for that: events are
 * handled in order, so the earlier ones are done by then. Releasing the CallbackLifetime returned
 * by watchFile ends a registration.
 */
#include "tulmar/io/FileSystemChangeWatcher.h"

#include "TempFolder.h"
#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>

using namespace Tulmar;
using Io::Path;

namespace {

/// Counts notifications and lets the test wait for them. The bound is generous: it only ends a test that
/// would otherwise hang.
class Counter {
public:
    // Called from the watcher's thread. The count changes under the mutex that waitFor holds while
    // it tests the count, so a hit cannot slip in between that test and the start of its sleep.
    void hit() {
        const std::lock_guard lock(mMutex);
        ++mCount;
        mChanged.notify_all();
    }
    // The argument is a total since construction, not a number of further hits: after one hit,
    // waitFor(2) waits for one more and waitFor(1) returns at once. False means the time ran out.
    bool waitFor(const int count) {
        std::unique_lock lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(20), [&] { return mCount >= count; });
    }
    int count() {
        const std::lock_guard lock(mMutex);
        return mCount;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    int mCount = 0;
};

} // namespace

using Watcher = TempFolderTest;

TEST_F(Watcher, SeesWritesAndReplacementsOfTheWatchedFileOnly) {
    const Path watched = at(u"texture.png");
    writeBytes(watched, "v1");
    Io::FileSystemChangeWatcher watcher;
    Counter counter;
    Counter other;
    CallbackLifetime lifetime = watcher.watchFile(watched, [&] { counter.hit(); });
    CallbackLifetime otherLifetime = watcher.watchFile(at(u"other.png"), [&] { other.hit(); });

    writeBytes(at(u"unrelated.txt"), "x");
    writeBytes(watched, "v2");
    ASSERT_TRUE(counter.waitFor(1));

    // Editors often save by writing a new file and renaming it over the old one.
    writeBytes(at(u"texture.png.new"), "v3");
    std::filesystem::rename(at(u"texture.png.new").toStd(), watched.toStd());
    const int before = counter.count();
    // This write comes after the rename and acts as the marker for it.
    writeBytes(at(u"other.png"), "y");
    ASSERT_TRUE(other.waitFor(1));
    ASSERT_TRUE(counter.waitFor(before)); // the rename was seen before the later write
    // One hit for writing v2 and one for the rename; a lower bound lets a write be reported more
    // than once.
    EXPECT_GE(counter.count(), 2);
}

TEST_F(Watcher, ReleaseAndSuspendStopNotifications) {
    Io::FileSystemChangeWatcher watcher;
    Counter released;
    Counter kept;
    CallbackLifetime releasedLifetime = watcher.watchFile(at(u"a.txt"), [&] { released.hit(); });
    CallbackLifetime keptLifetime = watcher.watchFile(at(u"b.txt"), [&] { kept.hit(); });
    releasedLifetime.release();

    // Changes made while suspended are dropped, not queued, so kept must still be 0 after
    // resuming. The registration itself survives, as the last write to b.txt shows.
    watcher.suspend();
    EXPECT_TRUE(watcher.isSuspended());
    writeBytes(at(u"b.txt"), "dropped");
    writeBytes(at(u"a.txt"), "released");
    watcher.resume();
    EXPECT_FALSE(watcher.isSuspended());
    // A marker file written after resuming: once its notification arrives, the earlier events were handled.
    Counter marker;
    CallbackLifetime markerLifetime = watcher.watchFile(at(u"marker"), [&] { marker.hit(); });
    writeBytes(at(u"marker"), "m");
    ASSERT_TRUE(marker.waitFor(1));
    EXPECT_EQ(released.count(), 0);
    EXPECT_EQ(kept.count(), 0);

    writeBytes(at(u"b.txt"), "seen");
    EXPECT_TRUE(kept.waitFor(1));
    EXPECT_EQ(released.count(), 0);
}

TEST_F(Watcher, ACallbackThatThrowsDoesNotStopTheWatcher) {
    Io::FileSystemChangeWatcher watcher;
    Counter counter;
    CallbackLifetime throwing = watcher.watchFile(at(u"bad"), [&] {
        // The hit comes before the throw, so the test can tell that the callback ran. An exception
        // leaving the watcher's thread uncaught would end the whole program.
        counter.hit();
        throw Exception(u"listener failed");
    });
    CallbackLifetime fine = watcher.watchFile(at(u"good"), [&] { counter.hit(); });
    writeBytes(at(u"bad"), "1");
    ASSERT_TRUE(counter.waitFor(1));
    writeBytes(at(u"good"), "2");
    EXPECT_TRUE(counter.waitFor(2));
}

TEST_F(Watcher, ACallbackMayReleaseItsOwnRegistration) {
    Io::FileSystemChangeWatcher watcher;
    Counter counter;
    std::mutex lifetimeMutex; // the handle is shared by this thread and the watcher's
    CallbackLifetime lifetime;
    {
        // Held until the assignment is complete, so that a callback arriving at once cannot
        // release a handle that is still being assigned.
        const std::lock_guard lock(lifetimeMutex);
        lifetime = watcher.watchFile(at(u"once"), [&] {
            counter.hit();
            const std::lock_guard lock(lifetimeMutex);
            lifetime.release();
        });
    }
    writeBytes(at(u"once"), "1");
    ASSERT_TRUE(counter.waitFor(1));
    Counter marker;
    CallbackLifetime markerLifetime = watcher.watchFile(at(u"marker"), [&] { marker.hit(); });
    // Handled only after the first callback has returned, and by then the registration is
    // released. The count must stay at exactly 1.
    writeBytes(at(u"once"), "2");
    writeBytes(at(u"marker"), "m");
    ASSERT_TRUE(marker.waitFor(1));
    EXPECT_EQ(counter.count(), 1);
}

TEST_F(Watcher, RefusesWhatCannotBeWatched) {
    Io::FileSystemChangeWatcher watcher;
    // The folder has to exist, but the file need not: other tests watch files they have yet to
    // write.
    EXPECT_THROW(watcher.watchFile(at(u"missing/file.png"), [] {}), Exception);
    EXPECT_THROW(watcher.watchFile(at(u"folder/"), [] {}), Exception);
    // A registration that outlives its watcher releases without effect.
    CallbackLifetime lifetime;
    {
        Io::FileSystemChangeWatcher shortLived;
        lifetime = shortLived.watchFile(at(u"x"), [] {});
    }
    lifetime.release();
}

TEST_F(Watcher, RefusesFoldersPastTheLimitOnWatchesUntilOneIsFreed) {
    std::filesystem::create_directories(at(u"second").toStd());
    Io::FileSystemChangeWatcher::setFolderLimit(1);
    // The limit is static and would carry over into later tests, so a destructor puts it back
    // however this one ends.
    struct Unlimited {
        ~Unlimited() { Io::FileSystemChangeWatcher::setFolderLimit(-1); }
    } unlimited;
    Io::FileSystemChangeWatcher watcher;
    Io::FileSystemChangeWatcher other;
    CallbackLifetime first = watcher.watchFile(at(u"a.png"), [] {});
    // Files of a watched folder need no watch of their own; a further folder does, from any watcher.
    CallbackLifetime sameFolder = watcher.watchFile(at(u"b.png"), [] {});
    // The first watcher already holds the only permitted folder and the second holds none, yet
    // both are refused: the limit counts folders across watchers.
    for (Io::FileSystemChangeWatcher* const w : {&watcher, &other}) {
        try {
            w->watchFile(at(u"second/c.png"), [] {});
            ADD_FAILURE() << "a folder past the limit was watched";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().units().ends_with(u": No space left on device.")) << e.message().asUtf8();
        }
    }
    // Both files share one folder watch, so its place is free only once both registrations are
    // gone.
    first.release();
    sameFolder.release();
    EXPECT_NO_THROW(CallbackLifetime second = other.watchFile(at(u"second/c.png"), [] {}));
}
