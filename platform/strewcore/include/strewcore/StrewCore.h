#pragma once

#include "strewcore/Config.h"
#include "tulmar/core/Function.h"
#include "tulmar/thread/Scheduler.h"

#include <chrono>

namespace Tulmar::Scatter {

/// One placed instance.
struct InstanceData {
    /// Index into the core's models.
    i32 modelIndex = 0;
    /// World-space position and surface normal.
    Pos position;
    Dir normal{0.f, 0.f, 1.f};
    /// Drives the instance's random transform, so the transform can change without a new placement.
    u32 randomSeed = 0;
};

struct ModelResult {
    INode* node = nullptr;
    Pos boundingBoxMin;
    Pos boundingBoxMax;
};

/// Places instances of the configuration's models. Placement is deterministic: the same configuration, seed
/// included, gives the same instances in the same order.
///
/// Surfaces take at most one instance per triangle, at its centroid: the random mode picks the triangles in a
/// seeded order, the pattern mode takes them in order. Splines take points every `spacing` along each line. The
/// volume mode takes seeded points inside the bounding box of the surfaces. Each instance's model is chosen by
/// frequency. Maps, weights and collisions are carried in the configuration but not evaluated.
class StrewCore : public Noncopyable {
public:
    /// The core runs on the calling thread; the scheduler is the one the host hands every core.
    explicit StrewCore(Scheduler& scheduler);

    /// Replaces the results with a new placement. `continuation` is asked before each instance; when it answers
    /// false the run stops and keeps what it placed. Answers whether the run finished.
    bool compute(const Config& config, const Function<bool()>& continuation);

    const Stack<ModelResult>& getModels() const { return mModels; }
    i32 getModelCount() const { return mModels.size(); }
    const Stack<InstanceData>& getInstances() const { return mInstances; }
    i32 getInstanceCount() const { return mInstances.size(); }

    /// The instance's world transform with the random translation, rotation and scale of `transforms` applied:
    /// scale, then rotation about the instance's own axes, then the alignment to the normal, then the position
    /// plus the translation.
    AffineTm getTransform(const InstanceData& instance, const Config::Transforms& transforms) const;

    /// Waits this long before placing each instance, so that a test can act while a run is in progress.
    void setArtificialDelay(std::chrono::milliseconds perInstance) { mDelay = perInstance; }

    Scheduler& getScheduler() const { return mScheduler; }

    /// Stand-in only: runs at the start of every compute of every core (on the computing thread), so that a test
    /// can make a run take time on its clock. An empty function removes it.
    static void setComputeHook(Function<void()> hook);

private:
    Scheduler& mScheduler;
    std::chrono::milliseconds mDelay{0};
    Stack<ModelResult> mModels;
    Stack<InstanceData> mInstances;
};

} // namespace Tulmar::Scatter
