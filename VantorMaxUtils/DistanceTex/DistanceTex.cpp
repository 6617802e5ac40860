/*
 * Builds a render-core distance map from the block's colours, sub-maps and distances and from the
 * triangles of the listed nodes. The nodes are gathered when a render begins, when map files are
 * loaded, and in a main-thread conversion while rendering or while a dependent evaluates the map
 * in the viewport; other conversions reuse the last list. That list and its scatter-limit flag are
 * shared state behind mGeometryLock. Conversions and list changes invalidate the rollout, whose
 * repaint reads the node summary, the enabled states and the warning again.
 */
#include "VantorMaxUtils/DistanceTex/DistanceTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/DistanceTex/DistanceGeometry.h"

#include "maxsdk/Modifier.h"

#include "tintlib/DistanceMap.h"
#include "tulmar/data/GroupRegistration.h"
#include "tulmar/thread/MainThread.h"
#include "vantor/scene/Sun.h"

#include <algorithm>
#include <iterator>

namespace Tulmar::Vantor {

using namespace DistanceTexParams;

namespace {

// Start-up, in this order: the render-core classes the map builds, then its descriptor, procedure, view, validator
// and accessor, and last its block.
[[maybe_unused]] const bool renderCoreClassesRegistered = [] {
    Entity::registerClass<DistanceMap>();
    DataObjects::addDelayedGroupRegistration<DistanceMap::DistanceMapData>();
    DataObjects::addDelayedGroupRegistration<Sun>();
    return true;
}();

RegisteredClassDesc<DistanceTex> classDesc(DISTANCE_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorDistance",
                                           String(TEXMAP_CAT_3D), {}, 0);
DistanceTexDlgProc dlgProc;
NullView nullView;

/// The distance is measured to meshes and splines: only nodes whose object gives one of them (or the system's light
/// and scatter objects, which the render core turns into meshes) may be listed.
class NodeValidator : public PBValidator {
public:
    /// Never asked: the block always makes the full call.
    BOOL Validate(PB2Value&) override { TULMAR_STOP(); }
    // Judges the object at the current time, after its modifiers, and refuses a null value or a
    // node without an object. The class ids stand beside the general tests so that those objects
    // pass whatever their super class.
    BOOL Validate(PB2Value& value, ReferenceMaker*, ParamID, int) override {
        auto* const node = dynamic_cast<INode*>(value.r);
        if (node == nullptr) {
            return FALSE;
        }
        ::Object* const object = node->EvalWorldState(GetCOREInterface()->GetTime()).obj;
        if (object == nullptr) {
            return FALSE;
        }
        const Class_ID id = object->ClassID();
        return object->CanConvertToType(splineShapeClassID) || id == VANTOR_LIGHT_CLASS_ID || id == SCATTER_CLASS_ID ||
               id == SCATTER_SECOND_CLASS_ID || object->SuperClassID() == GEOMOBJECT_CLASS_ID;
    }
};

NodeValidator validator;

/// The scatter object's switch of its automatic viewport updates (its first block).
constexpr ParamID SCATTER_AUTOMATIC_UPDATES = 414;
/// Other makers' scatter and instancing objects, which evaluate their maps in the viewport.
const Class_ID FOREIGN_VIEWPORT_USERS[] = {Class_ID(0x79fe41c2, 0x1d7b4fb1), Class_ID(0x39712def, 0x10a72959),
                                           Class_ID(0x22c14099, 0x358a09fe)};

/// Stops at the first dependent of the map that evaluates it in the viewport, so that the map shows the listed nodes
/// as they are now. Each kind is asked through its own interface: nothing reads a dependent's memory directly.
class FindViewportUsersProc : public DependentEnumProc {
public:
    // Returning 1 ends the enumeration; if it went on, the next dependent would overwrite the hit
    // in found.
    int proc(ReferenceMaker* maker) override {
        found = isViewportUser(*maker);
        return found ? 1 : 0;
    }
    bool found = false;

private:
    // A viewport map user counts unless its no-viewport bit is set, a scatter object only while
    // its automatic updates are on, and the foreign objects by class id alone. A scatter object
    // without a block does not count.
    static bool isViewportUser(ReferenceMaker& maker) {
        const Class_ID id = maker.ClassID();
        if (id == VIEWPORT_MAP_USER_CLASS_ID) {
            auto* const user = dynamic_cast<ViewportMapUser*>(&maker);
            return user != nullptr && (user->flagWord() & VIEWPORT_MAP_USER_NO_VIEWPORT) == 0;
        }
        if (id == SCATTER_CLASS_ID || id == SCATTER_SECOND_CLASS_ID) {
            IParamBlock2* const pb = maker.GetParamBlock(0);
            return pb != nullptr && pb->GetInt(SCATTER_AUTOMATIC_UPDATES, 0) != 0;
        }
        return std::find(std::begin(FOREIGN_VIEWPORT_USERS), std::end(FOREIGN_VIEWPORT_USERS), id) !=
               std::end(FOREIGN_VIEWPORT_USERS);
    }
};

/// The list's buttons and captions follow the nodes: a change refreshes the whole rollout.
class DistanceTexAccessor : public PBAccessor {
public:
    void Set(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) override { distanceTexBlockDesc().InvalidateUI(); }
};

DistanceTexAccessor accessor;

// The ids run on from 9590, so S_ROLLOUT is 9591 and S_INSIDE_MODE 9608. A name inserted in the
// middle shifts every later one away from its string.
enum : StringResID {
    S_BLOCK = 9590,
    S_ROLLOUT,
    S_NODES,
    S_COLOR_NEAR,
    S_COLOR_FAR,
    S_TEXMAP_NEAR,
    S_TEXMAP_FAR,
    S_DISTANCE_NEAR,
    S_DISTANCE_FAR,
    S_DISTANCE_SCALE_TEXMAP,
    S_TEXMAP_NEAR_ON,
    S_TEXMAP_FAR_ON,
    S_DISTANCE_SCALE_TEXMAP_ON,
    S_COLOR_INSIDE,
    S_TEXMAP_INSIDE,
    S_TEXMAP_INSIDE_ON,
    S_USE_INSIDE,
    S_SCATTER_WARNING,
    S_INSIDE_MODE,
};

// The numbers given to the texmap buttons (near 0, far 1, scale 2, inside 3) are the sub-map slots
// and must match the order in which the constructor fills subMapTable.
void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(DISTANCE_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 6339, S_ROLLOUT, 0, 0, &dlgProc});
    // The list box only: its add, replace and delete buttons are the procedure's.
    block.AddParam(NODES, L"nodes", TYPE_INODE_TAB, P_VARIABLE_SIZE, S_NODES)
        .TableSize(0)
        .BindControl(TYPE_NODELISTBOX, {5001, 0, 0, 0})
        .Validator(&validator)
        .Accessor(&accessor);
    addColorSwatch(block, COLOR_NEAR, L"colorNear", S_COLOR_NEAR, Color(0.f, 0.f, 0.f), 6340);
    addColorSwatch(block, COLOR_FAR, L"colorFar", S_COLOR_FAR, Color(1.f, 1.f, 1.f), 6348);
    addTexmapButton(block, TEXMAP_NEAR, L"texmapNear", S_TEXMAP_NEAR, 0, 6341);
    addTexmapButton(block, TEXMAP_FAR, L"texmapFar", S_TEXMAP_FAR, 1, 6350);
    addWorldSpinner(block, DISTANCE_NEAR, L"distanceNear", S_DISTANCE_NEAR, 0.f, 0.f, 10000000.f, {6344, 6346});
    addWorldSpinner(block, DISTANCE_FAR, L"distanceFar", S_DISTANCE_FAR, 100.f, 0.f, 10000000.f, {6354, 6355});
    addTexmapButton(block, DISTANCE_SCALE_TEXMAP, L"distanceScaleTexmap", S_DISTANCE_SCALE_TEXMAP, 2, 6362);
    addCheckbox(block, TEXMAP_NEAR_ON, L"texmapNearOn", S_TEXMAP_NEAR_ON, true, 6342);
    addCheckbox(block, TEXMAP_FAR_ON, L"texmapFarOn", S_TEXMAP_FAR_ON, true, 6352);
    addCheckbox(block, DISTANCE_SCALE_TEXMAP_ON, L"distanceScaleTexmapOn", S_DISTANCE_SCALE_TEXMAP_ON, true, 6363);
    addColorSwatch(block, COLOR_INSIDE, L"colorInside", S_COLOR_INSIDE, Color(1.f, 0.f, 0.f), 6356);
    addTexmapButton(block, TEXMAP_INSIDE, L"texmapInside", S_TEXMAP_INSIDE, 3, 6357);
    addCheckbox(block, TEXMAP_INSIDE_ON, L"texmapInsideOn", S_TEXMAP_INSIDE_ON, true, 6107);
    addCheckbox(block, USE_INSIDE, L"useInside", S_USE_INSIDE, false, 6108);
    block.AddParam(SCATTER_WARNING, L"scatterWarning", TYPE_BOOL, P_ANIMATABLE | P_TRANSIENT, S_SCATTER_WARNING)
        .Default(0);
    // New maps start at 1, the precise mode; DistanceTexPostLoadCallback writes 0 into scenes of
    // the one older version it looks for.
    block.AddParam(INSIDE_MODE, L"insideMode", TYPE_INT, P_ANIMATABLE, S_INSIDE_MODE)
        .Default(1)
        .Range(0, 1)
        .BindControl(TYPE_RADIO, {16590, 16589});
}

// Takes the address of classDesc, so it has to stay below it: objects of one source file are
// constructed from top to bottom.
ParamBlockDesc2 blockDesc(0, L"VantorDistancePb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// The comma expression runs buildBlock during start-up, directly after the descriptor is
// constructed; the stored true has no other use.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

/// Scenes saved with the first inside detection keep it: the precise mode came later.
class DistanceTexPostLoadCallback : public PostLoadCallback {
public:
    explicit DistanceTexPostLoadCallback(DistanceTex& map)
        : mMap(map) {}

    void proc(ILoad*) override {
        IParamBlock2* const block = mMap.GetParamBlock(0);
        // The version is the one read from the scene. Only an exact match is changed, so a mode
        // saved by a later version stays as the user set it.
        if (loadedBlockVersion(block) == 20160808) {
            block->SetValue(INSIDE_MODE, 0, 0);
        }
    }

private:
    DistanceTex& mMap;
};

// The node stays null when the entry is empty, and callers skip it. The validity is dropped
// because Validity works out its own.
INode* listedNode(IParamBlock2& block, const TimeValue t, const int index) {
    INode* node = nullptr;
    Interval ignored = FOREVER;
    block.GetValue(NODES, t, node, ignored, index);
    return node;
}

} // namespace

// The order of the pushes is the slot order, and the names are what the slots show. Each slot
// pairs its texmap with the checkbox that switches it on.
DistanceTex::DistanceTex(ClassDesc2* desc)
    : MapHolderTexmap(desc) {
    subMapTable.push(SubMapSlot{u"Near color", TEXMAP_NEAR, TEXMAP_NEAR_ON});
    subMapTable.push(SubMapSlot{u"Far color", TEXMAP_FAR, TEXMAP_FAR_ON});
    subMapTable.push(SubMapSlot{u"Distance scale", DISTANCE_SCALE_TEXMAP, DISTANCE_SCALE_TEXMAP_ON});
    subMapTable.push(SubMapSlot{u"Inside color", TEXMAP_INSIDE, TEXMAP_INSIDE_ON});
}

// Editor renders and scene renders have separate flags. An editor render does not gather by
// itself, so a material preview does not evaluate the listed nodes here; a scene render gathers
// before the map is used.
int DistanceTex::RenderBegin(const TimeValue t, const ULONG flags) {
    if ((flags & RENDERBEGIN_IN_MEDIT) != 0) {
        mRenderingInMaterialEditor = true;
    } else {
        mRendering = true;
        rebuildGeometry(t);
    }
    return 1;
}

// The conditional picks which flag to clear, the editor's first. If an editor render starts during
// a scene render, the first end clears the editor flag and mRendering stays true until the second.
int DistanceTex::RenderEnd(TimeValue) {
    (mRenderingInMaterialEditor ? mRenderingInMaterialEditor : mRendering) = false;
    return 1;
}

// Gathers whichever flags are set, so a current list is in place even when no render has begun
// yet.
int DistanceTex::LoadMapFiles(const TimeValue t) {
    rebuildGeometry(t);
    return 1;
}

// Registered before the base class reads the map, so the callback is waiting when the load is
// complete and the block has its values.
IOResult DistanceTex::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new DistanceTexPostLoadCallback(*this));
    return MapHolderTexmap::Load(iload);
}

// Beyond the references, the clone takes over the gathered list, so it can be converted off the
// main thread without a gathering of its own. The render flags go along too: a clone made during a
// render gathers in a main-thread conversion.
RefTargetHandle DistanceTex::Clone(RemapDir& remap) {
    auto* const clone = static_cast<DistanceTex*>(MapHolderTexmap::Clone(remap));
    // Takes both locks together without risk of deadlock, even if another thread locks the same
    // pair the other way round.
    std::scoped_lock lock(mGeometryLock, clone->mGeometryLock);
    clone->mGeometry = mGeometry;
    clone->mScatterLimitReached = mScatterLimitReached;
    clone->mRendering = mRendering;
    clone->mRenderingInMaterialEditor = mRenderingInMaterialEditor;
    return clone;
}

// Intersects the base validity with that of each listed object and its transform, since moving or
// deforming a node changes the distances. A map valid forever, an object valid from 0 to 100 and a
// transform valid from 50 to 200 leave 50 to 100.
Interval DistanceTex::Validity(const TimeValue t) {
    Interval valid = MapHolderTexmap::Validity(t);
    for (int i = 0; i < pblock->Count(NODES); ++i) {
        if (INode* const node = listedNode(*pblock, t, i)) {
            if (::Object* const object = node->EvalWorldState(t).obj) {
                valid &= object->ObjectValidity(t);
            }
            node->GetObjTMAfterWSM(t, &valid);
        }
    }
    return valid;
}

// Replaces the whole list from the nodes as they are at t. A nested call returns at once and
// leaves the previous list in place until the outer call finishes.
void DistanceTex::rebuildGeometry(const TimeValue t) {
    if (mGathering) {
        return;
    }
    // Gathered beside the old list and swapped in: evaluating a node may reach this map again (its list, its
    // conversion), which must not find the lock held.
    mGathering = true;
    Stack<TriangleGeometry> gathered;
    bool limitReached = false;
    // The flag must be cleared on a throw as well, or every later gathering would return at once.
    // The old list survives, as nothing has been swapped yet.
    try {
        for (int i = 0; i < pblock->Count(NODES); ++i) {
            if (INode* const node = listedNode(*pblock, t, i)) {
                // World space, because nodes with different transforms share one list.
                appendNodeGeometry(gathered, *node, t, true, limitReached);
            }
        }
    } catch (...) {
        mGathering = false;
        throw;
    }
    mGathering = false;
    // Held only for the swap; the list and its limit flag change together, so they describe the
    // same gathering.
    const std::lock_guard lock(mGeometryLock);
    mGeometry = std::move(gathered);
    mScatterLimitReached = limitReached;
}

// Returns a copy made under the lock, so the caller may go on using it while another thread swaps
// in a new list.
Stack<TriangleGeometry> DistanceTex::geometry() const {
    const std::lock_guard lock(mGeometryLock);
    return mGeometry;
}

bool DistanceTex::hasViewportUser() {
    FindViewportUsersProc users;
    DoEnumDependents(&users);
    return users.found;
}

// Refreshes the list if it may, then copies the block's values at t into a new map. Without a
// render or a viewport user the list can be older than the scene, which spares the cost of
// evaluating the nodes.
SharedPtr<IMap> DistanceTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    // Off the main thread the scene is not touched: the list of the last gathering serves.
    if (isMainThread() && (mRendering || hasViewportUser())) {
        rebuildGeometry(t);
    }
    auto map = makeShared<DistanceMap>();
    DistanceMap::DistanceMapData& data = map->data();
    // Copied after the possible gathering above, so the new map carries the fresh list.
    data.set(data.distanceFrom, geometry());
    data.set(data.colorNear, convertTexmapParam(pblock, context, t, COLOR_NEAR, TEXMAP_NEAR, TEXMAP_NEAR_ON));
    data.set(data.colorFar, convertTexmapParam(pblock, context, t, COLOR_FAR, TEXMAP_FAR, TEXMAP_FAR_ON));
    data.set(data.colorInside, convertTexmapParam(pblock, context, t, COLOR_INSIDE, TEXMAP_INSIDE, TEXMAP_INSIDE_ON));
    data.set(data.distanceNear, pblock->GetFloat(DISTANCE_NEAR, t));
    data.set(data.distanceFar, pblock->GetFloat(DISTANCE_FAR, t));
    Texmap* scaleMap = nullptr;
    Interval ignored = FOREVER;
    pblock->GetValue(DISTANCE_SCALE_TEXMAP, t, scaleMap, ignored);
    // White is a factor of 1, which leaves both distances unchanged. The map pointer is null when
    // the slot is empty or the context has no converter, and the checkbox is passed on separately.
    data.set(data.distanceScale, ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f),
                                            scaleMap != nullptr && context.converter != nullptr
                                                ? context.converter->convert(scaleMap, context.owner, context.flag)
                                                : nullptr,
                                            pblock->GetInt(DISTANCE_SCALE_TEXMAP_ON, t) != 0));
    data.set(data.useColorInside, pblock->GetInt(USE_INSIDE, 0) != 0);
    data.set(data.normalInsideDetection, DistanceMap::InsideDetectionMode(getIntInRange(*pblock, INSIDE_MODE, t)));
    // The gathering may have changed the scatter-limit flag, and the rollout shows it only when it
    // repaints.
    distanceTexBlockDesc().InvalidateUI();
    return map;
}

RegisteredClassDesc<DistanceTex>& distanceTexClassDesc() {
    return classDesc;
}

namespace {

constexpr int LIST_BOX = 5001;
constexpr int ADD_BUTTON = 5000;
constexpr int REMOVE_BUTTON = 5002;
constexpr int LIST_BUTTON = 5003;
// The inside colour, its map checkbox and the two mode buttons. The texmap button is missing on
// purpose: onPaint switches it through the parameter map.
constexpr int INSIDE_CONTROLS[] = {6356, 6107, 16590, 16589};
constexpr int SCATTER_WARNING_TEXT = 6372;

} // namespace

// Makes a list control for this opening of the dialog and ties it to the window and the NODES
// parameter. The pick button's caption is cleared if that button exists.
void DistanceTexDlgProc::onInitDialog(TimeValue, IParamBlock2* pb, const HWND hwnd) {
    mList = std::make_unique<NodeListControl>();
    mList->bind(hwnd, LIST_BOX, ADD_BUTTON, REMOVE_BUTTON, LIST_BUTTON, pb, NODES);
    if (ICustButton* const add = mList->pickButton().button()) {
        add->SetText(L"");
    }
}

// Drops the list control with its window; onCommand then finds it null and ignores late messages.
void DistanceTexDlgProc::onDestroy(TimeValue, IParamBlock2*, HWND) {
    mList.reset();
}

void DistanceTexDlgProc::onCommand(TimeValue, IParamBlock2*, HWND, const WPARAM wParam, LPARAM) {
    if (mList) {
        mList->handleCommand(wParam);
    }
}

// Brings everything that depends on the block up to date: the summary on the list button, the
// inside controls and the scatter warning. It runs on each repaint, so InvalidateUI is enough to
// refresh them.
void DistanceTexDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, const HWND hwnd) {
    if (!pb) {
        return;
    }
    if (ICustButton* const list = GetICustButton(GetDlgItem(hwnd, LIST_BUTTON))) {
        list->SetText(formatNodeListSummary(pb, NODES, 0, u"object", u"objects").toWide().c_str());
        // Each control obtained with GetICustButton has to be released again, or its reference
        // leaks on every repaint.
        ReleaseICustButton(list);
    }
    const bool inside = pb->GetInt(USE_INSIDE, t) != 0;
    for (const int id : INSIDE_CONTROLS) {
        setControlEnabled(id, inside);
    }
    // A texmap button is bound to its parameter, so it is enabled by parameter id and not by
    // control id.
    if (IParamMap2* const map = paramMap()) {
        map->Enable(TEXMAP_INSIDE, inside);
    }
    // The limit flag lives in the map, not in the block, so the block's owner is asked; without
    // such an owner the warning stays hidden.
    auto* const owner = dynamic_cast<DistanceTex*>(pb->GetOwner());
    setControlVisible(SCATTER_WARNING_TEXT, owner != nullptr && owner->scatterLimitReached());
}

void DistanceTexDlgProc::initTooltips(IParamMap2*) {
    setParamTooltip(DISTANCE_SCALE_TEXMAP,
                    u"When used, both near and far distances will be multiplied by the color values in the Distance "
                    u"scale map. A value of 1 (white) means near and far distances will be unchanged, while lower "
                    u"values will reduce both near and far distances.");
    setParamTooltip(USE_INSIDE, u"When checked, a different color/texmap will be applied for points that are "
                                u"'inside' (based on the shading normal) the 'Distance from' objects. When unchecked, "
                                u"the same distance gradient as for outside objects will be used.");
    setParamTooltip(DISTANCE_FAR,
                    u"When all surfaces of any objects included in the 'Distance from' list are farther than this "
                    u"distance, Color/texmap far will be used. For distances between near and far, a blend between "
                    u"the near and far colors/texmaps will be used.");
    setParamTooltip(DISTANCE_NEAR,
                    u"When any surface of any objects included in the 'Distance from' list is closer than this "
                    u"distance, Color/texmap near will be used. For distances between near and far, a blend between "
                    u"the near and far colors/texmaps will be used.");
    setParamTooltip(INSIDE_MODE,
                    u"How to determine the inside of a mesh that we're measuring distance from:\n\n'Precise mode': "
                    u"More robustly determines the inside of all meshes.\n'Fast mode': A bit faster mode which works "
                    u"correctly only with simple meshes.\n\nGenerally you don't need to use the fast mode unless you "
                    u"need to render older scenes.");
}

DistanceTexDlgProc& distanceTexDlgProc() {
    return dlgProc;
}

ParamBlockDesc2& distanceTexBlockDesc() {
    return blockDesc;
}

// Gathering has no camera, yet GetRenderMesh needs a view; appendNodeGeometry passes this shared
// one, which callers do not own.
View& distanceTexNullView() {
    return nullView;
}

} // namespace Tulmar::Vantor
