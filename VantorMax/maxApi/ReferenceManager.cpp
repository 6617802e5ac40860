/*
 * Records what changes in a 3ds Max scene during an interactive render and asks the host to
 * restart it. The manager holds references to scene targets, so their messages reach
 * NotifyRefChanged; view redraws, time changes, notifications and a poll report the rest. Findings
 * collect in node sets and flags until beginPass clears them for the next pass. requestRestart
 * holds back until the running pass has met its minimum time and pass count, and poll asks again
 * while a recorded change is pending. saveDepth mutes messages during saves and the manager's own
 * enumerations.
 */
#include "VantorMax/maxApi/ReferenceManager.h"

#include "VantorMax/core/ClosingCallbacks.h"
#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RenderHost.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SlaveMode.h"
#include "VantorMaxShared/RendererBackground.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"

#include "tulmar/core/DebugLogger.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

// 3ds Max's reference messages the change record reads.
constexpr RefMessage MSG_TARGET_DELETED = 0x20;
constexpr RefMessage MSG_CHANGE = 0x50;
constexpr RefMessage MSG_SUBANIM_STRUCTURE_CHANGED = 0xF6;
constexpr RefMessage MSG_NODE_MATERIAL_CHANGED = 0x235;
constexpr RefMessage MSG_NODE_WSCACHE_UPDATED = 0x234;
constexpr RefMessage MSG_NODE_CACHE_BUILT = 0x241;
// These pass the default case of the switch in NotifyRefChanged and go on to the node or target
// handling; a message without a case of its own that is not listed here is dropped.
constexpr RefMessage MSG_CONTENT_MESSAGES[] = {0x210, 0x234, 0x240, 0x241};

// Tested in two ways: as a bit in passesNodeFilter and as the whole value in recordNodeChange.
// There 0x1000 is a pure move, while 0x1001 counts as a full change.
constexpr PartID PART_TRANSFORM = 0x1000;
/// Selection and display bits: a change of only these is not one a render sees.
constexpr PartID PART_DISPLAY_BITS = 0x70;

constexpr int NOTIFY_VIEWPORT_CHANGE = 3;
// A code added here must also go into NOTIFICATIONS, or it is not registered and the closing
// branch of onNotification does not see it.
constexpr int NOTIFY_CLOSING_CODES[] = {5, 7, 9, 73};
constexpr int NOTIFY_PRE_SAVE = 13;
constexpr int NOTIFY_POST_SAVE = 14;
constexpr int NOTIFY_SELECTION_CHANGED = 18;
constexpr int NOTIFY_PRE_DELETED_NODE = 68;
constexpr int NOTIFICATIONS[] = {
    NOTIFY_VIEWPORT_CHANGE, 5, 7, 9, 73, NOTIFY_PRE_SAVE, NOTIFY_POST_SAVE, NOTIFY_SELECTION_CHANGED,
    NOTIFY_PRE_DELETED_NODE};

const Class_ID TARGET_OBJECT_CLASS_ID(0x1020, 0);
// For these base objects a change is ignored when the parameter last notified by their first
// parameter block is in SKIPPED_PARAMETERS.
const Class_ID PARAMETER_SKIPPING_CLASSES[] = {Class_ID(0x63b20069, 0x325e5220), Class_ID(0x63b20069, 0x325e5221)};
constexpr ParamID SKIPPED_PARAMETERS[] = {401, 415, 429, 404, 430, 414};
const Class_ID WS_CHANGING_MODIFIER(0x25215824, 0);

// The poll runs at the short period, so a held-back restart follows soon after it becomes
// possible; the environment and the render switches are compared only when the longer timer has
// expired.
constexpr i64 POLL_PERIOD_MS = 5;
constexpr i64 POLL_TIMER_MS = 250;

/// The node's base object: its object reference with the modifier stacks stepped through.
::Object* baseObjectOf(INode* node) {
    ::Object* object = node->GetObjectRef();
    // One derived object can refer to another, so this goes on until the object is not a stack. A
    // null object ends the loop too, and the result is then null.
    while (auto* const derived = dynamic_cast<IDerivedObject*>(object)) {
        object = derived->GetObjRef();
    }
    return object;
}

/// Whether `item` is `holder` or one of its parts at any depth (`partCount` and `part` walk one level).
template <typename T, typename Count, typename Part>
bool containsPart(T* holder, T* item, const Count partCount, const Part part) {
    // Covers empty sub-slots and nodes without a material, so callers may pass GetMtl() unchecked.
    if (holder == nullptr) {
        return false;
    }
    if (holder == item) {
        return true;
    }
    for (int i = 0; i < (holder->*partCount)(); ++i) {
        if (containsPart<T>((holder->*part)(i), item, partCount, part)) {
            return true;
        }
    }
    return false;
}

// Follows sub-materials only; a map inside a material is not looked at.
bool containsMaterial(Mtl* holder, Mtl* mtl) {
    return containsPart(holder, mtl, &Mtl::NumSubMtls, &Mtl::GetSubMtl);
}

bool containsMap(Texmap* holder, Texmap* map) {
    return containsPart(holder, map, &Texmap::NumSubTexmaps, &Texmap::GetSubTexmap);
}

// Compares relative to the larger magnitude: 1000 and 1000.05 differ by 5e-5 of it and are equal,
// 1000 and 1000.2 by 2e-4 and are not. The floor of 1e-6 avoids a division by zero when both are
// 0.
bool nearlyEqual(const f32 a, const f32 b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    const f32 scale = std::max({std::fabs(a), std::fabs(b), 1e-6f});
    return std::fabs(a - b) / scale <= 1e-4f;
}

// NaN counts as equal to NaN; otherwise a rectangle holding one would differ from itself at each
// comparison and look like a view change.
bool sameValue(const f32 a, const f32 b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameValues(const std::array<f32, 4>& a, const std::array<f32, 4>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), sameValue);
}

} // namespace

// The camera is compared by identity and the transform and lens values with a tolerance, but the
// rectangles exactly.
bool ViewRecord::sameView(const ViewRecord& other) const {
    if (camera != other.camera || perspective != other.perspective) {
        return false;
    }
    // Each column of the 4x3 transform, with its translation entry: a pan moves only the translation.
    for (int row = 0; row < 4; ++row) {
        const Point3 a = viewTm.GetRow(row);
        const Point3 b = other.viewTm.GetRow(row);
        if (!nearlyEqual(a.x, b.x) || !nearlyEqual(a.y, b.y) || !nearlyEqual(a.z, b.z)) {
            return false;
        }
    }
    if (!nearlyEqual(distance, other.distance) || !nearlyEqual(fov, other.fov) || !nearlyEqual(zoom, other.zoom)) {
        return false;
    }
    // The first test settles whether both regions are set, so the dereferences after it run only
    // when both hold a value.
    if (bool(region) != bool(other.region) || (region && !sameValues(*region, *other.region))) {
        return false;
    }
    return sameValues(rects[0], other.rects[0]) && sameValues(rects[1], other.rects[1]);
}

ViewRecord ViewRecord::capture(ViewExp& view) {
    ViewRecord record;
    // What the render takes from the view, read as the render reads it.
    const ViewParams params = viewParamsFromView(view, record.camera);
    record.viewTm = params.affineTM;
    record.perspective = params.projType == PROJ_PERSPECTIVE;
    record.distance = params.distance;
    record.zoom = params.zoom;
    record.fov = params.fov;
    // The rectangles a render region is taken from: the view's own region while it is on, and the region and
    // blow-up rectangles the render types use.
    if (auto* const view13 = dynamic_cast<ViewExp13*>(&view)) {
        if (Box2D active; view13->GetActiveRenderRegion(active)) {
            record.region = std::array<f32, 4>{active.pmin.x, active.pmin.y, active.pmax.x, active.pmax.y};
        }
        const Box2D rectangles[2] = {view13->GetRegionRect(), view13->GetBlowupRect()};
        for (int i = 0; i < 2; ++i) {
            const Box2D& box = rectangles[i];
            // Sorts the corners, so that the drag direction makes no difference: (300, 200) to
            // (100, 50) is stored as {100, 50, 300, 200}.
            record.rects[i] = {std::min(box.pmin.x, box.pmax.x), std::min(box.pmin.y, box.pmax.y),
                               std::max(box.pmin.x, box.pmax.x), std::max(box.pmin.y, box.pmax.y)};
        }
    }
    return record;
}

ViewExp& interactiveViewport() {
    return GetCOREInterface()->GetActiveViewExp();
}

// Besides taking references, this stores the environment, render switches and view as baselines,
// so that poll and checkView report only what differs from them later.
ReferenceManager::ReferenceManager(const Arguments& arguments)
    : time(arguments.time)
    , beginEnum(*arguments.core, arguments.inMaterialEditor)
    , mSettings(arguments.settings)
    , mCore(arguments.core)
    , mFrameBufferWindow(arguments.frameBufferWindow)
    , mHost(arguments.host)
    , mSceneRoot(arguments.sceneRoot)
    , mInMaterialEditor(arguments.inMaterialEditor) {
    mInteractive = mSettings->getProperty(SettingId::INTERACTIVE).asBool();
    if (mInteractive) {
        registerCallbacks();
    }
    mPollTimer = Timer(POLL_TIMER_MS);
    // Slots 0 and 1 are reserved for the renderer and the settings block. They must exist before
    // ReplaceReference is called, and SetReference does not hand them out for reuse.
    mReferences.resize(2, nullptr);
    // A renderer without dependents is not referenced, since this manager would then be its only
    // one. mTracksRenderer remembers the choice for IsRealDependency.
    if (arguments.renderer != nullptr && arguments.renderer->NumDependents() > 0) {
        mTracksRenderer = true;
        ReplaceReference(0, arguments.renderer);
    }
    ReplaceReference(1, arguments.settingsBlock);
    mEnvironmentState = captureEnvironment();
    mRenderSwitches = captureRenderSwitches();
    mViewState = ViewRecord::capture(interactiveViewport());
    // A slave collects the maps met during enumeration and loads them in fetchSceneAssets, after
    // the file transfers.
    if (isSlave()) {
        beginEnum.slaveHook = [this](Texmap* map) { slaveMaps.insert(map); };
    }
}

ReferenceManager::~ReferenceManager() {
    if (mInteractive) {
        unregisterCallbacks();
    }
    // Harmless when the poll was not started, as in a render that is not interactive.
    mPoll.stop();
    // References are dropped here, while virtual calls still reach this class's SetReference; in a
    // base class destructor they would not.
    DeleteAllRefs();
}

void ReferenceManager::registerCallbacks() {
    Interface* const max = GetCOREInterface();
    max->RegisterRedrawViewsCallback(this);
    max->RegisterTimeChangeCallback(this);
    for (const int code : NOTIFICATIONS) {
        RegisterNotification(&ReferenceManager::onNotification, this, code);
    }
    // Runs from a timer, so an exception is reported here and does not travel into the code that
    // fired it.
    mPoll.set([this] {
        try {
            poll();
        } catch (...) {
            reportCurrentException(nullptr);
        }
    });
    mPoll.start(POLL_PERIOD_MS);
}

// Must mirror registerCallbacks: a notification is removed by the same function, parameter and
// code it was registered with. The poll is stopped separately by the destructor.
void ReferenceManager::unregisterCallbacks() {
    Interface* const max = GetCOREInterface();
    max->UnRegisterRedrawViewsCallback(this);
    max->UnRegisterTimeChangeCallback(this);
    for (const int code : NOTIFICATIONS) {
        UnRegisterNotification(&ReferenceManager::onNotification, this, code);
    }
}

bool ReferenceManager::isSlave() const {
    return isDrSlaveRequested();
}

RefTargetHandle ReferenceManager::GetReference(const int i) {
    return i >= 0 && i < int(mReferences.size()) ? mReferences[size_t(i)] : nullptr;
}

// Keeps mSlotsOf in step with mReferences, which isTracked and the deletion message rely on. An
// index past the end grows the list, and a negative one is ignored.
void ReferenceManager::SetReference(const int i, RefTargetHandle target) {
    if (i < 0) {
        return;
    }
    if (i >= int(mReferences.size())) {
        mReferences.resize(size_t(i) + 1, nullptr);
    }
    ReferenceTarget* const previous = std::exchange(mReferences[size_t(i)], target);
    if (previous != nullptr) {
        const auto [from, to] = mSlotsOf.equal_range(previous);
        // The entry is picked by slot number as well as target: if a target sits in slots 0 and 5,
        // emptying slot 5 must leave its entry for slot 0.
        const auto held = std::find_if(from, to, [i](const auto& entry) { return entry.second == i; });
        if (held != to) {
            mSlotsOf.erase(held);
        }
    }
    if (target != nullptr) {
        mSlotsOf.emplace(target, i);
    }
    // A slot is freed only when it goes from filled to empty. Emptying it twice therefore does not
    // list it twice, which would give the same slot to two targets.
    if (target == nullptr && previous != nullptr && i >= 2) {
        mFreeSlots.push_back(i);
    }
}

// Only the renderer in slot 0 is reported as a real dependency; the manager's references to scene
// targets are not meant to count as such.
BOOL ReferenceManager::IsRealDependency(ReferenceTarget* const target) {
    return mTracksRenderer && target == mReferences[0] ? TRUE : FALSE;
}

bool ReferenceManager::isTracked(ReferenceTarget* const target) const {
    return mSlotsOf.find(target) != mSlotsOf.end();
}

// Callers pass a flag that starts as false and hand it to endEnumeration afterwards. The
// enumeration begins with the first target that is new, so a call that finds nothing new begins
// none.
void ReferenceManager::trackTarget(ReferenceTarget* const first, bool& enumerationStarted) {
    // Depth first, in the order a recursion over each node's material, X-ref scenes and references would take, but
    // with a stack of its own: a hierarchy 100,000 nodes deep must not nest as many calls.
    std::vector<ReferenceTarget*> pending{first};
    while (!pending.empty()) {
        ReferenceTarget* const target = pending.back();
        pending.pop_back();
        // Skipping tracked targets is what ends the walk when nodes share a material or refer to
        // one another. It also means that a tracked node is not searched again for new parts.
        if (target == nullptr || isTracked(target)) {
            continue;
        }
        int slot = int(mReferences.size());
        // Slots left by deleted targets are used first, which keeps the list from growing as
        // targets come and go.
        if (!mFreeSlots.empty()) {
            slot = mFreeSlots.back();
            mFreeSlots.pop_back();
        } else {
            // 3ds Max makes references only in slots below NumRefs.
            mReferences.push_back(nullptr);
        }
        ReplaceReference(slot, target);
        // Enumerating and updating can make targets send messages. With saveDepth raised,
        // NotifyRefChanged ignores them, deletions excepted, and they do not pass for user
        // changes.
        const QuietScope quiet(saveDepth);
        if (!enumerationStarted) {
            enumerationStarted = true;
            beginEnum.begin(time);
        }
        target->EnumRefHierarchy(beginEnum);
        if (auto* const mtlBase = dynamic_cast<MtlBase*>(target)) {
            // On a slave the files a material needs may still be in transfer, so its update waits
            // for fetchSceneAssets.
            if (isSlave()) {
                slaveMaterials.insert(mtlBase);
            } else {
                Interval valid = FOREVER;
                mtlBase->Update(time, valid);
            }
        }
        auto* const node = dynamic_cast<INode*>(target);
        // Only nodes are opened up further; another target is tracked and enumerated itself, but
        // its references get no slots here.
        if (node == nullptr) {
            continue;
        }
        // Pushed last to first, so that they are taken first to last.
        for (int i = node->NumRefs() - 1; i >= 0; --i) {
            pending.push_back(node->GetReference(i));
        }
        if (node == mSceneRoot && !mInMaterialEditor) {
            for (int i = node->GetXRefFileCount() - 1; i >= 0; --i) {
                pending.push_back(node->GetXRefTree(i));
            }
        }
        // Pushed last and so taken first: the order is the material, then the X-ref trees, then
        // the references.
        pending.push_back(node->GetMtl());
    }
}

void ReferenceManager::endEnumeration(const bool enumerationStarted) {
    if (enumerationStarted) {
        beginEnum.end();
    }
}

void ReferenceManager::trackAndEnd(ReferenceTarget* const target) {
    bool started = false;
    trackTarget(target, started);
    endEnumeration(started);
}

// A request that comes too early is dropped, not queued. Callers therefore record the change in a
// set or flag, which makes poll ask again.
void ReferenceManager::requestRestart() {
    if (!mInteractive || restartRequested) {
        return;
    }
    IStatistics& statistics = *mCore->getStatistics();
    const f64 renderTime = statistics.getPhaseTime(i32(RenderPhase::RENDERING));
    const u64 passes = statistics.getCounter(StatisticsCounter::PASSES);
    // The clamp matters because of the unsigned conversion: a minimum of -1 would otherwise become
    // a huge pass count that is not reached.
    if (renderTime >= f64(minRenderTime) && passes >= u64(std::max(minRenderPasses, 0))) {
        // Set before the host is called, so that a change reported during that call does not ask a
        // second time. It stays set until beginPass.
        restartRequested = true;
        mHost->requestInteractiveRestart();
    }
}

INode* ReferenceManager::viewCamera() const {
    return mViewState ? mViewState->camera : nullptr;
}

// Sorts a message into the record. Cases that return are finished; those that break go on to the
// node or target handling below the switch.
RefResult ReferenceManager::NotifyRefChanged(const Interval&, RefTargetHandle target, PartID& partId,
                                             const RefMessage message, BOOL) {
    // Deletions get through even while muted, because a slot would otherwise keep pointing at a
    // target that is gone.
    if (!mInteractive || (saveDepth != 0 && message != MSG_TARGET_DELETED)) {
        return REF_SUCCEED;
    }
    try {
        INode* const node = dynamic_cast<INode*>(target);
        Mtl* const mtl = dynamic_cast<Mtl*>(target);
        if (node != nullptr && message != MSG_TARGET_DELETED &&
            (node->IsRootNode() || deletedNodeHandles.contains(Animatable::GetHandleByAnim(node)))) {
            // The root holds nothing a render exports (what reaches it was passed on by a node that reports
            // itself), and what a node says while it is being deleted changes nothing that is still exported.
            return REF_SUCCEED;
        }
        switch (message) {
        case MSG_TARGET_DELETED: {
            if (node != nullptr) {
                recordDeletedNode(node);
            }
            // Emptying the slot also removes the target from mSlotsOf and, from slot 2 on, makes
            // the slot available to trackTarget.
            if (const auto at = mSlotsOf.find(target); at != mSlotsOf.end()) {
                SetReference(at->second, nullptr);
            }
            return REF_SUCCEED;
        }
        case MSG_CHANGE:
            // A node's change message without part bits is taken as a possible material change and
            // then handled as a content change as well.
            if (partId == 0) {
                if (node != nullptr) {
                    recordMaterialNodeChange(node);
                }
            } else if ((partId & ~PART_DISPLAY_BITS) == 0) {
                // With the display bits masked out nothing is left: 0x30 ends here, while 0x1010
                // leaves 0x1000 and goes on.
                return REF_SUCCEED;
            }
            break;
        case MSG_NODE_MATERIAL_CHANGED:
            if (node != nullptr) {
                recordMaterialNodeChange(node);
            }
            break;
        case MSG_SUBANIM_STRUCTURE_CHANGED:
            if (node != nullptr) {
                // The message matters only if the node has gained a reference that is not tracked
                // yet; a known one reports its changes itself.
                for (int i = 0; i < node->NumRefs(); ++i) {
                    ReferenceTarget* const reference = node->GetReference(i);
                    if (reference != nullptr && !isTracked(reference)) {
                        requestRestart();
                        trackAndEnd(reference);
                        break;
                    }
                }
            }
            return REF_SUCCEED;
        case VantorRefMsg::FULL_REPARSE:
            // Only the flag is set; poll finds it on its next run and asks for the restart.
            fullReparse = true;
            return REF_SUCCEED;
        case VantorRefMsg::MAPS_CHANGED:
            mapsChanged = true;
            sceneDirty = true;
            return REF_SUCCEED;
        case VantorRefMsg::MATERIAL_CHANGED:
            if (mtl != nullptr) {
                // True puts the nodes using the material into changedNodes, not materialNodes.
                recordMaterialChange(mtl, true);
            }
            return REF_FAIL;
        case VantorRefMsg::CAMERA_CHANGED:
            // Changes of a camera that the recorded view does not look through are ignored, here
            // and in the next case.
            if (node != nullptr && node == viewCamera()) {
                requestRestart();
                viewChanged = true;
                recordNodeChange(node, partId);
            }
            return REF_SUCCEED;
        case VantorRefMsg::CAMERA_REPARSE:
            if (node != nullptr && node == viewCamera()) {
                fullReparse = true;
            }
            return REF_SUCCEED;
        case VantorRefMsg::CAMERA_POST_PROCESSING:
            if (node != nullptr) {
                applyCameraPostProcessing(node);
            }
            return REF_SUCCEED;
        default:
            if (std::find(std::begin(MSG_CONTENT_MESSAGES), std::end(MSG_CONTENT_MESSAGES), message) ==
                std::end(MSG_CONTENT_MESSAGES)) {
                return REF_SUCCEED;
            }
            break;
        }
        if (node != nullptr) {
            handleNodeContent(node, partId, message);
        } else {
            handleOtherTarget(target);
        }
        // Render elements are not nodes, so they pass through handleOtherTarget first; this flag
        // is read by renderElementsChangedSincePass.
        if (message == MSG_CHANGE && target != nullptr && target->SuperClassID() == RENDER_ELEMENT_CLASS_ID) {
            renderElementsChanged = true;
        }
    } catch (...) {
        reportCurrentException(nullptr);
    }
    return REF_SUCCEED;
}

// Answers whether a node's message is a change worth recording. It also updates the modifier
// snapshots and mWsCacheNodes, so it must run once per message and in message order.
bool ReferenceManager::passesNodeFilter(INode* const node, ::Object* const base, const PartID partId,
                                        const RefMessage message) {
    if (base != nullptr) {
        if (base->SuperClassID() == CAMERA_CLASS_ID && node != viewCamera()) {
            return false;
        }
        // A move of the renderer's own camera is left to checkView, which sees it in the view
        // transform.
        if (base->ClassID() == TARGET_OBJECT_CLASS_ID || (mHost->isOwnCamera(base) && (partId & PART_TRANSFORM) != 0)) {
            return false;
        }
        const Class_ID id = base->ClassID();
        if (std::find(std::begin(PARAMETER_SKIPPING_CLASSES), std::end(PARAMETER_SKIPPING_CLASSES), id) !=
            std::end(PARAMETER_SKIPPING_CLASSES)) {
            IParamBlock2* const block = base->GetParamBlock(0);
            if (block != nullptr && std::find(std::begin(SKIPPED_PARAMETERS), std::end(SKIPPED_PARAMETERS),
                                              block->LastNotifyParamID()) != std::end(SKIPPED_PARAMETERS)) {
                return false;
            }
        }
    }
    // A transform change is followed by a world-state cache message that changes nothing, unless the node's
    // modifiers did something with the new position.
    if (message == MSG_CHANGE && (partId & PART_TRANSFORM) != 0) {
        std::vector<Modifier*> modifiers = collectModifiers(node);
        // Sorted because the later test looks modifiers up with binary_search.
        std::sort(modifiers.begin(), modifiers.end());
        mModifierSnapshots[node] = std::move(modifiers);
    } else if (message == MSG_NODE_CACHE_BUILT) {
        if (nodeQuery(node, 1)) {
            mWsCacheNodes.insert(node);
        }
    } else if (message == MSG_NODE_WSCACHE_UPDATED && partId == 0) {
        // nodeQuery with 0 is true for a node without a stack, so this holds for a node recorded
        // as stacked that still has its stack. The entry is erased below: a second such message is
        // dropped unless a cache-built message or beginPass has recorded the node again.
        bool real = mWsCacheNodes.contains(node) && !nodeQuery(node, 0);
        const auto snapshot = mModifierSnapshots.find(node);
        if (!real && snapshot != mModifierSnapshots.end()) {
            const std::vector<Modifier*> current = collectModifiers(node);
            // The second way to be real: the stack has grown since the transform change and a new
            // modifier is of the class that changes world space. With two modifiers in the
            // snapshot and three now, the third decides.
            real = current.size() > snapshot->second.size() &&
                   std::any_of(current.begin(), current.end(), [&](Modifier* modifier) {
                       return modifier != nullptr &&
                              !std::binary_search(snapshot->second.begin(), snapshot->second.end(), modifier) &&
                              modifier->ClassID() == WS_CHANGING_MODIFIER;
                   });
        }
        if (!real) {
            DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::ReferenceManager::NotifyRefChanged",
                                        u"maxApi/ReferenceManager", __LINE__,
                                        u"Received spurious REFMSG_NODE_WSCACHE message, ignoring.");
            return false;
        }
        mModifierSnapshots.erase(node);
        mWsCacheNodes.erase(node);
    } else {
        // Any other message ends the wait for the cache message that follows a move, so the
        // snapshots of all nodes are dropped.
        mModifierSnapshots.clear();
    }
    return true;
}

void ReferenceManager::handleNodeContent(INode* const node, const PartID partId, const RefMessage message) {
    ::Object* base = nullptr;
    {
        // Reading the object can itself send messages, which must not come back here as changes.
        const QuietScope quiet(saveDepth);
        base = baseObjectOf(node);
    }
    if (!passesNodeFilter(node, base, partId, message)) {
        return;
    }
    requestRestart();
    // A camera that passed the filter is the view's own. It asks for a restart but is not recorded
    // as scene content.
    if (base == nullptr || base->SuperClassID() != CAMERA_CLASS_ID) {
        recordNodeChange(node, partId);
        sceneDirty = true;
    }
}

void ReferenceManager::handleOtherTarget(ReferenceTarget* const target) {
    if (target == nullptr || dynamic_cast<IParamBlock2*>(target) != nullptr ||
        target->SuperClassID() == RENDERER_CLASS_ID) {
        return;
    }
    if (auto* const map = dynamic_cast<Texmap*>(target)) {
        requestRestart();
        // Only a map reached from the renderer's background or overrides marks the maps as
        // changed; another one just asks for a restart.
        if (settingsUseMap(map)) {
            mapsChanged = true;
            sceneDirty = true;
        }
    } else if (auto* const mtl = dynamic_cast<Mtl*>(target)) {
        // A multi-material may have received new sub-materials, which have to be tracked for their
        // later messages to arrive.
        if (mtl->IsMultiMtl()) {
            trackSubMaterials(mtl);
        }
        recordMaterialChange(mtl, false);
        // A material that no node uses gives no reason to restart, except as the global volume
        // material. If it is the override material, recordMaterialChange has set fullReparse and
        // poll asks for the restart.
        if (!changedNodes.empty() || !materialNodes.empty()) {
            requestRestart();
        } else if (mSettings->getProperty(RenderHandlingId::GLOBAL_VOLUME_MTL_USE).asBool() &&
                   getMtlParam(*mSettings, RenderHandlingId::PARAM_GLOBAL_VOLUME_MTL) == mtl) {
            requestRestart();
        }
    } else {
        sceneDirty = true;
    }
}

// All sub-materials share one enumeration, ended once after the last; empty slots are skipped by
// trackTarget.
void ReferenceManager::trackSubMaterials(Mtl* const mtl) {
    bool started = false;
    for (int i = 0; i < mtl->NumSubMtls(); ++i) {
        trackTarget(mtl->GetSubMtl(i), started);
    }
    endEnumeration(started);
}

// The node leaves the sets because its pointer is about to become invalid.
void ReferenceManager::recordDeletedNode(INode* const node) {
    changedNodes.erase(node);
    movedNodes.erase(node);
    materialNodes.erase(node);
    // Kept as a handle, since a new node could later get the same address. NotifyRefChanged uses
    // it to ignore what the node still sends.
    deletedNodeHandles.insert(Animatable::GetHandleByAnim(node));
}

// Separates moves from full changes. After a message of exactly PART_TRANSFORM, one following
// PART_ALL is taken as part of that move and uses up the entry; a second PART_ALL puts the node
// into changedNodes.
void ReferenceManager::recordNodeChange(INode* const node, const PartID partId) {
    if (partId == PART_TRANSFORM) {
        movedNodes.insert(node);
        mTransformOnlyNodes.insert(node);
    } else if (partId == PART_ALL && mTransformOnlyNodes.contains(node)) {
        mTransformOnlyNodes.erase(node);
    } else {
        changedNodes.insert(node);
    }
}

void ReferenceManager::recordMaterialNodeChange(INode* const node) {
    requestRestart();
    materialNodes.insert(node);
    sceneDirty = true;
    // The node may have received a material that is not tracked yet; a null one is skipped.
    trackAndEnd(node->GetMtl());
}

void ReferenceManager::recordMaterialChange(Mtl* const mtl, const bool wholeNodes) {
    // The override material is not searched for on nodes; a full reparse covers its change, so the
    // walk is skipped.
    if (mtl == getMtlParam(*mSettings, SettingId::PARAM_OVERRIDE_MTL)) {
        fullReparse = true;
        return;
    }
    enumerateNodeTree(
        mSceneRoot,
        [&](INode* node, i32) {
            // Matches at any depth, so a change in one sub-material records the nodes that carry
            // the multi-material around it.
            if (containsMaterial(node->GetMtl(), mtl)) {
                (wholeNodes ? changedNodes : materialNodes).insert(node);
            }
            return true;
        },
        WALK_XREF_SCENES);
}

bool ReferenceManager::settingsUseMap(Texmap* const map) const {
    std::vector<Texmap*> used;
    const auto add = [&](Texmap* candidate) {
        // A map used in several places is kept once, so its tree is searched once.
        if (candidate != nullptr && std::find(used.begin(), used.end(), candidate) == used.end()) {
            used.push_back(candidate);
        }
    };
    IParamBlock2* const block = mSettings->getParamBlock();
    if (block != nullptr) {
        for (const BackgroundSource& source : readRendererBackground(block, time)) {
            add(source.map);
        }
        const std::pair<std::pair<i32, i32>, ParamID> overrides[] = {
            {{RenderHandlingId::BG_OVERRIDE_DIRECT, RenderHandlingId::BG_TEXMAP_USE_DIRECT},
             RenderHandlingId::PARAM_BG_TEXMAP_DIRECT},
            {{RenderHandlingId::BG_OVERRIDE_REFLECT, RenderHandlingId::BG_TEXMAP_USE_REFLECT},
             RenderHandlingId::PARAM_BG_TEXMAP_REFLECT},
            {{RenderHandlingId::BG_OVERRIDE_REFRACT, RenderHandlingId::BG_TEXMAP_USE_REFRACT},
             RenderHandlingId::PARAM_BG_TEXMAP_REFRACT}};
        for (const auto& [switches, param] : overrides) {
            // An override map counts only while both the override and its use-map switch are on.
            if (readSetting(switches.first).asBool() && readSetting(switches.second).asBool()) {
                add(dynamic_cast<Texmap*>(block->GetReferenceTarget(param, time)));
            }
        }
    }
    // The changed map may be nested inside a used one, for example as the input of a colour
    // correction.
    return std::any_of(used.begin(), used.end(), [&](Texmap* holder) { return containsMap(holder, map); });
}

Property ReferenceManager::readSetting(const i32 id) const {
    return mSettings->getPropertyAt(id, time, nullptr, 0);
}

void ReferenceManager::TimeChanged(const TimeValue t) {
    time = t;
    // Set before the request, so that poll repeats it if the running pass is still too young.
    fullReparse = true;
    try {
        requestRestart();
    } catch (...) {
        reportCurrentException(nullptr);
    }
}

void ReferenceManager::proc(Interface*) {
    try {
        checkView();
    } catch (...) {
        reportCurrentException(nullptr);
    }
}

void ReferenceManager::checkView() {
    const ViewRecord current = ViewRecord::capture(interactiveViewport());
    // The stored view is left alone on a match. Slow drift is thus measured from the last recorded
    // view and adds up until it exceeds the tolerance.
    if (mViewState && current.sameView(*mViewState)) {
        return;
    }
    requestRestart();
    viewChanged = true;
    const TimeValue now = GetCOREInterface()->GetTime();
    const auto nodeList = [&](INode* camera) {
        ::Object* const object = camera != nullptr ? baseObjectOf(camera) : nullptr;
        return object != nullptr ? mHost->cameraNodeList(object, now) : std::vector<std::pair<INode*, bool>>();
    };
    // viewCamera() still gives the previous camera here, so mViewState must be replaced only after
    // this comparison. Cameras with different node lists need a full reparse, because other nodes
    // are affected.
    if (nodeList(viewCamera()) != nodeList(current.camera)) {
        fullReparse = true;
    }
    mViewState = current;
}

// Applies the camera's overrides to the running render and processes its image again without a
// restart. It does so only for one of the renderer's own cameras that the viewport looks through
// now.
void ReferenceManager::applyCameraPostProcessing(INode* const node) {
    const ViewRecord current = ViewRecord::capture(interactiveViewport());
    if (node != current.camera) {
        return;
    }
    ::Object* const base = baseObjectOf(node);
    if (base == nullptr || !mHost->isOwnCamera(base)) {
        return;
    }
    // A cast to a reference throws if the settings are of another type; NotifyRefChanged catches
    // and reports that.
    auto& settings = dynamic_cast<IMaxSettings&>(*mCore->getSettings());
    mHost->applyCameraOverrides(base, settings, GetCOREInterface()->GetTime());
    mCore->reapplyPostProcessing();
    if (mFrameBufferWindow != nullptr) {
        mFrameBufferWindow->refresh(false);
    }
}

bool ReferenceManager::nodeQuery(INode* const node, const i32 argument) const {
    // Whether the node's world state comes out of a modifier stack (argument 1) or straight from its object
    // (argument 0): only a stack evaluation can give a world-state change without a change of the node itself.
    const bool stacked = dynamic_cast<IDerivedObject*>(node->GetObjectRef()) != nullptr;
    return argument != 0 ? stacked : !stacked;
}

ReferenceManager::EnvironmentState ReferenceManager::captureEnvironment() const {
    Interface* const max = GetCOREInterface();
    EnvironmentState state;
    Interval valid = FOREVER;
    state.background = max->GetBackGround(time, valid);
    state.useMap = max->GetUseEnvironmentMap();
    state.map = max->GetEnvironmentMap();
    return state;
}

std::array<i32, 3> ReferenceManager::captureRenderSwitches() const {
    // While the Render Setup window is open its check boxes are ahead of 3ds Max's settings, which take them over
    // only once the window's parameters are committed.
    if (const Optional<std::array<i32, 3>> shown = openRenderSetupSwitches()) {
        return *shown;
    }
    Interface* const max = GetCOREInterface();
    // Reduced to 1 or 0, so that poll can compare the arrays directly.
    return {max->GetRendHidden() ? 1 : 0, max->GetRendAtmosphere() ? 1 : 0, max->GetRendDisplacement() ? 1 : 0};
}

void ReferenceManager::poll() {
    if (mPollTimer.expired()) {
        const EnvironmentState environment = captureEnvironment();
        if (!(environment == mEnvironmentState)) {
            mEnvironmentState = environment;
            sceneDirty = true;
            mapsChanged = true;
        }
        const std::array<i32, 3> switches = captureRenderSwitches();
        if (switches != mRenderSwitches) {
            // Commits the window first, so that 3ds Max's own settings hold the new switches when
            // the scene is parsed again.
            commitRenderSetupDialog();
            mRenderSwitches = switches;
            fullReparse = true;
        }
        mPollTimer.restart();
    }
    // Catches changes whose restart was refused earlier, and those that only set a flag.
    const bool pending = viewChanged || sceneDirty || fullReparse || !deletedNodeHandles.empty() ||
                         !changedNodes.empty() || !movedNodes.empty() || !materialNodes.empty();
    if (pending && !restartRequested) {
        requestRestart();
    }
}

// Starts a fresh record, so whatever the new pass needs from the old sets and flags must be read
// before this call.
void ReferenceManager::beginPass() {
    beginEnum.end();
    deletedNodeHandles.clear();
    changedNodes.clear();
    movedNodes.clear();
    materialNodes.clear();
    mTransformOnlyNodes.clear();
    mModifierSnapshots.clear();
    mWsCacheNodes.clear();
    fullReparse = sceneDirty = viewChanged = mapsChanged = restartRequested = renderElementsChanged = false;
    minRenderTime = readSetting(RenderHandlingId::INTERACTIVE_MIN_RENDER_TIME).asInt();
    minRenderPasses = readSetting(RenderHandlingId::INTERACTIVE_MIN_RENDER_PASSES).asInt();
    // Raises the minimum time to at least 16 and drops the pass minimum: a setting of 5 becomes
    // 16, while 100 stays.
    if (readSetting(RenderHandlingId::INTERACTIVE_DISSOLVE_WITH_PREVIOUS).asBool()) {
        minRenderTime = std::max<i64>(minRenderTime, 16);
        minRenderPasses = 0;
    }
    IRenderElementMgr* const elements = GetCurRenderElementMgr();
    renderElementCount = elements != nullptr ? elements->NumRenderElements() : 0;
    // Later view changes are measured against the view as it is at the start of this pass.
    mViewState = ViewRecord::capture(interactiveViewport());
    // Nodes with a modifier stack are recorded in advance, so that their first world-state message
    // in this pass counts as real.
    enumerateNodeTree(
        mSceneRoot,
        [&](INode* node, i32) {
            if (nodeQuery(node, 1)) {
                mWsCacheNodes.insert(node);
            }
            return true;
        },
        WALK_XREF_SCENES);
}

bool ReferenceManager::renderElementsChangedSincePass() const {
    if (renderElementsChanged) {
        return true;
    }
    IRenderElementMgr* const elements = GetCurRenderElementMgr();
    // The count shows elements added or removed since beginPass, even if no message told of it.
    return elements != nullptr && elements->NumRenderElements() != renderElementCount;
}

void ReferenceManager::endRender() {
    endEnum.begin(GetCOREInterface()->GetTime());
    // Walks a copy, so that a change to mReferences during enumeration cannot invalidate the loop.
    for (ReferenceTarget* const target : std::vector<ReferenceTarget*>(mReferences)) {
        if (target != nullptr) {
            target->EnumRefHierarchy(endEnum);
        }
    }
    endEnum.end();
    DeleteAllRefs();
    // May delete this object, so it has to stay the last statement.
    MaybeAutoDelete();
}

void ReferenceManager::fetchSceneAssets() {
    if (!isSlave()) {
        return;
    }
    IDrSlave& slave = *mCore->getSlave();
    const i32 previousState = slave.getState();
    const bool busy = !slave.isActive();
    if (busy) {
        slave.setState(2);
    }
    const Timer timer(1000);
    // Must come before the updates and map loads below, which read the transferred files.
    slave.completeTransfers(*mCore->getSettings());
    for (MtlBase* const mtl : slaveMaterials) {
        Interval valid = FOREVER;
        mtl->Update(time, valid);
    }
    slaveMaterials.clear();
    for (Animatable* const map : slaveMaps) {
        map->ClearAProperty(80);
        if (auto* const texmap = dynamic_cast<Texmap*>(map)) {
            texmap->LoadMapFiles(time);
        }
    }
    slaveMaps.clear();
    if (isDevelopmentEnviro()) {
        slave.logText(String(u"Fetching assets took ") + String::fromInt(timer.elapsedMs()) + u"ms");
    }
    // The earlier state is restored only if it is still the one set above; a state set by
    // something else meanwhile is kept.
    if (busy && slave.getState() == 2) {
        slave.setState(previousState);
    }
}

void ReferenceManager::onNotification(void* const param, NotifyInfo* const info) {
    auto& manager = *static_cast<ReferenceManager*>(param);
    try {
        switch (info->intcode) {
        case NOTIFY_VIEWPORT_CHANGE:
            manager.checkView();
            break;
        case NOTIFY_PRE_SAVE:
            // Messages sent while saving are muted until the matching post-save notification.
            ++manager.saveDepth;
            break;
        case NOTIFY_POST_SAVE:
            // Held at 0, because a manager created in the middle of a save receives the end
            // without the beginning.
            manager.saveDepth = std::max(0, manager.saveDepth - 1);
            break;
        case NOTIFY_PRE_DELETED_NODE:
            if (auto* const node = static_cast<INode*>(info->callParam)) {
                manager.recordDeletedNode(node);
            }
            break;
        case NOTIFY_SELECTION_CHANGED:
            // The selection affects the image only in this mode; poll then turns the flag into a
            // restart.
            if (manager.readSetting(SettingId::RENDER_SELECTED_MODE).asInt() == 1) {
                manager.sceneDirty = true;
            }
            break;
        default:
            if (std::find(std::begin(NOTIFY_CLOSING_CODES), std::end(NOTIFY_CLOSING_CODES), info->intcode) !=
                std::end(NOTIFY_CLOSING_CODES)) {
                manager.sceneClosing = true;
                // Ends the render, whose handler deletes this manager: nothing may touch it afterwards.
                manager.mHost->endInteractiveRender();
            }
            break;
        }
    } catch (...) {
        reportCurrentException(nullptr);
    }
}

} // namespace Tulmar::Vantor
