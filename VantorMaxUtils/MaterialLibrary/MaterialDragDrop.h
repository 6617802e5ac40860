#pragma once

#include "max.h"

#include <wx/dataobj.h>
#include <wx/dnd.h>

namespace Tulmar::Vantor::MaterialLibrary {

/// A wx drop source that only follows the mouse, with the arrow cursor throughout, until the button is released;
/// the material itself is dropped afterwards through the host. Made with the icon-free constructor that every
/// platform has; GTK's needs a window to grab the mouse with.
class DummyDragDropRunner : public wxDropSource {
public:
    explicit DummyDragDropRunner(wxWindow* window);
    ~DummyDragDropRunner() override;

    /// Shows the arrow cursor whatever the drag would do there; true: wx shows no cursor of its own.
    bool GiveFeedback(wxDragResult effect) override;

private:
    wxTextDataObject mData;
};

/// Hands one material to the host's drop handling as if it were dragged from a host window. It never owns the
/// material and is never a drop target.
class MaterialDragDropManager : public DADMgr {
public:
    explicit MaterialDragDropManager(Mtl* material)
        : mMaterial(material) {}

    SClass_ID GetDragType(HWND, POINT) override { return MATERIAL_CLASS_ID; }
    BOOL IsNew(HWND, POINT, SClass_ID) override { return FALSE; }
    BOOL OkToDrop(ReferenceTarget*, HWND, HWND, POINT, SClass_ID, BOOL) override { return FALSE; }
    HANDLE DropCursor(ReferenceTarget*, HWND, HWND, POINT, SClass_ID, BOOL) override { return nullptr; }
    int SlotOwner() override { return 2; }
    ReferenceTarget* GetInstance(HWND, POINT, SClass_ID) override { return mMaterial; }
    ReferenceTarget* GetDropInstance(HWND hwnd, POINT p, SClass_ID type) override { return GetInstance(hwnd, p, type); }
    /// Nothing is dropped onto the manager: a call is a broken invariant.
    void Drop(ReferenceTarget*, HWND, POINT, SClass_ID, DADMgr*, BOOL) override;
    void SameWinDragAndDrop(HWND, POINT, POINT) override {}
    BOOL LetMeHandleLocalDAD() override { return FALSE; }
    void LocalDragAndDrop(HWND, HWND, POINT, POINT) override {}
    BOOL AutoTooltip() override { return FALSE; }
    BOOL CopyOnly(HWND, POINT, SClass_ID) override { return TRUE; }
    BOOL AlwaysSendButtonMsgsOnDrop() override { return FALSE; }
    INT_PTR Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR) override { return 0; }
    BOOL OkToDragFrom() override { return TRUE; }

private:
    Mtl* mMaterial;
};

} // namespace Tulmar::Vantor::MaterialLibrary
