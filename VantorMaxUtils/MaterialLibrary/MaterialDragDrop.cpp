/*
 * Runs a material drag as a wx drag of placeholder text and holds the arrow cursor until the drop
 * source is destroyed.
 */
#include "VantorMaxUtils/MaterialLibrary/MaterialDragDrop.h"

#include "tulmar/core/Exception.h"

#include <wx/cursor.h>

namespace Tulmar::Vantor::MaterialLibrary {

namespace {

const wxCursor& arrowCursor() {
    static const wxCursor cursor(wxCURSOR_ARROW);
    return cursor;
}

} // namespace

DummyDragDropRunner::DummyDragDropRunner(wxWindow* const window)
    : wxDropSource(window)
    , mData(wxString("dummy")) {
    // The drop source keeps a pointer to the data, not a copy, so the data is a member that lives
    // as long.
    SetData(mData);
}

DummyDragDropRunner::~DummyDragDropRunner() {
    wxSetCursor(wxNullCursor);
}

bool DummyDragDropRunner::GiveFeedback(wxDragResult) {
    wxSetCursor(arrowCursor());
    return true;
}

void MaterialDragDropManager::Drop(ReferenceTarget*, HWND, POINT, SClass_ID, DADMgr*, BOOL) {
    Detail::throwStopException("VantorMaxUtils/MaterialLibrary/MaterialLibrary", 171);
}

} // namespace Tulmar::Vantor::MaterialLibrary
