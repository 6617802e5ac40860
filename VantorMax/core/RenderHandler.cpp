/*
 * Runs one render: beginRender sets up the core, reference manager, scene parser and elements
 * handler and starts the thread, renderThreadMain renders or exports there, and finishRender joins
 * the thread and undoes the setup. runOfflineRender does all of this in one call. Cleanup
 * functions pushed during setup run after a failed start, in finishRender and in the destructor.
 * Scene notifications and the refresh callback hold the handler's address, so both must be
 * withdrawn before it is destroyed.
 */
#include "VantorMax/core/RenderHandler.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/MaxSceneExportConfig.h"
#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/VfbToMax.h"
#include "VantorMax/core/WaitWhileBusy.h"
#include "VantorMax/maxApi/ReferenceManager.h"

#include "tulmar/io/ExternalRequests.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/ThisThread.h"
#include "vantor/render/MessageIds.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

constexpr i64 FIRST_REFRESH_DELAY_MS = 30;
constexpr i64 LONGEST_REFRESH_DELAY_MS = 500;
constexpr i64 OFFLINE_WAIT_TURN_MS = 10;

void setRenderInProgress(const bool on) {
    if (MaxEnvironment* const environment = MaxEnvironment::instance()) {
        environment->setRenderInProgress(on);
    }
}

} // namespace

// One instance for the process, so the counts run on from one handler to the next.
InteractiveStatistics& interactiveStatistics() {
    static InteractiveStatistics statistics;
    return statistics;
}

// Each delay grows by 5 percent, cut to whole milliseconds: 30, 31, 32, 33, and from 480 straight
// to the cap of 500. A start of 10 would never grow, as 10.5 is cut back to 10.
i64 nextRefreshDelay(const i64 delayMs) {
    return std::min<i64>(LONGEST_REFRESH_DELAY_MS, i64(f32(delayMs) * 1.05f));
}

// mSettings and mLogger are read through mCore, so the class must declare mCore before them:
// members are initialised in declaration order. Material-editor renders get their own settings and
// fetch no telemetry protocol.
RenderHandler::RenderHandler(RenderParams& params, Bitmap* const outputBitmap, RenderHost& host)
    : mParams(&params)
    , mOutputBitmap(outputBitmap)
    , mHost(host)
    , mCore(&host.getCore(params.isMtlEditorRender()))
    // The core owns its settings and logger for longer than any render; a store of another kind is a
    // programming error, which the reference cast reports.
    , mSettings(&dynamic_cast<IMaxSettings&>(*mCore->getSettings()))
    , mLogger(mCore->getLogger().get())
    , mDrHandler(host.createDrHandler()) {
    if (isMtlEditorRender()) {
        mHost.applyMtlEditorSettings(*mSettings);
    } else {
        mTelemetry = mHost.getRenderProtocol();
    }
}

RenderHandler::~RenderHandler() {
    // A handler destroyed without finishRender must not wait for ever on a render nobody stops, nor leave the
    // change tracker holding the scene.
    stopRenderThread();
    if (mReferenceManager != nullptr) {
        // The member is cleared before the call, because the manager deletes itself in the course
        // of endRender.
        std::exchange(mReferenceManager, nullptr)->endRender();
    }
    mTelemetry = nullptr;
    mClosingCallbacks.runCleanupStack(mLogger);
    mRefreshCallback.cancel();
}

bool RenderHandler::isMtlEditorRender() const {
    return mParams->isMtlEditorRender();
}

bool RenderHandler::isInteractive() const {
    return mParams->interactive;
}

// Each step pushes its undo right after it is done, so that beginRender can take it back when
// something later throws. Unregistering needs the same function, parameter and code as
// registering.
void RenderHandler::registerSceneNotifications() {
    for (const int code : SCENE_NOTIFICATIONS) {
        RegisterNotification(&RenderHandler::onSceneNotification, this, code);
    }
    mClosingCallbacks.pushCleanupFunction([this] {
        for (const int code : SCENE_NOTIFICATIONS) {
            UnRegisterNotification(&RenderHandler::onSceneNotification, this, code);
        }
    });
    setRenderInProgress(true);
    mHost.refreshRenderSetupDialog();
    mClosingCallbacks.pushCleanupFunction([this] {
        setRenderInProgress(false);
        mHost.refreshRenderSetupDialog();
    });
}

// Returns true or throws. After an exception the cleanup stack has run, and the destructor still
// stops the thread and releases the reference manager.
bool RenderHandler::beginRender() {
    try {
        if (!isMtlEditorRender()) {
            registerSceneNotifications();
        }
        chFileAdd(u"3dsmax.exe");
        chFileAdd(u"Vantor_Release.dll");
        chFileAdd(String(GetCOREInterface()->GetCurFilePath().data()));
        mDrHandler->begin();
        mCore->prepareRender();
        mCore->getScene()->resetCamera();

        ReferenceManager::Arguments arguments;
        arguments.time = mParams->time;
        arguments.sceneRoot = mParams->sceneRoot;
        arguments.settingsBlock = mSettings->getParamBlock();
        arguments.settings = mSettings;
        arguments.inMaterialEditor = isMtlEditorRender();
        arguments.core = mCore;
        arguments.frameBufferWindow = mHost.getFbWindow();
        arguments.renderer = mHost.getRendererObject();
        arguments.host = &mHost;
        mReferenceManager = new ReferenceManager(arguments);

        mSceneParser = mHost.createSceneParser(*mCore, *mParams, *mReferenceManager, mOutputBitmap);
        mElementsHandler = mHost.createElementsHandler(*mCore, *mSceneParser, *mParams);
        mParams->fullExportNeeded = true;
        if (isInteractive()) {
            mCore->beginInteractive();
        }
        startRender();
        if (mTelemetry != nullptr) {
            mHost.sendRenderBeginTelemetry(*mTelemetry, *mSettings, *mParams);
        }
        return true;
    } catch (...) {
        mClosingCallbacks.runCleanupStack(mLogger);
        throw;
    }
}

// The parameter is the handler given at registration. For an offline render stopping the thread is
// enough: the loop in runOfflineRender then ends and finishRender follows. Exceptions are caught
// here, as 3ds Max is the caller.
void RenderHandler::onSceneNotification(void* const param, NotifyInfo*) {
    RenderHandler& handler = *static_cast<RenderHandler*>(param);
    // Taken first: ending an interactive render deletes the handler, also when the end then fails.
    ILogger* const logger = handler.mLogger;
    try {
        if (handler.isInteractive()) {
            // Ends the render and destroys this handler: nothing may touch it afterwards.
            handler.mHost.endInteractiveRender();
        } else {
            handler.stopRenderThread();
        }
    } catch (...) {
        reportCurrentException(logger);
    }
}

// Asks the core to stop, then blocks until the thread has ended. Without a running thread it does
// nothing, so repeated calls do no harm. The render thread must not call it, or it would wait for
// itself.
void RenderHandler::stopRenderThread() {
    if (!mRenderThread.isRunning()) {
        return;
    }
    mCore->stop();
    mRenderThread.waitForThis();
    logLine(u"RenderHandler:: Render thread stopped");
}

void RenderHandler::logLine(const String& text) {
    if (mLogger != nullptr) {
        mLogger->logText({LogLineType::TIMING, text});
    }
}

bool RenderHandler::runOfflineRender() {
    if (!beginRender()) {
        return false;
    }
    // A material-editor render just blocks; other renders wait in turns of 10 ms, so that
    // distributed rendering is polled and a closing scene is noticed.
    if (isMtlEditorRender()) {
        mRenderThread.waitForThis();
    } else {
        const bool lockMax = mSettings->getProperty(RenderHandlingId::LOCK_MAX).asBool();
        while (mRenderThread.isRunning()) {
            mDrHandler->poll();
            sleep(OFFLINE_WAIT_TURN_MS);
            waitWhileBusy(lockMax, 0, *mCore);
            if (mReferenceManager->sceneClosing) {
                // A closing scene ends the render early, and finishRender then returns false
                // because of the same flag.
                mCore->stop();
                while (mRenderThread.isRunning()) {
                    yield();
                }
                break;
            }
        }
    }
    return finishRender();
}

// The thread is joined first, since the steps below read the frame buffer and the end state and
// release the scene references it may be using.
bool RenderHandler::finishRender() {
    stopRenderThread();
    if (isInteractive()) {
        mCore->endInteractive();
    }
    mRefreshCallback.cancel();
    mDrHandler->finishSlaveRender();
    bool saveElements = false;
    if (isMtlEditorRender()) {
        if (mOutputBitmap != nullptr) {
            const IFrameBuffer& frameBuffer = *mCore->getFrameBuffer();
            vfbToMax(frameBuffer, FrameBufferChannel::BEAUTY, *mOutputBitmap, frameBuffer.getImageRect(),
                     VfbToMaxFlag::PARALLEL | VfbToMaxFlag::TONE_MAPPING);
        }
    } else {
        // Stays false for material-editor and aborted renders; saveRenderElements is called for
        // them too and receives that answer.
        saveElements = mCore->getEndState() != RenderEndState::ABORTED;
    }
    if (mElementsHandler) {
        mElementsHandler->saveRenderElements(saveElements);
    }
    bool sceneClosing = false;
    if (mReferenceManager != nullptr) {
        sceneClosing = mReferenceManager->sceneClosing;
        // The manager deletes itself once it dropped its references.
        std::exchange(mReferenceManager, nullptr)->endRender();
    }
    mDrHandler->returnToIdle();
    if (mTelemetry != nullptr) {
        mHost.sendRenderEndTelemetry(*mTelemetry, *mCore);
    }
    mClosingCallbacks.runCleanupStack(mLogger);
    return !sceneClosing;
}

void RenderHandler::renderThreadMain() {
    try {
        InteractiveStatistics& statistics = interactiveStatistics();
        const i32 starts = ++statistics.startCount;
        const i64 now = clockMs();
        const i64 elapsed = now - statistics.lastTick;
        // The rate is renewed once more than 1000 ms have passed: 12 starts in 1500 ms give 12 *
        // 1000 / 1500 = 8.
        if (elapsed > 1000) {
            statistics.rendersPerSecond = i32(i64(starts - statistics.startCountAtLastTick) * 1000 / elapsed);
            statistics.startCountAtLastTick = starts;
            statistics.lastTick = now;
        }
        if (!isInteractive()) {
            mCore->prepareProductionRender();
        }
        const String exportPath = mSettings->getProperty(SettingId::SCENE_EXPORT_PATH).asString();
        // A set export path replaces the render: the scene is exported there instead.
        if (exportPath.isEmpty()) {
            mCore->render();
        } else {
            mCore->exportScene(Io::Path(exportPath), MaxSceneExportConfig());
        }
    } catch (...) {
        // The render simply ends; the main thread finishes it as usual.
        reportCurrentException(mLogger);
    }
}

// The callback holds this, so it must be cancelled before the handler is destroyed, as
// finishRender and the destructor do.
void RenderHandler::scheduleRefresh(const bool interactive, const bool dissolve) {
    mRefreshDelayMs = FIRST_REFRESH_DELAY_MS;
    mRefreshCallback.set([this, interactive, dissolve] { refreshStep(interactive, dissolve); });
    mRefreshCallback.scheduleDelayed(mRefreshDelayMs);
}

void RenderHandler::refreshStep(const bool interactive, const bool dissolve) {
    try {
        IFbWindow* const window = mHost.getFbWindow();
        // An interactive render is not refreshed until a pass has been counted, unless dissolve is
        // set.
        const bool due = !interactive || dissolve || mCore->getStatistics()->getCounter(StatisticsCounter::PASSES) != 0;
        if (window != nullptr && due) {
            window->refresh(false);
        }
    } catch (...) {
        reportCurrentException(mLogger);
    }
    // Reached after a failed or skipped refresh too, so the chain goes on until it is cancelled.
    mRefreshDelayMs = nextRefreshDelay(mRefreshDelayMs);
    mRefreshCallback.scheduleDelayed(mRefreshDelayMs);
}

// All callers share this one value; being atomic, it can be read and written from different
// threads without a lock.
std::atomic<i32>& interactiveFramesPerSecond() {
    static std::atomic<i32> framesPerSecond{0};
    return framesPerSecond;
}

} // namespace Tulmar::Vantor
