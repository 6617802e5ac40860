/*
 * Plays the slave's side of distributed rendering in memory, with no network code of its own.
 * postMessage() queues what the master sends; processMessages() turns the queue into the current
 * job, state and log lines, and waitForWork() blocks until a job or a cancellation is queued.
 * Statuses, updates and forwarded texts going the other way are collected in stacks that getters
 * hand out as copies. Assets go through requestLocalCopy(), deliverFile() and completeTransfers(),
 * in that order. One mutex guards the shared fields, and methods that call each other release it
 * first.
 */
#include "vantor/render/DrSlave.h"

#include "tulmar/io/Files.h"
#include "tulmar/io/StandardPaths.h"

#include "tulmar/string/Escape.h"

#include "vantor/render/FrameBuffer.h"
#include "vantor/render/Statistics.h"

#include <filesystem>

namespace Tulmar::Vantor {

namespace {

// Groups the request to cancel with the finished cancellation, so waiting and job lookup treat
// both alike. STOP_REQUESTED is not among them: isActive() still counts it as active.
bool isCancelState(const i32 state) {
    return state == DrSlaveState::CANCEL_REQUESTED || state == DrSlaveState::CANCELLED;
}

/// One path component that stays inside its folder, whatever the master sent.
Io::Path safeComponent(const String& name) {
    const String escaped = Str::escapeFilename(name);
    // An empty name, "." and ".." would name the parent folder, the folder itself or one above it.
    // The underscore turns them into ordinary names: ".." becomes "_..".
    return Io::Path(escaped.isEmpty() || escaped == u"." || escaped == u".." ? u"_" + escaped : escaped);
}

} // namespace

// Returns false on a second call and leaves the first logger and log path in place; reset() makes
// a new start possible.
bool IDrSlave::start(SharedPtr<ILogger> logger, const Io::Path& logPath) {
    std::lock_guard guard(mMutex);
    if (mStarted) {
        return false;
    }
    mStarted = true;
    mAccepting = true;
    mLogger = std::move(logger);
    mLogPath = logPath;
    return true;
}

bool IDrSlave::isStarted() const {
    std::lock_guard guard(mMutex);
    return mStarted;
}

Io::Path IDrSlave::getLogPath() const {
    std::lock_guard guard(mMutex);
    return mLogPath;
}

// Calls progress once, before blocking, and not again while it waits. The wait has no timeout: it
// ends with a queued job or cancellation.
Optional<DrSlaveJob> IDrSlave::waitForWork(const SharedPtr<ILogger>& logger, const Function<void()>& progress) {
    if (progress) {
        progress();
    }
    {
        std::unique_lock lock(mMutex);
        // The predicate looks at the queue and not at mJob or mState, so work applied earlier does
        // not end the wait. Text messages and other state changes stay queued until something
        // drains them.
        mMessageArrived.wait(lock, [&] {
            for (const DrMasterMessage& message : mMessages) {
                if (message.job || (message.state && isCancelState(*message.state))) {
                    return true;
                }
            }
            return false;
        });
    }
    // The block above has released mMutex because processMessages() locks it itself.
    processMessages(logger.get());
    std::lock_guard guard(mMutex);
    // Cancellation wins over a job. If a job and then CANCEL_REQUESTED were queued together, both
    // are applied and the result is NONE, although getJob() still returns the job.
    return isCancelState(mState) ? NONE : mJob;
}

Optional<DrSlaveJob> IDrSlave::getJob() const {
    std::lock_guard guard(mMutex);
    return mJob;
}

void IDrSlave::sendUpdate(const IFrameBuffer& frameBuffer, const IStatistics& statistics) {
    // The frame buffer and the statistics are read before mMutex is taken, so this lock is not
    // held while getSize() waits for the frame buffer's own.
    const DrSlaveUpdate update{frameBuffer.getSize(), statistics.getCounter(StatisticsCounter::PASSES)};
    std::lock_guard guard(mMutex);
    mUpdates.push(update);
}

void IDrSlave::acceptConnections() {
    std::lock_guard guard(mMutex);
    mAccepting = true;
}

bool IDrSlave::isAcceptingConnections() const {
    std::lock_guard guard(mMutex);
    return mAccepting;
}

i32 IDrSlave::getState() const {
    std::lock_guard guard(mMutex);
    return mState;
}

void IDrSlave::setState(const i32 state) {
    std::lock_guard guard(mMutex);
    mState = state;
}

bool IDrSlave::isCancelled() const {
    std::lock_guard guard(mMutex);
    return isCancelState(mState);
}

bool IDrSlave::isActive() const {
    std::lock_guard guard(mMutex);
    return mState == DrSlaveState::RENDERING || mState == DrSlaveState::STOP_REQUESTED;
}

void IDrSlave::sendStatus(const DrSlaveStatus& status) {
    std::lock_guard guard(mMutex);
    // Once the state is CANCELLED, a late status is dropped and mAccepting stays as it was. During
    // CANCEL_REQUESTED statuses still go out.
    if (mState == DrSlaveState::CANCELLED) {
        return;
    }
    mStatuses.push(status);
    // A job is accepted while it renders; the server takes new connections again once the slave is idle.
    mAccepting = status.code == DrSlaveState::IDLE;
}

void IDrSlave::processMessages(ILogger* logger) {
    std::deque<DrMasterMessage> messages;
    SharedPtr<ILogger> startLogger;
    {
        std::lock_guard guard(mMutex);
        startLogger = mLogger;
        // Swapping empties the queue in one step, so a message posted during the logging below
        // waits for the next call. Messages are applied in order of arrival, and the last job and
        // the last state win.
        messages.swap(mMessages);
        for (const DrMasterMessage& message : messages) {
            if (message.job) {
                mJob = message.job;
            }
            if (message.state) {
                mState = *message.state;
            }
        }
    }
    // The caller's logger comes first, then the one given to start(). With neither, the texts are
    // dropped, but jobs and states have already been applied. startLogger shares ownership, so a
    // reset() on another thread cannot destroy the logger while it is in use.
    if (!logger) {
        logger = startLogger.get();
    }
    if (!logger) {
        return;
    }
    for (const DrMasterMessage& message : messages) {
        if (!message.text.isEmpty()) {
            logger->logText({LogLineType::PROGRESS_NOTE, message.text});
        }
    }
}

void IDrSlave::logText(const String& text) {
    std::lock_guard guard(mMutex);
    mForwarded.push(text);
}

// Repeated requests for one id return the path chosen first, even when a different source path is
// given, so an asset is queued once.
Io::Path IDrSlave::requestLocalCopy(const Io::Path& path, const String& id) {
    std::lock_guard guard(mMutex);
    for (const Transfer& existing : mTransfers) {
        if (existing.transfer.id == id) {
            return existing.transfer.localPath;
        }
    }
    // The default cache lies in the user's own temporary folder, never under a fixed name in a shared one.
    const Io::Path folder =
        mCacheFolder.isEmpty() ? Io::StandardPaths::temporary().value_or(Io::Path(u".")) / u"vantor-dr" : mCacheFolder;
    // The id gets a folder of its own, which keeps equal file names apart: "a/wood.png" with id 1
    // and "b/wood.png" with id 2 end in 1/wood.png and 2/wood.png.
    const Io::Path local = folder / safeComponent(id) / safeComponent(path.fileName());
    mTransfers.push({{path, id, local}, false});
    return local;
}

Stack<AssetTransfer> IDrSlave::getPendingTransfers() const {
    std::lock_guard guard(mMutex);
    Stack<AssetTransfer> pending;
    for (const Transfer& transfer : mTransfers) {
        pending.push(transfer.transfer);
    }
    return pending;
}

void IDrSlave::filesChanged(ISettings& /*settings*/) {
    // This stand-in keeps no value that depends on asset files; the call is counted for the tests.
    std::lock_guard guard(mMutex);
    ++mFilesChanged;
}

// Forgets delivered transfers and returns the local paths of the others, which stay queued for a
// later delivery.
Stack<Io::Path> IDrSlave::completeTransfers(ISettings& /*settings*/) {
    std::lock_guard guard(mMutex);
    Stack<Transfer> waiting;
    Stack<Io::Path> missing;
    for (Transfer& transfer : mTransfers) {
        if (!transfer.delivered) {
            // The path is copied before the transfer is moved from; in the other order it could be
            // read empty.
            missing.push(transfer.transfer.localPath);
            waiting.push(std::move(transfer));
        }
    }
    mTransfers = std::move(waiting);
    return missing;
}

void IDrSlave::setCacheFolder(const Io::Path& folder) {
    std::lock_guard guard(mMutex);
    mCacheFolder = folder;
}

void IDrSlave::postMessage(DrMasterMessage message) {
    {
        std::lock_guard guard(mMutex);
        mMessages.push_back(std::move(message));
    }
    // Notifying after the lock is released lets a woken thread take the mutex at once.
    mMessageArrived.notify_all();
}

// Writes the content to the path that requestLocalCopy() chose for this id, and fails for an id
// nobody requested.
Expected<void> IDrSlave::deliverFile(const String& id, const std::string& content) {
    std::lock_guard guard(mMutex);
    for (Transfer& transfer : mTransfers) {
        if (transfer.transfer.id != id) {
            continue;
        }
        const std::filesystem::path local = transfer.transfer.localPath.toStd();
        std::error_code error;
        // The error code only keeps this call from throwing; the write that follows decides
        // whether delivery succeeded.
        std::filesystem::create_directories(local.parent_path(), error);
        if (const Expected<void> written = Io::rewriteWholeFile(transfer.transfer.localPath, content); !written) {
            return Unexpected(String(u"The asset ") + id.quoted() + u" cannot be written to " +
                              transfer.transfer.localPath.genericStr().quoted() + u". " + written.error());
        }
        // Set only after a successful write, so completeTransfers() still reports a failed
        // delivery as missing.
        transfer.delivered = true;
        return {};
    }
    return Unexpected(String(u"No transfer of the asset ") + id.quoted() + u" was asked for.");
}

Stack<DrSlaveStatus> IDrSlave::getSentStatuses() const {
    std::lock_guard guard(mMutex);
    return mStatuses;
}

Stack<DrSlaveUpdate> IDrSlave::getSentUpdates() const {
    std::lock_guard guard(mMutex);
    return mUpdates;
}

Stack<String> IDrSlave::getForwardedTexts() const {
    std::lock_guard guard(mMutex);
    return mForwarded;
}

i32 IDrSlave::getFilesChangedCount() const {
    std::lock_guard guard(mMutex);
    return mFilesChanged;
}

// Returns to the state before start(), except that the cache folder is kept. It does not wake a
// thread blocked in waitForWork().
void IDrSlave::reset() {
    std::lock_guard guard(mMutex);
    mLogger.reset();
    mLogPath = Io::Path();
    mStarted = false;
    mAccepting = false;
    mState = DrSlaveState::IDLE;
    mJob = NONE;
    mMessages.clear();
    mTransfers.clear();
    mStatuses.clear();
    mUpdates.clear();
    mForwarded.clear();
    mFilesChanged = 0;
}

} // namespace Tulmar::Vantor
