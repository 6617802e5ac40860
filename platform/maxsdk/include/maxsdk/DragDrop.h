#pragma once

// Drag and drop of scene objects (maps, materials) between controls and onto the viewports. A
// control's DADMgr says what can be dragged from it and what it accepts.

#include "maxsdk/Point.h"
#include "maxsdk/Reference.h"

#include <functional>
#include <vector>

/// What a control drags and accepts; every answer has a default.
class DADMgr : public InterfaceServer {
public:
    /// The super class of what is dragged from the control at `p`; 0: nothing.
    virtual SClass_ID GetDragType(HWND, POINT) { return 0; }
    /// TRUE when the drag makes a new object rather than moving one.
    virtual BOOL IsNew(HWND, POINT, SClass_ID) { return FALSE; }
    virtual BOOL OkToDrop(ReferenceTarget*, HWND, HWND, POINT, SClass_ID, BOOL = FALSE) { return FALSE; }
    virtual HANDLE DropCursor(ReferenceTarget*, HWND, HWND, POINT, SClass_ID, BOOL = FALSE) { return nullptr; }
    /// Who owns what is dragged: 0 an object, 1 a material, 2 a material/map slot.
    virtual int SlotOwner() { return 0; }
    virtual ReferenceTarget* GetInstance(HWND, POINT, SClass_ID) { return nullptr; }
    /// The object to drop when the drag ends; the dragged instance by default.
    virtual ReferenceTarget* GetDropInstance(HWND hwnd, POINT p, SClass_ID type) { return GetInstance(hwnd, p, type); }
    virtual void Drop(ReferenceTarget*, HWND, POINT, SClass_ID, DADMgr* = nullptr, BOOL = FALSE) {}
    virtual void SameWinDragAndDrop(HWND, POINT, POINT) {}
    virtual BOOL LetMeHandleLocalDAD() { return FALSE; }
    virtual void LocalDragAndDrop(HWND, HWND, POINT, POINT) {}
    virtual BOOL AutoTooltip() { return FALSE; }
    virtual BOOL CopyOnly(HWND, POINT, SClass_ID) { return TRUE; }
    virtual BOOL AlwaysSendButtonMsgsOnDrop() { return FALSE; }
    virtual INT_PTR Execute(int, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) { return 0; }
    virtual BOOL OkToDragFrom() { return TRUE; }
};

namespace MaxSDK {

/// Ends a drag that `mgr` started in `hwnd` at `start`, releasing the mouse at (x, y): the host's
/// drop handling decides whether something takes the dragged object. Non-zero when it was taken.
/// In the stand-in the drop handling is what the test or host scripted (MaxStandIn::scriptDrop).
int EndDragDrop(HWND hwnd, DADMgr* mgr, IPoint2 start, SClass_ID type, int x, int y, int flags);

} // namespace MaxSDK

namespace MaxStandIn {

/// One EndDragDrop as the host saw it.
struct DropRecord {
    HWND source;
    SClass_ID type;
    ReferenceTarget* instance;
    IPoint2 start;
    IPoint2 end;
    bool accepted;
};

/// Decides the drops of EndDragDrop from now on (null: nothing takes any drop).
void scriptDrop(std::function<bool(const DropRecord&)> handler);
const std::vector<DropRecord>& drops();
void clearDrops();

/// A user dragging from one custom button to another: the source button's manager gives the type
/// and instance, the target's manager is asked OkToDrop and then Drop. FALSE when a button has no
/// manager, the source offers nothing or the target refuses.
BOOL dragButtonToButton(HWND from, HWND to);

} // namespace MaxStandIn
