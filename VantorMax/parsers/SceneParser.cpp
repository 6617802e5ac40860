/*
 * Brings the render core's scene in line with a set of changed, moved, re-materialed and deleted
 * 3ds Max nodes. Each entry point numbers its changed nodes and hands them to parseChanged, which
 * takes stale core objects out through the registry, applies cheap transform and material updates
 * in place, and gathers the nodes that need a fresh conversion. Those nodes become entries in
 * mEntries, and the entries are split by index into groups for worker tasks and a serial list for
 * the calling thread. The registry, the converter and the material caches carry over between
 * parses, while the entry list is rebuilt by each one. The order matters: light and MultiScatter
 * questions are put to the registry before removal, and serial entries wait until the groups are
 * done.
 */
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderHandler.h"
#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RenderedMaterial.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/WaitWhileBusy.h"
#include "VantorMax/maxApi/ReferenceManager.h"
#include "VantorMax/parsers/GeometryExport.h"
#include "VantorMax/parsers/LightNodes.h"
#include "VantorMax/parsers/MaxAtmospheric.h"
#include "VantorMax/parsers/SunNodes.h"
#include "VantorMax/parsers/ParserSettings.h"
#include "VantorMax/parsers/SceneParserTables.h"
#include "VantorMax/parsers/ParticleFlowExport.h"
#include "VantorMax/parsers/PluginObjectExport.h"
#include "VantorMax/parsers/StorageOutput.h"
#include "VantorMax/parsers/VolumeGridExport.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/maps/AttributeKeys.h"

#include "tulmar/thread/MainThread.h"
#include "tulmar/thread/ParallelFor.h"
#include "tulmar/thread/Scheduler.h"
#include "tulmar/thread/ThisThread.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <ranges>

namespace Tulmar::Vantor {

namespace {

constexpr u8 LOG_LINE_TIMING = 11;
constexpr i32 ZERO_SCALE_MESSAGE = 17;
// 1073741824, about half of the positive i32 range: a parse that starts at this limit can still
// number roughly another billion entries before the counter would turn negative.
constexpr u32 MAX_ENTRY_COUNTER = 1u << 30;
/// How long the main thread waits on the conversion task before it runs posted main-thread jobs again.
constexpr i64 WAIT_SLICE_MS = 5;

// Without a process logger the line is dropped.
void logTimingLine(const String& text) {
    if (const SharedPtr<MaxLogger> logger = processLogger()) {
        logger->logText(LogLine{LOG_LINE_TIMING, text});
    }
}

/// The XRef scene file of a node of an XRef tree of `root`; empty for a node of the scene itself.
String xrefFileOf(INode* root, INode* node) {
    if (root == nullptr) {
        return {};
    }
    // Climbs from the node towards the top and compares every ancestor, the node itself included,
    // with the XRef trees listed on `root`; the first match names the file. For a node of the
    // scene itself the climb ends at null and the result is empty.
    for (INode* n = node; n != nullptr; n = n->GetParentNode()) {
        for (int i = 0; i < root->GetXRefFileCount(); ++i) {
            if (root->GetXRefTree(i) == n) {
                return String(root->GetXRefFileName(i).data());
            }
        }
    }
    return {};
}

} // namespace

SceneParser::SceneParser(IRenderingCore& core, RenderParams& params, ReferenceManager& references, Bitmap* output)
    : SceneParser(core, params, &references, output) {}

SceneParser::SceneParser(IRenderingCore& core, RenderParams& params)
    : SceneParser(core, params, nullptr, nullptr) {}

// Both public constructors end here. The core and the parameters are kept by reference, the
// reference manager and the bitmap as plain pointers, so they must outlive the parser. The last
// two may be null, and parseChanged tests the reference manager before using it.
SceneParser::SceneParser(IRenderingCore& core, RenderParams& params, ReferenceManager* references, Bitmap* output)
    : mCore(core)
    , mParams(params)
    , mReferences(references)
    , mOutput(output) {
    initMapConverter();
    installGeometryConversions(mConversions);
    installLightConversions(mConversions);
    installSunConversion(mConversions);
    installVolumeGridConversion(mConversions);
    installPluginObjectConversions(mConversions, mParams);
    installParticleFlowConversion(mConversions);
    // These three kinds are assigned after the install calls, so they would replace a conversion
    // installed for the same kind. The lambdas capture nothing and work on the parser handed to
    // them.
    mConversions[NodeKind::OTHER_RENDERER_LIGHT] = [](SceneParser& parser, ParsedNode& entry, ::Object*) {
        parser.parseForeignLight(entry);
    };
    mConversions[NodeKind::HAIR_AND_FUR] = [](SceneParser& parser, ParsedNode& entry, ::Object*) {
        parser.parseHairFur(entry);
    };
    mConversions[NodeKind::FLUID] = [](SceneParser& parser, ParsedNode& entry, ::Object* object) {
        parser.parseFluid(entry, object);
    };
}

SceneParser::~SceneParser() = default;

TimeValue SceneParser::time() const {
    return mParams.time;
}

bool SceneParser::inMaterialEditor() const {
    return mParams.isMtlEditorRender();
}

bool SceneParser::interactive() const {
    return mParams.interactive;
}

// The context's pointer is cleared before the converter is destroyed, so conversionContext()
// answers null instead of exposing a dangling converter. The caches go with the converter that
// filled them. The registry stays, and the next parse makes a new converter through
// initMapConverter.
void SceneParser::clearRenderState() {
    mConversionContext.converter = nullptr;
    mConverter.reset();
    mMaterialCache.clear();
    mDisplacementCache.clear();
}

std::vector<INode*> SceneParser::nodesWithObjectId() const {
    return std::vector<INode*>(mNodesByObjectId.begin(), mNodesByObjectId.end());
}

// With every node listed as changed, parseChanged also removes what an earlier parse exported for
// them, so a repeated full parse replaces nodes rather than doubling them.
void SceneParser::parseFull(const RenderSelectedFilter& filter) {
    // Every node of the scene changed: collected straight into the parse's array (its handle read while the walk
    // has the node at hand) rather than into a map that the parse would take apart again.
    std::vector<ChangedNode> all;
    enumerateNodeTree(
        mParams.sceneRoot,
        [&all](INode* node, i32) {
            // The size is read before the push, so the numbers run 0, 1, 2 and so on in walk
            // order, which orderedPendingNodes can place without sorting.
            all.push_back({Animatable::GetHandleByAnim(node), node, i32(all.size())});
            return true;
        },
        inMaterialEditor() ? 0 : WALK_XREF_SCENES);
    parseChanged(std::move(all), {}, {}, {}, filter);
}

// The statistics hold the sizes of the sets as passed in, before the filter and before nodes are
// added during the parse. The overload for numbered nodes leaves them untouched.
void SceneParser::parseScene(std::set<INode*> changed, std::set<INode*> moved, std::set<INode*> material,
                             std::set<AnimHandle> deleted, const RenderSelectedFilter& filter) {
    InteractiveStatistics& statistics = interactiveStatistics();
    statistics.nodeCounts[0] = i32(changed.size());
    statistics.nodeCounts[1] = i32(moved.size());
    statistics.nodeCounts[2] = i32(material.size());
    statistics.nodeCounts[3] = i32(deleted.size());
    std::vector<ChangedNode> numbered;
    numbered.reserve(changed.size());
    for (INode* node : changed) {
        numbered.push_back({Animatable::GetHandleByAnim(node), node, i32(numbered.size())});
    }
    parseChanged(std::move(numbered), std::move(moved), std::move(material), std::move(deleted), filter);
}

// The caller's order numbers are kept as they are; gaps or repeats among them only make
// orderedPendingNodes fall back to sorting.
void SceneParser::parseScene(OrderedNodes changed, std::set<INode*> moved, std::set<INode*> material,
                             std::set<AnimHandle> deleted, const RenderSelectedFilter& filter) {
    std::vector<ChangedNode> numbered;
    numbered.reserve(changed.size());
    for (const auto& [node, order] : changed) {
        numbered.push_back({Animatable::GetHandleByAnim(node), node, order});
    }
    parseChanged(std::move(numbered), std::move(moved), std::move(material), std::move(deleted), filter);
}

// The binary search relies on `changed` being sorted by handle, which parseChanged does before it
// makes the PendingNodes.
bool SceneParser::PendingNodes::contains(const AnimHandle handle) const {
    return std::ranges::binary_search(changed, handle, {}, &ChangedNode::handle) || added.contains(handle);
}

// A disabled filter passes everything. Otherwise `include` tells whether the list names the nodes
// to keep or those to leave out: with `include` false, a listed node gives true == false and is
// rejected, an unlisted one passes. The search needs the sorted list that parseChanged prepares.
bool SceneParser::passesFilter(INode* node) const {
    const bool listed = std::binary_search(mFilter.nodes.begin(), mFilter.nodes.end(), node);
    return !mFilter.enabled || listed == mFilter.include;
}

// `target` receives the handles of nodes that lost a shared core object through this removal; they
// have to be converted again.
void SceneParser::removeNode(const AnimHandle handle, std::set<AnimHandle>& target) {
    mRegistry.removeNode(handle, scene(), target);
}

// A node already pending is skipped, as its conversion samples the transform anyway. If the
// registry has a movable instance, only that instance's transform is set and the geometry stays.
// Otherwise the node is queued for conversion and its old core objects are removed.
void SceneParser::updateMovedNode(INode* node, PendingNodes& pending) {
    const AnimHandle handle = Animatable::GetHandleByAnim(node);
    if (pending.contains(handle)) {
        return;
    }
    if (const SharedPtr<IInstance> instance = mRegistry.movableInstance(handle)) {
        logTimingLine(u"Moving geometry");
        instance->setTransform(sampleNodeTransform(node));
        return;
    }
    pending.added.insert(handle);
    removeNode(handle, pending.added);
}

// Swaps the materials on the existing instance when that is enough. A node without a movable
// instance is left alone here.
void SceneParser::updateMaterialOnly(INode* node, PendingNodes& pending) {
    const AnimHandle handle = Animatable::GetHandleByAnim(node);
    if (pending.contains(handle)) {
        return;
    }
    const SharedPtr<IInstance> instance = mRegistry.movableInstance(handle);
    if (!instance) {
        return;
    }
    MaterialLists lists;
    convertNodeMaterial(resolveRenderedMtl(node->GetMtl(), time()), node, nullptr, lists);
    // Displacement shapes the geometry, so new handles alone suffice only if the displacements of
    // the stored states equal the new ones. If the instance has no stored states, or they can't be
    // decoded, that can't be shown and the node is converted anew.
    const AttributeValue* stored = instance->attributes().get(hashAttributeKey(AttributeKeys::MATERIAL_STATE));
    const Optional<Stack<MtlState>> states = stored != nullptr ? decodeMtlStates(*stored) : NONE;
    if (states && sameDisplacements(*states, lists.states)) {
        logTimingLine(u"changing only materials");
        // The old materials must go first, or the new handles would be added behind them. There is
        // one handle per material slot, so they are added in list order.
        instance->clearMaterials();
        for (SharedPtr<IMaterialHandle>& handleOfMaterial : lists.handles) {
            instance->addMaterial(std::move(handleOfMaterial));
        }
        return;
    }
    pending.added.insert(handle);
    removeNode(handle, pending.added);
}

void SceneParser::parseChanged(std::vector<ChangedNode> changed, std::set<INode*> moved, std::set<INode*> material,
                               std::set<AnimHandle> deleted, const RenderSelectedFilter& filter) {
    initMapConverter();
    mFilter = filter;
    // passesFilter searches this list by bisection.
    std::sort(mFilter.nodes.begin(), mFilter.nodes.end());

    // By handle; a node listed twice keeps its first order number.
    std::sort(changed.begin(), changed.end(), [](const ChangedNode& a, const ChangedNode& b) {
        return a.handle != b.handle ? a.handle < b.handle : a.order < b.order;
    });
    // Equal handles are neighbours after the sort, lowest order first, and unique keeps the first
    // of each run: handle 7 listed with orders 3 and 1 stays once, with order 1.
    changed.erase(std::unique(changed.begin(), changed.end(),
                              [](const ChangedNode& a, const ChangedNode& b) { return a.handle == b.handle; }),
                  changed.end());
    // `pending` refers to the `changed` vector rather than copying it, so the vector must not be
    // altered from here on.
    PendingNodes pending{changed, {}};
    bool multiScatterAffected = false;
    for (INode* node : material) {
        const AnimHandle handle = Animatable::GetHandleByAnim(node);
        // Asked before removeNode below, while the registry still has the node's record.
        multiScatterAffected |= mRegistry.isMultiScatterNode(handle);
        if (mRegistry.isMaterialSensitive(handle)) {
            removeNode(handle, pending.added);
        }
    }
    for (INode* node : moved) {
        multiScatterAffected |= mRegistry.isMultiScatterNode(Animatable::GetHandleByAnim(node));
    }
    std::vector<AnimHandle> removed;
    removed.reserve(changed.size() + deleted.size());
    // Both inputs are sorted by handle, as set_union requires: changed 3, 7 and deleted 5, 7 give
    // 3, 5, 7. The sorted result is needed again by the set_difference further down.
    std::ranges::set_union(changed | std::views::transform(&ChangedNode::handle), deleted,
                           std::back_inserter(removed));
    // The registry is asked before the removal below, so that a light that was deleted or changed
    // is still known as one.
    if (mReferences != nullptr && mRegistry.anyLightObject(removed)) {
        mReferences->lightsChanged = true;
    }
    multiScatterAffected |=
        std::ranges::any_of(removed, [this](const AnimHandle node) { return mRegistry.isMultiScatterNode(node); });
    mRegistry.removeNodes(removed, scene(), pending.added);
    // processMultiscatter appends the instances of every MultiScatter object at once, so one
    // affected object means that the exported instances of all of them have to go first.
    if (multiScatterAffected) {
        const std::set<AnimHandle> multiScatter = mRegistry.multiScatterNodes();
        mRegistry.removeNodes(std::vector<AnimHandle>(multiScatter.begin(), multiScatter.end()), scene(),
                              pending.added);
    }

    // std::set orders nodes by address; moves are applied in handle order.
    std::map<AnimHandle, INode*> movedByHandle;
    for (INode* node : moved) {
        movedByHandle.emplace(Animatable::GetHandleByAnim(node), node);
    }
    // Moves run before material updates: a moved node that had to be queued for conversion is then
    // pending, and updateMaterialOnly skips it. A node in both sets with a movable instance gets
    // both updates in place.
    for (const auto& [handle, node] : movedByHandle) {
        updateMovedNode(node, pending);
    }
    for (INode* node : material) {
        updateMaterialOnly(node, pending);
    }

    // Nodes that shared a core object with a removed node lost it too. Removing a node twice changes nothing, so
    // the nodes removed above are not walked again.
    std::vector<AnimHandle> unwalked;
    std::set_difference(pending.added.begin(), pending.added.end(), removed.begin(), removed.end(),
                        std::back_inserter(unwalked));
    // Follows the sharing until nothing new turns up: if removing 4 reports 9 and removing 9
    // reports 12, the next round takes 12. A handle is queued only when it was not pending before,
    // so the loop ends.
    while (!unwalked.empty()) {
        std::set<AnimHandle> scratch;
        mRegistry.removeNodes(unwalked, scene(), scratch);
        unwalked.clear();
        for (const AnimHandle handle : scratch) {
            if (!pending.contains(handle)) {
                pending.added.insert(handle);
                unwalked.push_back(handle);
            }
        }
    }

    const std::vector<std::pair<INode*, i32>> nodes = orderedPendingNodes(pending, deleted);
    mEntries.clear();
    collectPlainEntries(nodes, multiScatterAffected);

    IMaxSettings& settings = mParams.getSettings();
    const bool multithreaded = readParserSetting(settings, SettingId::MULTITHREADED_PARSING, true).asBool();
    std::set<INode*> serialNodes;
    for (const ParsedNode& entry : mEntries) {
        // The targets of all entries are gathered before any entry is assigned, since a target may
        // come earlier in the list than the node constrained to it.
        collectConstraintTargets(entry.node, serialNodes);
    }
    Stack<Stack<i32>> groups;
    Stack<i32> serial;
    prepareEntries(serialNodes, multithreaded, groups, serial);

    mZeroScaleNodes.clear();
    mFumeFxReported.clear();
    // The render core keeps its saver weakly: the render parameters hold it until the output is written, one for
    // each of the renderer's two cores.
    SharedPtr<IRenderSaver>& saver = mParams.isMtlEditorRender() ? mParams.mtlEditorRenderSaver : mParams.renderSaver;
    if (saver == nullptr || mCore.getRenderSaver() != saver) {
        saver = IRenderSaver::create(mCore);
        mCore.setRenderSaver(saver);
    }
    attachStorageOutput(mOutput, mCore);
    // convertGroups returns only when its task has finished, so the serial entries never run
    // beside the group tasks, and reportZeroScale sees the nodes recorded by both.
    convertGroups(groups);
    parseNodes(serial);
    reportZeroScale();

    exportAtmospherics(*this);
    // reportZeroScale leaves the set filled. Emptying it here keeps node pointers from lingering
    // after the parse, when the nodes may be deleted.
    mZeroScaleNodes.clear();
    exportSceneWideItems();
    // Every entry advanced the counter as it took its number; the parse only keeps the numbers in range.
    if (u32(mEntryCounter) > MAX_ENTRY_COUNTER) {
        mEntryCounter = 0;
    }
}

// Merges two handle-sorted sequences and then orders the result. Changed nodes 3 (order 0) and 7
// (order 1) with added handles 5 and 7 merge to 3, 5, 7 with orders 0, -1, 1, and come out as 5,
// 3, 7.
std::vector<std::pair<INode*, i32>> SceneParser::orderedPendingNodes(const PendingNodes& pending,
                                                                     const std::set<AnimHandle>& deleted) const {
    // The pending nodes in handle order, each once: the changed ones with their order numbers, the others with -1.
    std::vector<std::pair<INode*, i32>> nodes;
    nodes.reserve(pending.changed.size() + pending.added.size());
    auto changed = pending.changed.begin();
    auto added = pending.added.begin();
    while (changed != pending.changed.end() || added != pending.added.end()) {
        // On equal handles the changed node wins, which keeps its order number; the added
        // duplicate is stepped over below.
        const bool isChanged =
            added == pending.added.end() || (changed != pending.changed.end() && changed->handle <= *added);
        const AnimHandle handle = isChanged ? changed->handle : *added;
        // An added handle may no longer name a node. The lookup or the cast then gives null, and
        // the node is dropped below.
        INode* const node = isChanged ? changed->node : dynamic_cast<INode*>(Animatable::GetAnimByHandle(handle));
        const i32 order = isChanged ? changed->order : -1;
        if (isChanged) {
            if (added != pending.added.end() && *added == handle) {
                ++added;
            }
            ++changed;
        } else {
            ++added;
        }
        if (deleted.contains(handle) || node == nullptr || !passesFilter(node)) {
            continue;
        }
        nodes.emplace_back(node, order);
    }

    // Then stably by order number. The numbers of a walk or of a numbered set run from 0 up, each once: those
    // nodes are placed by their numbers in one pass, after the unnumbered ones; other numbers are sorted.
    std::vector<std::pair<INode*, i32>> ordered;
    ordered.reserve(nodes.size());
    std::vector<std::pair<INode*, i32>> byOrder(pending.changed.size(), {nullptr, -1});
    for (const auto& entry : nodes) {
        // A number outside the table or a slot already taken ends the quick way: two changed nodes
        // numbered 0 and 2 have a table of two slots, so 2 does not fit. The untouched `nodes` are
        // then sorted as a whole and the partly filled `ordered` is discarded. The -1 entries
        // still come first, and equal numbers stay in handle order.
        if (entry.second == -1) {
            ordered.push_back(entry);
        } else if (entry.second < 0 || size_t(entry.second) >= byOrder.size() || byOrder[size_t(entry.second)].first) {
            std::stable_sort(nodes.begin(), nodes.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
            return nodes;
        } else {
            byOrder[size_t(entry.second)] = entry;
        }
    }
    for (const auto& entry : byOrder) {
        if (entry.first != nullptr) {
            ordered.push_back(entry);
        }
    }
    return ordered;
}

void SceneParser::collectPlainEntries(const std::vector<std::pair<INode*, i32>>& nodes,
                                      const bool multiScatterAffected) {
    // Only a starting size, since a scatter node can append many entries.
    mEntries.reserve(i32(nodes.size()));
    bool multiScatterSeen = false;
    for (const auto& [node, order] : nodes) {
        // Marked before the test for being rendered, so the registry also knows a MultiScatter
        // object that is itself not rendered.
        if (::Object* const object = node->GetObjectRef();
            object != nullptr && object->ClassID() == MULTISCATTER_CLASS_ID) {
            mRegistry.markMultiScatterNode(Animatable::GetHandleByAnim(node));
            multiScatterSeen = true;
        }
        if (!isNodeRendered(node) || collectScatterEntries(node)) {
            continue;
        }
        mEntries.push(ParsedNode(node, mEntryCounter));
        // The addition is done unsigned because signed overflow would be undefined behaviour; past
        // 2147483647 the counter wraps to a negative number.
        mEntryCounter = i32(u32(mEntryCounter) + 1u);
    }
    // Also runs when no MultiScatter node is among these nodes but one was affected, because
    // parseChanged has then removed the exported instances. The module is searched for only if one
    // of the two holds.
    if ((multiScatterSeen || multiScatterAffected) && loadMultiScatterFunctions()) {
        processMultiscatter(mEntries);
    }
}

// True means that the node is dealt with and gets no plain entry. That includes a failed bridge,
// whose node is reported and left out instead of being exported as ordinary geometry.
bool SceneParser::collectScatterEntries(INode* node) {
    const i32 before = mEntries.size();
    try {
        return processScatterNode(node, mEntries);
    } catch (...) {
        // What a failing bridge appended is dropped with it; the parse goes on with the other nodes.
        while (mEntries.size() > before) {
            mEntries.pop();
        }
        reportConversionFailure(node, std::current_exception());
        return true;
    }
}

// Entries whose nodes share an object reference go into one group, so group tasks never convert
// the same referenced object at the same time. Objects A, B, A for entries 0, 1, 2 give the groups
// {0, 2} and {1}. With multithreading off everything lands in `serial`.
void SceneParser::prepareEntries(std::set<INode*>& serialNodes, const bool multithreaded, Stack<Stack<i32>>& groups,
                                 Stack<i32>& serial) {
    IMaxSettings& settings = mParams.getSettings();
    Optional<i32> objectId;
    if (readParserSetting(settings, SettingId::RENDER_SELECTED_MODE, 0).asInt() == 2) {
        objectId = readParserSetting(settings, RenderHandlingId::RENDER_SELECTED_OBJECT_ID, 0).asInt();
    }
    std::map<::Object*, i32> groupOfObject;
    for (i32 n = 0; n < mEntries.size(); ++n) {
        // After an abort the remaining entries are in neither list and are not converted.
        if (mCore.isAborted()) {
            break;
        }
        ParsedNode& entry = mEntries[n];
        INode* const node = entry.node;
        if (objectId) {
            // The set lives on between parses, so a node whose id no longer matches has to be
            // erased; nodes outside this parse keep their membership.
            if (i32(node->GetGBufID()) == *objectId) {
                mNodesByObjectId.insert(node);
            } else {
                mNodesByObjectId.erase(node);
            }
        }
        if (multithreaded && !serialNodes.contains(node) && !convertsSerially(node, time(), interactive())) {
            // try_emplace makes no map node for an object that already has its group.
            const auto [group, inserted] = groupOfObject.try_emplace(node->GetObjectRef(), groups.size());
            if (inserted) {
                groups.push(Stack<i32>());
            }
            groups[group->second].push(n);
        } else {
            serial.push(n);
        }
    }
}

void SceneParser::convertGroups(const Stack<Stack<i32>>& groups) {
    const SharedPtr<std::atomic<i32>> converted = makeShared<std::atomic<i32>>(0);
    const i32 groupCount = groups.size();
    const bool preview = inMaterialEditor();
    // The body refers to `groups` and to this parser, so this method must not return before the
    // task is complete; the wait loop below sees to that.
    Tulmar::Detail::ParallelForBody body = [this, &groups, converted, groupCount,
                                            preview](const i32 first, const i32 end, const i32 creator) {
        for (i32 g = first; g < end; ++g) {
            parseNodes(groups[g], true);
            // The increment is atomic and its result belongs to this group alone, so with 12
            // groups the third one to finish gives 3 / 12 = 0.25, whichever group it is.
            const i32 done = ++*converted;
            // A thread that is no scheduler worker has no worker index, so the scheduler is tested
            // before it is asked.
            const Optional<i32> index = Scheduler::getWorkerThreadScheduler() != nullptr
                                            ? Scheduler::getWorkerThreadScheduler()->getWorkerThreadIndex()
                                            : NONE;
            if (!preview && (creator == -1 || index == creator)) {
                mCore.showProgress(mCore.getProgressTitle(), f32(done) / f32(groupCount));
            }
        }
    };
    const SharedPtr<Task> task = makeShared<Tulmar::Detail::ParallelForTask>(0, groupCount, 1, body);
    mCore.getScheduler()->submit(task, Tulmar::Detail::ParallelForTask::SPLIT_PRIORITY);
    // Interactive renders and material previews pump no window messages while they wait.
    const bool pumpWindows = !interactive() && !preview;
    while (!task->wait(WAIT_SLICE_MS)) {
        // Workers may wait on jobs posted to the main thread (map substitution): run them while waiting.
        pumpMainThread();
        if (pumpWindows && mUiTimer.expired()) {
            // Holding the parser lock keeps conversion tasks from evaluating in 3ds Max while
            // window messages are handled. The main thread blocks here until the lock is free, so
            // a task must not hold it while waiting for a job posted to the main thread.
            LockGuard guard(mParserLock);
            waitWhileBusy(false, 0, mCore);
            // Restarted after the messages are handled, so that the time they took does not count
            // towards the next interval.
            mUiTimer.restart();
        }
        yield();
    }
}

void SceneParser::addZeroScaleNode(INode* node) {
    LockGuard guard(mParserLock);
    mZeroScaleNodes.insert(node);
}

// Reads the set without the lock, so it may run only after the conversions have ended. All nodes
// go into one warning.
void SceneParser::reportZeroScale() {
    if (mZeroScaleNodes.empty()) {
        return;
    }
    String text = u"Geometry object(s) with zero scale will be ignored.\nOffending scene node(s): ";
    Stack<Animatable*> nodes;
    for (INode* node : mZeroScaleNodes) {
        text += String(node->GetName());
        if (const String file = xrefFileOf(mParams.sceneRoot, node); !file.isEmpty()) {
            text += u" (part of XRef scene '" + file + u"')";
        }
        text += u"\n";
        nodes.push(node);
    }
    const Stack<LogAction> actions = makeSelectAction(nodes, u"Select node(s)");
    // When no select action could be made, the warning is logged without one.
    logWarningWithAction(ZERO_SCALE_MESSAGE, text, actions.empty() ? Optional<LogAction>() : actions[0], 0);
}

std::unique_ptr<ISceneParser> createSceneParser(IRenderingCore& core, RenderParams& params,
                                                ReferenceManager& references, Bitmap* output) {
    return std::make_unique<SceneParser>(core, params, references, output);
}

} // namespace Tulmar::Vantor
