/*
 * Runs the scatter object's recomputes and serves the kept result to the host. Time changes and
 * parameter messages enter through scheduleRecompute, which picks an immediate, debounced or
 * queued start, while update goes straight to recomputeNow. Both ways end in install, which
 * replaces the core, its time and its measured durations together; those durations then decide how
 * the next request starts. Task lambdas hold a bare pointer to the object, so tasks must be
 * cancelled before it goes away. The recompute state has no lock and relies on gathering,
 * installing and the delayed callback running on the main thread.
 */
#pragma once

#include "VantorMaxShared/ObjectDisplayInterface.h"
#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxShared/ScatterFpInterface.h"
#include "VantorMaxShared/TimeChangeCallbackWrapper.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxShared/scatter/ScatterMaxUtils.h"
#include "VantorMaxShared/scatter/ScatterParamReader.h"
#include "VantorMaxShared/scatter/ScatterParams.h"
#include "VantorMaxShared/scatter/ScatterRecompute.h"

#include "strewcore/StrewCore.h"
#include "tulmar/core/String.h"
#include "tulmar/thread/DelayedCallback.h"
#include "tulmar/thread/MainThread.h"
#include "tulmar/thread/Scheduler.h"
#include "tulmar/thread/Timer.h"

#include "max.h"
#include "maxsdk/Nitrous.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace Tulmar::Vantor {
class ScatterObject;
}

namespace Tulmar::Scatter {

// The class is only forward-declared here; an alias does not need the complete type, so the base
// can be set up before the class is defined.
struct ScatterObjectTraits {
    using Class = Vantor::ScatterObject;
    using Base = GeomObject;
    static constexpr SClass_ID SUPER_CLASS_ID = GEOMOBJECT_CLASS_ID;
};

/// The scatter object's host plumbing and its computation: it keeps the last finished core, starts and cancels
/// recomputes (at once, or as a debounced task whose core run happens on a scheduler worker) and answers the
/// read-back of the result. What the scene holds and how the block fills the configuration is `Derived`'s.
template <typename Derived>
class ScatterObjectBase : public Vantor::PluginTemplate<ScatterObjectTraits>,
                          public FpInterface
#if VANTOR_MAX_VERSION >= 2015
    ,
                          public MaxSDK::Graphics::IObjectDisplay2
#endif
{
public:
    using Plugin = Vantor::PluginTemplate<ScatterObjectTraits>;
    using Task = AsyncRecomputeTask;

    // The largest value makes both duration checks fail before a first result: the first request
    // waits for the quiet time, and a running task is cancelled for a newer one instead of being
    // waited for.
    static constexpr i64 NOT_MEASURED = std::numeric_limits<i64>::max();

    explicit ScatterObjectBase(ClassDesc2* desc)
        : Plugin(desc)
        , scheduler(Scheduler::highPriorityInstance())
        , delayedRecompute(CallbackRunMode::MAIN_THREAD) {
        // Gives `core` an empty result straight away, because the read-back methods dereference it
        // without a null check.
        clear();
        timeChange = std::make_unique<Vantor::TimeChangeCallbackWrapper>(
            [this](const TimeValue t) { scheduleRecompute(0, t); });
    }

    ~ScatterObjectBase() override {
        // A started task calls gatherInputs and install through `this`. Both calls happen on the
        // main thread right after a test of the cancel flag, so setting the flag here keeps a late
        // step from reaching the destroyed object.
        cancelRecompute();
        timeChange.reset();
    }

    // Operations of the concrete object, in slot order.
    /// The text converted nodes are named after.
    virtual String displayName() const = 0;
    /// Fills `config` with everything of the scene at `t`.
    virtual void gatherInputs(Config& config, TimeValue t) = 0;
    /// Fills the sections that the block drives.
    virtual void fillConfig(Config& config, TimeValue t, Vantor::TexmapToIMapConverter& converter) = 0;
    // Optional hook, called once the new core is kept and the display data is rebuilt. Its time
    // counts towards the last total.
    virtual void afterInstall(TimeValue) {}
    /// Rebuilds the display data after a new result or a transforms-only change.
    virtual void refreshDisplayData(TimeValue t) = 0;

    // Computation.
    void recomputeNow(const TimeValue t) {
        Timer timer;
        // An older task still under way would otherwise install its result over this newer one
        // later.
        cancelRecompute();
        // The work goes into a separate core, so the previous result stays readable until install
        // swaps it.
        auto next = makeShared<StrewCore>(scheduler);
        Config config;
        gatherInputs(config, t);
        Timer coreTimer;
        // This run blocks the caller and cannot be interrupted: the callback that asks whether to
        // go on says yes each time.
        next->compute(config, [] { return true; });
        const i64 coreMs = coreTimer.elapsedMs();
        install(next, t, coreMs, timer.elapsedMs());
    }

    /// Mode 0 asynchronous and debounced, mode 1 at once; nothing while the lists are inconsistent.
    void scheduleRecompute(const int mode, const TimeValue t) {
        // Checked before the lists are, so a wrong mode raises the stop exception even when
        // nothing would be computed.
        if (mode != 0 && mode != 1) {
            scatterObjectStop(460);
        }
        if (!inputsConsistent()) {
            return;
        }
        if (mode == 1) {
            recomputeNow(t);
            return;
        }
        // Each new request restarts the quiet time, so a burst of changes leads to one start, with
        // the time of the last request.
        delayedRecompute.cancel();
        // With a last total of 100 ms the task starts now; with 900 ms it starts 750 ms after the
        // last request.
        if (lastTotalMs < QUICK_RECOMPUTE_MS) {
            startAsyncRecompute(t);
            return;
        }
        delayedRecompute.set([this, t] { startAsyncRecompute(t); });
        delayedRecompute.scheduleDelayed(DEBOUNCE_MS);
    }

    // Keeps at most one current task and one waiting task. The new task has gathered nothing yet:
    // it reads the scene when its first step runs, so a task that waited still sees later edits.
    void startAsyncRecompute(const TimeValue t) {
        auto task = makeShared<Task>(this, scheduler, t);
        if (SharedPtr<Task> running = runningTask.lock()) {
            // A short core run is left to finish. With a last core run of 200 ms the new task
            // waits, replacing one that waited before; with 800 ms, or no measurement yet, the
            // running task is cancelled.
            if (lastCoreMs < CANCEL_RUNNING_CORE_MS) {
                pendingTask = task;
                return;
            }
            running->cancel();
        }
        // A task left waiting is older than the one about to start and would overwrite its result.
        pendingTask = nullptr;
        startTask(task);
    }

    void cancelRecompute() {
        delayedRecompute.cancel();
        // A waiting task has not been started, so dropping the pointer is enough and its flag need
        // not be set.
        pendingTask = nullptr;
        if (SharedPtr<Task> running = runningTask.lock()) {
            running->cancel();
        }
        // The cancelled task may still be finishing a step on a worker; forgetting it makes
        // hasRunningTask answer false at once.
        runningTask = WeakPtr<Task>();
    }

    void onParamChanged(const ParamID id, const TimeValue t) {
        const ScatterParamReader reader = params();
        if (!reader.has(id)) {
            return;
        }
        const auto transformIds = scatterTransformParamIds();
        const bool transformOnly = std::find(transformIds.begin(), transformIds.end(), id) != transformIds.end();
        // Without collision detection a transform change leaves the kept core in use and only
        // rebuilds the display data. A block that does not declare the switch counts as having it
        // off.
        if (transformOnly && !reader.boolOr(SP_COLLISION_DETECT, t, false)) {
            refreshDisplayData(t);
            return;
        }
        scheduleRecompute(0, t);
    }

    /// Every node list as long as each list that goes with it.
    bool inputsConsistent() const { return scatterListsConsistent(params()); }

    int update(const Interval valid, const TimeValue referenceTime) override {
        // A kept result is reused only for the same time and only when it has instances, so after
        // clear the next call goes on to the interval check even at an unchanged time.
        if (!forceUpdate && referenceTime == computedTime && core->getInstanceCount() > 0) {
            return 0;
        }
        forceUpdate = 0;
        const i32 code = updateIntervalCode(valid, referenceTime);
        // Code 0 is also returned when the lists do not match; the kept result then stays as it
        // was.
        if (code == 0 && inputsConsistent()) {
            recomputeNow(referenceTime);
        }
        return code;
    }

    /// Drops the result for an empty one.
    void clear() { core = makeShared<StrewCore>(scheduler); }

    // Read-back.
    int getModelCount() override { return core->getModelCount(); }
    INode* getModelNode(const int model) override {
        return model >= 0 && model < core->getModelCount() ? core->getModels()[model].node : nullptr;
    }
    int getInstanceCount() override { return core->getInstanceCount(); }
    int getInstanceCountOfModel(const int model, const TimeValue t) override {
        // The instances belong to one computed time, so another time gets zero instead of a stale
        // number. The count scans all instances on each call.
        if (model < 0 || model >= core->getModelCount() || t != computedTime) {
            return 0;
        }
        const auto& instances = core->getInstances();
        return int(std::count_if(instances.begin(), instances.end(),
                                 [model](const InstanceData& instance) { return instance.modelIndex == model; }));
    }
    bool getInstanceTransform(const int index, const TimeValue t, InstanceRecord& record) override {
        if (index < 0 || index >= core->getInstanceCount() || t != computedTime) {
            return false;
        }
        // The transform is worked out on each call from the instance and the current `transforms`,
        // which is why a transforms-only change needs no new core run.
        return fillInstanceRecord(core->getInstances()[index], core->getTransform(core->getInstances()[index], transforms),
                                  record);
    }
    SharedPtr<InstancePrivateData> getInstance(const int index, const TimeValue t) override {
        if (index < 0 || index >= core->getInstanceCount() || t != computedTime) {
            return nullptr;
        }
        auto data = makeShared<InstancePrivateData>();
        // Sharing the core keeps the index meaningful: a later install replaces the object's core
        // but not the one held here.
        data->core = core;
        data->object = Animatable::GetHandleByAnim(this);
        data->index = index;
        return data;
    }

    /// The instances as instance clones of their models' nodes, in one undo entry; 1 for a time other than the
    /// computed one.
    int convertInstancesToGeometry(const TimeValue t) {
        if (t != computedTime) {
            return 1;
        }
        convertScatterInstances(*core, transforms, t, displayName());
        return 0;
    }

    // Host slots.
    BaseInterface* GetInterface(const Interface_ID id) override {
        if (id == SCATTER_FP_INTERFACE_ID) {
            // The cast selects the FpInterface base, since the object has several bases at
            // different addresses.
            return static_cast<FpInterface*>(this);
        }
        if (BaseInterface* const display = objectDisplayInterface(this, id)) {
            return display;
        }
        return Plugin::GetInterface(id);
    }
    // The overload above would hide the inherited one that takes a number, so it is declared again
    // and passed on.
    void* GetInterface(const ULONG id) override { return Plugin::GetInterface(id); }

    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, const RefMessage message,
                               BOOL) override {
        const ScatterParamReader reader = params();
        // Messages raised while the object evaluates its own inputs are ignored, or they would
        // request another recompute. A null block reads the switch as false and also leaves here,
        // so `pblock` can be used unchecked below.
        if (evaluating || !reader.boolOr(SP_AUTOMATIC_UPDATES, now(), false)) {
            return REF_SUCCEED;
        }
        int tab = -1;
        const ParamID id = pblock->LastNotifyParamID(tab);
        if (changeRequestsRecompute(id, tab, message)) {
            onParamChanged(id, now());
        }
        return REF_SUCCEED;
    }

    Interval ObjectValidity(const TimeValue t) override {
        // Starts from the widest interval and only narrows it: by the block, by each listed node's
        // object and its transform, and by each map.
        Interval valid = FOREVER;
        if (pblock) {
            pblock->GetValidity(t, valid);
        }
        const ScatterParamReader reader = params();
        for (const ParamID list : scatterNodeListParamIds()) {
            for (int i = 0; i < reader.count(list); ++i) {
                if (INode* node = reader.readNode(list, t, i)) {
                    valid &= node->EvalWorldState(t).Validity(t);
                    node->GetObjectTM(t, &valid);
                }
            }
        }
        for (const ParamID mapId : scatterMapParamIds()) {
            if (Texmap* texmap = reader.readTexmap(mapId, t)) {
                const u8 previous = evaluating;
                // While the flag is set, NotifyRefChanged ignores change messages, so asking a map
                // for its validity cannot request a recompute. The earlier value is put back
                // because the caller may already have set the flag.
                evaluating = 1;
                valid &= texmap->Validity(t);
                evaluating = previous;
            }
        }
        return valid;
    }

    int RenderBegin(TimeValue, ULONG = 0) override {
        // Makes the next update pass over its reuse check, even for the time already computed.
        forceUpdate = 1;
        return 1;
    }

    ::Object* MakeShallowCopy(ULONG) override { scatterObjectStop(591); }

    // The kept result.
    const SharedPtr<StrewCore>& getCore() const { return core; }
    TimeValue getComputedTime() const { return computedTime; }
    const Config::Transforms& getTransforms() const { return transforms; }
    i64 getLastCoreMs() const { return lastCoreMs; }
    i64 getLastTotalMs() const { return lastTotalMs; }
    bool isEvaluating() const { return evaluating != 0; }
    bool hasRunningTask() const { return !runningTask.expired(); }
    bool hasPendingTask() const { return pendingTask != nullptr; }
    /// A recompute runs, waits or is scheduled.
    bool isRecomputeRequested() const {
        return delayedRecompute.isScheduled() || hasRunningTask() || hasPendingTask();
    }
    IParamBlock2* getParamBlock() const { return pblock; }
    ScatterParamReader params() const { return ScatterParamReader(pblock); }

protected:
    /// Sets `evaluating` for its lifetime and puts the previous value back on every path.
    class EvaluatingScope {
    public:
        // Scopes can be nested: the inner one puts back 1, not 0, so the outer one stays in force.
        // The previous value is saved before the body sets the flag.
        explicit EvaluatingScope(ScatterObjectBase& object)
            : mFlag(object.evaluating)
            , mPrevious(object.evaluating) {
            mFlag = 1;
        }
        ~EvaluatingScope() { mFlag = mPrevious; }
        EvaluatingScope(const EvaluatingScope&) = delete;
        EvaluatingScope& operator=(const EvaluatingScope&) = delete;

    private:
        u8& mFlag;
        u8 mPrevious;
    };

    static TimeValue now() { return GetCOREInterface()->GetTime(); }

    /// A result becomes the kept one; the display data and the hook follow, their time added to the total.
    void install(const SharedPtr<StrewCore>& next, const TimeValue t, const i64 coreMs, const i64 totalMs) {
        Timer timer;
        // Core, time and durations change before the two virtual calls, so refreshDisplayData and
        // afterInstall see the new result.
        core = next;
        computedTime = t;
        lastCoreMs = coreMs;
        lastTotalMs = totalMs;
        refreshDisplayData(t);
        afterInstall(t);
        // Display work counts too: 120 ms before it and 150 ms in it give 270 ms, which is no
        // longer quick, so the next request is debounced.
        lastTotalMs = saturatingAdd(lastTotalMs, timer.elapsedMs());
    }

    Scheduler& scheduler;
    SharedPtr<StrewCore> core;
    TimeValue computedTime = 0;
    i64 lastCoreMs = NOT_MEASURED;
    i64 lastTotalMs = NOT_MEASURED;
    u8 forceUpdate = 0;
    u8 evaluating = 0;
    DelayedCallback delayedRecompute;
    // Weak, because a started task is kept alive by its queued steps; the pointer expires once the
    // last of them is released.
    WeakPtr<Task> runningTask;
    SharedPtr<Task> pendingTask;
    // Applied to the core's instances at read-back and conversion, separately from the core's own
    // result.
    Config::Transforms transforms;
    std::unique_ptr<Vantor::TimeChangeCallbackWrapper> timeChange;

private:
    // Compares by subtraction so that the test itself cannot overflow; `b` must not be negative.
    // Adding 5 to NOT_MEASURED gives NOT_MEASURED.
    static i64 saturatingAdd(const i64 a, const i64 b) { return a > NOT_MEASURED - b ? NOT_MEASURED : a + b; }

    void startTask(const SharedPtr<Task>& task) {
        // Set before the start, so cancelRecompute can reach the task from its first step on.
        runningTask = task;
        task->start(
            [this](Config& config, const TimeValue t) { gatherInputs(config, t); },
            [this](Task& finished, const SharedPtr<StrewCore>& next) {
                install(next, finished.time, finished.coreMs.load(), finished.totalMs.load());
                // The waiting task starts only after the finished result is installed, and it is
                // taken out of the member first so that it no longer counts as pending while it
                // runs.
                if (SharedPtr<Task> waiting = std::move(pendingTask)) {
                    pendingTask = nullptr;
                    startTask(waiting);
                }
            });
    }
};

} // namespace Tulmar::Scatter
