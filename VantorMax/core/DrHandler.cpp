/*
 * Drives one render's part in distributed rendering, as master or as slave. begin() picks the role
 * and has to run first, since the later calls go by mSlaveMode and startMaster() uses the mMaster
 * it fetched. A master checks the scene, then starts the core's master with a configuration built
 * from the render parameters and settings. A slave reports its state codes from onRenderStart(),
 * finishSlaveRender() and returnToIdle(), and poll() handles requests and updates in between. The
 * core and the parameters are held by pointer and must outlive the handler.
 */
#include "VantorMax/core/DrHandler.h"

#include "VantorMax/core/ActiveRenderer.h"
#include "VantorMax/core/DrLog.h"
#include "VantorMax/core/DrSlaveList.h"
#include "VantorMax/core/DrSlaveMessage.h"
#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/MaxAssetHandler.h"
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SlaveMode.h"
#include "VantorMax/maxApi/VantorMax.h"

#include "VantorMaxShared/HostVersion.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "tulmar/core/System.h"
#include "tulmar/io/Files.h"
#include "vantor/render/MessageIds.h"

namespace Tulmar::Vantor {

namespace {

namespace DrSettingId {
constexpr i32 SYNCH_INTERVAL = 1034;
constexpr i32 SEARCH_DURING_RENDER = 1041;
constexpr i32 RETAIN_EXR = 1054;
/// The render core's render-stamp switch.
constexpr i32 RENDER_STAMP_USE = 180;
} // namespace DrSettingId

/// The fix of warning 39: the active renderer's render stamp off. False when that renderer is no longer there.
bool disableRenderStamp() {
    // Only the plug-in's renderer carries the plug-in's class id, so the active one found by it is a VantorMax.
    Renderer* const active = getActiveVantorRenderer(RS_Production);
    if (active == nullptr) {
        return false;
    }
    VantorMax* const renderer = static_cast<VantorMax*>(active);
    // A setting that cannot be written counts as a fix that did not work, so a std::exception
    // becomes false here.
    try {
        renderer->getSettings().setProperty(DrSettingId::RENDER_STAMP_USE, Property(false));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// A file that cannot be read gives an empty string instead of stopping the master's start.
String md5OfFile(const Io::Path& path) {
    const Expected<std::string> content = Io::readWholeFile(path);
    return content ? getMd5AsString(content->data(), content->size()) : String();
}

// Tests the object the node evaluates to at `time`, that is, the result of its modifier stack; a
// node without an object is no camera.
bool isCameraNode(INode* node, const TimeValue time) {
    ::Object* const object = node->EvalWorldState(time).obj;
    return object != nullptr && object->SuperClassID() == CAMERA_CLASS_ID;
}

} // namespace

DrHandler::DrHandler(IRenderingCore& core, RenderParams& renderParams)
    : mCore(&core)
    , mRenderParams(&renderParams) {}

void DrHandler::begin() {
    mMaster = mCore->getMaster();
    const SharedPtr<ISettings> settings = mCore->getSettings();
    // Tested before "dr.enable": a slave loads the master's scene, and the early return keeps it
    // from starting a master of its own.
    if (mRenderParams->isNetRender && isDrSlaveRequested()) {
        mSlaveMode = true;
        // The setting is in seconds and the timer in milliseconds, so 30 becomes 30000; the value
        // is widened to 64 bits before it is multiplied.
        mSynchTimer = Timer(i64(settings->getProperty(DrSettingId::SYNCH_INTERVAL).asInt()) * 1000);
        return;
    }
    if (settings->getProperty(SettingId::DR_ENABLE).asBool()) {
        checkDistributedRender();
    }
}

// The camera and render-stamp checks only report; the master starts in spite of them. Only an
// empty scene path prevents the start. The path is taken over first because startMaster() reads it
// from mScenePath.
void DrHandler::checkDistributedRender() {
    mScenePath = Io::Path(mRenderParams->drScenePath);
    if (mRenderParams->viewNode != nullptr) {
        checkCameraNames();
    } else {
        reportWarning(MessageId::DR_CHECK_36,
                      u"Distributed rendering from a free (non-camera) view can lead to incorrect results.\nIf you "
                      u"see incorrectly overlapped objects, render from a camera view.",
                      {}, 1);
    }
    if (mCore->getSettings()->getProperty(DrSettingId::RENDER_STAMP_USE).asBool()) {
        Stack<LogAction> fix;
        // The action is a plain function that looks up the active renderer when it runs, so it
        // holds no pointer to this handler or its render.
        fix.push(LogAction{disableRenderStamp, u"Disable Render Stamp"});
        reportWarning(MessageId::DR_CHECK_39,
                      u"Distributed rendering is enabled, and the render stamp is turned on.\nYou may want to "
                      u"disable it for final frame rendering.",
                      std::move(fix), 0);
    }
    if (!mScenePath.isEmpty()) {
        startMaster();
    } else {
        logError(MessageId::DR_CHECK_88, u"Distributed rendering can not be started during rendering. Please "
                                         u"restart the rendering to enable it.");
    }
}

// Needs a view node; the caller takes the free-view branch when there is none.
void DrHandler::checkCameraNames() {
    INode* const camera = mRenderParams->viewNode;
    const String name(camera->GetName());
    const TimeValue time = mRenderParams->time;
    const bool unique = enumerateNodeTree(
        GetCOREInterface()->GetRootNode(),
        [&](INode* node, i32) {
            // False marks a second camera with the same name. The cheap tests come first, so a
            // node's object is evaluated only when another node shares the name; a light or mesh
            // of that name does no harm.
            return node == camera || String(node->GetName()) != name || !isCameraNode(node, time);
        },
        0);
    if (!unique) {
        logError(MessageId::DR_CHECK_52,
                 u"The scene should be rendered from a camera named '" + name +
                     u"', but there is more than one camera with that name in the scene. Slaves might render "
                     u"different view resulting in incorrect image because of this.");
    }
}

void DrHandler::startMaster() {
    const RenderParams& params = *mRenderParams;
    const SharedPtr<ISettings> settings = mCore->getSettings();
    DrMasterConfig config;
    config.cameraName = params.viewNode != nullptr ? String(params.viewNode->GetName()) : String();
    // Time is in ticks, 4800 to the second: at 30 frames per second a frame has 160 ticks, so time
    // 1120 is frame 7.
    config.frame = params.time / GetTicksPerFrame();
    config.hostVersion = u"Max" + String::fromInt(maxVersionYear());
    config.resolution = {params.imageWidth, params.imageHeight};
    // Only a region crop passes its rectangle on; other render types, a plain region included,
    // send a default Bucket.
    config.cropRegion = params.rendType == RENDTYPE_REGIONCROP
                            ? Bucket{i32(params.region.pmin.x), i32(params.region.pmin.y), i32(params.region.pmax.x),
                                     i32(params.region.pmax.y)}
                            : Bucket{};
    config.searchDuringRender = settings->getProperty(DrSettingId::SEARCH_DURING_RENDER).asBool();
    config.interactiveMaster = !GetCOREInterface()->IsNetServer();
    config.synchIntervalMs = settings->getProperty(DrSettingId::SYNCH_INTERVAL).asInt() * 1000;
    config.sceneFile = mScenePath.nativeStr();
    config.sceneFileMd5 = md5OfFile(mScenePath);
    config.onSlaveMessage = reportSlaveMessage;
    // Uses config.frame, so the frame has to be set before this.
    config.assetHandler = makeShared<MaxAssetHandler>(
        config.frame, MaxAssetHandler::collectSceneFiles(GetCOREInterface()->GetRootNode(), params.renderer));
    if (settings->getProperty(DrSettingId::RETAIN_EXR).asBool()) {
        config.dumpFolder = (getPluginConfigDir() / Io::Path(u"drDump/")).nativeStr();
    }
    DrSlaveLists slaves = buildDrSlaveLists(settings->getProperty(SettingId::DR_SLAVE_ADDRESSES).asStringArray(),
                                            settings->getProperty(SettingId::DR_SLAVE_ENABLED).asBoolArray());
    config.excludedSlaves = std::move(slaves.excluded);
    // The configuration is moved away here, so every field, the excluded slaves included, must be
    // filled in before.
    mMaster->start(std::move(slaves.enabled), std::move(config), mCore->getStatistics());
}

void DrHandler::onRenderStart() {
    if (!mSlaveMode) {
        return;
    }
    const IDrSlave& slave = *mCore->getSlave();
    // Both the cancel flag and the state are tested; either one is enough to hold the status back.
    if (!slave.isCancelled() && slave.getState() != DrSlaveState::CANCELLED) {
        sendSlaveStatus(DrSlaveState::RENDERING);
    }
}

void DrHandler::poll() {
    if (!mSlaveMode) {
        return;
    }
    IDrSlave& slave = *mCore->getSlave();
    // Both steps act on the state from before the messages are processed.
    const i32 state = slave.getState();
    // A request that arrives in this processMessages() call is acted on at the next expiry, about
    // 333 ms later, because `state` was read before it.
    if (mPollTimer.expired()) {
        slave.processMessages(mCore->getLogger().get());
        if (state == DrSlaveState::CANCEL_REQUESTED || state == DrSlaveState::CANCELLED) {
            logDrLine(LogLineType::PROGRESS_NOTE, u"DR slave cancelling render");
            mCore->stop();
        } else if (state == DrSlaveState::STOP_REQUESTED) {
            logDrLine(LogLineType::PROGRESS_NOTE, u"DR slave stopping render");
            mCore->finishGracefully();
        }
        mPollTimer.restart();
    }
    // Runs on its own timer, apart from the message handling. Once the state has left RENDERING no
    // periodic update goes out; after a stop request finishSlaveRender() sends the last one.
    if (mSynchTimer.expired() && state == DrSlaveState::RENDERING) {
        sendSlaveUpdate();
        mSynchTimer.restart();
    }
}

void DrHandler::finishSlaveRender() {
    if (mSlaveMode) {
        const i32 state = mCore->getSlave()->getState();
        // The last frame buffer goes out before the FINISHED status, so the master has the result
        // by the time it hears that the slave is done.
        if (state == DrSlaveState::STOP_REQUESTED) {
            logDrLine(LogLineType::PROGRESS_NOTE, u"DR slave is saving last EXR dump");
            sendSlaveUpdate();
        }
        if (state != DrSlaveState::CANCELLED) {
            sendSlaveStatus(DrSlaveState::FINISHED);
        }
    }
    mScenePath = Io::Path();
}

void DrHandler::returnToIdle() {
    if (!mSlaveMode) {
        return;
    }
    IDrSlave& slave = *mCore->getSlave();
    logDrLine(LogLineType::PROGRESS_NOTE, u"Sending message to DR server to accept new connections");
    // Connections are opened before the IDLE status is sent, so a slave that reports itself idle
    // can already be reached. This happens for a cancelled slave too; only the status is left out.
    slave.acceptConnections();
    if (slave.getState() != DrSlaveState::CANCELLED) {
        sendSlaveStatus(DrSlaveState::IDLE);
    }
    logDrLine(LogLineType::PROGRESS_NOTE, u"DR slave is returning to idle state");
}

void DrHandler::sendSlaveStatus(const i32 code) const {
    mCore->getSlave()->sendStatus(DrSlaveStatus{code});
}

void DrHandler::sendSlaveUpdate() const {
    mCore->getSlave()->sendUpdate(*mCore->getFrameBuffer(), *mCore->getStatistics());
}

} // namespace Tulmar::Vantor
