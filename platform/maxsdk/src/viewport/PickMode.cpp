#include "maxsdk/PickMode.h"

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

struct PickState {
    PickModeCallback* pick = nullptr;
    IObjParam* ip = nullptr;
    StdCommandMode standard{CID_OBJMOVE, MOVE_COMMAND};
    StdCommandMode picking{CID_STDPICK, PICK_COMMAND};
    CommandMode* command = &standard;
    std::vector<INode*> underMouse;
};

PickState& state() {
    static PickState s;
    return s;
}

void endPick() {
    PickState& s = state();
    if (PickModeCallback* ending = s.pick) {
        s.pick = nullptr;
        ending->ExitMode(s.ip);
    }
}

} // namespace

namespace MaxStandIn {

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

BOOL clickInView(const IPoint2 pt, const bool right) {
    PickState& s = state();
    PickModeCallback* mode = s.pick;
    if (!mode) {
        return FALSE;
    }
    ViewExp13& view = activeView();
    if (right) {
        if (mode->RightClick(s.ip, &view) && s.pick == mode) {
            clearPickMode();
        }
        return TRUE;
    }
    view.ClearHitList();
    if (!mode->HitTest(s.ip, nullptr, &view, pt, 0)) {
        return FALSE;
    }
    if (mode->Pick(s.ip, &view) && s.pick == mode) {
        clearPickMode();
    }
    return TRUE;
}

int driveCreation(CreateMouseCallBack* callback, const std::vector<std::pair<int, IPoint2>>& steps, Matrix3& mat) {
    int point = 0;
    int result = CREATE_CONTINUE;
    for (const auto& [message, at] : steps) {
        result = callback->proc(&activeView(), message, point, 0, at, mat);
        if (result != CREATE_CONTINUE) {
            break;
        }
        if (message == MOUSE_POINT) {
            ++point;
        }
    }
    return result;
}

} // namespace MaxStandIn
