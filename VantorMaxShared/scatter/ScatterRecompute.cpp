/*
 * Carries an asynchronous recompute through a chain of queued steps and decides which changes and
 * times call for one. Each step queues the next with a shared pointer to the task, so the task
 * lives as long as work is outstanding. Cancelling only sets a flag, which is tested at the step
 * borders and polled during the core run. The owner's functions are called on the main thread
 * only. The checks at the end keep no state.
 */
#include "VantorMaxShared/scatter/ScatterRecompute.h"

#include "VantorMaxShared/scatter/ScatterMaxUtils.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/MainThread.h"
#include "tulmar/thread/Timer.h"

#include <algorithm>

namespace Tulmar::Scatter {

namespace {
/// The host's change messages the scatter reacts to besides REFMSG_CHANGE.
constexpr RefMessage MESSAGE_NODE_LIST = 0x102;
// In decimal this is 629, and the message constant before it is 258.
constexpr RefMessage MESSAGE_MAP = 0x275;

bool contains(const std::span<const ParamID> ids, const ParamID id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Stays at the largest value instead of overflowing; `b` must not be negative.
i64 addMs(const i64 a, const i64 b) {
    return a > std::numeric_limits<i64>::max() - b ? std::numeric_limits<i64>::max() : a + b;
}
} // namespace

void scatterObjectStop(const i32 line) {
    // Reported under the file name and lines these checks have always had.
    Detail::throwStopException("scatter/ScatterObjectBase", line);
}

void AsyncRecomputeTask::start(Gather gather, Install install) {
    mGather = std::move(gather);
    mInstall = std::move(install);
    // The counter begins at the largest value, where addMs would keep it, so it must be zeroed
    // before time is added.
    totalMs = 0;
    // Works only for a task owned by a shared pointer, which is why the object creates its tasks
    // with makeShared.
    SharedPtr<AsyncRecomputeTask> self = sharedFromThis();
    executeInMainThread([self] { self->mainThreadStep(); });
}

void AsyncRecomputeTask::mainThreadStep() {
    if (isCancelled()) {
        return;
    }
    auto config = makeShared<Config>();
    Timer timer;
    mGather(*config, time);
    // Only gathering is added here; the worker's time goes into coreMs.
    totalMs = addMs(totalMs.load(), timer.elapsedMs());
    // Gathering runs the owner's code, which may have cancelled this task in the meantime.
    if (isCancelled()) {
        return;
    }
    SharedPtr<AsyncRecomputeTask> self = sharedFromThis();
    scheduler.submit([self, config] { self->workerStep(config); }, 2);
}

void AsyncRecomputeTask::workerStep(const SharedPtr<Config>& config) {
    if (isCancelled()) {
        return;
    }
    auto next = makeShared<StrewCore>(scheduler);
    Timer timer;
    // The core may go on while this answers true. The raw `this` stays valid because the submitted
    // lambda holds the task.
    next->compute(*config, [this] { return !isCancelled(); });
    coreMs = timer.elapsedMs();
    // A cancelled run may have stopped halfway, so its core is dropped.
    if (isCancelled()) {
        return;
    }
    SharedPtr<AsyncRecomputeTask> self = sharedFromThis();
    executeInMainThread([self, next] { self->installStep(next); });
}

void AsyncRecomputeTask::installStep(const SharedPtr<StrewCore>& next) {
    // The last test runs on the main thread just before the owner is called, so an owner that
    // cancelled there earlier is not touched.
    if (isCancelled()) {
        return;
    }
    // The owner's functions are dropped before the install runs: it may start the next task.
    Install install = std::move(mInstall);
    mGather = Gather();
    install(*this, next);
}

bool scatterListsConsistent(const ScatterParamReader& reader) {
    for (const ParamID list : scatterNodeListParamIds()) {
        if (!reader.has(list)) {
            continue;
        }
        const int count = reader.count(list);
        for (const ParamID companion : scatterNodeListCompanionIds(list)) {
            // A list of 3 nodes with a companion of 2 entries fails; a companion the block does
            // not declare is passed over.
            if (reader.has(companion) && reader.count(companion) != count) {
                return false;
            }
        }
    }
    return true;
}

i32 updateIntervalCode(const Interval& valid, const TimeValue referenceTime) {
    // Both ends count, so a single tick has length 1. The 64-bit type is needed because the span
    // of FOREVER does not fit in 32 bits.
    const i64 length = i64(valid.End()) - i64(valid.Start()) + 1;
    if (length < 1) {
        return 2;
    }
    if (referenceTime < valid.Start() || referenceTime > valid.End()) {
        return 3;
    }
    // At time 10 the interval 10 to 10 gives 0, while 0 to 100 gives 4; at time 11 the interval 10
    // to 10 has already given 3.
    return length > 1 ? 4 : 0;
}

bool changeRequestsRecompute(const ParamID id, const int tab, const RefMessage message) {
    const bool nodeList = tab >= 0 && contains(scatterNodeListParamIds(), id);
    const bool distribution = tab >= 0 && id == 101;
    const bool plain = !contains(scatterMapParamIds(), id);
    switch (message) {
    case REFMSG_CHANGE:
        // True for a map, whatever `tab` is, or for a node list with an element index; a node list
        // with tab -1 is ignored.
        return !(plain && !nodeList);
    case MESSAGE_NODE_LIST:
        return distribution;
    case MESSAGE_MAP:
        return !(plain && !distribution);
    default:
        return false;
    }
}

} // namespace Tulmar::Scatter
