#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/io/Path.h"
#include "vantor/core/ISceneExportConfig.h"
#include "vantor/core/MaterialPreviewParams.h"
#include "vantor/props/ISettings.h"
#include "vantor/render/DrMaster.h"
#include "vantor/render/DrSlave.h"
#include "vantor/render/FrameBuffer.h"
#include "vantor/render/Logger.h"
#include "vantor/render/RenderStep.h"
#include "vantor/render/Statistics.h"
#include "vantor/scene/IScene.h"
#include "vantor/scene/WxVfb.h"

namespace Tulmar {
class Scheduler;
}

namespace Tulmar::Vantor {

class IMaterialHandle;
class IRenderSaver;

/// What `IRenderingCore::getEndState` answers about the running or last render.
namespace RenderEndState {
/// Rendering, or rendered every pass.
constexpr i32 COMPLETE = 0;
/// Ended before its last pass (asked to finish gracefully, or stopped after a pass): the passes rendered so far
/// are the result.
constexpr i32 FINISHED_EARLY = 1;
/// Stopped before its first pass, or failed: the render did not complete and its result is not kept.
constexpr i32 ABORTED = 2;
} // namespace RenderEndState

/// What `IRenderingCore::getRenderState` answers.
namespace RenderState {
constexpr i32 IDLE = 0;
constexpr i32 RENDERING = 1;
/// The last render was stopped.
constexpr i32 ABORTED = 2;
/// The last render ended with a result (complete or finished early).
constexpr i32 FINISHED = 3;
} // namespace RenderState

/// Bytes a rendering-core instance holds, in the order the host's memory report reads them.
struct MemoryUsage {
    u64 geometryShared = 0;
    u64 textures = 0;
    u64 geometry = 0;
    u64 renderElements = 0;

    friend bool operator==(const MemoryUsage& a, const MemoryUsage& b) = default;
};

/// One rendering-core instance: a scene, a frame buffer and the render that turns one into the other, all
/// reading their settings through one settings store.
class IRenderingCore : public Object {
public:
    /// The name given at creation ("Main1", "MtlEditor1", ...).
    virtual const String& getName() const = 0;

    virtual SharedPtr<ISettings> getSettings() const = 0;
    /// May be null: an instance may report to no one.
    virtual SharedPtr<ILogger> getLogger() const = 0;
    virtual IStatistics* getStatistics() = 0;
    virtual IDrMaster* getMaster() = 0;
    virtual IDrSlave* getSlave() = 0;
    virtual IScene* getScene() = 0;
    virtual IFrameBuffer* getFrameBuffer() = 0;
    /// The instance's frame-buffer window.
    virtual IWxVfb* getVfb() = 0;
    virtual Scheduler* getScheduler() = 0;

    // Render control. `render` blocks the calling thread until the render finishes or is stopped; a `stop`
    // issued before `render` makes the next `render` end at once.
    /// Marks the renders that follow as interactive (property 812) until `endInteractive`.
    virtual void beginInteractive() = 0;
    /// Whether the next render first clears what the frame buffer does not preserve.
    virtual void setStartFresh(bool startFresh) = 0;
    /// Readies the instance for a new render: statistics and end state start over; a pending stop stays.
    virtual void prepareRender() = 0;
    virtual void prepareProductionRender() = 0;
    virtual void endInteractive() = 0;
    /// How the next renders run: passes, their duration on the process clock, and the step that draws a pass.
    virtual void setRenderPlan(RenderPlan plan) = 0;
    virtual void render() = 0;
    /// Writes the scene to `path` instead of rendering; failures are reported through the logger.
    virtual void exportScene(const Io::Path& path, const ISceneExportConfig& config) = 0;
    /// A RenderEndState value: 0 while rendering or after a complete render.
    virtual i32 getEndState() const = 0;
    /// Asks the running render to stop and returns at once; with no render running, the next one ends at once.
    virtual void stop() = 0;
    /// Asks the running render to finish the pass it is in and end with it.
    virtual void finishGracefully() = 0;
    /// Ends the running pass at once; the render goes on with the next one.
    virtual void stopCurrentPass() = 0;
    virtual bool isRendering() const = 0;
    /// The running or last render was stopped.
    virtual bool isAborted() const = 0;
    /// Stops the running render and returns once `render` has returned. Not for the render step itself.
    virtual void stopRender() = 0;
    /// A RenderState value.
    virtual i32 getRenderState() const = 0;

    // Notifications and resets.
    /// The bytes held; this instance counts its frame buffer's channels as the render elements' share.
    virtual MemoryUsage getMemoryUsage() const = 0;
    /// The settings were reset: the post-processing is applied again from them.
    virtual void onSettingsReset() = 0;
    /// The frame-buffer window shows the beauty again.
    virtual void resetFrameBufferDisplay(i32 mode) = 0;
    /// Takes the post-processing settings (tone mapping, exposure, render stamp) into the frame buffer's display.
    virtual void reapplyPostProcessing() = 0;
    virtual void onResumeSettingsChanged() = 0;
    virtual void switchDrInterface(i32 mode) = 0;
    virtual void resetFurtherServices() = 0;
    /// The display reset and the three notifications above it, in the order they came ("resetFrameBufferDisplay 0",
    /// "resumeSettingsChanged", "switchDrInterface 0", "resetFurtherServices"), so that tests can see the host's
    /// sequences; beyond the display reset they change nothing here.
    virtual Stack<String> getRecordedNotifications() const = 0;

    /// Sets up a material preview render; the render is marked as one (property 816 = -1).
    virtual void setupMaterialPreview(const MaterialPreviewParams& params,
                                      const Stack<SharedPtr<IMaterialHandle>>& materials) = 0;
    virtual Optional<MaterialPreviewParams> getMaterialPreview() const = 0;
    virtual Stack<SharedPtr<IMaterialHandle>> getMaterialPreviewMaterials() const = 0;
    /// Progress shown for the work before the render (fraction 0 to 1): it becomes the statistics' first
    /// progress fraction.
    virtual void showProgress(const String& title, f32 fraction) = 0;
    virtual String getProgressTitle() const = 0;
    virtual SharedPtr<CameraData> getCameraData() const = 0;
    virtual void setCameraData(SharedPtr<CameraData> camera) = 0;
    /// The saver of finished renders; the instance keeps it weakly, so an owner that goes away is simply gone.
    virtual void setRenderSaver(const WeakPtr<IRenderSaver>& saver) = 0;
    virtual SharedPtr<IRenderSaver> getRenderSaver() const = 0;

    /// Whether a camera projection can render for VR headsets: spherical (2), cylindrical (3) and cube map (4).
    static bool supportsVr(i32 projection);
};

} // namespace Tulmar::Vantor
