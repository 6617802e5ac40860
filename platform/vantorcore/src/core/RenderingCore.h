#pragma once

#include "tulmar/thread/Clock.h"
#include "vantor/core/IRenderingCore.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace Tulmar::Vantor {

/// The instance `Core::createInstance` makes: it renders on the thread that calls `render`, pass by pass as its
/// render plan says, into its own frame buffer.
class RenderingCore final : public IRenderingCore {
public:
    RenderingCore(SharedPtr<ISettings> settings, SharedPtr<ILogger> logger, String name, IDrSlave& slave);
    ~RenderingCore() override;

    const String& getName() const override { return mName; }
    SharedPtr<ISettings> getSettings() const override { return mSettings; }
    SharedPtr<ILogger> getLogger() const override { return mLogger; }
    IStatistics* getStatistics() override { return &mStatistics; }
    IDrMaster* getMaster() override { return &mMaster; }
    IDrSlave* getSlave() override { return &mSlave; }
    IScene* getScene() override { return &mScene; }
    IFrameBuffer* getFrameBuffer() override { return &mFrameBuffer; }
    IWxVfb* getVfb() override { return &mVfb; }
    Scheduler* getScheduler() override;

    void beginInteractive() override;
    void setStartFresh(bool startFresh) override;
    void prepareRender() override;
    void prepareProductionRender() override;
    void endInteractive() override;
    void setRenderPlan(RenderPlan plan) override;
    void render() override;
    void exportScene(const Io::Path& path, const ISceneExportConfig& config) override;
    i32 getEndState() const override;
    void stop() override;
    void finishGracefully() override;
    void stopCurrentPass() override;
    bool isRendering() const override;
    bool isAborted() const override;
    void stopRender() override;
    i32 getRenderState() const override;

    MemoryUsage getMemoryUsage() const override;
    void onSettingsReset() override;
    void resetFrameBufferDisplay(i32 mode) override;
    void reapplyPostProcessing() override;
    void onResumeSettingsChanged() override;
    void switchDrInterface(i32 mode) override;
    void resetFurtherServices() override;
    Stack<String> getRecordedNotifications() const override;

    void setupMaterialPreview(const MaterialPreviewParams& params,
                              const Stack<SharedPtr<IMaterialHandle>>& materials) override;
    Optional<MaterialPreviewParams> getMaterialPreview() const override;
    Stack<SharedPtr<IMaterialHandle>> getMaterialPreviewMaterials() const override;
    void showProgress(const String& title, f32 fraction) override;
    String getProgressTitle() const override;
    SharedPtr<CameraData> getCameraData() const override;
    void setCameraData(SharedPtr<CameraData> camera) override;
    void setRenderSaver(const WeakPtr<IRenderSaver>& saver) override;
    SharedPtr<IRenderSaver> getRenderSaver() const override;

private:
    /// Why a render's wait for its pass ended.
    enum class Wake { PASS_DUE, FINISH, STOP };

    /// Marks the render as running and readies it, or answers false when a pending stop ends it at once. `start`
    /// is the render's start on the process clock.
    bool beginRenderState(RenderPlan& plan, Clock::Duration& start);
    /// Renders the passes from `start`; answers the end state and counts the passes done in `passesDone`.
    i32 runPasses(const RenderPlan& plan, Clock::Duration start, i32& passesDone);
    /// The material preview the passes light with the core's preview light, when the render is one.
    Optional<MaterialPreviewParams> previewToLight() const;
    /// Waits until the pass is `due` on the process clock or a request comes.
    Wake waitForPass(std::unique_lock<std::mutex>& lock, Clock::Duration due);
    void countScene();
    /// Runs the step; false when it threw (the failure is logged).
    bool runStep(const RenderStep& step, const RenderPassContext& context);
    void endRender(i32 endState, i32 passesDone);
    void updateProgress(i32 passesDone, i32 passCount, i64 passDurationMs);
    void logError(i32 id, const String& text) const;
    void record(const String& notification);

    SharedPtr<ISettings> mSettings;
    SharedPtr<ILogger> mLogger;
    String mName;
    IDrSlave& mSlave;
    IStatistics mStatistics;
    IDrMaster mMaster;
    IScene mScene;
    IFrameBuffer mFrameBuffer;
    WxVfb mVfb;

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    RenderPlan mPlan;
    /// The instance's own plan takes its pass and time limits from the settings; a plan set from outside
    /// is used as given.
    bool mPlanFromSettings = true;
    /// Rays the instance's own renderer traced in the last pass (render thread only).
    u64 mStepRays = 0;
    bool mStartFresh = true;
    bool mRendering = false;
    bool mStopPending = false;
    bool mStopRequested = false;
    bool mFinishRequested = false;
    bool mPassStopRequested = false;
    bool mAborted = false;
    i32 mEndState = RenderEndState::COMPLETE;
    i32 mRenderState = RenderState::IDLE;
    Stack<String> mNotifications;
    Optional<MaterialPreviewParams> mPreview;
    Stack<SharedPtr<IMaterialHandle>> mPreviewMaterials;
    String mProgressTitle;
    SharedPtr<CameraData> mCamera;
    WeakPtr<IRenderSaver> mRenderSaver;
    std::unique_ptr<Scheduler> mScheduler;
};

} // namespace Tulmar::Vantor
