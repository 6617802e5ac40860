/*
 * Watches a bitmap's file and turns a change into a reload request on the main thread. The watches
 * own one watcher jointly, and this file keeps only a weak pointer to it, so it ends with its last
 * user. The suspension flag is stored apart from the watcher, so a watcher made later starts in
 * the same state.
 */
#include "VantorMaxUtils/BitmapTex/BitmapFileWatch.h"

#include "VantorMaxUtils/BitmapTex/BitmapTex.h"

#include "tulmar/thread/Locks.h"
#include "tulmar/thread/MainThread.h"

#include <exception>

namespace Tulmar::Vantor {

namespace {

SimpleLock watcherLock;
WeakPtr<Io::FileSystemChangeWatcher> sharedWatcher;
bool suspended = false;

/// The watcher all watches share, made anew (in the remembered suspension) when none is alive.
SharedPtr<Io::FileSystemChangeWatcher> acquireWatcher() {
    const LockGuard<SimpleLock> lock(watcherLock);
    if (SharedPtr<Io::FileSystemChangeWatcher> watcher = sharedWatcher.lock()) {
        return watcher;
    }
    auto watcher = makeShared<Io::FileSystemChangeWatcher>();
    sharedWatcher = watcher;
    if (suspended) {
        watcher->suspend();
    }
    return watcher;
}

void setSuspended(const bool value) {
    {
        const LockGuard<SimpleLock> lock(watcherLock);
        suspended = value;
    }
    // acquireWatcher takes the same lock, so the block above has to release it first. With no
    // watch alive this watcher is temporary and only the flag lasts.
    const SharedPtr<Io::FileSystemChangeWatcher> watcher = acquireWatcher();
    if (value) {
        watcher->suspend();
    } else {
        watcher->resume();
    }
}

} // namespace

BitmapFileWatch::BitmapFileWatch(const AnimHandle map, const Io::Path& path)
    : mWatcher(acquireWatcher())
    , mPath(path.normalized()) {
    try {
        mRegistration = mWatcher->watchFile(mPath, [map] {
            executeInMainThread([map] {
                if (auto* const bitmap = dynamic_cast<BitmapTex*>(Animatable::GetAnimByHandle(map))) {
                    bitmap->requestReload();
                }
            });
        });
    } catch (const std::exception& e) {
        mError = String::fromUtf8(e.what());
    }
}

// Also answers with no watch alive: a temporary watcher is made in the remembered state and asked.
bool BitmapFileWatch::isEnabled() {
    return !acquireWatcher()->isSuspended();
}

void BitmapFileWatch::suspend() {
    setSuspended(true);
}

void BitmapFileWatch::resume() {
    setSuspended(false);
}

} // namespace Tulmar::Vantor
