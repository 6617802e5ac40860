// The steps around every render of the renderer object: frame preparation, end of frame, interactive start and
// Close.

#include "VantorMax/core/DrSceneFiles.h"
#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SlaveMode.h"
#include "VantorMax/maxApi/AutoReloadSuspension.h"
#include "VantorMax/maxApi/VantorFp.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/maxApi/VantorRenderHost.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"
#include "tulmar/thread/MainThread.h"
#include "tulmar/win/Window.h"
#include "vantor/render/DrSlave.h"

#include <windows.h>

#include <memory>

namespace Tulmar::Vantor {

namespace {

constexpr int NOTIFY_PRE_RENDERFRAME_ID = 0x16;
constexpr int NOTIFY_POST_RENDERFRAME_ID = 0x17;
constexpr int NOTIFY_RENDER_PREEVAL_ID = 0x39;
constexpr int NOTIFY_POST_RENDER_ID = 0x15;
constexpr i64 SIZE_WATCH_INTERVAL_MS = 100;
constexpr i32 UNKNOWN_INTERACTIVE_TYPE_LINE = 80;
/// The frame-buffer kind of 3ds Max's own frame buffer.
constexpr i32 MAX_FRAME_BUFFER = 1;

MaxEnvironment* environment() {
    return MaxEnvironment::instance();
}

/// The one reference to the renderer whose frame buffer shows a texture bake. It exists only while it holds one,
/// so that no 3ds Max object of the plug-in outlives the bake it served.
std::unique_ptr<SingleRefMaker>& singleRendererReference() {
    static std::unique_ptr<SingleRefMaker> reference;
    return reference;
}

/// The settings a render of `session` reads: the material editor's for a material-editor render.
IMaxSettings& settingsOf(VantorMax& renderer, const RenderParams& session) {
    if (session.isMtlEditorRender()) {
        if (const SharedPtr<IMaxSettings> settings = getRendererSettings(renderer)) {
            return *settings;
        }
    }
    return renderer.getSettings();
}

OutputShape captureOutputShape(const IMaxSettings& settings) {
    Interface* const max = GetCOREInterface();
    const int height = max->GetRendHeight();
    return OutputShape{height != 0 ? f32(max->GetRendWidth()) / f32(height) : 0.f, max->GetRendApect(),
                       settings.getProperty(SettingId::FRAME_BUFFER_DIVIDER).asFloat()};
}

/// Steps of a distributed-rendering slave; false when this frame is not rendered.
bool prepareSlaveFrame(VantorMax& renderer, RendProgressCallback* progress) {
    IDrSlave& slave = *renderer.getCore()->getSlave();
    if (slave.getState() == DrSlaveState::CANCELLED) {
        return false;
    }
    MaxEnvironment* const env = environment();
    if (env == nullptr) {
        return true;
    }
    if (env->getSlaveMode() == 1) {
        WinApi::setWindowTitle(GetCOREInterface()->GetMAXHWnd(), u"Vantor DR Slave");
        slave.waitForWork(env->getLogger(), [progress] {
            if (progress != nullptr) {
                progress->Progress(0, -1);
                progress->SetTitle(L"Waiting for render start");
            }
        });
        env->setSlaveMode(2);
        return false;
    }
    if (String(GetCOREInterface()->GetCurFileName().data()) == u"vantor_dr.max") {
        return false;
    }
    env->setSlaveMode(1);
    return true;
}

} // namespace

void clearSingleRendererReference() {
    std::unique_ptr<SingleRefMaker>& reference = singleRendererReference();
    if (reference != nullptr) {
        reference->SetRef(nullptr);
        reference.reset();
    }
}

bool VantorMax::beforeRender(const TimeValue time, Bitmap* output, FrameRendParams& frameParams,
                             RendProgressCallback* progress, ViewParams* viewParams, ClosingCallbacks& closing,
                             RenderParams& session) {
    const bool mtlEditor = session.isMtlEditorRender();
    IMaxSettings& settings = settingsOf(*this, session);
    if (isRenderInProgress()) {
        if (!mtlEditor) {
            return false;
        }
        if (!mSettings->getProperty(SettingId::INTERACTIVE_MTL_EDITOR).asBool()) {
            fillBitmapWithText(u"Preview disabled in interactive", Color8{30, 30, 30}, Color8{127, 127, 127}, 8,
                               output);
            return false;
        }
    }
    if (progress != nullptr && progress->Progress(0, 1) != RENDPROG_CONTINUE) {
        return false;
    }
    const bool baking = session.bakeProjection != nullptr;
    if (baking && output != nullptr && settings.getProperty(SettingId::VFB_TYPE).asInt() != MAX_FRAME_BUFFER) {
        output->UnDisplay();
    }
    DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::VantorMax::beforeRender", u"maxApi/VantorMax", __LINE__,
                                u"VantorMax::Render");

    const BOOL suspend = settings.getProperty(SettingId::LOCK_MAX).asBool() || GetCOREInterface()->IsNetServer();
    const auto suspension = std::make_shared<SuspendAll>(suspend, suspend, suspend, suspend, suspend, suspend, FALSE);
    closing.pushCleanupFunction([suspension] { suspension->Resume(); });

    if (!mtlEditor && !session.interactive && environment() != nullptr) {
        const SharedPtr<MaxLogger> logger = environment()->getLogger();
        logger->beginProgress(mCore->getStatistics(), progress);
        closing.pushCleanupFunction([logger] { logger->endProgress(); });
    }
    if (isDrSlaveRequested() && !prepareSlaveFrame(*this, progress)) {
        return false;
    }
    if (GetCOREInterface()->IsNetServer()) {
        SetPriorityClass(GetCurrentProcess(), BELOW_NORMAL_PRIORITY_CLASS);
    }
    if (output != nullptr) {
        session.width = output->Width();
        session.height = output->Height();
    }
    const Box2D region{Point2(f32(frameParams.regxmin), f32(frameParams.regymin)),
                       Point2(f32(frameParams.regxmax), f32(frameParams.regymax))};
    session.updateFromView(time, region, viewParams != nullptr ? *viewParams : static_cast<const ViewParams&>(session));
    if (!mtlEditor) {
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME_ID, &session.globalContext);
        TimeValue evaluated = time;
        BroadcastNotification(NOTIFY_RENDER_PREEVAL_ID, &evaluated);
        *mCameraHandle = session.viewNode != nullptr ? u64(Animatable::GetHandleByAnim(session.viewNode)) : 0;
        session.cameraHandle = mCameraHandle;
    }
    if (usesFrameBuffer(session, *mSettings)) {
        chooseFbWindow(mSettings->getProperty(SettingId::VFB_TYPE).asInt());
        if (mFbWindow != nullptr) {
            mFbWindow->beginRender(output);
        }
        if (baking) {
            std::unique_ptr<SingleRefMaker>& reference = singleRendererReference();
            if (reference == nullptr) {
                reference = std::make_unique<SingleRefMaker>();
            }
            reference->SetRef(this);
        }
    }
    if (session.interactive) {
        mOutputShape = captureOutputShape(*mSettings);
        mInteractive.sizeWatcher.set([this] { watchOutputSize(); });
        mInteractive.sizeWatcher.start(SIZE_WATCH_INTERVAL_MS);
        closing.pushCleanupFunction([this] { mInteractive.sizeWatcher.stop(); });
    }
    return true;
}

void VantorMax::watchOutputSize() {
    const OutputShape shape = captureOutputShape(*mSettings);
    if (shape == mOutputShape) {
        return;
    }
    mOutputShape = shape;
    const IPoint2 size = fbClientSize();
    RenderHandler::RestartRequest request;
    request.size = u64(u32(size.x)) | (u64(u32(size.y)) << 32);
    request.hasSize = true;
    forwardToActiveRenderer(request);
}

void VantorMax::afterFrame(RenderParams& session) {
    if (usesFrameBuffer(session, *mSettings) && mFbWindow != nullptr) {
        mFbWindow->endRender();
    }
    if (session.isMtlEditorRender()) {
        return;
    }
    BroadcastNotification(NOTIFY_POST_RENDERFRAME_ID, &session.globalContext);
}

bool VantorMax::startInteractive(INode* scene, INode* viewNode, const TimeValue time, ViewParams& viewParams,
                                 RendParams& params, FrameRendParams& frameParams) {
    try {
        if (open(scene, viewNode, &viewParams, params, {}, mInteractive.params) == 0) {
            return false;
        }
        if (mInteractive.closingCallbacks != nullptr) {
            mInteractive.closingCallbacks->runCleanupStack();
        }
        mInteractive.closingCallbacks = std::make_unique<ClosingCallbacks>();
        ClosingCallbacks& closing = *mInteractive.closingCallbacks;
        closing.pushCleanupFunction([this] { mInteractive.handler.reset(); });
        if (!beforeRender(time, nullptr, frameParams, nullptr, &viewParams, closing, mInteractive.params)) {
            closing.runCleanupStack();
            return false;
        }
        mInteractive.handler.reset();
        mInteractive.handler = std::make_unique<RenderHandler>(mInteractive.params, nullptr, *mHost);
        // beginRender answers true or throws; an exception ends the start below.
        const bool started = mInteractive.handler->beginRender();
        if (!started) {
            closing.runCleanupStack();
        }
        return started;
    } catch (...) {
        reportInternalError(std::current_exception());
        if (mInteractive.closingCallbacks != nullptr) {
            mInteractive.closingCallbacks->runCleanupStack();
        }
        return false;
    }
}

void startInteractiveByType(const i32 type) {
    if (VantorMax* const renderer = getActiveVantorMax()) {
        endRender(*renderer);
    }
    if (type != 2 && type != 3) {
        throw StopException(u"maxApi/VantorMax", UNKNOWN_INTERACTIVE_TYPE_LINE);
    }
    startInteractiveRendering(type == 3);
}

void VantorMax::close(RenderParams& session) {
    const Tulmar::Detail::FunctionElapsedTime timing(u"Function call", u"Tulmar::Vantor::VantorMax::close");
    const bool mtlEditor = session.isMtlEditorRender();
    IMaxSettings& settings = settingsOf(*this, session);
    // The render core clears its interactive mode when the interactive render finishes, before Close; the session
    // keeps what the render was, so redraw, reload and previews follow the render that ends.
    const bool interactiveMode = session.interactive || settings.getProperty(SettingId::INTERACTIVE).asBool();
    const AutoReloadSuspension autoReload(!interactiveMode);

    if (isRenderInProgress()) {
        if (mtlEditor && !mSettings->getProperty(SettingId::INTERACTIVE_MTL_EDITOR).asBool()) {
            mOffline.params.mtlEditorPreviewRefused = true;
        }
        return;
    }
    DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::VantorMax::close", u"maxApi/VantorMax", __LINE__,
                                u"VantorMax::Close");
    if (!interactiveMode) {
        GetCOREInterface()->EnableSceneRedraw();
    }
    if (!mtlEditor) {
        BroadcastNotification(NOTIFY_POST_RENDER_ID);
    }
    if (settings.getProperty(SettingId::DR_ENABLE).asBool()) {
        removeOldDrSceneFiles(Io::Path(session.drScenePath));
        session.drScenePath = String();
    }
    if (interactiveMode && !mSettings->getProperty(SettingId::INTERACTIVE_MTL_EDITOR).asBool()) {
        // Previews stamped "disabled" during the interactive render render again.
        executeInMainThread(
            [] {
                const SuspendAll suspend(TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE);
                refreshMaterialEditorSlots();
            },
            MAIN_THREAD_QUEUED | MAIN_THREAD_WAIT);
    }
    resetRuntimeValuesToDefaults(settings);
}

} // namespace Tulmar::Vantor
