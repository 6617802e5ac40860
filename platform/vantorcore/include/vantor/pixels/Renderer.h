#pragma once

#include "vantor/render/RenderStep.h"

#include <atomic>
#include <memory>

namespace Tulmar {
class Scheduler;
}

namespace Tulmar::Vantor {

class CameraRays;
class PixelAccumulator;
class RayScene;
class Shader;

/// The render core's own renderer: one jittered camera ray per pixel and pass, cast through Embree over the
/// scene's geometry groups and instances, shaded with direct light (one shadow ray per light) and averaged over
/// the passes into the frame buffer's beauty and elements. Pixel values depend only on the scene, the pass and
/// the pixel, never on the thread that rendered them.
class Renderer : public Noncopyable {
public:
    /// Tiles run on `scheduler`.
    explicit Renderer(Scheduler& scheduler);
    ~Renderer();

    /// Renders pass `context.pass`. Pass 0 reads the scene and the camera afresh; later passes reuse them and add
    /// their samples to the average. Fails (throws) for a bake camera, which it does not model.
    void renderPass(const RenderPassContext& context);

    /// Rays cast so far: camera rays, their continuations through transparent surfaces, and shadow rays.
    u64 rayCount() const { return mRays.load(std::memory_order_relaxed); }
    /// Measured over the passes rendered so far; 0 before the first.
    f64 raysPerSample() const;
    f64 raysPerSecond() const;

private:
    Scheduler& mScheduler;
    std::unique_ptr<RayScene> mRayScene;
    std::unique_ptr<CameraRays> mCamera;
    std::unique_ptr<Shader> mShader;
    std::unique_ptr<PixelAccumulator> mAccumulator;
    /// The pass the averages began with.
    i32 mFirstPass = 0;
    i32 mLayerCount = 0;
    std::atomic<u64> mRays{0};
    std::atomic<u64> mSamples{0};
    std::atomic<u64> mRenderNs{0};
};

/// A render step that owns a renderer on `scheduler` (which must outlive the step), for
/// `IRenderingCore::setRenderPlan`.
RenderStep makeRenderStep(Scheduler& scheduler);

} // namespace Tulmar::Vantor
