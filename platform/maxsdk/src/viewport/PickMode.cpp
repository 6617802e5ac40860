/*
 * Keeps the current pick mode, command mode and queued mouse input in one shared state, and plays
 * clicks and mouse steps into the callbacks that handle them. Every change of mode first runs
 * endPick, so an active pick callback gets its ExitMode before anything replaces it. clickInView
 * drives the active pick, selectByClick hit tests the scene tree, and createByMouse runs an
 * object's creation callback while managing the node made for it.
 */
#include "maxsdk/PickMode.h"

#include "maxsdk/ClassDesc.h"
#include "maxsdk/INode.h"
#include "maxsdk/Interface.h"
#include "maxsdk/Object.h"
#include "maxsdk/SceneText.h"

#include <deque>
#include <exception>
#include <functional>

namespace {

class StdCommandMode : public CommandMode {
public:
    explicit StdCommandMode(const int id, const int cls)
        : mId(id)
        , mClass(cls) {}
    int Class() override { return mClass; }
    int ID() override { return mId; }
    void set(const int id) { mId = id; }

private:
    int mId;
    int mClass;
};

// The command pointer refers to a member of the same struct by default, so a copy of the state
// would still point into the original. Callbacks and nodes are borrowed; nothing here deletes
// them.
struct PickState {
    PickModeCallback* pick = nullptr;
    IObjParam* ip = nullptr;
    StdCommandMode standard{CID_OBJMOVE, MOVE_COMMAND};
    StdCommandMode picking{CID_STDPICK, PICK_COMMAND};
    CommandMode* command = &standard;
    std::vector<INode*> underMouse;
    std::deque<MaxStandIn::MouseSteps> mouseSequences;
};

PickState& state() {
    static PickState s;
    return s;
}

/// Sends the steps to `callback`, numbering the points, until it stops or aborts; `before` runs
/// ahead of each message (with the message), `after` once the callback answered. Answers the last result
/// (CREATE_CONTINUE when the steps ran out).
int sendSteps(CreateMouseCallBack* callback, const MaxStandIn::MouseSteps& steps, Matrix3& mat,
              const std::function<void(int)>& before, const std::function<void()>& after) {
    int point = 0;
    int result = CREATE_CONTINUE;
    for (const auto& [message, at] : steps) {
        before(message);
        // The number goes up only after a point was answered: the messages point, move, point
        // arrive with 0, 1, 1.
        result = callback->proc(&MaxStandIn::activeView(), message, point, 0, at, mat);
        after();
        if (result != CREATE_CONTINUE) {
            break;
        }
        if (message == MOUSE_POINT) {
            ++point;
        }
    }
    return result;
}

void endPick() {
    PickState& s = state();
    if (PickModeCallback* ending = s.pick) {
        // Cleared before ExitMode runs, so a callback that ends the pick again from inside
        // ExitMode finds none and is not called twice.
        s.pick = nullptr;
        ending->ExitMode(s.ip);
    }
}

} // namespace

namespace MaxStandIn {

// The old mode leaves before the new one enters, even when both are the same callback. A null mode
// just returns to the standard command.
void setPickMode(PickModeCallback* mode, IObjParam* ip) {
    endPick();
    PickState& s = state();
    if (!mode) {
        s.command = &s.standard;
        return;
    }
    s.pick = mode;
    s.ip = ip;
    s.command = &s.picking;
    // Called last, so a callback that asks for the current mode already sees itself.
    mode->EnterMode(ip);
}

void clearPickMode() {
    endPick();
    state().command = &state().standard;
}

PickModeCallback* currentPickMode() {
    return state().pick;
}

CommandMode* currentCommandMode() {
    return state().command;
}

void setCommandMode(CommandMode* mode) {
    endPick();
    state().command = mode ? mode : &state().standard;
}

void setStdCommandMode(const int id) {
    endPick();
    state().standard.set(id);
    state().command = &state().standard;
}

// Window and position are not used: the candidates are the nodes given to placeNodesUnder, and the
// first one the filter accepts wins.
INode* pickNode(HWND, IPoint2, PickNodeCallback* filter) {
    for (INode* node : state().underMouse) {
        if (!filter || filter->Filter(node)) {
            return node;
        }
    }
    return nullptr;
}

void placeNodesUnder(const std::vector<INode*>& nodes) {
    state().underMouse = nodes;
}

// Answers whether the click was used. A left click that hits nothing returns FALSE and leaves the
// pick mode running.
BOOL clickInView(const IPoint2 pt, const bool right) {
    PickState& s = state();
    PickModeCallback* mode = s.pick;
    if (!mode) {
        return FALSE;
    }
    ViewExp13& view = activeView();
    if (right) {
        // The callback may have started another pick mode during the call. Comparing with the mode
        // held at the start keeps that new one from being ended.
        if (mode->RightClick(s.ip, &view) && s.pick == mode) {
            clearPickMode();
        }
        return TRUE;
    }
    // Hits left from an earlier click would otherwise still be in the list when Pick reads it.
    view.ClearHitList();
    if (!mode->HitTest(s.ip, nullptr, &view, pt, 0)) {
        return FALSE;
    }
    if (mode->Pick(s.ip, &view) && s.pick == mode) {
        clearPickMode();
    }
    return TRUE;
}

namespace {

// Searches depth first and tests a node before its children. The first hit wins, not the nearest.
// Hidden and frozen nodes are not tested themselves, but their children still are.
INode* hitInTree(INode* parent, ViewExp& view, IPoint2 pt, const TimeValue t) {
    for (int i = 0; i < parent->NumberOfChildren(); ++i) {
        INode* node = parent->GetChildNode(i);
        Object* object = node ? node->GetObjectRef() : nullptr;
        if (object && !node->IsNodeHidden() && !node->IsFrozen()) {
            // Reset before the test, so that a value found afterwards in selectByClick was set
            // during this hit test.
            node->SetTargetNodePair(0);
            if (object->HitTest(t, node, POINT_RGN, FALSE, 0, &pt, &view)) {
                return node;
            }
        }
        if (INode* below = node ? hitInTree(node, view, pt, t) : nullptr) {
            return below;
        }
    }
    return nullptr;
}

} // namespace

INode* selectByClick(ViewExp& view, const IPoint2 pt, const TimeValue t) {
    Interface* ip = GetCOREInterface();
    INode* hit = hitInTree(ip->GetRootNode(), view, pt, t);
    if (!hit) {
        ip->ClearNodeSelection(FALSE);
        return nullptr;
    }
    ip->SelectNode(hit);
    if (hit->GetTargetNodePair() && hit->GetTarget()) {
        // The 0 adds the target to the selection instead of replacing the node just selected.
        ip->SelectNode(hit->GetTarget(), 0);
    }
    return hit;
}

int driveCreation(CreateMouseCallBack* callback, const MouseSteps& steps, Matrix3& mat) {
    return sendSteps(
        callback, steps, mat, [](int) {}, [] {});
}

// The new object belongs to this function until a node holds it. Success returns the node; every
// failure deletes either the node, together with its object, or the object alone.
MouseCreation createByMouse(ClassDesc* cd, const MouseSteps& steps) {
    MouseCreation made;
    auto* created = cd ? static_cast<Animatable*>(cd->Create(FALSE)) : nullptr;
    auto* object = dynamic_cast<Object*>(created);
    CreateMouseCallBack* callback = object ? object->GetCreateMouseCallBack() : nullptr;
    if (!callback) {
        made.error = !cd       ? L"There is no class to create."
                     : !object ? L"The class makes no object that a node can hold."
                               : L"Objects of the class are not created by mouse.";
        if (created) {
            created->DeleteThis();
        }
        return made;
    }
    Interface* ip = GetCOREInterface();
    INode* node = nullptr;
    Matrix3 mat;
    int result = CREATE_ABORT;
    try {
        result = sendSteps(
            callback, steps, mat,
            [&](const int message) {
                // The node is made just before the callback sees its first point, so moves ahead
                // of that point create nothing.
                if (!node && message == MOUSE_POINT) {
                    node = ip->CreateObjectNode(object);
                }
            },
            [&] {
                if (node) {
                    // The callback may change the matrix at any step, so the node is moved after
                    // each answer.
                    node->SetNodeTM(ip->GetTime(), mat);
                }
            });
        if (result == CREATE_CONTINUE) {
            made.error = L"The mouse sequence ended before the creation did.";
            // Tells the callback that the creation is over, so it does not stay halfway through.
            // The error is already set, so this case is not reported as aborted.
            callback->proc(&activeView(), MOUSE_ABORT, 0, 0, steps.empty() ? IPoint2(0, 0) : steps.back().second, mat);
        }
    } catch (const std::exception& e) {
        made.error = L"The creation callback failed: " + fromUtf8(e.what());
    } catch (...) {
        made.error = L"The creation callback failed.";
    }
    // A callback that stops before any point was sent has no node, and is treated below as
    // aborted.
    if (made.error.empty() && result == CREATE_STOP && node) {
        made.node = node;
        return made;
    }
    if (made.error.empty()) {
        made.error = L"The creation was aborted.";
        made.aborted = true;
    }
    if (node) {
        // The object goes with its node.
        ip->DeleteNode(node, FALSE);
    } else {
        object->DeleteThis();
    }
    return made;
}

MouseCreation createByMouse(ClassDesc* cd) {
    std::deque<MouseSteps>& queued = state().mouseSequences;
    if (queued.empty()) {
        MouseCreation none;
        none.error = L"No mouse sequence is queued for the creation.";
        return none;
    }
    // Copied and removed before the run, so a failed creation uses up its sequence too.
    const MouseSteps steps = queued.front();
    queued.pop_front();
    return createByMouse(cd, steps);
}

void queueMouseSequence(const MouseSteps& steps) {
    state().mouseSequences.push_back(steps);
}

int queuedMouseSequences() {
    return int(state().mouseSequences.size());
}

void clearMouseSequences() {
    state().mouseSequences.clear();
}

} // namespace MaxStandIn
