#include "HandlingFixture.h"

#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/tests/support/TestApplicationContext.h"

#include "tulmar/thread/Clock.h"
#include "tulmar/thread/MainThread.h"
#include "vantor/core/Core.h"
#include "vantor/props/PropertyRegistry.h"
#include "vantor/render/Statistics.h"

#include <algorithm>
#include <stdexcept>

namespace Tulmar::Vantor {

// The render settings subsystem reads these from the settings parameter block; the tests' block holds them in the
// same parameters.
[[gnu::weak]] Mtl* getSettingsMtlParam(const IMaxSettings& settings, const i32 paramId) {
    IParamBlock2* const block = settings.getParamBlock();
    return block != nullptr ? dynamic_cast<Mtl*>(block->GetReferenceTarget(ParamID(paramId))) : nullptr;
}

[[gnu::weak]] std::vector<INode*> readSettingsNodeList(const IMaxSettings& settings, const i32 paramId,
                                                       const i32 includeModeId, bool& include) {
    std::vector<INode*> nodes;
    IParamBlock2* const block = settings.getParamBlock();
    for (int i = 0; block != nullptr && i < block->Count(ParamID(paramId)); ++i) {
        nodes.push_back(dynamic_cast<INode*>(block->GetReferenceTarget(ParamID(paramId), 0, i)));
    }
    include = settings.getProperty(includeModeId).asInt() == 0;
    return nodes;
}

[[gnu::weak]] SharedPtr<IMaxSettings> createMaxSettings(const i32 role) {
    return role == 0 && HandlingTest::rendererSettings() ? HandlingTest::rendererSettings()
                                                         : SharedPtr<IMaxSettings>(makeShared<SimpleSettings>());
}

namespace HandlingTest {

namespace {

/// The store the next renderer object gets as its production settings.
SharedPtr<IMaxSettings> gRendererSettings;

PropertyDescriptor descriptor(const PropertyType type, const i32 id, const char16_t* key, Property value) {
    PropertyDescriptor result;
    result.type = type;
    result.id = id;
    result.key = key;
    result.defaultValue = std::move(value);
    return result;
}

/// The plug-in's own settings that a render reads, as the render settings subsystem declares them.
Stack<PropertyDescriptor> handlingDescriptors() {
    using namespace RenderHandlingId;
    const PropertyDescriptor all[] = {
        descriptor(PropertyType::INT, SettingId::VFB_TYPE, u"vfb.type", 2),
        descriptor(PropertyType::BOOL, LOCK_MAX, u"lockMax", false),
        descriptor(PropertyType::STRING, SettingId::SCENE_EXPORT_PATH, u"system.sceneExportPath", u""),
        descriptor(PropertyType::BOOL, SettingId::IS_RESUMED, u"isResumed", false),
        descriptor(PropertyType::STRING, RESUME_FILENAME, u"resumeFilename", u""),
        descriptor(PropertyType::BOOL, SettingId::VFB_CLEAR_BETWEEN_RENDERS, u"vfb.clearBetweenRenders", true),
        descriptor(PropertyType::INT, SettingId::RENDER_SELECTED_MODE, u"renderSelected.mode", 0),
        descriptor(PropertyType::INT, RENDER_SELECTED_OBJECT_ID, u"renderSelected.objectId", 0),
        descriptor(PropertyType::INT, RENDER_SELECTED_INCLUDE_MODE, u"renderSelected.includeMode", 0),
        descriptor(PropertyType::BOOL, MTL_EDITOR_CUSTOM, u"mtlEditor.custom", false),
        descriptor(PropertyType::BOOL, INTERACTIVE_DEBUG, u"interactive.debug", false),
        descriptor(PropertyType::INT, INTERACTIVE_MIN_RENDER_TIME, u"interactive.minRenderTime", 0),
        descriptor(PropertyType::INT, INTERACTIVE_MIN_RENDER_PASSES, u"interactive.minRenderPasses", 0),
        descriptor(PropertyType::BOOL, INTERACTIVE_MEASURE_FPS, u"interactive.measureFps", false),
        descriptor(PropertyType::BOOL, INTERACTIVE_DISSOLVE_WITH_PREVIOUS, u"interactive.dissolveWithPrevious", false),
        descriptor(PropertyType::BOOL, GLOBAL_VOLUME_MTL_USE, u"globalVolumeMtl.use", false),
        descriptor(PropertyType::BOOL, BG_OVERRIDE_DIRECT, u"bg.overrideDirect", false),
        descriptor(PropertyType::BOOL, BG_OVERRIDE_REFLECT, u"bg.overrideReflect", false),
        descriptor(PropertyType::BOOL, BG_OVERRIDE_REFRACT, u"bg.overrideRefract", false),
        descriptor(PropertyType::BOOL, BG_TEXMAP_USE_DIRECT, u"bg.texmapUseDirect", false),
        descriptor(PropertyType::BOOL, BG_TEXMAP_USE_REFLECT, u"bg.texmapUseReflect", false),
        descriptor(PropertyType::BOOL, BG_TEXMAP_USE_REFRACT, u"bg.texmapUseRefract", false),
        // What the render parameters read of a render's settings.
        descriptor(PropertyType::BOOL, SettingId::ALPHA_ALWAYS_SOLID, u"alphaAlwaysSolid", false),
        descriptor(PropertyType::BOOL, SettingId::CLONE_TEXMAPS, u"cloneTexmaps", false),
        descriptor(PropertyType::BOOL, SettingId::IS_BAKING, u"isBaking", false),
        descriptor(PropertyType::FLOAT, SettingId::MB_FRAME_OFFSET, u"mb.frameOffset", 0.f),
        descriptor(PropertyType::INT, SettingId::MB_SEGMENTS_TRANSFORM, u"mb.segmentsTransform", 1),
        descriptor(PropertyType::INT, SettingId::MB_SEGMENTS_GEOMETRY, u"mb.segmentsGeometry", 1),
        descriptor(PropertyType::BOOL, SettingId::MB_USE_CAMERA, u"mb.useCamera", false),
        descriptor(PropertyType::BOOL, SettingId::MB_USE_GEOMETRY, u"mb.useGeometry", false),
        descriptor(PropertyType::BOOL, SettingId::MTL_OVERRIDE_ENABLED, u"mtlOverride.enabled", false),
        descriptor(PropertyType::INT, SettingId::MTL_OVERRIDE_INCLUDE_MODE, u"mtlOverride.includeMode", 0),
        descriptor(PropertyType::BOOL, SettingId::MTL_OVERRIDE_PRESERVE_DISPLACEMENT,
                   u"mtlOverride.preserveDisplacement", false),
        descriptor(PropertyType::BOOL, SettingId::MTL_OVERRIDE_PRESERVE_LIGHT_MTL, u"mtlOverride.preserveLightMtl",
                   false),
        descriptor(PropertyType::BOOL, SettingId::MTL_OVERRIDE_PRESERVE_UNSUPPORTED_MTL,
                   u"mtlOverride.preserveUnsupportedMtl", false),
        descriptor(PropertyType::BOOL, SettingId::MTL_OVERRIDE_PRESERVE_GLASS_MTL, u"mtlOverride.preserveGlassMtl",
                   false),
        descriptor(PropertyType::BOOL, SettingId::STANDALONE_MAPS, u"standaloneMaps", false),
    };
    Stack<PropertyDescriptor> missing;
    for (const PropertyDescriptor& entry : all) {
        if (PropertyDescriptor::get(entry.id) == nullptr) {
            missing.push(entry);
        }
    }
    return missing;
}

/// The render core runs for the whole program, as it does in 3ds Max.
class CoreEnvironment final : public testing::Environment {
public:
    void SetUp() override { Core::startup(makeShared<TestDoubles::TestApplicationContext>(handlingDescriptors())); }
    void TearDown() override { Core::shutdown(); }
};

[[maybe_unused]] testing::Environment* const gCoreEnvironment = testing::AddGlobalTestEnvironment(new CoreEnvironment);

std::string toUtf8(const String& text) {
    return text.asUtf8();
}

ParamBlockDesc2& settingsBlockDesc() {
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
    void parseScene(std::set<INode*> changed, std::set<INode*> moved, std::set<INode*> material,
                    std::set<AnimHandle> deleted, const RenderSelectedFilter&) override {
        mHost.log.add("parser.parseScene " + std::to_string(changed.size()) + " " + std::to_string(moved.size()) + " " +
                      std::to_string(material.size()) + " " + std::to_string(deleted.size()));
    }
    void clearRenderState() override { mHost.log.add("parser.clearRenderState"); }
    std::vector<INode*> nodesWithObjectId() const override { return mHost.objectIdNodes; }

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
    void poll() override {
        mHost.pollTimes.push_back(clockMs());
        ++mHost.polls;
        // After the first pass, so that the stop the notification causes leaves a result to keep.
        if (mHost.notifyAfterPolls >= 0 && mHost.polls >= mHost.notifyAfterPolls &&
            mHost.core->getStatistics()->getCounter(StatisticsCounter::PASSES) > 0) {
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

SharedPtr<IMaxSettings> rendererSettings() {
    return gRendererSettings;
}

bool CallLog::contains(const std::string& call) const {
    const std::vector<std::string> all = calls();
    return std::find(all.begin(), all.end(), call) != all.end();
}

void RecordingLogger::logText(const LogLine& line) {
    if (throwOnRendering && line.text == String(u"Rendering image...")) {
        throw std::runtime_error("the log is full");
    }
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
    return mMessages;
}

void TestObject::EnumAuxFiles(AssetEnumCallback& callback, const DWORD flags) {
    enumFlags.push_back(flags);
    if (!mAssetFile.isNull()) {
        using namespace MaxSDK::AssetManagement;
        callback.RecordAsset(IAssetManager::GetInstance()->GetAsset(mAssetFile, kBitmapAsset));
    }
}

int TestObject::RenderEnd(TimeValue) {
    ++renderEnds;
    if (renderEndLog != nullptr) {
        renderEndLog->add("object.renderEnd");
    }
    return 0;
}

INode* addNode(::Object* const object) {
    return GetCOREInterface()->CreateObjectNode(object);
}

TestRenderer::TestRenderer() {
    ReplaceReference(0, CreateParameterBlock2(&settingsBlockDesc(), this));
}

TestRenderer::~TestRenderer() {
    DeleteAllRefsFromMe();
}

void FakeFbWindow::refresh() {
    mLog.add("fb.refresh");
    refreshTimes.push_back(clockMs());
    if (throwOnRefresh) {
        throw std::runtime_error("the window is gone");
    }
}

FakeHost::FakeHost()
    : settings(makeShared<BlockSettings>(renderer.block()))
    , logger(makeShared<RecordingLogger>())
    , core(Core::createInstance(settings, logger, u"Main1")) {}

FakeHost::~FakeHost() = default;

std::unique_ptr<ISceneParser> FakeHost::createSceneParser(IRenderingCore& core, RenderParams& params,
                                                          ReferenceManager& references, Bitmap* output) {
    log.add("host.createSceneParser");
    if (realParser) {
        auto parser = std::make_unique<SceneParser>(core, params, references, output);
        realParser(*parser);
        return parser;
    }
    return std::make_unique<FakeSceneParser>(*this);
}

std::unique_ptr<IRenderElementsHandler> FakeHost::createElementsHandler(IRenderingCore&, ISceneParser&) {
    log.add("host.createElementsHandler");
    return std::make_unique<FakeElementsHandler>(log);
}

std::unique_ptr<IDrHandler> FakeHost::createDrHandler() {
    return std::make_unique<FakeDrHandler>(*this);
}

CameraExportResult FakeHost::parseCamera(RenderParams&, IMaxSettings&, IScene&) {
    log.add("host.parseCamera");
    CameraExportResult result;
    result.nodes = cameraNodes;
    return result;
}

void FakeHost::sendRenderEndTelemetry(Telemetry::RenderProtocol& protocol, const i32 endState) {
    // Only the channel this host handed out counts as sent.
    log.add(&protocol == &telemetry ? "host.sendRenderEndTelemetry " + std::to_string(endState)
                                    : std::string("host.sendRenderEndTelemetry elsewhere"));
}

void FakeHost::endInteractiveRender() {
    log.add("host.endInteractiveRender");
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

void FakeHost::setTransientOverride(IMaxSettings&, const i32 id, const Property& value) {
    log.add("host.setTransientOverride " + std::to_string(id) + " " + std::to_string(value.asInt()));
}

bool FakeHost::disableRenderSelected() {
    log.add("host.disableRenderSelected");
    return true;
}

HandlingFixture::HandlingFixture()
    : mMainThread(std::make_unique<MainThreadBinding>()) {
    MaxStandIn::resetScene();
    // The renderer object reads the same settings as the host's core.
    gRendererSettings = mHost.settings;
    mRenderer = std::make_unique<VantorMax>();
    gRendererSettings = nullptr;
    mParams.renderer = mRenderer.get();
    prepareParams(false);
}

HandlingFixture::~HandlingFixture() {
    mRenderer.reset();
    MaxStandIn::resetScene();
}

void HandlingFixture::prepareParams(const bool interactive) {
    mParams.interactive = interactive;
    mParams.sceneRoot = GetCOREInterface()->GetRootNode();
    mParams.imageWidth = mParams.frameBufferWidth = 8;
    mParams.imageHeight = mParams.frameBufferHeight = 6;
    mParams.imageAspect = 8.f / 6.f;
    mHost.settings->setProperty(SettingId::INTERACTIVE, Property(interactive));
}

void HandlingFixture::advanceAndPump(ManualClock& clock, const i64 ms) {
    for (i64 i = 0; i < ms; ++i) {
        clock.advanceMs(1);
        pumpMainThread();
    }
}

void HandlingFixture::planPasses(const i32 passes, const i64 passMs) {
    RenderPlan plan;
    plan.passCount = passes;
    plan.passDurationMs = passMs;
    plan.step = [](const RenderPassContext&) {};
    mHost.core->setRenderPlan(plan);
}

} // namespace HandlingTest

} // namespace Tulmar::Vantor
