#pragma once

#include "gui/components/SettingsPanel.h"

#include <wx/gbsizer.h>

namespace Tulmar::Vantor::Wx {

/// A settings panel laid out as a two-column grid: labels on the left, controls on the right. Row 0 holds the
/// spacers that give the columns their minimum widths; controls fill the rows below, left to right.
class GridSettingsPanel : public SettingsPanel {
public:
    GridSettingsPanel(wxWindow* parent, Settings* settings);

    /// The grid cell of the index-th control: row index / 2 + 1, column index % 2.
    static wxGBPosition cellPosition(i32 index);
    /// The sizer flags of the column that the index-th cell falls in.
    static wxSizerFlags cellFlags(i32 index);

    /// Moves `window` into this panel and puts it in the next free cell, spanning `columnSpan` columns.
    void addControl(wxWindow* window, i32 columnSpan, const wxSizerFlags& flags);
    /// `addControl` with the flags of the next free cell.
    void addControl(wxWindow* window, i32 columnSpan = 1) { addControl(window, columnSpan, cellFlags(mCellIndex)); }
    /// Puts a sizer (controls kept side by side) in the next free cell, as `addControl` does for a window.
    void addSizer(wxSizer* sizer, i32 columnSpan, const wxSizerFlags& flags);

    i32 cellIndex() const { return mCellIndex; }
    wxGridBagSizer* gridSizer() const { return mSizer; }

private:
    void createSizer();
    /// The position of the next free cell; the following item starts `columnSpan` cells later.
    wxGBPosition takeCells(i32 columnSpan);

    wxGridBagSizer* mSizer = nullptr;
    i32 mCellIndex = 0;
};

} // namespace Tulmar::Vantor::Wx
