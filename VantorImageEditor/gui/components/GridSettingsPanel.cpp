#include "gui/components/GridSettingsPanel.h"

#include <array>

namespace Tulmar::Vantor::Wx {

namespace {

struct GridColumn {
    i32 minWidth;
    i32 growth;
    wxSizerFlags flags;
};

/// Labels take the spare width; controls keep theirs, right-aligned.
const std::array<GridColumn, 2>& gridColumns() {
    static const std::array<GridColumn, 2> columns{{
        {115, 1, wxSizerFlags().CenterVertical().Border(wxBOTTOM)},
        {75, 0, wxSizerFlags().Right().CenterVertical().Border(wxBOTTOM)},
    }};
    return columns;
}

} // namespace

GridSettingsPanel::GridSettingsPanel(wxWindow* parent, Settings* settings)
    : SettingsPanel(parent, settings) {
    createSizer();
}

void GridSettingsPanel::createSizer() {
    mSizer = new wxGridBagSizer(0, wxSizerFlags::GetDefaultBorder());
    const auto& columns = gridColumns();
    for (i32 column = 0; column < i32(columns.size()); ++column) {
        mSizer->Add(columns[column].minWidth, 0, wxGBPosition(0, column));
        mSizer->AddGrowableCol(column, columns[column].growth);
    }
    SetSizer(mSizer);
}

wxGBPosition GridSettingsPanel::cellPosition(const i32 index) {
    return wxGBPosition(index / 2 + 1, index % 2);
}

wxSizerFlags GridSettingsPanel::cellFlags(const i32 index) {
    return gridColumns()[size_t(index % 2)].flags;
}

wxGBPosition GridSettingsPanel::takeCells(const i32 columnSpan) {
    const wxGBPosition position = cellPosition(mCellIndex);
    mCellIndex += columnSpan;
    return position;
}

void GridSettingsPanel::addControl(wxWindow* window, const i32 columnSpan, const wxSizerFlags& flags) {
    window->Reparent(this);
    mSizer->Add(window, takeCells(columnSpan), wxGBSpan(1, columnSpan), flags.GetFlags(), flags.GetBorderInPixels());
}

void GridSettingsPanel::addSizer(wxSizer* sizer, const i32 columnSpan, const wxSizerFlags& flags) {
    mSizer->Add(sizer, takeCells(columnSpan), wxGBSpan(1, columnSpan), flags.GetFlags(), flags.GetBorderInPixels());
}

} // namespace Tulmar::Vantor::Wx
