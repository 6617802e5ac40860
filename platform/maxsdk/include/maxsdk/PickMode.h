#pragma once

// Pick modes and command modes. A pick mode takes the viewports' mouse until it ends: each click
// asks the callback to hit-test under the mouse and then to pick; the host side (tests, the headless
// host) drives it through MaxStandIn::clickInView with the nodes that lie under the mouse.

#include "maxsdk/Time.h"
#include "maxsdk/ViewExp.h"

#include <string>
#include <utility>
#include <vector>

class IObjParam;
class INode;
class Animatable;
class ClassDesc;

/// Decides which nodes a pick may take.
class PickNodeCallback {
public:
    virtual ~PickNodeCallback() = default;
    virtual BOOL Filter(INode* node) = 0;
};

class PickModeCallback {
public:
    virtual ~PickModeCallback() = default;
    /// TRUE when something pickable is under `m`; log the hits in `vpt`.
    virtual BOOL HitTest(IObjParam* ip, HWND hWnd, ViewExp* vpt, IPoint2 m, int flags) = 0;
    /// Takes the hit; TRUE ends the pick mode.
    virtual BOOL Pick(IObjParam* ip, ViewExp* vpt) = 0;
    virtual BOOL PickAnimatable(Animatable*) { return TRUE; }
    /// TRUE ends the pick mode.
    virtual BOOL RightClick(IObjParam*, ViewExp*) { return FALSE; }
    virtual void EnterMode(IObjParam*) {}
    virtual void ExitMode(IObjParam*) {}
    virtual PickNodeCallback* GetFilter() { return nullptr; }
    virtual BOOL AllowMultiSelect() { return FALSE; }
};

// Command mode classes and ids.
inline constexpr int SELECT_COMMAND = 0xE;
inline constexpr int MOVE_COMMAND = 0xF;
inline constexpr int PICK_COMMAND = 0x11;
inline constexpr int CID_OBJMOVE = 1;
inline constexpr int CID_OBJROTATE = 2;
inline constexpr int CID_OBJSCALE = 3;
inline constexpr int CID_OBJSELECT = 4;
/// The id of the command mode a pick mode runs in.
inline constexpr int CID_STDPICK = 0x10B;

class CommandMode {
public:
    virtual ~CommandMode() = default;
    virtual int Class() = 0;
    virtual int ID() = 0;
    virtual void EnterMode() {}
    virtual void ExitMode() {}
};

// Mouse messages and creation answers.
inline constexpr int MOUSE_ABORT = 0;
inline constexpr int MOUSE_IDLE = 0;
inline constexpr int MOUSE_POINT = 1;
inline constexpr int MOUSE_MOVE = 2;
inline constexpr int MOUSE_DBLCLICK = 3;
inline constexpr int MOUSE_INIT = 4;
inline constexpr int MOUSE_UNINIT = 5;
inline constexpr int MOUSE_FREEMOVE = 6;
inline constexpr int CREATE_CONTINUE = 1;
inline constexpr int CREATE_STOP = 0;
inline constexpr int CREATE_ABORT = -1;

/// Creates an object by mouse: each message with the point number and the window point.
class CreateMouseCallBack {
public:
    virtual ~CreateMouseCallBack() = default;
    virtual int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) = 0;
};

namespace MaxStandIn {

/// Makes `mode` the pick mode (ending the current one first: ExitMode, then EnterMode of the new
/// one); `ip` is what the callbacks get. The current command mode becomes the pick command mode.
void setPickMode(PickModeCallback* mode, IObjParam* ip = nullptr);
/// Ends the pick mode (ExitMode); the standard command mode returns.
void clearPickMode();
/// Null when no pick mode runs.
PickModeCallback* currentPickMode();
/// The command mode that runs: the pick mode's while one runs, else the one set last.
CommandMode* currentCommandMode();
/// Makes `mode` (not owned) the command mode, ending a pick mode.
void setCommandMode(CommandMode* mode);
/// The standard command mode with `id` (CID_OBJMOVE...).
void setStdCommandMode(int id);

/// The node under the window point, as the viewport would find it: the first of the nodes the host
/// placed under `pt` (placeNodesUnder) that `filter` (when given) accepts; null when none.
INode* pickNode(HWND hwnd, IPoint2 pt, PickNodeCallback* filter = nullptr);
/// The nodes under a window point for the next picks, closest first.
void placeNodesUnder(const std::vector<INode*>& nodes);

/// A click in the active view at `pt`: the pick mode's HitTest and, on a hit, Pick (which may end
/// the mode). With `right`, RightClick instead. FALSE when no pick mode runs or nothing was hit.
BOOL clickInView(IPoint2 pt, bool right = false);
/// A click at `pt` in `view` outside any pick mode, as the select mode takes it: every shown,
/// unfrozen node below the root (in scene order) has its target-pair mark cleared and its object
/// hit-tested (POINT_RGN, not crossing) at t; the first hit becomes the selection, together with
/// its target when the hit set the node's target-pair mark. A click that hits nothing clears the
/// selection. Answers the node hit, null for none.
INode* selectByClick(ViewExp& view, IPoint2 pt, TimeValue t);
/// A user's mouse in the active view: (message, window point) pairs, oldest first.
using MouseSteps = std::vector<std::pair<int, IPoint2>>;
/// Runs `callback` with the messages a user's mouse would give it, one (message, point) at a time,
/// until it stops or aborts; answers the last result (CREATE_CONTINUE when the sequence ran out).
int driveCreation(CreateMouseCallBack* callback, const MouseSteps& steps, Matrix3& mat);

/// How a creation by mouse ended.
struct MouseCreation {
    /// The node of the new object; null when nothing was created.
    INode* node = nullptr;
    /// Why nothing was created; empty when the node was.
    std::wstring error;
    /// True when the callback itself aborted the creation (as on a right click).
    bool aborted = false;
};
/// Creates an object of class `cd` in the active view as the creation mode does for a user's mouse:
/// the object is made (Create(FALSE)) and asked for its creation callback, which gets the steps
/// (driveCreation's numbering, flags 0). At the first MOUSE_POINT the object goes into a new node
/// under the root (CreateObjectNode); after each step the node's world transform at the current
/// time becomes the creation matrix. The callback's CREATE_STOP keeps the node. CREATE_ABORT, an
/// exception from the callback, or steps that run out first (the callback then gets MOUSE_ABORT,
/// as when the user leaves the creation mode) delete the node and the object again.
MouseCreation createByMouse(ClassDesc* cd, const MouseSteps& steps);
/// createByMouse with the next queued mouse sequence; fails when none is queued.
MouseCreation createByMouse(ClassDesc* cd);
/// Queues a mouse sequence for the next creation by mouse.
void queueMouseSequence(const MouseSteps& steps);
/// The number of queued sequences.
int queuedMouseSequences();
/// Forgets the queued sequences.
void clearMouseSequences();

} // namespace MaxStandIn
