#include "RenderingCore.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/Scheduler.h"
#include "vantor/pixels/Renderer.h"
#include "vantor/post/ColorMapping.h"
#include "vantor/props/PropertyRegistry.h"
#include "vantor/render/MessageIds.h"
#include "vantor/render/RenderStamp.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

namespace Tulmar::Vantor {

namespace {

constexpr i32 PROP_INTERACTIVE_ACTIVE = 812;
constexpr i32 PROP_TIME_LIMIT_MS = 136;
constexpr i32 PROP_PASS_LIMIT = 144;
constexpr i32 PROP_RENDER_KIND = 816;
/// 816 for a material-editor preview.
constexpr i32 RENDER_KIND_MATERIAL_PREVIEW = -1;

/// The post-processing settings, each under the name of the attribute that carries it in layered files.
Stack<std::pair<String, Property>> postProcessingSettings(const ISettings& settings) {
    Stack<std::pair<String, Property>> result;
    for (const i32 id : PropertyRegistry::getIds()) {
        const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
        if (descriptor && descriptor->hasFlag(PropertyDescriptor::POST_PROCESSING)) {
            result.push({getPropertyExrName(*descriptor), settings.getProperty(id)});
        }
    }
    return result;
}

f64 elapsedMs(const Clock::Duration since) {
    return std::chrono::duration<f64, std::milli>(currentClock().now() - since).count();
}

} // namespace

RenderingCore::RenderingCore(SharedPtr<ISettings> settings, SharedPtr<ILogger> logger, String name, IDrSlave& slave)
    : mSettings(std::move(settings))
    , mLogger(std::move(logger))
    , mName(std::move(name))
    , mSlave(slave) {
    // The instance's own renderer, made on the first pass so that the scheduler's workers start only when a
    // render needs them. Only the render thread calls the step.
    const auto renderer = std::make_shared<std::unique_ptr<Renderer>>();
    mPlan.step = [this, renderer](const RenderPassContext& context) {
        if (!*renderer) {
            *renderer = std::make_unique<Renderer>(*getScheduler());
        }
        const u64 before = (*renderer)->rayCount();
        (*renderer)->renderPass(context);
        mStepRays = (*renderer)->rayCount() - before;
    };
}

RenderingCore::~RenderingCore() = default;

Scheduler* RenderingCore::getScheduler() {
    std::lock_guard guard(mMutex);
    if (!mScheduler) {
        mScheduler = std::make_unique<Scheduler>(mSettings->getNumWorkerThreads());
    }
    return mScheduler.get();
}

void RenderingCore::beginInteractive() {
    mSettings->setProperty(PROP_INTERACTIVE_ACTIVE, Property(true));
}

void RenderingCore::endInteractive() {
    mSettings->setProperty(PROP_INTERACTIVE_ACTIVE, Property(false));
}

void RenderingCore::setStartFresh(const bool startFresh) {
    std::lock_guard guard(mMutex);
    mStartFresh = startFresh;
}

void RenderingCore::prepareRender() {
    mStatistics.reset();
    std::lock_guard guard(mMutex);
    mEndState = RenderEndState::COMPLETE;
    mAborted = false;
}

void RenderingCore::prepareProductionRender() {
    mSettings->setProperty(PROP_INTERACTIVE_ACTIVE, Property(false));
}

void RenderingCore::setRenderPlan(RenderPlan plan) {
    TULMAR_ASSERT(plan.passCount >= 1 && plan.passDurationMs >= 0 && plan.step);
    std::lock_guard guard(mMutex);
    mPlan = std::move(plan);
    mPlanFromSettings = false;
}

bool RenderingCore::beginRenderState(RenderPlan& plan, Clock::Duration& start) {
    std::lock_guard guard(mMutex);
    TULMAR_ASSERT(!mRendering);
    if (mStopPending) {
        // A stop that came before the render (a failed resume, a cancelled slave) ends it at once.
        mStopPending = false;
        mAborted = true;
        mEndState = RenderEndState::ABORTED;
        mRenderState = RenderState::ABORTED;
        return false;
    }
    mRendering = true;
    mStopRequested = mFinishRequested = mPassStopRequested = false;
    mAborted = false;
    mEndState = RenderEndState::COMPLETE;
    mRenderState = RenderState::RENDERING;
    plan = mPlan;
    if (mPlanFromSettings) {
        // Without a pass limit the render runs passes until the time limit when one is set; an interactive
        // render refines until it is stopped; a production render without limits runs one pass.
        const i32 passLimit = mSettings->getProperty(PROP_PASS_LIMIT).asInt();
        const i32 timeLimitMs = mSettings->getProperty(PROP_TIME_LIMIT_MS).asInt();
        const bool interactive = mSettings->getProperty(PROP_INTERACTIVE_ACTIVE).asBool();
        const bool unlimited = timeLimitMs > 0 || interactive;
        plan.passCount = passLimit > 0 ? passLimit : unlimited ? std::numeric_limits<i32>::max() : 1;
        plan.timeLimitMs = timeLimitMs;
    }
    // Whoever sees the render running sees its scene counts, progress and start time too: the passes are due from
    // the moment it was seen to start, even when the clock moves before the render thread gets to its first wait.
    start = currentClock().now();
    mFrameBuffer.beginRender(mStartFresh);
    countScene();
    updateProgress(0, plan.passCount, plan.passDurationMs);
    return true;
}

void RenderingCore::render() {
    RenderPlan plan;
    Clock::Duration start{};
    if (!beginRenderState(plan, start)) {
        mIdle.notify_all();
        return;
    }
    i32 passesDone = 0;
    i32 endState = RenderEndState::ABORTED;
    try {
        endState = runPasses(plan, start, passesDone);
    } catch (...) {
        // A throwing logger or callback must not leave the instance rendering for ever.
        endRender(RenderEndState::ABORTED, passesDone);
        throw;
    }
    endRender(endState, passesDone);
}

i32 RenderingCore::runPasses(const RenderPlan& plan, const Clock::Duration start, i32& passesDone) {
    // Statistics start over in prepareRender, so that those of a resumed image carry on here.
    const f64 renderTimeBefore = mStatistics.getPhaseTime(i32(RenderPhase::RENDERING));
    reapplyPostProcessing();
    if (mLogger) {
        mLogger->logText({LogLineType::STATUS, u"Rendering image..."});
        mLogger->notify(NotifyEvent::SCENE_STATISTICS);
    }
    i32 endState = RenderEndState::COMPLETE;
    for (i32 pass = 0; pass < plan.passCount; ++pass) {
        Wake wake;
        {
            std::unique_lock lock(mMutex);
            // Pass k is due (k + 1) durations after the start, however late the loop comes back to wait.
            wake = waitForPass(lock, start + std::chrono::milliseconds(plan.passDurationMs * (pass + 1)));
        }
        if (wake == Wake::STOP) {
            // The passes rendered before the stop are a result; a render stopped before its first pass has none.
            endState = passesDone > 0 ? RenderEndState::FINISHED_EARLY : RenderEndState::ABORTED;
            break;
        }
        const RenderPassContext context{mFrameBuffer, *mSettings, mScene, pass, plan.passCount, previewToLight()};
        if (!runStep(plan.step, context)) {
            endState = RenderEndState::ABORTED;
            break;
        }
        ++passesDone;
        // A step that traces no rays of its own counts one camera ray a sample.
        const u64 samples = u64(mFrameBuffer.getOutputRegion().area());
        const u64 rays = std::exchange(mStepRays, 0);
        mStatistics.addToCounter(StatisticsCounter::SAMPLES, samples);
        mStatistics.addToCounter(StatisticsCounter::RAYS, rays > 0 ? rays : samples);
        mStatistics.setPhaseTime(i32(RenderPhase::RENDERING), renderTimeBefore + elapsedMs(start));
        updateProgress(passesDone, plan.passCount, plan.passDurationMs);
        // The pass counter goes last: whoever sees it grow sees the pass's pixels and progress too.
        mStatistics.addToCounter(StatisticsCounter::PASSES, 1);
        mFrameBuffer.notifyChanged();
        if (wake == Wake::FINISH) {
            if (passesDone < plan.passCount) {
                endState = RenderEndState::FINISHED_EARLY;
            }
            break;
        }
        if (plan.timeLimitMs > 0 && elapsedMs(start) >= f64(plan.timeLimitMs)) {
            break; // the time limit ends the render as complete
        }
    }
    mStatistics.setPhaseTime(i32(RenderPhase::RENDERING), renderTimeBefore + elapsedMs(start));
    return endState;
}

RenderingCore::Wake RenderingCore::waitForPass(std::unique_lock<std::mutex>& lock, const Clock::Duration due) {
    // An absolute deadline: a relative one would be read off the clock a second time and move later when the clock
    // advances in between.
    Tulmar::Detail::waitUntil(mWake, lock, Tulmar::Detail::ClockDeadline::at(due),
                              [&] { return mStopRequested || mFinishRequested || mPassStopRequested; });
    if (mStopRequested) {
        return Wake::STOP;
    }
    if (mFinishRequested) {
        return Wake::FINISH;
    }
    mPassStopRequested = false;
    return Wake::PASS_DUE;
}

void RenderingCore::countScene() {
    u64 faces = 0;
    u64 instances = 0;
    const Stack<SharedPtr<IGeometryGroup>> groups = mScene.geometryGroups();
    for (const SharedPtr<IGeometryGroup>& group : groups) {
        u64 groupFaces = 0;
        for (i32 m = 0; m < group->meshCount(); ++m) {
            groupFaces += u64(group->mesh(m).faceCount());
        }
        faces += groupFaces * u64(group->instances().size());
        instances += u64(group->instances().size());
    }
    mStatistics.setCounter(StatisticsCounter::FACES, faces);
    mStatistics.setCounter(StatisticsCounter::INSTANCES, instances);
    mStatistics.setCounter(StatisticsCounter::OBJECTS, u64(groups.size()));
    mStatistics.setCounter(StatisticsCounter::LIGHTS, u64(mScene.lightShaderCount()));
    mStatistics.setCounter(StatisticsCounter::SUNS, u64(mScene.suns().size()));
}

bool RenderingCore::runStep(const RenderStep& step, const RenderPassContext& context) {
    try {
        step(context);
        return true;
    } catch (const std::exception& e) {
        logError(MessageId::INTERNAL_ERROR, String(u"The render failed: ") + String::fromUtf8(e.what()));
    } catch (...) {
        logError(MessageId::INTERNAL_ERROR, u"The render failed.");
    }
    return false;
}

void RenderingCore::updateProgress(const i32 passesDone, const i32 passCount, const i64 passDurationMs) {
    const f32 fraction = f32(passesDone) / f32(passCount);
    RenderProgress progress;
    progress.first = fraction;
    progress.remainingMs = i64(passCount - passesDone) * passDurationMs;
    progress.valid = true;
    mStatistics.setRenderProgress(progress);
    mStatistics.setProgressRecord(ProgressRecord{6, true, f64(fraction)});
}

void RenderingCore::endRender(const i32 endState, const i32 passesDone) {
    {
        std::lock_guard guard(mMutex);
        mRendering = false;
        mEndState = endState;
        // A stopped render counts as stopped even when the passes before the stop are its result.
        mAborted = mStopRequested || endState == RenderEndState::ABORTED;
        mRenderState = mAborted ? RenderState::ABORTED : RenderState::FINISHED;
        mStopRequested = mFinishRequested = mPassStopRequested = false;
    }
    mIdle.notify_all();
    if (mLogger) {
        mLogger->logText({LogLineType::STATUS, String(mAborted ? u"Render stopped after " : u"Render finished after ") +
                                                   String::fromInt(passesDone) + u" passes."});
    }
}

void RenderingCore::logError(const i32 id, const String& text) const {
    if (!mLogger) {
        return;
    }
    LogMessage message;
    message.text = text;
    message.isError = 1;
    message.id = id;
    mLogger->logMessage(message);
}

void RenderingCore::exportScene(const Io::Path& path, const ISceneExportConfig& config) {
    if (config.isCompressed()) {
        logError(MessageId::INTERNAL_ERROR, String(u"Cannot export the scene to ") + path.genericStr().quoted() +
                                                u": this core writes scene files uncompressed only.");
        return;
    }
    std::string text = "# Vantor scene\n";
    for (const SharedPtr<IGeometryGroup>& group : mScene.geometryGroups()) {
        text += "group " + std::to_string(group->seed()) + " meshes " + std::to_string(group->meshCount()) + '\n';
        for (const SharedPtr<IInstance>& instance : group->instances()) {
            const Optional<String> name = config.getNodeName(config.getSourceNode(instance->attributes()));
            text += "instance " + (name ? name->asUtf8() : std::string("-")) + '\n';
        }
    }
    text += "lights " + std::to_string(mScene.lightShaderCount()) + '\n';
    if (!Io::rewriteWholeFile(path, text)) {
        logError(MessageId::INTERNAL_ERROR, String(u"Cannot export the scene: ") + path.genericStr().quoted() +
                                                u" cannot be written.");
        std::lock_guard guard(mMutex);
        mEndState = RenderEndState::ABORTED;
    }
}

i32 RenderingCore::getEndState() const {
    std::lock_guard guard(mMutex);
    return mEndState;
}

void RenderingCore::stop() {
    {
        std::lock_guard guard(mMutex);
        if (mRendering) {
            mStopRequested = true;
        } else {
            mStopPending = true;
        }
    }
    mWake.notify_all();
}

void RenderingCore::finishGracefully() {
    {
        std::lock_guard guard(mMutex);
        if (!mRendering) {
            return;
        }
        mFinishRequested = true;
    }
    mWake.notify_all();
}

void RenderingCore::stopCurrentPass() {
    {
        std::lock_guard guard(mMutex);
        if (!mRendering) {
            return;
        }
        mPassStopRequested = true;
    }
    mWake.notify_all();
}

bool RenderingCore::isRendering() const {
    std::lock_guard guard(mMutex);
    return mRendering;
}

bool RenderingCore::isAborted() const {
    std::lock_guard guard(mMutex);
    return mAborted || mStopRequested;
}

void RenderingCore::stopRender() {
    std::unique_lock lock(mMutex);
    if (!mRendering) {
        return;
    }
    mStopRequested = true;
    mWake.notify_all();
    mIdle.wait(lock, [&] { return !mRendering; });
}

i32 RenderingCore::getRenderState() const {
    std::lock_guard guard(mMutex);
    return mRenderState;
}

MemoryUsage RenderingCore::getMemoryUsage() const {
    const Pixel size = mFrameBuffer.getSize();
    MemoryUsage usage;
    usage.renderElements = u64(mFrameBuffer.getChannelCount() + 1) * u64(size.x) * u64(size.y) * sizeof(Rgb);
    return usage;
}

void RenderingCore::onSettingsReset() {
    reapplyPostProcessing();
}

void RenderingCore::resetFrameBufferDisplay(const i32 mode) {
    mFrameBuffer.setDisplayedChannel(FrameBufferChannel::BEAUTY);
    record(String(u"resetFrameBufferDisplay ") + String::fromInt(mode));
}

void RenderingCore::reapplyPostProcessing() {
    // The host's bitmap gets the colours the frame-buffer window shows, in linear light: the host applies its own
    // display gamma, and its image formats their file gamma.
    const SharedPtr<CameraData> camera = getCameraData();
    const auto mapping = std::make_shared<const ColorMapping>(
        getPostProcessData(*mSettings, mFrameBuffer.getSize(), camera ? *camera : CameraData()), mLogger);
    mFrameBuffer.setColorMapping([mapping](const Rgb& color, const Pixel& position) {
        return mapping->map(color, position, ImageOperatorsFlag::SKIP_DISPLAY_GAMMA);
    });
    mFrameBuffer.setPostProcessingSettings(postProcessingSettings(*mSettings));
    const Optional<RenderStampRequest> stamp = RenderStampRequest::of(*mSettings);
    mFrameBuffer.setRenderStamp(stamp ? Optional<i32>(stamp->heightPx) : NONE, stamp ? stamp->text : String());
    mFrameBuffer.notifyChanged();
}

void RenderingCore::onResumeSettingsChanged() {
    record(u"resumeSettingsChanged");
}

void RenderingCore::switchDrInterface(const i32 mode) {
    record(String(u"switchDrInterface ") + String::fromInt(mode));
}

void RenderingCore::resetFurtherServices() {
    record(u"resetFurtherServices");
}

void RenderingCore::record(const String& notification) {
    std::lock_guard guard(mMutex);
    mNotifications.push(notification);
}

Stack<String> RenderingCore::getRecordedNotifications() const {
    std::lock_guard guard(mMutex);
    return mNotifications;
}

void RenderingCore::setupMaterialPreview(const MaterialPreviewParams& params,
                                         const Stack<SharedPtr<IMaterialHandle>>& materials) {
    mSettings->setProperty(PROP_RENDER_KIND, Property(RENDER_KIND_MATERIAL_PREVIEW));
    std::lock_guard guard(mMutex);
    mPreview = params;
    mPreviewMaterials = materials;
}

Optional<MaterialPreviewParams> RenderingCore::previewToLight() const {
    // Only a material preview set up for the core's own sample scene; a host's custom scene brings its lights.
    const bool preview = mSettings->getProperty(PROP_RENDER_KIND).asInt() == RENDER_KIND_MATERIAL_PREVIEW;
    std::lock_guard guard(mMutex);
    return preview && mPreview && !mPreview->customScene ? mPreview : Optional<MaterialPreviewParams>();
}

Optional<MaterialPreviewParams> RenderingCore::getMaterialPreview() const {
    std::lock_guard guard(mMutex);
    return mPreview;
}

Stack<SharedPtr<IMaterialHandle>> RenderingCore::getMaterialPreviewMaterials() const {
    std::lock_guard guard(mMutex);
    return mPreviewMaterials;
}

void RenderingCore::showProgress(const String& title, const f32 fraction) {
    RenderProgress progress = mStatistics.getRenderProgress();
    progress.first = std::clamp(fraction, 0.f, 1.f);
    progress.valid = true;
    mStatistics.setRenderProgress(progress);
    std::lock_guard guard(mMutex);
    mProgressTitle = title;
}

String RenderingCore::getProgressTitle() const {
    std::lock_guard guard(mMutex);
    return mProgressTitle;
}

SharedPtr<CameraData> RenderingCore::getCameraData() const {
    std::lock_guard guard(mMutex);
    return mCamera;
}

void RenderingCore::setCameraData(SharedPtr<CameraData> camera) {
    std::lock_guard guard(mMutex);
    mCamera = std::move(camera);
}

void RenderingCore::setRenderSaver(const WeakPtr<IRenderSaver>& saver) {
    std::lock_guard guard(mMutex);
    mRenderSaver = saver;
}

SharedPtr<IRenderSaver> RenderingCore::getRenderSaver() const {
    std::lock_guard guard(mMutex);
    return mRenderSaver.lock();
}

bool IRenderingCore::supportsVr(const i32 projection) {
    return projection == 2 || projection == 3 || projection == 4;
}

} // namespace Tulmar::Vantor
