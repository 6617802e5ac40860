#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The drag-and-drop manager of one small map button of a material's rollout: the sub-map at
/// `index` of `mtl` is dragged out of the button, and a map dropped on it becomes that sub-map.
/// Unbound (no material, index -1) it offers and takes nothing. Main (UI) thread only.
template <typename MtlType> class SmallTexmapDrag : public DADMgr {
public:
    SClass_ID GetDragType(HWND, POINT) override { return TEXMAP_CLASS_ID; }
    BOOL IsNew(HWND, POINT, SClass_ID) override { return FALSE; }
    BOOL OkToDrop(ReferenceTarget*, HWND, HWND, POINT, const SClass_ID type, BOOL) override {
        return type == TEXMAP_CLASS_ID;
    }
    HANDLE DropCursor(ReferenceTarget*, HWND, HWND, POINT, SClass_ID, BOOL) override { return nullptr; }
    int SlotOwner() override { return 2; }
    ReferenceTarget* GetInstance(HWND, POINT, SClass_ID) override { return mtl ? mtl->GetSubTexmap(index) : nullptr; }
    void Drop(ReferenceTarget* dropped, HWND, POINT, SClass_ID, DADMgr*, BOOL) override {
        if (!mtl) {
            return;
        }
        mtl->SetActiveMB(FALSE);
        mtl->SetSubTexmap(index, dynamic_cast<Texmap*>(dropped));
    }

    MtlType* mtl = nullptr;
    int index = -1;
};

} // namespace Tulmar::Vantor
