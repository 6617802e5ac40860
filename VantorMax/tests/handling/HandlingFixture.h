#pragma once

#include "VantorMax/core/RenderHandler.h"
#include "VantorMax/core/RenderHost.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/maxApi/ReferenceManager.h"
#include "VantorMax/parsers/SceneParser.h"
#include "VantorMax/settings/MaxSettings.h"

#include "max.h"

#include "metrics/PreviewBackend.h"
#include "metrics/Protocols.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/thread/MainThread.h"
#include "vantor/props/SimpleSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Tulmar::Vantor {
class VantorMax;
}

namespace Tulmar::Vantor::HandlingTest {

/// Calls in the order they came, from any thread.
class CallLog {
public:
    void add(std::string call) {
        std::lock_guard guard(mMutex);
        mCalls.push_back(std::move(call));
    }
    std::vector<std::string> calls() const {
        std::lock_guard guard(mMutex);
        return mCalls;
    }
    bool contains(const std::string& call) const;
    void clear() {
        std::lock_guard guard(mMutex);
        mCalls.clear();
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mCalls;
};

/// Records what the core and the handler report; the status line "Rendering image..." can be made to throw.
class RecordingLogger final : public ILogger {
public:
    void logText(const LogLine& line) override;
    void logMessage(const LogMessage& message) override;
    void notify(i32) override {}

    std::vector<std::string> lines(u8 type) const;
    std::vector<LogMessage> messages() const;
    bool throwOnRendering = false;

private:
    mutable std::mutex mMutex;
    std::vector<LogLine> mLines;
    std::vector<LogMessage> mMessages;
};

/// The renderer's settings parameter block holds the settings' node list and materials.
namespace TestParam {
constexpr ParamID RENDER_SELECTED_LIST = 1084;
constexpr ParamID OVERRIDE_MTL = 1000;
} // namespace TestParam

/// The renderer object: it owns the settings block that the change tracking listens to.
class TestRenderer final : public ReferenceTarget {
public:
    TestRenderer();
    ~TestRenderer() override;
    SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mBlock; }
    void SetReference(int, RefTargetHandle target) override { mBlock = dynamic_cast<IParamBlock2*>(target); }
    void DeleteThis() override {}
    IParamBlock2* block() const { return mBlock; }

private:
    IParamBlock2* mBlock = nullptr;
};

/// A scene object of any super class that records the render protocol and offers one asset file.
class TestObject final : public ::Object {
public:
    explicit TestObject(SClass_ID superClass = GEOMOBJECT_CLASS_ID, MSTR assetFile = MSTR())
        : mSuperClass(superClass)
        , mAssetFile(std::move(assetFile)) {}
    SClass_ID SuperClassID() override { return mSuperClass; }
    Class_ID ClassID() override { return Class_ID(0x7e571, 0x1); }
    void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags) override;
    int RenderBegin(TimeValue, ULONG flags) override {
        renderBeginFlags.push_back(flags);
        return 0;
    }
    int RenderEnd(TimeValue) override;
    std::vector<DWORD> enumFlags;
    std::vector<ULONG> renderBeginFlags;
    i32 renderEnds = 0;
    /// When set, each end of the render protocol is also written here as "object.renderEnd".
    CallLog* renderEndLog = nullptr;

private:
    SClass_ID mSuperClass;
    MSTR mAssetFile;
};

/// A new node under the scene root holding `object`.
INode* addNode(::Object* object);

class FakeFbWindow final : public IFbWindow {
public:
    explicit FakeFbWindow(CallLog& log)
        : mLog(log) {}
    i32 getType() const override { return 2; }
    void beginRender(Bitmap*) override { mLog.add("fb.beginRender"); }
    void endRender() override {}
    bool show(bool) override { return true; }
    void refresh(bool immediate) override;
    i64 getLastRefreshTime() const override { return 0; }
    void updateControlStates() override { mLog.add("fb.updateControlStates"); }
    /// Process-clock milliseconds of each refresh.
    std::vector<i64> refreshTimes;
    /// Each refresh throws after it was recorded.
    bool throwOnRefresh = false;

private:
    CallLog& mLog;
};

/// The renderer object and the subsystems a render handler reaches through it, recording every call.
class FakeHost final : public RenderHost {
public:
    /// Its core reads `rendererSettings`, the settings store of the renderer object, which it binds to its block.
    explicit FakeHost(SharedPtr<MaxSettings> rendererSettings);
    ~FakeHost() override;

    IRenderingCore& getCore(bool) override { return *core; }
    ReferenceTarget* getRendererObject() override { return &renderer; }
    IFbWindow* getFbWindow() override { return &window; }
    std::unique_ptr<ISceneParser> createSceneParser(IRenderingCore& core, RenderParams& params,
                                                    ReferenceManager& references, Bitmap* output) override;
    std::unique_ptr<IRenderElementsHandler> createElementsHandler(IRenderingCore&, ISceneParser&, RenderParams&) override;
    std::unique_ptr<IDrHandler> createDrHandler() override;
    std::vector<Texmap*> collectTexmaps(IMaxSettings&) override { return {}; }
    CameraExportResult parseCamera(RenderParams&, IMaxSettings&, IScene&) override;
    void applyMtlEditorSettings(IMaxSettings&) override { log.add("host.applyMtlEditorSettings"); }
    Telemetry::RenderProtocol* getRenderProtocol() override { return &telemetry; }
    void sendRenderBeginTelemetry(Telemetry::RenderProtocol&, const IMaxSettings&, const RenderParams&) override {}
    void sendRenderEndTelemetry(Telemetry::RenderProtocol& protocol, IRenderingCore& core) override;
    void refreshRenderSetupDialog() override { log.add("host.refreshRenderSetupDialog"); }
    void clearOverrides(IMaxSettings&) override { log.add("host.clearTransientOverrides"); }
    void setOverride(IMaxSettings&, i32 id, const Property& value) override;
    void setupMaterialPreviewScene(RenderParams&, IRenderingCore&) override {
        log.add("host.setupMaterialPreviewScene");
    }
    bool isOwnCamera(::Object*) override { return false; }
    std::vector<std::pair<INode*, bool>> cameraNodeList(::Object*, TimeValue) override { return {}; }
    void applyCameraOverrides(::Object*, IMaxSettings&, TimeValue) override {}
    void endInteractiveRender() override;
    void requestInteractiveRestart() override;

    /// The render-selected nodes the scene parser found for the object id.
    std::vector<INode*> objectIdNodes;
    /// The wait loop's turn from which, once a pass is rendered, `notifyCode` is broadcast (-1: never).
    i32 notifyAfterPolls = -1;
    i32 polls = 0;
    /// Process-clock milliseconds of each turn of the offline wait loop.
    std::vector<i64> pollTimes;
    int notifyCode = 0;
    /// From this turn of the offline wait loop on, the distributed-rendering poll asks the running render to
    /// finish gracefully, once (-1: never).
    i32 finishAfterPolls = -1;
    /// Ending the interactive render, or asking for its restart, throws after it was logged.
    bool throwOnEndInteractive = false;
    bool throwOnRestartRequest = false;
    /// Runs when the interactive render ends, before a throw (the renderer deletes the render's handler there).
    Function<void()> onEndInteractive;
    /// The camera export restricts the render to these nodes.
    Optional<RenderSelectedFilter> cameraNodes;
    /// When set, renders export through the real scene parser, set up by this function (its conversions).
    Function<void(SceneParser&)> realParser;
    /// Renders export their camera through the real camera parser.
    bool realCamera = false;

    CallLog log;
    /// The usage-data channel every production and interactive render gets.
    Telemetry::RenderProtocol telemetry{makeShared<Telemetry::PreviewBackend>(1)};
    TestRenderer renderer;
    SharedPtr<MaxSettings> settings;
    SharedPtr<RecordingLogger> logger;
    SharedPtr<IRenderingCore> core;
    FakeFbWindow window{log};
};

/// A render's parameters, a host with a real render-core instance and a clean 3ds Max scene, with the main
/// thread bound for the test.
class HandlingFixture : public ::testing::Test {
protected:
    HandlingFixture();
    ~HandlingFixture() override;

    /// Parameters of an offline (or interactive) render over the current scene.
    void prepareParams(bool interactive);
    /// Moves `clock` on by `ms`, one millisecond at a time, pumping the main thread after each.
    static void advanceAndPump(ManualClock& clock, i64 ms);
    /// The core renders `passes` passes of `passMs` each (on the process clock).
    void planPasses(i32 passes, i64 passMs);

    std::unique_ptr<MainThreadBinding> mMainThread;
    std::unique_ptr<VantorMax> mRenderer;
    FakeHost mHost;
    RenderParams mParams;
};

} // namespace Tulmar::Vantor::HandlingTest
