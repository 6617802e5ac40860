/*
 * Draws a notebook's tab strip by hand: the background with three lines at its foot, then the tabs
 * over it. Size and outline are computed first and the drawing follows them, so the rectangle
 * reported for hit testing matches the picture. The selected tab is painted over the dark foot
 * line to merge with the accent line below.
 */
#include "gui/components/AuiTabArt.h"

#include <wx/aui/auibook.h>
#include <wx/dc.h>

namespace Tulmar::Vantor::Wx {

namespace {

const wxColour DARK_LINE(37, 37, 37);
const wxColour LIGHT_LINE(54, 54, 54);
const wxColour ACTIVE_TEXT(37, 37, 37);
const wxColour INACTIVE_TEXT(200, 200, 200);
/// Room between the tab's rectangle and its left edge.
constexpr i32 TAB_INDENT = 10;

} // namespace

AuiTabArt::~AuiTabArt() = default;

// Tabs stand on the foot of the rectangle. With inRect (0, 0, 100, 24) and a 60 x 20 tab, x is 10,
// y is 4, bottom is 22 and right is 69, so the cut corner runs from (10, 7) to (13, 4) and the
// centre is (39, 13).
AuiTabArt::Outline AuiTabArt::tabOutline(const wxRect& inRect, const wxSize& tabSize) {
    const i32 x = inRect.x + TAB_INDENT;
    const i32 y = inRect.y + inRect.height - tabSize.y;
    const i32 bottom = y + tabSize.y - 2;
    const i32 right = x + tabSize.x - 1;
    return {
        {{{x, bottom}, {x, y + 3}, {x + 3, y}, {right, y}, {right, bottom}, {x, bottom}}},
        {{{x - 1, bottom - 1}, {x - 1, y + 3}, {x + 3, y - 1}, {right + 1, y - 1}, {right + 1, bottom}}},
        {(x + right) / 2, (y + bottom) / 2},
        bottom,
        right,
    };
}

wxAuiTabArt* AuiTabArt::Clone() {
    return new AuiTabArt(*this);
}

void AuiTabArt::DrawBackground(wxDC& dc, wxWindow*, const wxRect& rect) {
    dc.SetBrush(m_bkBrush);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
    // The last three rows are light, dark and accent: rows 21, 22 and 23 in a strip 24 high that
    // starts at 0. Row 22 is also the bottom that tabOutline gives a tab there.
    const i32 y = rect.y + rect.height - 1;
    dc.SetPen(wxPen(LIGHT_LINE, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(0, y - 2, rect.width, y - 2);
    dc.SetPen(wxPen(DARK_LINE, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(0, y - 1, rect.width, y - 1);
    dc.SetPen(m_selectedBkPen);
    dc.DrawLine(0, y, rect.width, y);
}

void AuiTabArt::DrawTab(wxDC& dc, wxWindow* window, const wxAuiNotebookPage& page, const wxRect& inRect,
                        const int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent) {
    const wxSize size = GetTabSize(dc, window, page.caption, page.bitmap, page.active, closeButtonState, xExtent);
    const Outline outline = tabOutline(inRect, size);
    const wxPoint& corner = outline.shape[0];

    dc.SetBrush(page.active ? m_selectedBkBrush : m_normalBkBrush);
    // Has to follow GetTabSize, which leaves the measuring font selected in the dc.
    dc.SetFont(page.active ? m_selectedFont : m_normalFont);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawPolygon(int(outline.shape.size()), outline.shape.data(), 0, 0, wxODDEVEN_RULE);
    dc.SetPen(wxPen(DARK_LINE, 1, wxPENSTYLE_SOLID));
    dc.DrawLines(int(outline.shape.size()), outline.shape.data());
    if (page.active) {
        // Joins the selected tab to the strip's accent line.
        dc.SetPen(m_selectedBkPen);
        // wx leaves out a line's end point, so this covers the dark bottom edge between the two
        // sides and keeps the side lines whole.
        dc.DrawLine(corner.x + 1, outline.bottom, outline.right, outline.bottom);
    }
    dc.SetPen(wxPen(LIGHT_LINE, 1, wxPENSTYLE_SOLID));
    dc.DrawLines(int(outline.edge.size()), outline.edge.data());

    dc.SetTextForeground(page.active ? ACTIVE_TEXT : INACTIVE_TEXT);
    const wxSize text = dc.GetTextExtent(page.caption);
    dc.DrawText(page.caption, outline.centre.x - text.x / 2, outline.centre.y - text.y / 2);

    // Point 3 is the top right corner, hence the tab's top. The height is one less than the size
    // because the outline spans y to y + size.y - 2. The empty button rectangle leaves nothing to
    // click.
    const i32 top = outline.shape[3].y;
    *outTabRect = wxRect(corner.x, top, size.x, size.y - 1);
    *outButtonRect = wxRect(0, 0, 0, 0);
}

// Measures with one font whether or not the tab is selected, so selecting a tab does not shift its
// neighbours. A 50 x 13 caption gives 58 x 17 and an extent of 59; the extra pixel is the column
// where the light edges of two neighbours meet.
wxSize AuiTabArt::GetTabSize(wxDC& dc, wxWindow*, const wxString& caption, const wxBitmapBundle&, bool, int,
                             int* xExtent) {
    dc.SetFont(m_measuringFont);
    wxSize size = dc.GetTextExtent(caption) + wxSize(8, 4);
    if (m_flags & wxAUI_NB_TAB_FIXED_WIDTH) {
        size.x = m_fixedTabWidth;
    }
    *xExtent = size.x + 1;
    return size;
}

} // namespace Tulmar::Vantor::Wx
