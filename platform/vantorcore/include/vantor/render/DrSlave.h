#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/Bucket.h"
#include "tulmar/thread/Locks.h"
#include "vantor/render/Logger.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

namespace Tulmar::Vantor {

class IFrameBuffer;
class ISettings;
class IStatistics;

/// The states of a slave, as `IDrSlave::getState` answers them.
namespace DrSlaveState {
constexpr i32 IDLE = 1;
constexpr i32 FETCHING_ASSETS = 2;
constexpr i32 PREPARING = 3;
constexpr i32 RENDERING = 5;
/// The master asks for the result: finish the render and send it.
constexpr i32 STOP_REQUESTED = 6;
constexpr i32 CANCEL_REQUESTED = 7;
constexpr i32 FINISHED = 8;
/// Cancelled for good: no status is sent any more.
constexpr i32 CANCELLED = 9;
} // namespace DrSlaveState

/// What the slave reports to the master: the code (5 rendering, 8 finished, 1 idle) and further values, all 0.
struct DrSlaveStatus {
    i32 code = 0;
    i32 values[3] = {0, 0, 0};

    friend bool operator==(const DrSlaveStatus&, const DrSlaveStatus&) = default;
};

/// The work the master gave the slave.
struct DrSlaveJob {
    i32 frame = 0;
    String cameraName;
    Bucket region;
    Pixel imageSize;
    Io::Path sceneFile;

    friend bool operator==(const DrSlaveJob&, const DrSlaveJob&) = default;
};

/// A message from the master (or the distributed-rendering server) waiting for `processMessages`.
struct DrMasterMessage {
    /// The state the master asks for, when it asks for one.
    Optional<i32> state;
    /// New work, when the message brings some.
    Optional<DrSlaveJob> job;
    /// Text that the slave logs (line type 44).
    String text;
};

/// An asset file the slave asked the master for, and where its local copy goes.
struct AssetTransfer {
    Io::Path source;
    String id;
    Io::Path localPath;

    friend bool operator==(const AssetTransfer&, const AssetTransfer&) = default;
};

/// What the slave sent to the master with one `sendUpdate`.
struct DrSlaveUpdate {
    Pixel imageSize;
    u64 passes = 0;
};

/// The slave side of distributed rendering, one per process. There is no network: the master's messages and files
/// are delivered in process by whoever plays the master (a test), through `postMessage` and `deliverFile`, and
/// what the slave sends is kept for it to read.
class IDrSlave : public Noncopyable {
public:
    /// Connects the slave to the server: from now on it logs through `logger`. False when it was started already.
    bool start(SharedPtr<ILogger> logger, const Io::Path& logPath);
    bool isStarted() const;
    Io::Path getLogPath() const;
    /// Waits for the master's first job, calling `progress` once before it blocks. Answers the job, or none when
    /// the wait was cancelled (state 7 or 9 arrived) before one came.
    Optional<DrSlaveJob> waitForWork(const SharedPtr<ILogger>& logger, const Function<void()>& progress);
    Optional<DrSlaveJob> getJob() const;

    void sendUpdate(const IFrameBuffer& frameBuffer, const IStatistics& statistics);
    void acceptConnections();
    bool isAcceptingConnections() const;
    i32 getState() const;
    void setState(i32 state);
    /// The master cancelled the work (state 7 or 9).
    bool isCancelled() const;
    /// The activity query: a job is under way (rendering or asked to stop).
    bool isActive() const;
    /// Sends `status`; nothing is sent once the slave is in state 9.
    void sendStatus(const DrSlaveStatus& status);
    /// Handles the messages that arrived, in order, logging their texts through `logger`, or the logger given to
    /// `start` when it is null.
    void processMessages(ILogger* logger);
    /// Forwards a report to the master.
    void logText(const String& text);

    /// Asks the master for the asset file `path` (id `id`) and answers where its local copy will be. The request
    /// is pending until `completeTransfers` finds the file delivered.
    Io::Path requestLocalCopy(const Io::Path& path, const String& id);
    Stack<AssetTransfer> getPendingTransfers() const;
    /// Assets other than bitmaps changed on disk; the settings' file-dependent values are read again.
    void filesChanged(ISettings& settings);
    /// Settles every pending transfer whose file was delivered and answers the paths still missing.
    Stack<Io::Path> completeTransfers(ISettings& settings);
    /// Where the local copies go (the system's temporary folder unless set).
    void setCacheFolder(const Io::Path& folder);

    // The master's side, played in process.
    void postMessage(DrMasterMessage message);
    /// The master sends the file of asset `id`; it is written to the local copy's path. Fails when nothing asked
    /// for that id or the file cannot be written.
    Expected<void> deliverFile(const String& id, const std::string& content);
    Stack<DrSlaveStatus> getSentStatuses() const;
    Stack<DrSlaveUpdate> getSentUpdates() const;
    Stack<String> getForwardedTexts() const;
    i32 getFilesChangedCount() const;

    /// Back to a slave that was never started (for tests of start-up sequences).
    void reset();

private:
    struct Transfer {
        AssetTransfer transfer;
        bool delivered = false;
    };

    mutable std::mutex mMutex;
    std::condition_variable mMessageArrived;
    SharedPtr<ILogger> mLogger;
    Io::Path mLogPath;
    bool mStarted = false;
    bool mAccepting = false;
    i32 mState = DrSlaveState::IDLE;
    Optional<DrSlaveJob> mJob;
    std::deque<DrMasterMessage> mMessages;
    Stack<Transfer> mTransfers;
    Io::Path mCacheFolder;
    Stack<DrSlaveStatus> mStatuses;
    Stack<DrSlaveUpdate> mUpdates;
    Stack<String> mForwarded;
    i32 mFilesChanged = 0;
};

} // namespace Tulmar::Vantor
