#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/CallbackLifetime.h"
#include "tulmar/core/Function.h"
#include "tulmar/io/Path.h"

#include <memory>
#include <thread>

namespace Tulmar::Io {

/// Tells when watched files change on disk. Notifications run on the watcher's own thread; an exception thrown
/// by a callback is caught there and dropped.
class FileSystemChangeWatcher : public Object {
public:
    /// Throws Tulmar::Exception when the system offers no file notifications.
    FileSystemChangeWatcher();
    /// Stops the thread; no callback runs after this returns.
    ~FileSystemChangeWatcher() override;

    /// Calls `onChange` whenever the file is written and closed, created, replaced by a rename, renamed away,
    /// deleted or has its attributes changed. The file need not exist yet; its folder must. Releasing the
    /// answer ends the notifications: once `release` returns (on any other thread than the watcher's), the
    /// callback is not running and will not run again. Throws Tulmar::Exception when the folder cannot be
    /// watched.
    CallbackLifetime watchFile(const Path& path, Function<void()> onChange);

    /// While suspended, changes are dropped, not delivered later: a change made after `suspend` returns and
    /// before `resume` is never reported.
    void suspend();
    void resume();
    bool isSuspended() const;

    /// The most folders the process may watch at once, over all watchers, as the system limits the watches of a
    /// user; past it `watchFile` refuses a new folder with the system's answer ("No space left on device").
    /// A negative limit leaves only the system's own.
    static void setFolderLimit(i32 limit);

    struct State;

private:
    std::shared_ptr<State> mState;
    std::thread mThread;
};

} // namespace Tulmar::Io
