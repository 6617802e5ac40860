#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/Bucket.h"
#include "tulmar/thread/Locks.h"

#include <string>

namespace Tulmar::Vantor {

class IStatistics;

/// A slave's request for a file of the scene: the asset's id text and the path the scene names.
struct AssetRequest {
    String id;
    Io::Path path;
};

/// A file handed to a slave in answer to a request, under the asset id it was asked for.
struct SentAsset {
    Io::Path path;
    String id;
    /// The file's content when it was sent; none when it could not be read.
    Optional<std::string> bytes = NONE;

    friend bool operator==(const SentAsset&, const SentAsset&) = default;
};

/// Answers the slaves' asset requests on the master. Called on the master's threads.
class IAssetHandler : public Polymorphic {
public:
    using Send = Function<void(const Io::Path& path, const String& id)>;
    /// `send` transfers one file to the asking slave before it returns; it may be called any number of times.
    virtual void handleRequest(const AssetRequest& request, const Send& send) = 0;
};

/// How the master shares a render with its slaves.
struct DrMasterConfig {
    /// Listed but switched-off slave addresses.
    Stack<String> excludedSlaves;
    String sceneFile;
    bool searchDuringRender = false;
    bool interactiveMaster = true;
    i32 synchIntervalMs = 60000;
    /// "Max" and the host's release year.
    String hostVersion;
    String cameraName;
    Pixel resolution;
    Bucket cropRegion;
    i32 frame = 0;
    String sceneFileMd5;
    String dumpFolder;
    Function<void(const String& slaveName, const String& xml)> onSlaveMessage;
    SharedPtr<IAssetHandler> assetHandler;
};

/// A slave found by the search: its address and its name.
struct FoundSlave {
    String address;
    String name;

    friend bool operator==(const FoundSlave&, const FoundSlave&) = default;
};

/// The master side of distributed rendering. There is no network: the slaves of a started master are delivered
/// in process, and whoever plays them (a test) calls `deliverAssetRequest` and `deliverSlaveMessage`.
class IDrMaster : public Noncopyable {
public:
    /// Shares the render with the `enabledSlaves` addresses. False, and nothing started, when a master already
    /// runs.
    bool start(Stack<String> enabledSlaves, DrMasterConfig config, IStatistics* statistics);
    /// Ends the shared render; the asset handler and the message callback are released.
    void stop();
    bool isStarted() const;
    Stack<String> getSlaves() const;
    /// The configuration the running master was started with; empty when none runs.
    Optional<DrMasterConfig> getConfig() const;
    IStatistics* getStatistics() const;

    /// Hands a slave's asset request to the asset handler and answers the files it sent, in order, each read while
    /// `send` ran (the handler may delete a file as soon as `send` returns). Fails when no master runs or `slave`
    /// is not one of its slaves; an exception of the handler is turned into the error.
    Expected<Stack<SentAsset>> deliverAssetRequest(const String& slave, const AssetRequest& request);
    /// Hands a slave's message to the configuration's callback, under the same conditions.
    Expected<void> deliverSlaveMessage(const String& slave, const String& xml);

    /// The slaves that answer a search for hosts of `appName` ("Max" and the year). The search answers what
    /// `setSearchAnswer` gave for that name, since nothing is sent on a network.
    static Stack<FoundSlave> find(const String& appName);
    static void setSearchAnswer(const String& appName, Stack<FoundSlave> slaves);

private:
    Expected<void> checkSlave(const String& slave) const;

    mutable SimpleLock mLock;
    Stack<String> mSlaves;
    Optional<DrMasterConfig> mConfig;
    IStatistics* mStatistics = nullptr;
};

} // namespace Tulmar::Vantor
