#pragma once

#include "max.h"

#include "VantorMax/core/ClosingCallbacks.h"
#include "VantorMax/core/RenderHost.h"
#include "VantorMax/core/RenderParams.h"
#include "tulmar/thread/DelayedCallback.h"
#include "tulmar/thread/StandbyThread.h"

#include <atomic>
#include <memory>

namespace Tulmar::Vantor {

/// Process-wide figures of the interactive renders, for the interactive timing log. The render thread writes the
/// renders-per-second figures while the main thread reads them, so every value is atomic.
struct InteractiveStatistics {
    std::atomic<i32> startCount{0};
    std::atomic<i64> lastTick{0};
    std::atomic<i32> startCountAtLastTick{0};
    std::atomic<i32> rendersPerSecond{0};
    std::atomic<i64> cameraExportMs{0};
    std::atomic<i64> sceneExportMs{0};
    std::atomic<i64> frameToFrameMs{0};
    /// Sizes of the sets of the last interactive scene update: changed, moved, material and deleted nodes.
    std::atomic<i32> nodeCounts[4] = {0, 0, 0, 0};
};
InteractiveStatistics& interactiveStatistics();

/// The gap before the next frame-buffer refresh after one of `delayMs`: 5 % longer, at most 500 ms.
i64 nextRefreshDelay(i64 delayMs);

/// One render from its start to its end: an offline frame, a material-editor preview or an interactive render with
/// its restarts. The render core renders on the handler's own thread; everything else runs on the 3ds Max main
/// thread.
class RenderHandler : public Noncopyable {
public:
    /// The render's size request of an interactive restart: width in the low, height in the high 32 bits.
    struct RestartRequest {
        u64 size = 0;
        bool hasSize = false;
    };

    RenderHandler(RenderParams& params, Bitmap* outputBitmap, RenderHost& host);
    ~RenderHandler();

    /// Prepares and starts the render. An exception runs the closing callbacks and then reaches the caller.
    bool beginRender();
    /// The whole offline or material-editor render. False when it was abandoned because the scene is closing.
    bool runOfflineRender();
    /// Ends the render. False when the scene was being closed.
    bool finishRender();
    /// Prepares one pass and hands it to the render thread.
    void startRender();
    /// Ends the interactive pass and starts the next one, with a new output size when the request carries one.
    void restartRender(RestartRequest& request);
    /// Stops the render thread if it runs.
    void stopRenderThread();

    bool isRenderThreadRunning() const { return mRenderThread.isRunning(); }
    IDrHandler* getDrHandler() const { return mDrHandler.get(); }
    ReferenceManager* getReferenceManager() const { return mReferenceManager; }
    ClosingCallbacks& getClosingCallbacks() { return mClosingCallbacks; }
    IRenderingCore& getCore() const { return *mCore; }

    /// The 3ds Max notifications that make a running render invalid.
    static constexpr int SCENE_NOTIFICATIONS[] = {5, 7, 9, 12, 73};

private:
    bool isMtlEditorRender() const;
    bool isInteractive() const;
    void registerSceneNotifications();
    void renderThreadMain();
    void scheduleRefresh(bool interactive, bool dissolve);
    void refreshStep(bool interactive, bool dissolve);
    void prepareReferences();
    CameraExportResult exportCamera();
    void checkResume(bool isResumed, const String& resumeFile);
    void exportScene(const CameraExportResult& camera);
    void reportMissingAssets();
    void applyRenderSelected();
    void logInteractiveTimings();
    void logLine(const String& text);
    void warn(i32 id, const String& text, Stack<LogAction> actions = {}, i32 flag = 0);
    void notifySettingsDependents(RefMessage message);
    static void onSceneNotification(void* param, NotifyInfo* info);

    RenderParams* mParams;
    Bitmap* mOutputBitmap;
    RenderHost& mHost;
    IRenderingCore* mCore;
    IMaxSettings* mSettings;
    ILogger* mLogger;
    ReferenceManager* mReferenceManager = nullptr;
    std::unique_ptr<ISceneParser> mSceneParser;
    std::unique_ptr<IDrHandler> mDrHandler;
    std::unique_ptr<IRenderElementsHandler> mElementsHandler;
    StandbyThread mRenderThread;
    DelayedCallback mRefreshCallback{CallbackRunMode::MAIN_THREAD};
    i64 mRefreshDelayMs = 0;
    RenderParams::MotionBlur mMotionBlurSnapshot;
    ClosingCallbacks mClosingCallbacks;
    Telemetry::RenderProtocol* mTelemetry = nullptr;
};

/// The frames per second of the running interactive render, as its render thread counts them; the frame-buffer
/// title and the docked frame buffer show it. Any thread.
std::atomic<i32>& interactiveFramesPerSecond();

} // namespace Tulmar::Vantor
