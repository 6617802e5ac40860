/*
 * Keeps the state of one distributed render and passes requests and messages from its slaves to
 * the handler and callback in the configuration. Deliveries are accepted between start and stop,
 * and from listed slaves only. State is read under the lock, but foreign code runs after its
 * release. Search answers are kept apart, shared by the whole process.
 */
#include "vantor/render/DrMaster.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"

#include <map>

namespace Tulmar::Vantor {

namespace {

struct SearchAnswers {
    SimpleLock lock;
    std::map<String, Stack<FoundSlave>> answers;
};

SearchAnswers& searchAnswers() {
    static SearchAnswers answers;
    return answers;
}

// Turns exceptions into an error result so that none reaches the caller. With "Copy" as the first
// argument, an exception saying "disk full" gives "Copy failed: disk full". The second handler
// covers exceptions not derived from std::exception.
template <typename Action> Expected<void> catchingFailures(const String& what, Action action) {
    try {
        action();
    } catch (const std::exception& e) {
        return Unexpected(what + u" failed: " + String::fromUtf8(e.what()));
    } catch (...) {
        return Unexpected(what + u" failed.");
    }
    return {};
}

} // namespace

bool IDrMaster::start(Stack<String> enabledSlaves, DrMasterConfig config, IStatistics* statistics) {
    LockGuard guard(mLock);
    // A second start changes nothing until stop has run.
    if (mConfig) {
        return false;
    }
    mSlaves = std::move(enabledSlaves);
    mConfig = std::move(config);
    mStatistics = statistics;
    return true;
}

void IDrMaster::stop() {
    // The handler and callback are destroyed after the lock is released: their destructors may call back.
    Optional<DrMasterConfig> released;
    // Locals are destroyed in reverse order, so the guard, declared second, unlocks before the old
    // configuration goes. Swapping the two lines would undo that.
    LockGuard guard(mLock);
    released = std::move(mConfig);
    mConfig = NONE;
    mSlaves.clear();
    mStatistics = nullptr;
}

bool IDrMaster::isStarted() const {
    LockGuard guard(mLock);
    return bool(mConfig);
}

Stack<String> IDrMaster::getSlaves() const {
    LockGuard guard(mLock);
    return mSlaves;
}

Optional<DrMasterConfig> IDrMaster::getConfig() const {
    LockGuard guard(mLock);
    return mConfig;
}

IStatistics* IDrMaster::getStatistics() const {
    LockGuard guard(mLock);
    return mStatistics;
}

// Reads the configuration and slave list without locking, so the caller must hold mLock. Names
// must match exactly.
Expected<void> IDrMaster::checkSlave(const String& slave) const {
    if (!mConfig) {
        return Unexpected(String(u"No distributed render runs: the message of slave ") + slave.quoted() +
                          u" has no master.");
    }
    for (const String& known : mSlaves) {
        if (known == slave) {
            return {};
        }
    }
    return Unexpected(String(u"Slave ") + slave.quoted() + u" does not take part in this distributed render.");
}

Expected<Stack<SentAsset>> IDrMaster::deliverAssetRequest(const String& slave, const AssetRequest& request) {
    SharedPtr<IAssetHandler> handler;
    {
        LockGuard guard(mLock);
        if (Expected<void> known = checkSlave(slave); !known) {
            return Unexpected(known.error());
        }
        // The shared pointer keeps the handler alive if stop runs during the request.
        handler = mConfig->assetHandler;
    }
    Stack<SentAsset> sent;
    if (!handler) {
        return sent;
    }
    // The transfer is over when `send` returns, so the bytes are taken now; an unreadable file is sent as none.
    const IAssetHandler::Send send = [&sent](const Io::Path& path, const String& id) {
        // The lambda refers to the local list, so a handler must not keep it beyond handleRequest.
        Expected<std::string> bytes = Io::readWholeFile(path);
        sent.push({path, id, bytes ? Optional<std::string>(std::move(bytes).value()) : NONE});
    };
    if (Expected<void> handled = catchingFailures(String(u"The asset request ") + request.id.quoted(),
                                                  [&] { handler->handleRequest(request, send); });
        !handled) {
        // Files collected before the failure are dropped with the list.
        return Unexpected(handled.error());
    }
    return sent;
}

Expected<void> IDrMaster::deliverSlaveMessage(const String& slave, const String& xml) {
    Function<void(const String&, const String&)> callback;
    {
        LockGuard guard(mLock);
        if (Expected<void> known = checkSlave(slave); !known) {
            return known;
        }
        // The copy lets the callback run without the lock, even if stop clears the configuration
        // meanwhile.
        callback = mConfig->onSlaveMessage;
    }
    if (!callback) {
        return {};
    }
    return catchingFailures(String(u"The message of slave ") + slave.quoted(), [&] { callback(slave, xml); });
}

Stack<FoundSlave> IDrMaster::find(const String& appName) {
    SearchAnswers& search = searchAnswers();
    LockGuard guard(search.lock);
    const auto found = search.answers.find(appName);
    return found == search.answers.end() ? Stack<FoundSlave>() : found->second;
}

void IDrMaster::setSearchAnswer(const String& appName, Stack<FoundSlave> slaves) {
    SearchAnswers& search = searchAnswers();
    LockGuard guard(search.lock);
    // Replaces an earlier answer for the same name instead of adding to it.
    search.answers[appName] = std::move(slaves);
}

} // namespace Tulmar::Vantor
