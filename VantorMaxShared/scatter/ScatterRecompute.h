#pragma once

#include "VantorMaxShared/ScatterFpInterface.h"
#include "VantorMaxShared/scatter/ScatterParamReader.h"

#include "strewcore/StrewCore.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/String.h"
#include "tulmar/thread/Scheduler.h"

#include "max.h"

#include <atomic>
#include <limits>

namespace Tulmar::Scatter {

/// A recompute that lasted less than this starts the next one at once; a longer one waits for quiet.
inline constexpr i64 QUICK_RECOMPUTE_MS = 250;
/// The quiet time after the last change before a slow recompute starts.
inline constexpr i64 DEBOUNCE_MS = 750;
/// A running task is cancelled for a newer one only when the last core run took this long.
inline constexpr i64 CANCEL_RUNNING_CORE_MS = 500;

/// Raises the stop exception of the scatter object's broken invariants.
[[noreturn]] void scatterObjectStop(i32 line);

/// One asynchronous recompute: gathering on the main thread, the core run on a scheduler worker, the install
/// back on the main thread. A cancelled task finishes its current step and installs nothing; each step holds
/// the task, so the object may go away meanwhile once it has cancelled it.
class AsyncRecomputeTask : public EnableSharedFromThis<AsyncRecomputeTask> {
public:
    using Gather = Function<void(Config&, TimeValue)>;
    using Install = Function<void(AsyncRecomputeTask&, const SharedPtr<StrewCore>&)>;

    AsyncRecomputeTask(const void* owner, Scheduler& scheduler, TimeValue time)
        : owner(owner)
        , scheduler(scheduler)
        , time(time) {}

    /// Runs the main-thread step through the main-thread queue.
    void start(Gather gather, Install install);
    void cancel() { cancelled.exchange(1); }
    bool isCancelled() const { return cancelled.load() != 0; }

    const void* const owner;
    Scheduler& scheduler;
    const TimeValue time;
    std::atomic<i64> coreMs{std::numeric_limits<i64>::max()};
    std::atomic<i64> totalMs{std::numeric_limits<i64>::max()};
    std::atomic<u8> cancelled{0};

private:
    void mainThreadStep();
    void workerStep(const SharedPtr<Config>& config);
    void installStep(const SharedPtr<StrewCore>& next);

    Gather mGather;
    Install mInstall;
};

/// The node lists of the block as long as each list that goes with them (ids the block lacks take no part).
bool scatterListsConsistent(const ScatterParamReader& reader);

/// What `update` answers for an interval before recomputing: 2 empty, 3 the time outside it, 4 more than one
/// tick, 0 recompute.
i32 updateIntervalCode(const Interval& valid, TimeValue referenceTime);

/// Whether a change message of parameter `id` (element `tab`) asks for a recompute: node lists and maps only,
/// the distribution list also for messages 258 and 629.
bool changeRequestsRecompute(ParamID id, int tab, RefMessage message);

// Defined by the scene-objects plug-in, the only one that makes scatter objects.
/// Fills `record` by its declared size; false, with the record untouched, for a size below 8 or a singular
/// transform.
bool fillInstanceRecord(const InstanceData& instance, const AffineTm& tm, FpInterface::InstanceRecord& record);
/// Clones each instance's model node as an instance in one undo entry named after `displayName`; a failing
/// clone cancels the entry and leaves the host as it was before the exception goes on.
void convertScatterInstances(const StrewCore& core, const Config::Transforms& transforms, TimeValue t,
                             const String& displayName);

} // namespace Tulmar::Scatter
