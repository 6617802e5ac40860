#pragma once

#include "tulmar/core/CallbackLifetime.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/String.h"
#include "tulmar/io/FileSystemChangeWatcher.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The watch of one bitmap map on its loaded file: a change posts a reload of the map to the main thread, found
/// again by its animatable handle so that a map deleted in between is never touched. The process shares one watcher
/// while any file is watched.
class BitmapFileWatch : public Noncopyable {
public:
    /// Watches `path` for the map with handle `map`; a registration the watcher refuses leaves the reason in
    /// `error()`.
    BitmapFileWatch(AnimHandle map, const Io::Path& path);

    /// Why the file is not watched; empty when it is.
    const String& error() const { return mError; }

    /// The shared watcher's suspension, for all watches now and later. Main thread.
    static bool isEnabled();
    static void suspend();
    static void resume();

private:
    SharedPtr<Io::FileSystemChangeWatcher> mWatcher;
    Io::Path mPath;
    String mError;
    // Last, so that the notifications end before the watcher reference goes.
    Optional<CallbackLifetime> mRegistration;
};

} // namespace Tulmar::Vantor
