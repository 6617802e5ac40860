// How 3ds Max drives a production render of the renderer object: Open and Render per frame, and the operations
// through which other parts reach the active renderer.

#include "VantorMax/core/DrSceneFiles.h"
#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SlaveMode.h"
#include "VantorMax/maxApi/AutoReloadSuspension.h"
#include "VantorMax/maxApi/OpenChecks.h"
#include "VantorMax/maxApi/SlaveXRefs.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/maxApi/VantorRenderHost.h"

#include "tintlib/TextMap.h"
#include "tulmar/core/DebugLogger.h"
#include "tulmar/io/ExternalRequests.h"
#include "tulmar/thread/MainThread.h"
#include "vantor/render/DrSlave.h"
#include "vantor/render/ErrorMsg.h"
#include "vantor/render/MessageIds.h"

namespace Tulmar::Vantor {

namespace {

constexpr int NOTIFY_PRE_RENDER_ID = 20;

} // namespace

bool isRenderInProgress() {
    const MaxEnvironment* const environment = MaxEnvironment::instance();
    return environment != nullptr && environment->isRenderInProgress();
}

// Null when the production renderer is of another class, because the cast then fails; callers must
// test the result.
VantorMax* getActiveVantorMax() {
    return dynamic_cast<VantorMax*>(GetCOREInterface()->GetRenderer(RS_Production, true));
}

SharedPtr<IMaxSettings> getRendererSettings(const VantorMax& renderer) {
    return renderer.getMtlEditorSettings();
}

void updateRenderSetupDialog(VantorMax& renderer) {
    if (RendParamDlg* const dialog = renderer.getParamDialog()) {
        updateAllRenderSetupRollouts(*dialog);
    }
}

// Collects pointers to the lights of the caller's array and opens the offline session. The lights
// themselves are not copied, so the pointers hold only as long as that array does.
int VantorMax::Open(INode* scene, INode* viewNode, ViewParams* viewParams, RendParams& params, HWND,
                    ::DefaultLight* defaultLights, const int numDefaultLights, RendProgressCallback*) {
    // 3ds Max must never see an exception: a failing Open is reported and answered as a render that cannot start.
    try {
        std::vector<::DefaultLight*> lights;
        for (int i = 0; i < numDefaultLights; ++i) {
            lights.push_back(&defaultLights[i]);
        }
        return open(scene, viewNode, viewParams, params, lights, mOffline.params);
    } catch (...) {
        reportInternalError(std::current_exception());
        return 0;
    }
}

int VantorMax::Render(const TimeValue time, Bitmap* output, FrameRendParams& frameParams, HWND,
                      RendProgressCallback* progress, ViewParams* viewParams) {
    return renderOfflineFrame(time, output, frameParams, progress, viewParams);
}

void VantorMax::Close(HWND, RendProgressCallback*) {
    try {
        close(mOffline.params);
    } catch (...) {
        reportInternalError(std::current_exception());
    }
}

// Prepares a render and fills `session`, returning 1 when rendering may go on and 0 when it may
// not. The refusals, and the case of a render already running, are settled before the session is
// opened.
int VantorMax::open(INode* scene, INode* viewNode, ViewParams* viewParams, RendParams& params,
                    const std::vector<::DefaultLight*>& defaultLights, RenderParams& session) {
    const Tulmar::Detail::FunctionElapsedTime timing(u"Function call", u"Tulmar::Vantor::VantorMax::open");
    clearSingleRendererReference();
    const bool mtlEditor = params.inMtlEdit != FALSE;
    const SharedPtr<IMaxSettings> mtlEditorSettings = getRendererSettings(*this);
    // The material editor's settings apply only to a material editor render that has them;
    // otherwise the renderer's own are used. The shared pointer above keeps the object alive while
    // this reference is in use.
    IMaxSettings& settings = mtlEditor && mtlEditorSettings != nullptr ? *mtlEditorSettings : *mSettings;
    const bool interactiveMode = settings.getProperty(SettingId::INTERACTIVE).asBool();
    const AutoReloadSuspension autoReload(!interactiveMode);

    if (isRenderInProgress()) {
        if (mtlEditor) {
            // The permission is read from the renderer's own settings, not from `settings`, which
            // may be the material editor's here. When it is granted, control leaves this block and
            // the full opening below runs beside the render in progress.
            if (!mSettings->getProperty(SettingId::INTERACTIVE_MTL_EDITOR).asBool()) {
                return 0;
            }
        } else if (!session.interactive && interactiveMode) {
            // A production render asked for while an interactive render runs: end that one, then render again.
            executeInMainThread(
                [] {
                    // The running render has to end first: if it were still in progress, the new
                    // render would arrive in this same branch and be refused again. The call that
                    // queued this job returns 0, and the frame comes from the QuickRender call.
                    endActiveRender();
                    GetCOREInterface()->QuickRender(GetCOREInterface()->GetTime());
                },
                MAIN_THREAD_QUEUED | MAIN_THREAD_WAIT);
            return 0;
        } else {
            // Replaces only the RendParams part of the session, leaving its other members as they
            // are. The render is already open, so none of the preparation below is repeated.
            static_cast<RendParams&>(session) = params;
            return 1;
        }
    }
    DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::VantorMax::open", u"maxApi/VantorMax", 818,
                                String(u"VantorMax::Open. MtlEditor:") + (mtlEditor ? u"true" : u"false"));
    if (!interactiveMode) {
        GetCOREInterface()->DisableSceneRedraw();
    }
    clearOverrides(settings);
    // A cancelled slave stops here, before the checks, the fetching of XRefs and the scene export.
    if (isDrSlaveRequested() && mCore->getSlave()->getState() == DrSlaveState::CANCELLED) {
        return 0;
    }
    if (!mtlEditor) {
        runOpenChecks(settings, params);
        const MaxEnvironment* const environment = MaxEnvironment::instance();
        if (isDrSlaveRequested() && environment != nullptr && environment->getSlaveMode() != 1) {
            fetchSlaveXRefs(*mCore);
        }
        checkFaultTolerantHeap();
    }
    registerWithForeignPlugins();
    applyStringOptions(settings);
    // The scene is saved before the session opens, and its path is kept in the session. Material
    // editor renders skip this even with distributed rendering enabled.
    if (!mtlEditor && settings.getProperty(SettingId::DR_ENABLE).asBool()) {
        session.drScenePath = saveDrScene().genericStr();
    }
    if (!mtlEditor) {
        // Sent before the session opens, so whatever a receiver changes in `params` is already
        // there when the session is given them.
        BroadcastNotification(NOTIFY_PRE_RENDER_ID, &params);
    }
    session.open(this, scene, viewNode, params, defaultLights);
    // Without view parameters from the caller, the session's own ViewParams part serves as the
    // source.
    session.updateFromView(GetCOREInterface()->GetTime(), emptyRenderRegion(),
                           viewParams != nullptr ? *viewParams : static_cast<const ViewParams&>(session));
    return 1;
}

// Renders one frame of the offline session and returns 1 only if a frame was made. Each way out
// runs the cleanup stack, since `beforeRender` receives `closing` and may have registered work
// before it failed.
int VantorMax::renderOfflineFrame(const TimeValue time, Bitmap* output, FrameRendParams& frameParams,
                                  RendProgressCallback* progress, ViewParams* viewParams) {
    const Tulmar::Detail::FunctionElapsedTime timing(u"Function call",
                                                     u"Tulmar::Vantor::VantorMax::renderOfflineFrame");
    const AutoReloadSuspension autoReload(true);
    ClosingCallbacks closing;
    bool rendered = false;
    try {
        if (!beforeRender(time, output, frameParams, progress, viewParams, closing, mOffline.params)) {
            closing.runCleanupStack();
            return 0;
        }
        // Destroys the previous handler before the next one is built. With the assignment alone,
        // the new handler would be constructed while the old one still existed.
        mOffline.handler.reset();
        mOffline.handler = std::make_unique<RenderHandler>(mOffline.params, output, *mHost);
        if (!mOffline.handler->runOfflineRender()) {
            closing.runCleanupStack();
            return 0;
        }
        // A render the core gave up (it failed, or was stopped before its first pass) made no frame: 3ds Max
        // must not take the bitmap for one.
        rendered = mCore->getEndState() != RenderEndState::ABORTED;
        // The handler is gone before the frame's closing work starts. An aborted render also
        // passes through here and returns 0 only at the end.
        mOffline.handler.reset();
        afterFrame(mOffline.params);
    } catch (...) {
        reportInternalError(std::current_exception());
        closing.runCleanupStack();
        return 0;
    }
    closing.runCleanupStack();
    return rendered ? 1 : 0;
}

// Ends the interactive render, and does nothing when no handler exists. The cleanup runs whatever
// `finishRender` answers, but the frame's closing work and `close` follow only when it returns
// true.
void endRender(VantorMax& renderer) {
    InteractiveSession& session = renderer.getInteractive();
    if (session.handler == nullptr) {
        return;
    }
    if (session.closingCallbacks == nullptr) {
        session.closingCallbacks = std::make_unique<ClosingCallbacks>();
    }
    ClosingCallbacks& closing = *session.closingCallbacks;
    // The handler is destroyed by the cleanup stack rather than directly, because `finishRender`
    // is still to be called on it and `afterFrame` comes before the cleanup.
    closing.pushCleanupFunction([&renderer] { renderer.getInteractive().handler.reset(); });
    if (session.handler->finishRender()) {
        renderer.afterFrame(session.params);
        // Run ahead of `close`, so that the handler no longer exists when the session is closed.
        closing.runCleanupStack();
        renderer.close(session.params);
    }
    closing.runCleanupStack();
}

void endActiveRender() {
    if (VantorMax* const renderer = getActiveVantorMax()) {
        endRender(*renderer);
    }
}

// Passes a restart request on to the interactive render of the active renderer. The request is
// copied and reset first, so it counts as consumed even when there is no such render and it is
// dropped.
void forwardToActiveRenderer(RenderHandler::RestartRequest& request) {
    const RenderHandler::RestartRequest taken = request;
    request = RenderHandler::RestartRequest();
    VantorMax* const renderer = getActiveVantorMax();
    if (renderer == nullptr || renderer->getInteractive().handler == nullptr) {
        return;
    }
    // Stops the current pass at once; the restart itself waits for the queued job.
    renderer->getCore()->stopCurrentPass();
    // The job carries a handle instead of a pointer, so a deleted renderer is looked up as null
    // rather than reached through a dangling address.
    const AnimHandle handle = Animatable::GetHandleByAnim(renderer);
    executeInMainThread(
        [handle, taken] {
            // The renderer may be gone by the time the job runs.
            auto* const target = dynamic_cast<VantorMax*>(Animatable::GetAnimByHandle(handle));
            // Checked again because the interactive render may have ended between queueing and
            // running.
            if (target != nullptr && target->getInteractive().handler != nullptr) {
                // The captured request is const inside the lambda, so the restart gets a copy that
                // it can modify.
                RenderHandler::RestartRequest restart = taken;
                target->getInteractive().handler->restartRender(restart);
            }
        },
        MAIN_THREAD_QUEUED);
}

// Draws the text into an image of the bitmap's size and copies it over row by row; a null bitmap
// is ignored.
void fillBitmapWithText(const String& text, const Color8 textColor, const Color8 background, const i32 size,
                        Bitmap* output) {
    if (output == nullptr) {
        return;
    }
    const auto toRgb = [](const Color8 color) {
        // Maps 0..255 to 0..1, so 51 becomes 0.2; the alpha of the given color is replaced by 1.
        return Rgb(f32(color.r) / 255.f, f32(color.g) / 255.f, f32(color.b) / 255.f, 1.f);
    };
    TextMap map;
    TextMap::TextMapData& data = map.data();
    data.set(data.text, text);
    data.set(data.textColor, toRgb(textColor));
    data.set(data.backgroundColor, toRgb(background));
    data.set(data.fontSize, size);
    const i32 width = output->Width();
    const i32 height = output->Height();
    const BitmapImpl<Rgb> image = map.fill(width, height);
    // A negative width would turn into a huge size in the conversion, so it is clamped to 0 first.
    std::vector<BMM_Color_fl> row(size_t(std::max(width, 0)));
    for (i32 y = 0; y < image.height(); ++y) {
        for (i32 x = 0; x < width; ++x) {
            const Rgb& pixel = image(x, y);
            row[size_t(x)] = BMM_Color_fl{pixel.r, pixel.g, pixel.b, 1.f};
        }
        // Rows are written in reverse order: with a height of 100, image row 0 goes to bitmap row
        // 99 and row 99 to bitmap row 0.
        output->PutPixels(0, height - 1 - y, width, row.data());
    }
}

// Logs an exception caught at the border to 3ds Max. `error` must hold one, as rethrowing a null
// pointer is undefined; callers pass `std::current_exception()` from inside a catch block.
void reportInternalError(const std::exception_ptr error) {
    // The support page follows the help-site setting.
    const String support = ErrorMsg::getFreshdeskUrl(MessageId::INTERNAL_ERROR);
    String text;
    try {
        // Rethrowing is the way to get at the type: a std::exception adds its message, read as
        // UTF-8, and anything else gets the text without details.
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        text = u"Internal error. Please report it at " + support + u":\n" + String::fromUtf8(exception.what());
    } catch (...) {
        text = u"Unknown Internal error. Please report it at " + support + u".";
    }
    // Captures the address by value, so the action still works after this function has returned.
    const LogAction website{[support] {
                                openInBrowser(support);
                                return true;
                            },
                            u"Go to website"};
    logErrorWithAction(MessageId::INTERNAL_ERROR, text, website, 1);
}

} // namespace Tulmar::Vantor
