/*
 * Implements the scene side of Interface: time, selection, node creation, cloning and deletion,
 * file saving, units, redraws and assorted application settings. Nearly all of it reads and writes
 * the one shared scene state. Selection edits first build a list of handles and then pass through
 * changeSelection, which updates the node flags and records undo. Time changes and redraws are
 * stored before the registered callbacks run, so a callback that asks for them sees the new
 * values. Node and unit changes are announced by broadcast notifications.
 */
#include "maxsdk/Interface.h"

#include "maxsdk/ControlTransform.h"
#include "maxsdk/Hold.h"
#include "maxsdk/Notify.h"
#include "maxsdk/Scene.h"
#include "maxsdk/SceneText.h"
#include "maxsdk/ViewExp.h"

#include "SceneState.h"

#include <tulmar/io/Files.h>

#include <algorithm>
#include <map>

using MaxStandIn::Detail::collectNodes;
using MaxStandIn::Detail::sceneState;
using MaxStandIn::Detail::selectedNodes;
using MaxStandIn::Detail::timeChanged;
using MaxStandIn::Detail::viewsRedrawn;

namespace {

/// Undo of a selection change: puts back the selected set.
class SelectionRestore : public RestoreObj {
public:
    SelectionRestore(std::vector<AnimHandle> before, std::vector<AnimHandle> after)
        : mBefore(std::move(before))
        , mAfter(std::move(after)) {}
    void Restore(int) override { apply(mBefore); }
    void Redo() override { apply(mAfter); }
    MSTR Description() override { return MSTR(L"Select"); }

private:
    static void apply(const std::vector<AnimHandle>& handles);
    std::vector<AnimHandle> mBefore;
    std::vector<AnimHandle> mAfter;
};

std::vector<AnimHandle> liveSelection() {
    std::vector<AnimHandle> handles;
    for (INode* node : selectedNodes()) {
        handles.push_back(Animatable::GetHandleByAnim(node));
    }
    return handles;
}

void setSelection(const std::vector<AnimHandle>& handles) {
    // The old nodes' flags are cleared while the stored list still names them. Once the list is
    // replaced they could no longer be found from it.
    for (INode* node : selectedNodes()) {
        node->setSelected(false);
    }
    sceneState().selection = handles;
    for (const AnimHandle handle : handles) {
        if (auto* node = dynamic_cast<INode*>(Animatable::GetAnimByHandle(handle))) {
            node->setSelected(true);
        }
    }
    // Only nodes still alive stay listed.
    for (auto& handle : sceneState().selection) {
        // Dead handles are marked with 0 and removed in one sweep below, which keeps the order of
        // the rest.
        if (!Animatable::GetAnimByHandle(handle)) {
            handle = 0;
        }
    }
    auto& list = sceneState().selection;
    list.erase(std::remove(list.begin(), list.end(), AnimHandle(0)), list.end());
}

void SelectionRestore::apply(const std::vector<AnimHandle>& handles) {
    setSelection(handles);
}

/// Changes the selection to `after`, with an undo record when holding.
void changeSelection(std::vector<AnimHandle> after) {
    std::vector<AnimHandle> before = liveSelection();
    // The comparison includes order. Selecting an already selected node gives an equal list and
    // leaves no undo step, whereas the same nodes in another order count as a change.
    if (before == after) {
        return;
    }
    setSelection(after);
    if (theHold.Holding()) {
        // The lists are moved into the record only now, because setSelection still had to read the
        // new one. The hold takes over the record.
        theHold.Put(new SelectionRestore(std::move(before), std::move(after)));
    }
}

std::vector<INode*> sceneNodes() {
    std::vector<INode*> nodes;
    collectNodes(sceneState().root(), nodes);
    return nodes;
}

/// Meters per unit of `type`.
double metersPer(const int type) {
    switch (type) {
    case UNITS_INCHES:
        return 0.0254;
    case UNITS_FEET:
        return 0.3048;
    case UNITS_MILES:
        return 1609.344;
    case UNITS_MILLIMETERS:
        return 0.001;
    case UNITS_CENTIMETERS:
        return 0.01;
    case UNITS_KILOMETERS:
        return 1000.0;
    // Metres, and any unit type not listed above, count as 1.
    default:
        return 1.0;
    }
}

} // namespace

TimeValue Interface::GetTime() {
    return sceneState().time;
}

void Interface::SetTime(const TimeValue t, const BOOL redraw) {
    // Callbacks run only when the time really changes, but a requested redraw happens even if it
    // does not.
    if (sceneState().time != t) {
        sceneState().time = t;
        timeChanged(t);
    }
    if (redraw) {
        RedrawViews(t);
    }
}

Interval Interface::GetAnimRange() {
    return sceneState().animRange;
}

void Interface::SetAnimRange(const Interval range) {
    sceneState().animRange = range;
}

INode* Interface::GetRootNode() {
    return sceneState().root();
}

INode* Interface::GetINodeByHandle(const ULONG handle) {
    // Walks the collected scene nodes on every call, so the cost grows with the scene; avoid it in
    // inner loops.
    for (INode* node : sceneNodes()) {
        if (node->GetHandle() == handle) {
            return node;
        }
    }
    return nullptr;
}

INode* Interface::GetINodeByName(const MCHAR* name) {
    return name ? sceneState().names.find(name) : nullptr;
}

int Interface::GetSelNodeCount() {
    return int(selectedNodes().size());
}

INode* Interface::GetSelNode(const int i) {
    // The index applies to the selection at the moment of the call. A loop that deselects nodes as
    // it goes sees later ones move down.
    const std::vector<INode*> nodes = selectedNodes();
    return i >= 0 && i < int(nodes.size()) ? nodes[size_t(i)] : nullptr;
}

void Interface::SelectNode(INode* node, const int clearSel) {
    if (!node) {
        return;
    }
    // With clearSel the list starts empty and ends up holding just this node; otherwise the node
    // is added at the end unless already there.
    std::vector<AnimHandle> after = clearSel ? std::vector<AnimHandle>() : liveSelection();
    const AnimHandle handle = Animatable::GetHandleByAnim(node);
    if (std::find(after.begin(), after.end(), handle) == after.end()) {
        after.push_back(handle);
    }
    changeSelection(std::move(after));
}

void Interface::SelectNodeTab(INodeTab& nodes, const BOOL sel, const BOOL redraw) {
    // The whole tab is worked into one list, so it makes at most one undo record. Null entries are
    // skipped and repeats have no effect: selecting A, B, A from nothing gives A, B.
    std::vector<AnimHandle> after = liveSelection();
    for (INode* node : nodes) {
        if (!node) {
            continue;
        }
        const AnimHandle handle = Animatable::GetHandleByAnim(node);
        const auto at = std::find(after.begin(), after.end(), handle);
        if (sel && at == after.end()) {
            after.push_back(handle);
        } else if (!sel && at != after.end()) {
            after.erase(at);
        }
    }
    changeSelection(std::move(after));
    if (redraw) {
        RedrawViews(GetTime());
    }
}

void Interface::ClearNodeSelection(const BOOL redraw) {
    changeSelection({});
    if (redraw) {
        RedrawViews(GetTime());
    }
}

INode* Interface::CreateObjectNode(Object* obj) {
    auto* node = new INode();
    MSTR name;
    if (obj) {
        obj->GetClassName(name);
    }
    // The class name, or "Object" when there is none, gets the suffix 001 before being made
    // unique. A null object therefore starts from Object001 and yields a node without an object.
    name = (name.isNull() ? MSTR(L"Object") : name) + MSTR(L"001");
    MakeNameUnique(name);
    node->SetName(name.data());
    node->SetTMController(NewDefaultMatrix3Controller());
    GetRootNode()->AttachChild(node, FALSE);
    if (obj) {
        node->SetObjectRef(obj);
    }
    // Sent last, so listeners find the node named, attached to the root and holding its object.
    BroadcastNotification(NOTIFY_NODE_CREATED, node);
    return node;
}

void Interface::DeleteNode(INode* node, const BOOL redraw, BOOL) {
    if (!node || node->IsRootNode()) {
        return;
    }
    INode* parent = node->GetParentNode();
    // Children move up to the deleted node's parent and keep their world position. Index 0 is
    // taken each time because attaching a child elsewhere removes it from this node's list.
    while (node->NumberOfChildren() > 0) {
        INode* child = node->GetChildNode(0);
        if (parent) {
            parent->AttachChild(child, TRUE);
        } else {
            child->Detach(GetTime());
            break;
        }
    }
    INodeTab one;
    one.Append(1, &node);
    // Deselecting must precede the deletion, while the node's handle can still be looked up.
    SelectNodeTab(one, FALSE, FALSE);
    // Listeners are told while the node still exists, so they can read from it.
    BroadcastNotification(NOTIFY_NODE_DELETED, node);
    // Whatever still refers to the node is told it is gone.
    node->DeleteThis();
    if (redraw) {
        RedrawViews(GetTime());
    }
}

bool Interface::CloneNodes(INodeTab& nodes, Point3& offset, const bool expandHierarchies, const CloneType cloneType,
                           INodeTab* resultSource, INodeTab* resultTarget) {
    // Sources are gathered without repeats, because a node may be listed itself and also lie below
    // another listed node. Each one is thus copied once.
    std::vector<INode*> sources;
    for (INode* node : nodes) {
        if (node && std::find(sources.begin(), sources.end(), node) == sources.end()) {
            sources.push_back(node);
            if (expandHierarchies) {
                std::vector<INode*> below;
                collectNodes(node, below);
                for (INode* child : below) {
                    if (std::find(sources.begin(), sources.end(), child) == sources.end()) {
                        sources.push_back(child);
                    }
                }
            }
        }
    }
    if (sources.empty()) {
        return false;
    }
    const TimeValue t = GetTime();
    std::map<INode*, INode*> copies;
    // All copies are made before any is attached. The second pass can then find a parent's copy
    // whatever the order in which parent and child were listed.
    for (INode* source : sources) {
        INode* copy = source->cloneNode(cloneType == NODE_INSTANCE || cloneType == NODE_REFERENCE);
        MSTR name(source->GetName());
        MakeNameUnique(name);
        copy->SetName(name.data());
        copies[source] = copy;
    }
    for (INode* source : sources) {
        INode* copy = copies[source];
        INode* parent = source->GetParentNode();
        const auto copiedParent = copies.find(parent);
        Matrix3 world = source->GetNodeTM(t);
        if (copiedParent != copies.end()) {
            // Inside a copied hierarchy: placed as the source is relative to its parent.
            copiedParent->second->AttachChild(copy, FALSE);
        } else {
            (parent ? parent : GetRootNode())->AttachChild(copy, FALSE);
            // Only the topmost copies are offset. With an offset of 10 along x, a copied child
            // moves 10 together with its parent's copy; adding the offset to it as well would make
            // 20. A source whose direct parent was not copied counts as topmost.
            world.Translate(offset);
            copy->SetNodeTM(t, world);
        }
        if (resultSource) {
            // Both result tabs are filled in the same order, so when they start out empty, entry i
            // of one matches entry i of the other.
            resultSource->Append(1, &source);
        }
        if (resultTarget) {
            resultTarget->Append(1, &copy);
        }
        BroadcastNotification(NOTIFY_NODE_CREATED, copy);
    }
    return true;
}

void Interface::MakeNameUnique(MSTR& name) {
    name = MSTR(sceneState().names.unique(name.str()));
}

const MSTR& Interface::GetCurFileName() {
    return sceneState().fileName;
}

const MSTR& Interface::GetCurFilePath() {
    return sceneState().filePath;
}

void Interface::SetCurFilePath(const MSTR& path) {
    sceneState().filePath = path;
    const std::wstring& text = path.str();
    // Either kind of slash separates folders: C:\work/a.max gives a.max. Without a slash the whole
    // text is the name, and a path ending in one gives an empty name.
    const size_t slash = text.find_last_of(L"/\\");
    sceneState().fileName = MSTR(slash == std::wstring::npos ? text : text.substr(slash + 1));
}

int Interface::SaveToFile(const MCHAR* fname, BOOL, const BOOL useNewFile) {
    if (!fname || !*fname) {
        return FALSE;
    }
    MaxStandIn::Scene scene;
    scene.add(GetRootNode());
    // The scene is written to memory first, so a failure there returns before the file on disk is
    // touched. The current path changes only after the write succeeded, and only with useNewFile.
    const MaxStandIn::SceneSaveResult saved = scene.save();
    if (!saved.error.empty()) {
        return FALSE;
    }
    if (!Tulmar::Io::rewriteWholeFile(Tulmar::Io::Path::fromNative(MaxStandIn::toUtf8(fname)),
                                      std::string(saved.bytes.begin(), saved.bytes.end()))) {
        return FALSE;
    }
    if (useNewFile) {
        SetCurFilePath(MSTR(fname));
    }
    return TRUE;
}

BOOL Interface::IsNetServer() {
    return sceneState().netServer;
}

void Interface::SetNetServer(const BOOL on) {
    sceneState().netServer = on;
}

BOOL Interface::GetQuietMode(const BOOL checkServerMode) {
    return sceneState().quiet || (checkServerMode && sceneState().netServer);
}

void Interface::SetQuietMode(const BOOL quiet) {
    sceneState().quiet = quiet;
}

HWND Interface::GetMAXHWnd() {
    return sceneState().mainWindow;
}

const MCHAR* Interface::GetDir(const int which) {
    const auto found = sceneState().dirs.find(which);
    // A directory that was never set gives an empty text, not null.
    return found == sceneState().dirs.end() ? L"" : found->second.data();
}

void Interface::SetDir(const int which, const MCHAR* dir) {
    if (which >= 0 && which < APP_DIR_COUNT) {
        sceneState().dirs[which] = MSTR(dir);
    }
}

const MCHAR* Interface::GetProjectFolderDir() {
    return sceneState().projectDir.data();
}

void Interface::SetProjectFolderDir(const MCHAR* dir) {
    sceneState().projectDir = MSTR(dir);
}

double Interface::GetMasterScale(const int type) {
    // How many units of `type` one system unit is: an inch scene answers 25.4 for millimetres.
    return double(sceneState().unitScale) * metersPer(sceneState().unitType) / metersPer(type);
}

void Interface::GetMasterUnitInfo(int* type, float* scale) {
    if (type) {
        *type = sceneState().unitType;
    }
    if (scale) {
        *scale = sceneState().unitScale;
    }
}

void Interface::SetMasterUnitInfo(const int type, const float scale) {
    // A scale of zero or less rejects the type along with it. Setting the values already in force
    // sends no notification.
    if (scale > 0.f && (sceneState().unitType != type || sceneState().unitScale != scale)) {
        sceneState().unitType = type;
        sceneState().unitScale = scale;
        BroadcastNotification(NOTIFY_UNITS_CHANGE);
    }
}

int Interface::GetUnitDisplayType() {
    return sceneState().unitDisplay;
}

void Interface::SetUnitDisplayType(const int type) {
    sceneState().unitDisplay = type;
}

void Interface::RedrawViews(const TimeValue t, const DWORD vpFlags, ReferenceTarget*) {
    // A redraw asked for while disabled is dropped, not queued: it is neither counted nor passed
    // to callbacks, and enabling does not make up for it.
    if (sceneState().redrawDisabled == 0) {
        ++sceneState().redraws;
        sceneState().lastRedrawTime = t;
        sceneState().lastRedrawFlags = vpFlags;
        viewsRedrawn();
    }
}

int Interface::redrawCount() {
    return sceneState().redraws;
}

TimeValue Interface::lastRedrawTime() {
    return sceneState().lastRedrawTime;
}

DWORD Interface::lastRedrawFlags() {
    return sceneState().lastRedrawFlags;
}

void Interface::DisableSceneRedraw() {
    // Calls nest: after two disables, one enable still leaves redraws off. Surplus enables stop at
    // zero, so they cannot cancel a later disable.
    ++sceneState().redrawDisabled;
}

void Interface::EnableSceneRedraw() {
    if (sceneState().redrawDisabled > 0) {
        --sceneState().redrawDisabled;
    }
}

int Interface::IsSceneRedrawDisabled() {
    return sceneState().redrawDisabled > 0;
}

namespace {
std::vector<std::pair<HWND, POINT>>& viewMenus() {
    static std::vector<std::pair<HWND, POINT>> menus;
    return menus;
}
} // namespace

void Interface::PutUpViewMenu(const HWND hwnd, const POINT pt) {
    // No menu opens here; the window and point are only noted for viewMenusShown to report.
    viewMenus().emplace_back(hwnd, pt);
}

namespace MaxStandIn {
std::vector<std::pair<HWND, POINT>> viewMenusShown() {
    return viewMenus();
}
void clearViewMenusShown() {
    viewMenus().clear();
}
void setMainWindow(const HWND window) {
    sceneState().mainWindow = window;
}
} // namespace MaxStandIn

void Interface::DisableAccelerators() {
    sceneState().accelerators = false;
}

void Interface::EnableAccelerators() {
    sceneState().accelerators = true;
}

BOOL Interface::AreAcceleratorsEnabled() {
    return sceneState().accelerators;
}

void Interface::RegisterDlgWnd(HWND hwnd) {
    sceneState().dialogs.insert(hwnd);
}

int Interface::UnRegisterDlgWnd(HWND hwnd) {
    return sceneState().dialogs.erase(hwnd) > 0;
}

BOOL Interface::isDlgWndRegistered(HWND hwnd) {
    return sceneState().dialogs.count(hwnd) > 0;
}

void Interface::ProcessPendingMessages() {
    // Only counts the calls; no messages are dispatched here.
    ++sceneState().pendingMessageCalls;
}

int Interface::processPendingMessagesCount() {
    return sceneState().pendingMessageCalls;
}

int Interface::GetSpinnerPrecision() {
    return sceneState().spinnerPrecision;
}

void Interface::SetSpinnerPrecision(const int digits) {
    sceneState().spinnerPrecision = digits;
}

float Interface::GetSpinnerSnap() {
    return sceneState().spinnerSnap;
}

void Interface::SetSpinnerSnap(const float snap) {
    sceneState().spinnerSnap = snap;
}

BOOL Interface::GetSpinnerSnapOn() {
    return sceneState().spinnerSnapOn;
}

void Interface::SetSpinnerSnapOn(const BOOL on) {
    sceneState().spinnerSnapOn = on;
}

double GetMasterScale(const int type) {
    return GetCOREInterface()->GetMasterScale(type);
}

const MCHAR* FormatUniverseValue(const float value) {
    // One buffer per thread: the text stays valid until the thread's next call.
    thread_local wchar_t text[64];
    Interface* ip = GetCOREInterface();
    switch (ip->GetUnitDisplayType()) {
    case UNITDISP_METRIC:
        // With a system unit of one inch, a value of 100 becomes 100 * 0.0254 and reads 2.540m.
        swprintf(text, 64, L"%.3fm", double(value) * ip->GetMasterScale(UNITS_METERS));
        break;
    case UNITDISP_US:
        swprintf(text, 64, L"%.3f\"", double(value) * ip->GetMasterScale(UNITS_INCHES));
        break;
    default:
        swprintf(text, 64, L"%.3f", double(value));
        break;
    }
    return text;
}
