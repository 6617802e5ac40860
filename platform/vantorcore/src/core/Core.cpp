/*
 * Keeps the process-wide state of the render core: the application context, whose presence means
 * started, a log of calls and the compression switch. Instances can be made only between startup
 * and shutdown.
 */
#include "vantor/core/Core.h"

#include "RenderingCore.h"
#include "tulmar/core/Exception.h"
#include "tulmar/thread/Locks.h"
#include "vantor/props/PropertyRegistry.h"

#include <atomic>

namespace Tulmar::Vantor {

namespace {

struct CoreState {
    SimpleLock lock;
    SharedPtr<ApplicationContext> context;
    Stack<String> calls;
    // Atomic because it is read and written without taking the lock.
    std::atomic<bool> fileCompression{false};
};

// Built on first use, which C++ makes thread-safe, so calls from other static initialisers work
// too.
CoreState& state() {
    static CoreState instance;
    return instance;
}

} // namespace

void Core::startup(SharedPtr<ApplicationContext> context) {
    TULMAR_ASSERT(context);
    CoreState& core = state();
    LockGuard guard(core.lock);
    if (core.context) {
        throw Exception(u"The render core is already started.");
    }
    // Runs before the context is stored: if it throws, the core still counts as not started.
    PropertyRegistry::addExtraDescriptors(context->getExtraDescriptors());
    core.context = std::move(context);
    core.calls.push(u"startup");
}

void Core::shutdown() {
    CoreState& core = state();
    LockGuard guard(core.lock);
    // A shutdown without a startup does nothing and is not recorded.
    if (!core.context) {
        return;
    }
    PropertyRegistry::removeExtraDescriptors();
    // Releases only this reference; callers that hold the pointer keep the context alive.
    core.context.reset();
    core.calls.push(u"shutdown");
}

bool Core::isStarted() {
    // Takes the lock inside getApplicationContext, so it must not be called with the lock held.
    return getApplicationContext() != nullptr;
}

SharedPtr<ApplicationContext> Core::getApplicationContext() {
    CoreState& core = state();
    LockGuard guard(core.lock);
    return core.context;
}

Stack<String> Core::getRecordedCalls() {
    CoreState& core = state();
    LockGuard guard(core.lock);
    return core.calls;
}

void Core::clearRecordedCalls() {
    CoreState& core = state();
    LockGuard guard(core.lock);
    core.calls.clear();
}

String Core::getLibVersion() {
    return u"1.0.0";
}

SharedPtr<IRenderingCore> Core::createInstance(SharedPtr<ISettings> settings, SharedPtr<ILogger> logger, String name) {
    TULMAR_ASSERT(settings);
    if (!isStarted()) {
        throw Exception(u"The render core is not started: rendering-core instances can be made only after startup.");
    }
    // All instances share the one slave object.
    return makeShared<RenderingCore>(std::move(settings), std::move(logger), std::move(name), getDrSlave());
}

IDrSlave& Core::getDrSlave() {
    static IDrSlave slave;
    return slave;
}

bool Core::checkIfFileCompressionIsEnabled() {
    return state().fileCompression.load();
}

void Core::setFileCompressionEnabled(const bool enabled) {
    state().fileCompression.store(enabled);
}

} // namespace Tulmar::Vantor
