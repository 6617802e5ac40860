#include "HandlingFixture.h"

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/tests/support/HostReset.h"
#include "VantorMax/tests/support/TestApplicationContext.h"

#include "tulmar/thread/Clock.h"
#include "tulmar/thread/MainThread.h"
#include "vantor/core/Core.h"
#include "vantor/props/PropertyRegistry.h"
#include "vantor/render/Statistics.h"

#include <algorithm>
#include <stdexcept>

namespace Tulmar::Vantor {

namespace HandlingTest {

namespace {

/// The render core runs for the whole program, as it does in 3ds Max.
class CoreEnvironment final : public testing::Environment {
public:
    void SetUp() override { Core::startup(makeShared<TestDoubles::TestApplicationContext>(finalizeParamDefaults())); }
    void TearDown() override { Core::shutdown(); }
};

// Registering in the initializer of a global gets the environment in before the tests run.
// GoogleTest takes ownership of the object, and the variable exists only for this side effect.
[[maybe_unused]] testing::Environment* const gCoreEnvironment = testing::AddGlobalTestEnvironment(new CoreEnvironment);

std::string toUtf8(const String& text) {
    return text.asUtf8();
}

ParamBlockDesc2& settingsBlockDesc() {
    // Built on the first call and kept until the program ends, because the parameter block of each
    // TestRenderer is made from this one description.
    static ParamBlockDesc2* desc = [] {
        auto* made = new ParamBlockDesc2(0, L"TestSettings", 0, nullptr, 0);
        made->AddParam(TestParam::RENDER_SELECTED_LIST, L"renderSelectedList", TYPE_INODE_TAB, 0, 0);
        made->AddParam(TestParam::OVERRIDE_MTL, L"overrideMtl", TYPE_MTL, 0, 0);
        made->AddParam(RenderHandlingId::PARAM_GLOBAL_VOLUME_MTL, L"globalVolumeMtl", TYPE_MTL, 0, 0);
        return made;
    }();
    return *desc;
}

/// The scene parser, element handler and distributed-rendering state only say what they were asked.
class FakeSceneParser final : public ISceneParser {
public:
    explicit FakeSceneParser(FakeHost& host)
        : mHost(host) {}
    void parseFull(const RenderSelectedFilter& filter) override {
        mHost.log.add("parser.parseFull " + std::to_string(filter.nodes.size()) + (filter.enabled ? " on" : " off"));
    }
    // Logs the sizes of the four sets in the order changed, moved, material, deleted: one moved
    // node alone reads "parser.parseScene 0 1 0 0". The filter isn't logged here.
    void parseScene(std::set<INode*> changed, std::set<INode*> moved, std::set<INode*> material,
                    std::set<AnimHandle> deleted, const RenderSelectedFilter&) override {
        mHost.log.add("parser.parseScene " + std::to_string(changed.size()) + " " + std::to_string(moved.size()) + " " +
                      std::to_string(material.size()) + " " + std::to_string(deleted.size()));
    }
    void clearRenderState() override { mHost.log.add("parser.clearRenderState"); }
    std::vector<INode*> nodesWithObjectId() const override { return mHost.objectIdNodes; }
    ConversionContext* conversionContext() override { return nullptr; }

private:
    FakeHost& mHost;
};

class FakeElementsHandler final : public IRenderElementsHandler {
public:
    explicit FakeElementsHandler(CallLog& log)
        : mLog(log) {}
    void saveRenderElements(const bool save) override { mLog.add(save ? "elements.save 1" : "elements.save 0"); }

private:
    CallLog& mLog;
};

class FakeDrHandler final : public IDrHandler {
public:
    explicit FakeDrHandler(FakeHost& host)
        : mHost(host) {}
    void begin() override { mHost.log.add("dr.begin"); }
    // Notes the time and counts the poll before it acts. A trigger of -1 is off; with 3, polls 1
    // and 2 do nothing and the third acts, or the first later one at which the other condition
    // holds too.
    void poll() override {
        mHost.pollTimes.push_back(clockMs());
        ++mHost.polls;
        // After the first pass, so that the stop the notification causes leaves a result to keep.
        if (mHost.notifyAfterPolls >= 0 && mHost.polls >= mHost.notifyAfterPolls &&
            mHost.core->getStatistics()->getCounter(StatisticsCounter::PASSES) > 0) {
            // Switched off before the broadcast, so the notification goes out once even if its
            // handlers lead back into poll.
            mHost.notifyAfterPolls = -1;
            BroadcastNotification(mHost.notifyCode);
        }
        // The render thread may not have begun rendering yet: a finish request before that would be lost.
        if (mHost.finishAfterPolls >= 0 && mHost.polls >= mHost.finishAfterPolls && mHost.core->isRendering()) {
            mHost.finishAfterPolls = -1;
            mHost.core->finishGracefully();
        }
    }
    void onRenderStart() override { mHost.log.add("dr.onRenderStart"); }
    void finishSlaveRender() override { mHost.log.add("dr.finishSlaveRender"); }
    void returnToIdle() override { mHost.log.add("dr.returnToIdle"); }

private:
    FakeHost& mHost;
};

} // namespace

// Compares whole entries, so the numbers must be given too, as in "parser.parseFull 0 off".
bool CallLog::contains(const std::string& call) const {
    const std::vector<std::string> all = calls();
    return std::find(all.begin(), all.end(), call) != all.end();
}

void RecordingLogger::logText(const LogLine& line) {
    // Simulates a log that fails just as rendering starts. The throw comes before the lock and the
    // push, so this line isn't kept.
    if (throwOnRendering && line.text == String(u"Rendering image...")) {
        throw std::runtime_error("the log is full");
    }
    // The same mutex guards the lines and the messages, which other threads may add to while a
    // test reads them.
    std::lock_guard guard(mMutex);
    mLines.push_back(line);
}

void RecordingLogger::logMessage(const LogMessage& message) {
    std::lock_guard guard(mMutex);
    mMessages.push_back(message);
}

std::vector<std::string> RecordingLogger::lines(const u8 type) const {
    std::lock_guard guard(mMutex);
    std::vector<std::string> result;
    for (const LogLine& line : mLines) {
        if (line.type == type) {
            result.push_back(toUtf8(line.text));
        }
    }
    return result;
}

std::vector<LogMessage> RecordingLogger::messages() const {
    std::lock_guard guard(mMutex);
    // The copy is finished before the lock is released, so the caller can go through it while
    // logging continues.
    return mMessages;
}

void TestObject::EnumAuxFiles(AssetEnumCallback& callback, const DWORD flags) {
    // Kept even when there is no asset to report, so a test sees with which flags it was asked.
    enumFlags.push_back(flags);
    if (!mAssetFile.isNull()) {
        using namespace MaxSDK::AssetManagement;
        callback.RecordAsset(IAssetManager::GetInstance()->GetAsset(mAssetFile, kBitmapAsset));
    }
}

int TestObject::RenderEnd(TimeValue) {
    ++renderEnds;
    // The log is optional; without one the call is only counted.
    if (renderEndLog != nullptr) {
        renderEndLog->add("object.renderEnd");
    }
    return 0;
}

INode* addNode(::Object* const object) {
    return GetCOREInterface()->CreateObjectNode(object);
}

TestRenderer::TestRenderer() {
    // Reference 0 is the parameter block, which the host later attaches to its settings.
    ReplaceReference(0, CreateParameterBlock2(&settingsBlockDesc(), this));
}

TestRenderer::~TestRenderer() {
    // Must happen here, while the object is still whole: the SDK clears references through virtual
    // methods, which a base class destructor could no longer reach in this class.
    DeleteAllRefsFromMe();
}

void FakeFbWindow::refresh(bool) {
    // The call and its time are recorded before the throw, so a refresh that fails is counted like
    // any other.
    mLog.add("fb.refresh");
    refreshTimes.push_back(clockMs());
    if (throwOnRefresh) {
        throw std::runtime_error("the window is gone");
    }
}

// The core is created from the settings and logger members, not from the parameter, which has been
// moved from by then. Both must therefore be declared ahead of the core.
FakeHost::FakeHost(SharedPtr<MaxSettings> rendererSettings)
    : settings(std::move(rendererSettings))
    , logger(makeShared<RecordingLogger>())
    , core(Core::createInstance(settings, logger, u"Main1")) {
    // Ties the settings that were passed in to the block of the host's own test renderer.
    settings->setParamBlock(renderer.block());
    TestDoubles::resetSystemSettings();
    // An interactive restart may come before the first pass has ended.
    settings->setProperty(RenderHandlingId::INTERACTIVE_MIN_RENDER_PASSES, Property(0));
}

FakeHost::~FakeHost() = default;

std::unique_ptr<ISceneParser> FakeHost::createSceneParser(IRenderingCore& core, RenderParams& params,
                                                          ReferenceManager& references, Bitmap* output) {
    log.add("host.createSceneParser");
    // When set, realParser selects the real SceneParser and is also called with it, so a test can
    // prepare the parser before the caller gets it.
    if (realParser) {
        auto parser = std::make_unique<SceneParser>(core, params, references, output);
        realParser(*parser);
        return parser;
    }
    return std::make_unique<FakeSceneParser>(*this);
}

std::unique_ptr<IRenderElementsHandler> FakeHost::createElementsHandler(IRenderingCore&, ISceneParser&, RenderParams&) {
    log.add("host.createElementsHandler");
    return std::make_unique<FakeElementsHandler>(log);
}

std::unique_ptr<IDrHandler> FakeHost::createDrHandler() {
    // Creating this handler isn't logged, unlike the two above; only its calls are.
    return std::make_unique<FakeDrHandler>(*this);
}

CameraExportResult FakeHost::parseCamera(RenderParams& params, IMaxSettings& store, IScene& scene) {
    log.add("host.parseCamera");
    if (realCamera) {
        return Vantor::parseCamera(params, store, scene);
    }
    // Without the real camera code the result carries nothing but the nodes the test supplied.
    CameraExportResult result;
    result.nodes = cameraNodes;
    return result;
}

void FakeHost::sendRenderEndTelemetry(Telemetry::RenderProtocol& protocol, IRenderingCore& core) {
    // Only the channel this host handed out counts as sent.
    log.add(&protocol == &telemetry ? "host.sendRenderEndTelemetry " + std::to_string(core.getEndState())
                                    : std::string("host.sendRenderEndTelemetry elsewhere"));
}

void FakeHost::endInteractiveRender() {
    // Logged first, then the test's hook runs, and only then the failure is thrown. A test can
    // thus use the hook and the throw together and still find the call in the log.
    log.add("host.endInteractiveRender");
    if (onEndInteractive) {
        onEndInteractive();
    }
    if (throwOnEndInteractive) {
        throw std::runtime_error("the renderer is gone");
    }
}

void FakeHost::requestInteractiveRestart() {
    log.add("host.requestInteractiveRestart");
    if (throwOnRestartRequest) {
        throw std::runtime_error("the restart cannot be posted");
    }
}

// Only logs the id and the value as an integer; the store that is passed in stays unchanged.
void FakeHost::setOverride(IMaxSettings&, const i32 id, const Property& value) {
    log.add("host.setOverride " + std::to_string(id) + " " + std::to_string(value.asInt()));
}


HandlingFixture::HandlingFixture()
    : mMainThread(std::make_unique<MainThreadBinding>())
    , mRenderer([] {
        // Done inside the initializer because the scene has to be empty before the renderer is
        // created, and the host after it needs the renderer's settings.
        MaxStandIn::resetScene();
        return std::make_unique<VantorMax>();
    }())
    , mHost(dynamicPointerCast<MaxSettings>(mRenderer->getCore()->getSettings())) {
    mParams.renderer = mRenderer.get();
    prepareParams(false);
}

HandlingFixture::~HandlingFixture() {
    // The mirror of the constructor: the renderer goes first and the scene is reset after it, so
    // the renderer exists only between two resets.
    mRenderer.reset();
    MaxStandIn::resetScene();
}

// Can be called again to switch between the two kinds of render. The interactive flag is written
// to the parameters and to the settings, so that the two agree.
void HandlingFixture::prepareParams(const bool interactive) {
    mParams.interactive = interactive;
    mParams.sceneRoot = GetCOREInterface()->GetRootNode();
    mParams.imageWidth = mParams.frameBufferWidth = 8;
    mParams.imageHeight = mParams.frameBufferHeight = 6;
    mParams.imageAspect = 8.f / 6.f;
    mHost.settings->setProperty(SettingId::INTERACTIVE, Property(interactive));
}

void HandlingFixture::advanceAndPump(ManualClock& clock, const i64 ms) {
    // Goes one millisecond at a time and pumps after each, so a job due at 3 ms runs at 3 ms and
    // not at the end of the whole span. With 0 nothing is pumped.
    for (i64 i = 0; i < ms; ++i) {
        clock.advanceMs(1);
        pumpMainThread();
    }
}

void HandlingFixture::planPasses(const i32 passes, const i64 passMs) {
    RenderPlan plan;
    plan.passCount = passes;
    plan.passDurationMs = passMs;
    // The passes compute nothing, so only their number and length matter: 3 passes of 10 ms plan
    // 30 ms of rendering.
    plan.step = [](const RenderPassContext&) {};
    mHost.core->setRenderPlan(plan);
}

} // namespace HandlingTest

} // namespace Tulmar::Vantor
