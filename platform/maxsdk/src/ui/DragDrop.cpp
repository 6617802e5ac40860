/*
 * Carries out drag and drop without a mouse. One path moves an instance between the managers of
 * two buttons; the other ends a drag on a window by asking a stored handler and recording the
 * outcome. Handler and records share one state.
 */
#include "maxsdk/DragDrop.h"

#include "maxsdk/CustControls.h"

namespace MaxStandIn {
namespace {

struct DropState {
    std::function<bool(const DropRecord&)> handler;
    std::vector<DropRecord> records;
};

DropState& dropState() {
    static DropState state;
    return state;
}

DADMgr* managerOf(HWND button) {
    const CustomControlState* state = customControlState(button);
    return state ? state->dadManager : nullptr;
}

} // namespace

void scriptDrop(std::function<bool(const DropRecord&)> handler) {
    dropState().handler = std::move(handler);
}

const std::vector<DropRecord>& drops() {
    return dropState().records;
}

void clearDrops() {
    dropState().records.clear();
}

// Both buttons need a manager. What the source reports as type and instance goes to the target's
// OkToDrop, and Drop runs after its consent.
BOOL dragButtonToButton(HWND from, HWND to) {
    DADMgr* source = managerOf(from);
    DADMgr* target = managerOf(to);
    const POINT p{0, 0};
    if (!source || !target) {
        return FALSE;
    }
    const SClass_ID type = source->GetDragType(from, p);
    // A drag type of 0 means there is nothing to drag, so no instance is asked for.
    ReferenceTarget* instance = type ? source->GetInstance(from, p, type) : nullptr;
    if (!instance || !target->OkToDrop(instance, from, to, p, type, source->IsNew(from, p, type))) {
        return FALSE;
    }
    target->Drop(instance, to, p, type, source, FALSE);
    return TRUE;
}

} // namespace MaxStandIn

int MaxSDK::EndDragDrop(HWND hwnd, DADMgr* mgr, const IPoint2 start, const SClass_ID type, const int x, const int y,
                        int) {
    if (!mgr) {
        return 0;
    }
    const POINT p{start.x, start.y};
    MaxStandIn::DropRecord record{hwnd, type, mgr->GetDropInstance(hwnd, p, type), start, IPoint2(x, y), false};
    const auto& handler = MaxStandIn::dropState().handler;
    // Without an instance or a handler the drop is refused, but the record is stored either way.
    record.accepted = record.instance && handler && handler(record);
    MaxStandIn::dropState().records.push_back(record);
    return record.accepted ? 1 : 0;
}
