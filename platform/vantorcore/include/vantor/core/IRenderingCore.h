#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/io/Path.h"
#include "vantor/props/ISettings.h"

namespace Tulmar {
class Scheduler;
}

namespace Tulmar::Vantor {

class IDrMaster;
class IDrSlave;
class IFrameBuffer;
class ILogger;
class IMaterialHandle;
class IRenderSaver;
class IScene;
class ISceneExportConfig;
class IStatistics;
struct CameraData;
struct MaterialPreviewParams;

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
    virtual Scheduler* getScheduler() = 0;

    // Render control. `render` blocks the calling thread until the render finishes or is stopped; a `stop`
    // issued before `render` makes the next `render` end at once.
    virtual void beginInteractive() = 0;
    virtual void setStartFresh(bool startFresh) = 0;
    virtual void prepareRender() = 0;
    virtual void prepareProductionRender() = 0;
    virtual void endInteractive() = 0;
    virtual void render() = 0;
    virtual void exportScene(const Io::Path& path, const ISceneExportConfig& config) = 0;
    /// 0 while rendering or after a complete render; not 0 once stopped; 2 when the render did not complete.
    virtual i32 getEndState() const = 0;
    /// Asks the running render to stop and returns at once.
    virtual void stop() = 0;
    /// Asks the running render to finish what it has and end.
    virtual void finishGracefully() = 0;
    virtual void stopCurrentPass() = 0;
    virtual bool isRendering() const = 0;
    virtual bool isAborted() const = 0;
    virtual void stopRender() = 0;
    virtual i32 getRenderState() const = 0;

    // Notifications and resets.
    virtual MemoryUsage getMemoryUsage() const = 0;
    virtual void onSettingsReset() = 0;
    virtual void resetFrameBufferDisplay(i32 mode) = 0;
    virtual void reapplyPostProcessing() = 0;
    virtual void onResumeSettingsChanged() = 0;
    virtual void switchDrInterface(i32 mode) = 0;
    virtual void resetFurtherServices() = 0;

    /// Sets up a material preview render; the render is marked as one (property 816 = -1).
    virtual void setupMaterialPreview(const MaterialPreviewParams& params,
                                      const Stack<SharedPtr<IMaterialHandle>>& materials) = 0;
    /// Progress shown for the work before the render (fractions 0 to 1).
    virtual void showProgress(const String& title, f32 fraction) = 0;
    virtual SharedPtr<CameraData> getCameraData() const = 0;
    virtual void setCameraData(SharedPtr<CameraData> camera) = 0;
    /// The saver of finished renders; the instance keeps it weakly, so an owner that goes away is simply gone.
    virtual void setRenderSaver(const WeakPtr<IRenderSaver>& saver) = 0;
    virtual SharedPtr<IRenderSaver> getRenderSaver() const = 0;

    /// Whether a camera projection can render for VR headsets: spherical (2), cylindrical (3) and cube map (4).
    static bool supportsVr(i32 projection);
};

} // namespace Tulmar::Vantor
