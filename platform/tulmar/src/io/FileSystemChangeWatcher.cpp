#include "tulmar/io/FileSystemChangeWatcher.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/thread/ThisThread.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace Tulmar::Io {

namespace {

constexpr u32 WATCH_MASK = IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB;

String systemError(const int code) {
    return String::fromUtf8(std::strerror(code));
}

/// The system watches of all watchers of the process, and how many the process may have (-1: no limit of ours).
std::atomic<i32> systemWatches{0};
std::atomic<i32> systemWatchLimit{-1};

} // namespace

struct FileSystemChangeWatcher::State {
    struct Folder {
        int watch = -1; // -1 while suspended
        i32 users = 0;
    };
    struct Entry {
        std::string folder;
        std::string name;
        Function<void()> onChange;
    };

    int inotifyFd = -1;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::thread::id thread;

    std::mutex mutex; // guards everything below
    bool suspended = false;
    std::map<std::string, Folder> folders;
    std::map<int, std::string> folderOfWatch;
    std::map<u64, Entry> entries;
    u64 nextId = 1;

    /// Held while a callback runs, so a release can wait for it to end.
    std::mutex dispatchMutex;

    ~State() {
        for (const auto& [name, folder] : folders) {
            if (folder.watch >= 0) {
                --systemWatches; // closing the descriptor ends its watches
            }
        }
        if (inotifyFd >= 0) {
            ::close(inotifyFd);
        }
        if (wakeFd >= 0) {
            ::close(wakeFd);
        }
    }

    /// Starts the system watch of a folder; false with errno set on failure. Called with the mutex held.
    bool startWatch(const std::string& name, Folder& folder) {
        const i32 limit = systemWatchLimit.load();
        if (limit >= 0 && systemWatches.load() >= limit) {
            errno = ENOSPC; // what the system answers once its limit on watches is reached
            return false;
        }
        folder.watch = ::inotify_add_watch(inotifyFd, name.c_str(), WATCH_MASK | IN_ONLYDIR);
        if (folder.watch < 0) {
            return false;
        }
        ++systemWatches;
        folderOfWatch[folder.watch] = name;
        return true;
    }

    /// Ends the system watch; events still queued for it no longer match a folder. Called with the mutex held.
    void stopWatch(Folder& folder) {
        if (folder.watch >= 0) {
            ::inotify_rm_watch(inotifyFd, folder.watch);
            --systemWatches;
            folderOfWatch.erase(folder.watch);
            folder.watch = -1;
        }
    }

    void setSuspended(const bool suspend) {
        const std::lock_guard lock(mutex);
        if (suspend == suspended) {
            return;
        }
        suspended = suspend;
        for (auto& [name, folder] : folders) {
            // A folder that vanished while suspended cannot be watched again; its files stay silent.
            suspend ? stopWatch(folder) : void(startWatch(name, folder));
        }
    }

    void unregister(const u64 id) {
        {
            const std::lock_guard lock(mutex);
            const auto entry = entries.find(id);
            if (entry == entries.end()) {
                return;
            }
            const auto folder = folders.find(entry->second.folder);
            entries.erase(entry);
            if (--folder->second.users == 0) {
                stopWatch(folder->second);
                folders.erase(folder);
            }
        }
        if (std::this_thread::get_id() != thread) {
            const std::lock_guard wait(dispatchMutex);
        }
    }

    void dispatch(const inotify_event& event) {
        // When the system's queue overflowed, any file may have changed unseen: tell every listener.
        const bool overflow = (event.mask & IN_Q_OVERFLOW) != 0;
        if (event.len == 0 && !overflow) {
            return;
        }
        const std::string name = overflow ? std::string() : std::string(event.name);
        std::vector<std::pair<u64, Function<void()>>> targets;
        {
            const std::lock_guard lock(mutex);
            if (suspended) {
                return;
            }
            const auto folder = folderOfWatch.find(event.wd);
            if (folder == folderOfWatch.end() && !overflow) {
                return;
            }
            for (const auto& [id, entry] : entries) {
                if (overflow || (entry.folder == folder->second && entry.name == name)) {
                    targets.emplace_back(id, entry.onChange);
                }
            }
        }
        for (const auto& [id, onChange] : targets) {
            const std::lock_guard running(dispatchMutex);
            {
                const std::lock_guard lock(mutex);
                if (!entries.contains(id)) {
                    continue; // released meanwhile
                }
            }
            try {
                onChange();
            } catch (...) {
                // A failing listener must not end the notifications of the others.
            }
        }
    }

    void run() {
        alignas(inotify_event) char buffer[16384];
        pollfd fds[2] = {{inotifyFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        while (!stopping) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            if (stopping) {
                return;
            }
            if (!(fds[0].revents & POLLIN)) {
                continue;
            }
            const ssize_t length = ::read(inotifyFd, buffer, sizeof(buffer));
            if (length <= 0) {
                continue;
            }
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                dispatch(*event);
                offset += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }
};

FileSystemChangeWatcher::FileSystemChangeWatcher()
    : mState(std::make_shared<State>()) {
    mState->inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    mState->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (mState->inotifyFd < 0 || mState->wakeFd < 0) {
        throw Exception(String(u"File change notifications are not available: ") + systemError(errno) + u".");
    }
    std::shared_ptr<State> state = mState;
    mThread = std::thread([state] {
        try {
            setThreadName(u"FileSystemChangeWatcher");
            state->run();
        } catch (...) {
            // Only an allocation failure gets here (callbacks are caught one by one); notifications end.
        }
    });
    mState->thread = mThread.get_id();
}

FileSystemChangeWatcher::~FileSystemChangeWatcher() {
    mState->stopping = true;
    const u64 one = 1;
    [[maybe_unused]] const ssize_t written = ::write(mState->wakeFd, &one, sizeof(one));
    if (std::this_thread::get_id() == mThread.get_id()) {
        mThread.detach(); // destroyed by one of its own callbacks: the thread holds the state and ends by itself
    } else {
        mThread.join();
    }
}

CallbackLifetime FileSystemChangeWatcher::watchFile(const Path& path, Function<void()> onChange) {
    const String name = path.fileName();
    if (name.isEmpty() || name == String(u".") || name == String(u"..")) {
        throw Exception(String(u"Cannot watch \"") + path.nativeStr() + u"\": it does not name a file.");
    }
    const Path folder = path.parentDirectory().isEmpty() ? Path(u".") : path.parentDirectory();
    const std::string folderName = folder.nativeUtf8();
    u64 id;
    {
        const std::lock_guard lock(mState->mutex);
        State::Folder& watched = mState->folders[folderName];
        if (watched.users == 0) {
            const bool started = mState->suspended ? dirExists(folder) : mState->startWatch(folderName, watched);
            if (!started) {
                const int code = mState->suspended ? ENOENT : errno;
                mState->folders.erase(folderName);
                throw Exception(String(u"Cannot watch \"") + path.nativeStr() + u"\": " + systemError(code) + u".");
            }
        }
        ++watched.users;
        id = mState->nextId++;
        mState->entries.emplace(id, State::Entry{folderName, name.asUtf8(), std::move(onChange)});
    }
    std::weak_ptr<State> weak = mState;
    return CallbackLifetime([weak, id] {
        if (const std::shared_ptr<State> state = weak.lock()) {
            state->unregister(id);
        }
    });
}

void FileSystemChangeWatcher::suspend() {
    mState->setSuspended(true);
}

void FileSystemChangeWatcher::resume() {
    mState->setSuspended(false);
}

bool FileSystemChangeWatcher::isSuspended() const {
    const std::lock_guard lock(mState->mutex);
    return mState->suspended;
}

void FileSystemChangeWatcher::setFolderLimit(const i32 limit) {
    systemWatchLimit = limit;
}

} // namespace Tulmar::Io
