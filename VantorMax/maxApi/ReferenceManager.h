#pragma once

#include "max.h"

#include "VantorMax/maxApi/RenderBeginEnum.h"
#include "tulmar/core/Optional.h"
#include "tulmar/thread/RepeatedCallback.h"
#include "tulmar/thread/Timer.h"
#include "vantor/core/IRenderingCore.h"

#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace Tulmar::Vantor {

class IFbWindow;
class RenderHost;

/// What a viewport shows, compared between redraws to tell a real view change from a mere redraw.
struct ViewRecord {
    Optional<std::array<f32, 4>> region;
    Matrix3 viewTm;
    bool perspective = false;
    f32 distance = 0.f;
    f32 zoom = 1.f;
    f32 fov = 0.f;
    INode* camera = nullptr;
    /// Minimum x, minimum y, maximum x, maximum y.
    std::array<f32, 4> rects[2] = {{HUGE_VALF, HUGE_VALF, -HUGE_VALF, -HUGE_VALF},
                                   {HUGE_VALF, HUGE_VALF, -HUGE_VALF, -HUGE_VALF}};

    /// The same view within a relative tolerance of 1e-4 on the transform and the projection values.
    bool sameView(const ViewRecord& other) const;
    /// What `view` shows now.
    static ViewRecord capture(ViewExp& view);
};

/// The viewport that interactive rendering renders.
ViewExp& interactiveViewport();

/// Raises a reference manager's `saveDepth` for the scope, keeping the messages that an enumeration, a query or the
/// scene export causes away from the change record.
class QuietScope : public Noncopyable {
public:
    explicit QuietScope(i32& depth)
        : mDepth(depth) {
        ++mDepth;
    }
    ~QuietScope() { --mDepth; }

private:
    i32& mDepth;
};

/// How a render learns what changed in the scene. It holds references to everything the render depends on, sorts
/// every reference message and, for interactive renders, every notification, redraw and time change into change
/// sets, and asks for a restart once the current pass rendered long enough. Allocated with `new`, freed through
/// `DeleteThis`. Main thread only.
class ReferenceManager : public ReferenceTarget, public TimeChangeCallback, public RedrawViewsCallback {
public:
    struct Arguments {
        TimeValue time = 0;
        INode* sceneRoot = nullptr;
        IParamBlock2* settingsBlock = nullptr;
        IMaxSettings* settings = nullptr;
        bool inMaterialEditor = false;
        IRenderingCore* core = nullptr;
        IFbWindow* frameBufferWindow = nullptr;
        ReferenceTarget* renderer = nullptr;
        RenderHost* host = nullptr;
    };

    explicit ReferenceManager(const Arguments& arguments);
    ~ReferenceManager() override;

    int NumRefs() override { return int(mReferences.size()); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    BOOL IsRealDependency(ReferenceTarget* target) override;
    RefResult NotifyRefChanged(const Interval& interval, RefTargetHandle target, PartID& partId, RefMessage message,
                               BOOL propagate) override;
    void TimeChanged(TimeValue t) override;
    void proc(Interface* ip) override;

    /// Adds `target` and what it references to the reference table, opening the render-begin enumeration when
    /// `enumerationStarted` is false (and setting it).
    void trackTarget(ReferenceTarget* target, bool& enumerationStarted);
    /// Ends the render-begin enumeration when `enumerationStarted`.
    void endEnumeration(bool enumerationStarted);
    /// Starts the change record of a new pass.
    void beginPass();
    void requestRestart();
    bool renderElementsChangedSincePass() const;
    /// The poll run every 5 ms during an interactive render.
    void poll();
    /// Updates and reloads what a distributed-rendering slave fetched (slave only).
    void fetchSceneAssets();
    /// Tells every tracked target that the render ended and drops the references.
    void endRender();

    // The change record, read by the render start sequence and the scene export.
    bool fullReparse = true;
    bool sceneDirty = true;
    bool viewChanged = true;
    bool mapsChanged = true;
    /// A light was removed or changed by the last scene update; the default lights are exported again.
    bool lightsChanged = false;
    bool renderElementsChanged = false;
    bool sceneClosing = false;
    bool restartRequested = false;
    i32 saveDepth = 0;
    i32 renderElementCount = 0;
    i64 minRenderTime = 0;
    i32 minRenderPasses = 0;
    TimeValue time;
    std::set<INode*> changedNodes;
    std::set<INode*> movedNodes;
    std::set<INode*> materialNodes;
    std::set<AnimHandle> deletedNodeHandles;
    std::set<MtlBase*> slaveMaterials;
    std::set<Animatable*> slaveMaps;
    BeginEnum beginEnum;
    EndEnum endEnum;

    bool isInteractive() const { return mInteractive; }
    const std::vector<ReferenceTarget*>& references() const { return mReferences; }

private:
    struct EnvironmentState {
        Point3 background;
        BOOL useMap = FALSE;
        Texmap* map = nullptr;
        bool operator==(const EnvironmentState&) const = default;
    };

    bool isTracked(ReferenceTarget* target) const;
    bool isSlave() const;
    void trackSubMaterials(Mtl* mtl);
    void trackAndEnd(ReferenceTarget* target);
    INode* viewCamera() const;
    void recordDeletedNode(INode* node);
    void recordNodeChange(INode* node, PartID partId);
    void recordMaterialNodeChange(INode* node);
    void recordMaterialChange(Mtl* mtl, bool wholeNodes);
    void handleNodeContent(INode* node, PartID partId, RefMessage message);
    /// False when the message on `node` is one the change record ignores.
    bool passesNodeFilter(INode* node, ::Object* base, PartID partId, RefMessage message);
    void handleOtherTarget(ReferenceTarget* target);
    bool settingsUseMap(Texmap* map) const;
    void checkView();
    void applyCameraPostProcessing(INode* node);
    bool nodeQuery(INode* node, i32 argument) const;
    EnvironmentState captureEnvironment() const;
    std::array<i32, 3> captureRenderSwitches() const;
    Property readSetting(i32 id) const;
    void registerCallbacks();
    void unregisterCallbacks();
    static void onNotification(void* param, NotifyInfo* info);

    IMaxSettings* mSettings;
    IRenderingCore* mCore;
    IFbWindow* mFrameBufferWindow;
    RenderHost* mHost;
    INode* mSceneRoot;
    bool mInteractive = false;
    bool mInMaterialEditor;
    Optional<ViewRecord> mViewState;
    std::vector<ReferenceTarget*> mReferences;
    /// The slots of each target in `mReferences`: whether a target is tracked is asked once per target of the scene.
    std::unordered_multimap<ReferenceTarget*, i32> mSlotsOf;
    std::vector<i32> mFreeSlots;
    std::set<INode*> mTransformOnlyNodes;
    std::map<INode*, std::vector<Modifier*>> mModifierSnapshots;
    std::set<INode*> mWsCacheNodes;
    EnvironmentState mEnvironmentState;
    std::array<i32, 3> mRenderSwitches{};
    bool mTracksRenderer = false;
    Timer mPollTimer{1000};
    RepeatedCallback mPoll{CallbackRunMode::MAIN_THREAD};
};

} // namespace Tulmar::Vantor
