#pragma once

#include "tulmar/core/Types.h"

#include <wx/aui/tabart.h>

#include <array>

namespace Tulmar::Vantor::Wx {

/// The editor's tabs: a dark strip with an accent line at its foot, tabs with their top-left corner cut, the
/// selected tab in the accent colour joined to the line, and no close buttons.
class AuiTabArt : public wxAuiSimpleTabArt {
public:
    /// Where a tab of `tabSize` is drawn inside the rectangle the notebook gives it.
    struct Outline {
        /// The filled shape, closed: its top-left corner is cut by 3 pixels.
        std::array<wxPoint, 6> shape;
        /// The lighter edge one pixel outside the shape on the left, top and right.
        std::array<wxPoint, 5> edge;
        wxPoint centre;
        i32 bottom;
        i32 right;
    };
    static Outline tabOutline(const wxRect& inRect, const wxSize& tabSize);

    AuiTabArt() = default;
    AuiTabArt(const AuiTabArt&) = default;
    ~AuiTabArt() override;

    wxAuiTabArt* Clone() override;
    void DrawBackground(wxDC& dc, wxWindow* window, const wxRect& rect) override;
    void DrawTab(wxDC& dc, wxWindow* window, const wxAuiNotebookPage& page, const wxRect& inRect, int closeButtonState,
                 wxRect* outTabRect, wxRect* outButtonRect, int* xExtent) override;
    /// The caption's extent plus (8, 4), or the fixed width when the notebook asks for one; no room for bitmaps or
    /// close buttons.
    wxSize GetTabSize(wxDC& dc, wxWindow* window, const wxString& caption, const wxBitmapBundle& bitmap, bool active,
                      int closeButtonState, int* xExtent) override;
};

} // namespace Tulmar::Vantor::Wx
