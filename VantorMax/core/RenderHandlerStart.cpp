// The start sequence of one render pass and the interactive restart: everything the main thread prepares before
// the render thread takes over.
#include "VantorMax/core/RenderHandler.h"

#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/ReferenceManager.h"
#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/thread/Timer.h"
#include "vantor/render/MessageIds.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

/// The export of the camera and of the scene, and the time between two render-thread starts.
Timer& exportTimer() {
    // Created on first use and shared by the whole process, so successive handlers use the same
    // timer. Camera and scene export each restart it before they measure, which keeps the two
    // figures from overlapping.
    static Timer timer(1000);
    return timer;
}

// Restarted right after a render thread is invoked and read just before the next invoke. As it
// outlives a single handler, the first pass of a new handler measures from the last pass of the
// previous one.
Timer& frameToFrameTimer() {
    static Timer timer(1000);
    return timer;
}

constexpr i32 CAMERA_TYPE_BAKE = 6;
// Values of the RENDER_SELECTED_MODE setting. Any value other than 1, 2 or 3 leaves the render
// unrestricted, as 0 does.
constexpr i32 RENDER_SELECTED_NONE = 0;
constexpr i32 RENDER_SELECTED_SELECTION = 1;
constexpr i32 RENDER_SELECTED_OBJECT_ID = 2;
constexpr i32 RENDER_SELECTED_LIST = 3;
/// The effect whose first parameter block holds, in parameter 260, an object the render depends on.
const Class_ID EFFECT_WITH_OBJECT(0x075ad642, 0x387596cd);
constexpr ParamID EFFECT_OBJECT_PARAM = 260;
/// The core interface that opens 3ds Max's asset tracking window, and its operation.
const Interface_ID ASSET_TRACKING_INTERFACE(0x20235822, 0x2632197);
constexpr FunctionID ASSET_TRACKING_OPEN = 0;

// Interval and segment changes count only while camera or geometry blur is on in at least one of
// the two states. With both kinds off on both sides, a changed interval has no effect and must not
// trigger a full reparse.
bool motionBlurDiffers(const RenderParams::MotionBlur& a, const RenderParams::MotionBlur& b) {
    const bool anyOn = a.cameraBlur || a.geometryBlur || b.cameraBlur || b.geometryBlur;
    return anyOn && (a.cameraBlur != b.cameraBlur || a.geometryBlur != b.geometryBlur ||
                     a.intervalStart != b.intervalStart || a.intervalEnd != b.intervalEnd ||
                     a.transformSegments != b.transformSegments || a.geometrySegments != b.geometrySegments);
}

// Builds an enabled include filter from the current 3ds Max selection. An empty selection still
// gives an enabled filter, which means "render nothing", not "no restriction".
RenderSelectedFilter selectionFilter() {
    RenderSelectedFilter filter;
    filter.enabled = true;
    filter.include = true;
    Interface* const max = GetCOREInterface();
    for (int i = 0; i < max->GetSelNodeCount(); ++i) {
        filter.insert(max->GetSelNode(i));
    }
    return filter;
}

// Keeps "no restriction" apart from "restricted to nothing": a disabled filter becomes NONE, while
// an enabled one without nodes becomes an empty ExcludedNodes.
Optional<ExcludedNodes> toCoreFilter(const RenderSelectedFilter& filter) {
    if (!filter.enabled) {
        return NONE;
    }
    ExcludedNodes nodes;
    nodes.include = filter.include;
    for (INode* const node : filter.nodes) {
        nodes.nodes.push(OpaqueHandle::of(node));
    }
    return nodes;
}

bool openAssetTracking() {
    if (FPInterface* const tracking = GetCOREInterface(ASSET_TRACKING_INTERFACE)) {
        FPParams arguments;
        FPValue value;
        value.Load(TYPE_INT, 1);
        arguments.params.append(value);
        tracking->Invoke(ASSET_TRACKING_OPEN, &arguments);
    }
    return false;
}

} // namespace

// Without a logger the message is dropped silently, so nothing that must happen may depend on it
// being shown.
void RenderHandler::warn(const i32 id, const String& text, Stack<LogAction> actions, const i32 flag) {
    if (mLogger == nullptr) {
        return;
    }
    LogMessage message;
    message.text = text;
    message.id = id;
    message.actions = std::move(actions);
    message.flag = flag;
    mLogger->logMessage(message);
}

void RenderHandler::notifySettingsDependents(const RefMessage message) {
    // The message goes out through the settings' parameter block, so it reaches whatever depends
    // on that block. Without a block nothing is sent.
    if (IParamBlock2* const block = mSettings->getParamBlock()) {
        block->NotifyDependents(FOREVER, PART_ALL, message, NOTIFY_ALL, TRUE);
    }
}

// The order of the steps matters: references and view first, then the camera, which sizes the
// frame buffer, then the resume check, which needs that size, then the scene. The render thread
// starts only when all of this is done. Both the first pass and every interactive restart run
// through here.
void RenderHandler::startRender() {
    const bool isResumed = mSettings->getProperty(SettingId::IS_RESUMED).asBool();
    const String resumeFile = mSettings->getProperty(RenderHandlingId::RESUME_FILENAME).asString();
    // Only a resume without a file continues from what the core already holds. A resume from a
    // file starts fresh, because its pixels are loaded from the EXR in checkResume: isResumed with
    // "a.exr" gives true, isResumed without a name gives false.
    mCore->setStartFresh(!(isResumed && resumeFile.isEmpty()));
    // Overrides last for one pass. Dropping them here keeps the cache mode set further down for a
    // camera-only pass from carrying over into a pass with scene changes.
    mHost.clearOverrides(*mSettings);
    prepareReferences();
    const CameraExportResult camera = exportCamera();
    if (isMtlEditorRender() && mSettings->getProperty(RenderHandlingId::MTL_EDITOR_CUSTOM).asBool()) {
        mHost.setupMaterialPreviewScene(*mParams, *mCore);
    }
    checkResume(isResumed, resumeFile);
    exportScene(camera);
    if (isInteractive()) {
        ReferenceManager& references = *mReferenceManager;
        if (references.viewChanged && !references.sceneDirty && !references.fullReparse) {
            // Only the camera moved: the core may keep its cached secondary data.
            mHost.setOverride(*mSettings, RenderHandlingId::CACHE_PRECOMPUTATION_MODE, Property(3));
            DebugLogger::instance().log(u"ir", u"Tulmar::Vantor::RenderHandler::startRender", u"core/RenderHandler",
                                        595, u"Reusing previous data from UHD/4K cache.");
        }
        // The handler of the previous pass is kept unless the render elements changed. On a change
        // the new one is built first, and the assignment then destroys the old one.
        if (references.renderElementsChangedSincePass()) {
            mElementsHandler = mHost.createElementsHandler(*mCore, *mSceneParser, *mParams);
        }
        // A resume applies to the first interactive pass only; the restarts that follow read false
        // and start fresh.
        mSettings->setProperty(SettingId::IS_RESUMED, Property(false));
    }
    mSceneParser->clearRenderState();
    // Comes after the export and the checks above, which still read the change flags and node sets
    // gathered since the previous pass.
    mReferenceManager->beginPass();
    applyRenderSelected();
    logInteractiveTimings();
    mDrHandler->onRenderStart();
    logLine(u"RenderHandler:: render thread invoke");
    // From here on the render thread works on this handler, whose pointer the lambda captures.
    // Anything the pass needs from the main thread has to be in place before this call, and the
    // handler must outlive the thread's run.
    mRenderThread.invoke([this] { renderThreadMain(); });
    frameToFrameTimer().restart();
    if (isInteractive() && mSettings->getProperty(RenderHandlingId::INTERACTIVE_MEASURE_FPS).asBool()) {
        // Marks the scene dirty, so that the passes follow each other as fast as the thresholds allow.
        notifySettingsDependents(VantorRefMsg::MAPS_CHANGED);
    }
    if (isInteractive()) {
        scheduleRefresh(true, mSettings->getProperty(RenderHandlingId::INTERACTIVE_DISSOLVE_WITH_PREVIOUS).asBool());
    } else {
        // Outside interactive renders the periodic refresh is scheduled only for frame-buffer
        // types 0 and 1, and without dissolve.
        const i32 vfbType = mSettings->getProperty(SettingId::VFB_TYPE).asInt();
        if (vfbType == 0 || vfbType == 1) {
            scheduleRefresh(false, false);
        }
    }
}

// Collects the objects this pass depends on and, for interactive renders, brings the parameters in
// line with the viewport. It runs before exportCamera, which reads those parameters.
void RenderHandler::prepareReferences() {
    ReferenceManager& references = *mReferenceManager;
    Interface* const max = GetCOREInterface();
    // An interactive render follows the time slider, whereas an offline frame has its own time in
    // the parameters, which can differ from the slider's.
    const TimeValue time = isInteractive() ? max->GetTime() : mParams->time;
    references.beginEnum.begin(time);
    bool started = true;
    references.trackTarget(mParams->sceneRoot, started);
    references.trackTarget(mParams->toneOperator, started);
    references.fetchSceneAssets();
    if (isInteractive()) {
        ViewExp& view = interactiveViewport();
        // The region is taken from the viewport first, because updateFromView below receives it as
        // an argument.
        mParams->setRegionFromViewport(view);
        INode* camera = nullptr;
        const ViewParams viewParams = viewParamsFromView(view, camera);
        mParams->updateFromView(max->GetTime(), mParams->region, viewParams);
        if (mParams->cameraHandle) {
            *mParams->cameraHandle = Animatable::GetHandleByAnim(camera);
        }
    }
    for (Texmap* const map : mHost.collectTexmaps(*mSettings)) {
        references.trackTarget(map, started);
    }
    references.trackTarget(mParams->radiosity, started);
    references.trackTarget(max->GetEnvironmentMap(), started);
    const auto* const effects = dynamic_cast<const IRenderEffects*>(mParams->effects);
    // The cast gives null both for missing effects and for an object that is not an
    // IRenderEffects, so the test on it also guards the call to Active.
    if (effects != nullptr && mParams->effects->Active(time)) {
        for (int i = 0; i < effects->NumEffects(); ++i) {
            Effect* const effect = effects->GetEffect(i);
            references.trackTarget(effect, started);
            IParamBlock2* const block =
                effect != nullptr && effect->ClassID() == EFFECT_WITH_OBJECT ? effect->GetParamBlock(0) : nullptr;
            if (block != nullptr) {
                references.trackTarget(block->GetReferenceTarget(EFFECT_OBJECT_PARAM, time), started);
            }
        }
    }
    references.fetchSceneAssets();
}

CameraExportResult RenderHandler::exportCamera() {
    exportTimer().restart();
    IScene& scene = *mCore->getScene();
    CameraExportResult result = mHost.parseCamera(*mParams, *mSettings, scene);
    scene.setCameraData(result.camera);
    // Has to precede checkResume, which takes the image rectangle from the frame buffer and may
    // load an EXR into it.
    mCore->getFrameBuffer()->resize(Pixel(mParams->imageWidth, mParams->imageHeight), result.region);
    if (!isMtlEditorRender()) {
        if (IFbWindow* const window = mHost.getFbWindow()) {
            window->updateControlStates();
        }
    }
    String cameraName;
    if (mParams->viewNode != nullptr) {
        cameraName = String(mParams->viewNode->GetName());
    } else {
        // Without a view node the stamp names the projection; every type but perspective counts as
        // ortho.
        cameraName = mParams->projType == PROJ_PERSPECTIVE ? u"Free Perspective" : u"Free Ortho";
    }
    mSettings->setProperty(RenderHandlingId::STAMP_CAMERA, Property(cameraName));
    // Integer division gives whole frames: at 160 ticks per frame, time 1600 is frame 10, and so
    // is 1700.
    mSettings->setProperty(RenderHandlingId::STAMP_FRAME,
                           Property(String::fromInt(mParams->time / GetTicksPerFrame())));
    interactiveStatistics().cameraExportMs = exportTimer().elapsedMs();
    return result;
}

// Decides what the frame buffer keeps from earlier renders. There are four cases: interactive, a
// new offline render, a resume from memory (no file name) and a resume from an EXR file.
void RenderHandler::checkResume(const bool isResumed, const String& resumeFile) {
    IFrameBuffer& frameBuffer = *mCore->getFrameBuffer();
    const Bucket wholeImage = frameBuffer.getImageRect();
    // Interactive passes return before the file branch, so a resume file name is never loaded for
    // them.
    if (isInteractive()) {
        mSettings->setProperty(RenderHandlingId::KEEP_UNSELECTED_PIXELS, Property(false));
        if (!isResumed) {
            frameBuffer.setPreservedRegion(wholeImage, true);
        }
        if (mParams->fullExportNeeded) {
            mCore->resetFurtherServices();
        }
        return;
    }
    if (!isResumed) {
        if (mSettings->getProperty(SettingId::VFB_CLEAR_BETWEEN_RENDERS).asBool()) {
            frameBuffer.setPreservedRegion(Bucket(), false);
            // Tests the render-selected mode, not the actual selection: mode 0 gives true, while
            // mode 1 gives false even when no node is selected.
            const bool nothingSelected =
                mSettings->getProperty(SettingId::RENDER_SELECTED_MODE).asInt() == RENDER_SELECTED_NONE;
            mSettings->setProperty(RenderHandlingId::KEEP_UNSELECTED_PIXELS, Property(nothingSelected));
        } else {
            frameBuffer.setPreservedRegion(wholeImage, true);
            mSettings->setProperty(RenderHandlingId::KEEP_UNSELECTED_PIXELS, Property(false));
        }
        return;
    }
    mSettings->setProperty(RenderHandlingId::KEEP_UNSELECTED_PIXELS, Property(false));
    // Resuming from memory leaves the preserved region as it is and only warns when render
    // elements are missing.
    if (resumeFile.isEmpty()) {
        if (frameBuffer.lacksRenderElements()) {
            warn(MessageId::RESUME_MISSING_ELEMENTS,
                 u"The rendered image is missing some render elements, denoising/adaptivity might not work properly.");
        }
        return;
    }
    frameBuffer.setPreservedRegion(wholeImage, true);
    const Expected<ExrLoadResult> loaded = frameBuffer.loadLayeredExr(Io::Path(resumeFile), *mCore->getStatistics());
    if (!loaded) {
        // A failed load is reported if there is a logger; the core is stopped either way.
        LogMessage message;
        message.text = String(u"Cannot read EXR. Error: ") + loaded.error();
        message.isError = 1;
        message.id = MessageId::RESUME_FAILED;
        if (mLogger != nullptr) {
            mLogger->logMessage(message);
        }
        mCore->stop();
        return;
    }
    if (loaded->missingElements) {
        // At most one warning appears: denoising takes precedence over adaptivity, and with both
        // off the missing elements are not mentioned.
        if (mSettings->getProperty(RenderHandlingId::DENOISER).asInt() != 0) {
            warn(MessageId::RESUME_MISSING_ELEMENTS,
                 u"The EXR file is missing some render elements, denoising might not work properly.");
        } else if (mSettings->getProperty(RenderHandlingId::ADAPTIVITY).asBool()) {
            warn(MessageId::RESUME_MISSING_ELEMENTS,
                 u"The EXR file is missing some render elements, adaptivity might not work properly.");
        }
    }
}

// Exports either the whole scene or just the changes since the last pass, and records how long
// that took.
void RenderHandler::exportScene(const CameraExportResult& camera) {
    exportTimer().restart();
    ReferenceManager& references = *mReferenceManager;
    // Sent before the quiet scope opens and before the reparse flags are read, so that a reaction
    // to the message can still shape this export. The snapshot is updated first; otherwise the
    // same difference would be found again on each pass.
    if (isInteractive() && motionBlurDiffers(mParams->motionBlur, mMotionBlurSnapshot)) {
        mMotionBlurSnapshot = mParams->motionBlur;
        notifySettingsDependents(VantorRefMsg::FULL_REPARSE);
    }
    {
        const QuietScope quiet(references.saveDepth);
        RenderSelectedFilter filter;
        // The camera's own node list takes precedence over the "Selected" render type of 3ds Max.
        // It is enabled even when empty. If neither applies, the filter stays disabled and the
        // whole scene passes.
        if (camera.nodes) {
            filter = *camera.nodes;
            filter.enabled = true;
        } else if (GetCOREInterface()->GetRendType() == RENDTYPE_SELECT) {
            filter = selectionFilter();
        }
        if (mParams->fullExportNeeded) {
            mSceneParser->parseFull(filter);
            if (!isMtlEditorRender()) {
                reportMissingAssets();
            }
            // Cleared only after the full export has finished: if parseFull throws, the flag stays
            // set and the next attempt exports everything again.
            mParams->fullExportNeeded = false;
        } else {
            // A full reparse without a full export goes through the incremental path: each tracked
            // node is marked as changed, and targets that are not nodes are skipped.
            if (references.fullReparse) {
                for (ReferenceTarget* const target : references.references()) {
                    if (auto* const node = dynamic_cast<INode*>(target)) {
                        references.changedNodes.insert(node);
                    }
                }
            }
            // The parser takes the sets by value, so the tracker's own sets are not altered by the
            // export.
            mSceneParser->parseScene(references.changedNodes, references.movedNodes, references.materialNodes,
                                     references.deletedNodeHandles, filter);
        }
    }
    interactiveStatistics().sceneExportMs = exportTimer().elapsedMs();
}

void RenderHandler::reportMissingAssets() {
    const auto& missing = mReferenceManager->beginEnum.missingAssets;
    // Puts all missing files into one message, with an action that opens asset tracking, rather
    // than logging one message per file.
    if (missing.empty() || mLogger == nullptr) {
        return;
    }
    String text = u"Required asset file(s) could not be located:\n";
    for (const auto& [fileName, asset] : missing) {
        text += String(fileName.data()) + u"\n";
    }
    LogMessage message;
    message.text = text;
    message.isError = 1;
    message.id = MessageId::MISSING_ASSETS;
    message.actions.push(LogAction{[] { return openAssetTracking(); }, u"Open Asset Tracking"});
    mLogger->logMessage(message);
}

void RenderHandler::applyRenderSelected() {
    IScene& scene = *mCore->getScene();
    const CameraData camera = scene.cameraData();
    // A bake camera leaves the scene's filter untouched; neither the mode below nor the warning
    // about an empty selection applies.
    if (i32(camera.get(camera.type)) == CAMERA_TYPE_BAKE) {
        return;
    }
    RenderSelectedFilter filter;
    switch (mSettings->getProperty(SettingId::RENDER_SELECTED_MODE).asInt()) {
    case RENDER_SELECTED_SELECTION:
        filter = selectionFilter();
        break;
    case RENDER_SELECTED_OBJECT_ID:
        filter.enabled = true;
        for (INode* const node : mSceneParser->nodesWithObjectId()) {
            filter.insert(node);
        }
        break;
    case RENDER_SELECTED_LIST: {
        filter.enabled = true;
        bool include = true;
        // The call fills in `include` along with the node list, so the filter's mode is copied
        // only after the loop.
        for (INode* const node : readSettingsNodeList(*mSettings, RenderHandlingId::PARAM_RENDER_SELECTED_LIST,
                                                      RenderHandlingId::RENDER_SELECTED_INCLUDE_MODE, include)) {
            filter.insert(node);
        }
        filter.include = include;
        break;
    }
    default:
        break;
    }
    const bool clearBetween =
        mSettings->getPropertyAt(SettingId::VFB_CLEAR_BETWEEN_RENDERS, mParams->time, nullptr, 0).asBool();
    // Called for a disabled filter too: it passes NONE, which replaces a restriction set by an
    // earlier pass.
    scene.setRenderSelectedFilter(toCoreFilter(filter), !clearBetween);
    if (filter.enabled && filter.nodes.empty()) {
        warn(MessageId::RENDER_SELECTED_EMPTY,
             u"Using 'Render selected' with empty selection.\nNothing will be rendered.",
             {LogAction{&disableActiveRenderSelected, u"Disable 'Render selected'"}}, 1);
    }
}

// Runs for offline renders as well; only the FPS lines and the on-screen warning are limited to
// interactive ones. It must come before the frame-to-frame timer is restarted, or the interval
// would read as about zero.
void RenderHandler::logInteractiveTimings() {
    InteractiveStatistics& statistics = interactiveStatistics();
    if (isInteractive()) {
        logLine(u"VantorMax invoke");
        logLine(String(u"Current FPS: ") + String::fromInt(statistics.rendersPerSecond));
    }
    statistics.frameToFrameMs = frameToFrameTimer().elapsedMs();
    String text = u"Node stats: ";
    for (i32 i = 0; i < 4; ++i) {
        text += (i > 0 ? String(u" ") : String()) + String::fromInt(statistics.nodeCounts[i]);
    }
    text += String(u"\nTimes: camera: ") + String::fromInt(statistics.cameraExportMs) + u" scene: " +
            String::fromInt(statistics.sceneExportMs) + u" frame-frame: " + String::fromInt(statistics.frameToFrameMs) +
            u"\n";
    if (isInteractive() && mSettings->getProperty(RenderHandlingId::INTERACTIVE_DEBUG).asBool()) {
        warn(-9, String(u"IR: ") + text);
    }
    // Line breaks become "; " to keep the record on one line: "Node stats: 3 1 0 0\nTimes: camera:
    // 4 scene: 12 frame-frame: 80\n" is logged as "IR_DEBUG: Node stats: 3 1 0 0; Times: camera: 4
    // scene: 12 frame-frame: 80; ".
    logLine(String(u"IR_DEBUG: ") + text.replaceAll(u"\n", u"; "));
}

void RenderHandler::restartRender(RestartRequest& request) {
    try {
        // The thread has to stop before the size, the view and the scene are changed, since it
        // renders from them. The window refresh that follows then shows the final state of the
        // ended pass.
        stopRenderThread();
        if (IFbWindow* const window = mHost.getFbWindow()) {
            window->refresh(true);
        }
        logLine(u"RenderHandler:: VFB refreshed after rendering");
        logLine(u"RenderHandler:: resetting timer - final time");
        logLine(u"NEXT_RUN");
        if (request.hasSize) {
            // For 1920 x 1080 the request holds 1080 * 2^32 + 1920: the mask yields 1920, the
            // shift 1080, and the aspect becomes about 1.78.
            const i32 width = i32(u32(request.size & 0xffffffffu));
            const i32 height = i32(u32(request.size >> 32));
            mParams->imageWidth = mParams->frameBufferWidth = width;
            mParams->imageHeight = mParams->frameBufferHeight = height;
            // A collapsed frame-buffer window reports no height: no aspect then, as when a render opens.
            mParams->imageAspect = height != 0 ? f32(width) / f32(height) : 0.f;
            // Required by the signature only; the camera is not used here, and prepareReferences
            // looks it up again for the new pass.
            INode* camera = nullptr;
            mParams->updateFromView(GetCOREInterface()->GetTime(), mParams->region,
                                    viewParamsFromView(interactiveViewport(), camera));
        }
        startRender();
    } catch (...) {
        // The size request is used up on failure too, so a later restart does not apply the same
        // size again. The exception still reaches the caller.
        request.hasSize = false;
        throw;
    }
    request.hasSize = false;
}

} // namespace Tulmar::Vantor
