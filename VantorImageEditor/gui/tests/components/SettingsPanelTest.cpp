/*
 * Checks the layout rules of the settings panels and the size and click behaviour of
 * AutoSizedButton with real wx windows in the fixture's frame. The grid test fills a panel and
 * reads back from its sizer which cell each item landed in. The size tests work out the expected
 * minimum afresh, from the text extent and from a plain native button. Panels and buttons are made
 * with a bare `new` because their parent window destroys them.
 */
#include "GuiFixture.h"

#include "gui/components/AutoSizedButton.h"
#include "gui/components/GridSettingsPanel.h"
#include "gui/components/ScrolledSettingsPanel.h"
#include "tulmarwx/Convert.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::Wx;

namespace {

using SettingsPanelTest = GuiFixture;

// Both members count rows first: {{2, 0}, {1, 2}} is row 2, column 0, one row high and two columns
// wide.
struct Cell {
    wxGBPosition position;
    wxGBSpan span;
};

// Asks the sizer and not the window, so the answer holds before any layout has run.
Cell cellOf(GridSettingsPanel* panel, wxWindow* window) {
    return {panel->gridSizer()->GetItemPosition(window), panel->gridSizer()->GetItemSpan(window)};
}

/// The label's extent in the font the button measures with.
wxSize textExtent(wxWindow* window, const wxString& text) {
    wxClientDC dc(window);
    // The extent depends on the font selected at that moment, so the font is set before measuring.
    dc.SetFont(Tulmar::Wx::setDefaultFontSize(dc.GetFont(), 1.f));
    return dc.GetTextExtent(text);
}

/// The width a native push button needs for `label` (set after creation when `relabelled`): the theme's borders
/// and padding included.
i32 nativeWidth(wxWindow* parent, const wxString& label, const bool relabelled = false) {
    // With `relabelled` the button starts out empty and gets its text from SetLabel below, as the
    // button under test does, so both widths come about in the same way.
    auto* plain = new wxButton(parent, wxID_ANY, relabelled ? wxString() : label, wxDefaultPosition, wxDefaultSize,
                               wxBU_EXACTFIT);
    plain->SetLabel(label);
    // Drops a cached best size, so that GetBestSize measures the label just set.
    plain->InvalidateBestSize();
    const i32 width = plain->GetBestSize().x;
    plain->Destroy();
    return width;
}

} // namespace

TEST_F(SettingsPanelTest, GridControlsStartInRowOneAndASpanOfTwoTakesBothColumns) {
    Settings settings;
    auto* panel = new GridSettingsPanel(frame, &settings);
    EXPECT_EQ(panel->settings(), &settings);
    // Controls are often made with another parent first; adding them moves them into the grid panel.
    auto* label = new wxStaticText(frame, wxID_ANY, "Exposure");
    auto* control = new wxStaticText(frame, wxID_ANY, "1.0");
    auto* wide = new wxStaticText(frame, wxID_ANY, "Apply tone mapping");
    auto* next = new wxStaticText(frame, wxID_ANY, "Contrast");
    panel->addControl(label);
    panel->addControl(control);
    // The flags are asked for before the control is added, while cellIndex still names the cell it
    // will take: here 2, an even index and so the left column.
    panel->addControl(wide, 2, GridSettingsPanel::cellFlags(panel->cellIndex()).Expand());
    panel->addControl(next);

    const struct {
        wxWindow* window;
        Cell expected;
    } cases[] = {
        {label, {{1, 0}, {1, 1}}},
        {control, {{1, 1}, {1, 1}}},
        {wide, {{2, 0}, {1, 2}}},
        {next, {{3, 0}, {1, 1}}},
    };
    for (const auto& c : cases) {
        const Cell cell = cellOf(panel, c.window);
        EXPECT_EQ(c.window->GetParent(), panel);
        EXPECT_EQ(cell.position, c.expected.position) << c.window->GetLabel();
        EXPECT_EQ(cell.span, c.expected.span) << c.window->GetLabel();
    }
    // Each control moves the index on by its span: 1 + 1 + 2 + 1 = 5. With two cells to a row and
    // the first control in row 1, that is row 5 / 2 + 1 = 3 and column 5 % 2 = 1, where the sizer
    // below must go.
    EXPECT_EQ(panel->cellIndex(), 5);

    // A row of buttons kept in a sizer takes the next cell as a window does.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    panel->addSizer(buttons, 1, GridSettingsPanel::cellFlags(panel->cellIndex()));
    auto* after = new wxStaticText(panel, wxID_ANY, "Saturation");
    panel->addControl(after);
    EXPECT_EQ(panel->gridSizer()->GetItemPosition(buttons), wxGBPosition(3, 1));
    EXPECT_EQ(cellOf(panel, after).position, wxGBPosition(4, 0));

    // Column widths and window positions are settled only by a layout, so the checks below need
    // this step.
    panel->SetSize(300, 200);
    panel->Layout();
    EXPECT_GE(panel->gridSizer()->GetColWidths()[0], 115);
    EXPECT_GE(panel->gridSizer()->GetColWidths()[1], 75);
    EXPECT_EQ(wide->GetPosition().x, label->GetPosition().x);
    EXPECT_GE(wide->GetSize().x, 115 + 75) << "an expanded span of two covers both columns";
    EXPECT_GT(control->GetPosition().x, label->GetPosition().x + 115);
}

// An even index lies in the left column and an odd one in the right: 4 % 2 = 0 gives no horizontal
// alignment, 7 % 2 = 1 aligns right. Both keep the default border, at the bottom only.
TEST_F(SettingsPanelTest, CellFlagsFollowTheColumn) {
    const wxSizerFlags labels = GridSettingsPanel::cellFlags(4);
    const wxSizerFlags controls = GridSettingsPanel::cellFlags(7);
    EXPECT_EQ(labels.GetFlags(), wxALIGN_CENTER_VERTICAL | wxBOTTOM);
    EXPECT_EQ(controls.GetFlags(), wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxBOTTOM);
    EXPECT_EQ(labels.GetBorderInPixels(), wxSizerFlags::GetDefaultBorder());
    EXPECT_EQ(controls.GetBorderInPixels(), wxSizerFlags::GetDefaultBorder());
}

TEST_F(SettingsPanelTest, ScrolledPanelScrollsBothWaysInStepsOfTen) {
    Settings settings;
    auto* panel = new ScrolledSettingsPanel(frame, &settings);
    EXPECT_EQ(panel->settings(), &settings);
    EXPECT_EQ(panel->GetParent(), frame);
    i32 x = 0;
    i32 y = 0;
    panel->GetScrollPixelsPerUnit(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_TRUE(panel->HasFlag(wxHSCROLL));
    EXPECT_TRUE(panel->HasFlag(wxVSCROLL));
}

// The expected width is the largest of the requested minimum, the text plus 10 plus 4, and the
// native width; the height is the largest of the minimum, 4 and the text height plus 4. A text of
// 50 by 15 thus needs at least 64 by 19.
TEST_F(SettingsPanelTest, AutoSizedButtonIsAsLargeAsItsLabelNeedsAndNeverBelowItsMinimum) {
    const struct {
        const char16_t* label;
        i32 minWidth;
        i32 minHeight;
    } cases[] = {
        {u"", 0, 0}, {u"", 60, 22}, {u"", -5, -5}, {u"Denoise", 0, 0}, {u"Denoise", 400, 0}, {u"Load", 0, 80},
    };
    for (const auto& c : cases) {
        auto* button = new Tulmar::Wx::AutoSizedButton(frame, c.label, c.minWidth, c.minHeight);
        const wxSize text = textExtent(button, Tulmar::Wx::toWxString(c.label));
        // An empty label counts as 0 by 0, without the extra 10, which leaves 4 as the floor:
        // minimums of -5 give a height of 4.
        const i32 textWidth = text.x > 0 ? text.x + 10 : 0;
        const i32 textHeight = text.x > 0 ? text.y : 0;
        const wxSize expected(
            std::max({c.minWidth, textWidth + 4, nativeWidth(frame, Tulmar::Wx::toWxString(c.label))}),
            std::max({c.minHeight, 4, textHeight + 4}));
        EXPECT_EQ(button->GetMinSize(), expected) << "label \"" << button->GetLabel() << "\" min " << c.minWidth;
        button->Destroy();
    }
}

TEST_F(SettingsPanelTest, AutoSizedButtonGrowsWithALongerLabel) {
    auto* button = new Tulmar::Wx::AutoSizedButton(frame, u"", 10, 10);
    EXPECT_EQ(button->GetMinSize(), wxSize(std::max(10, nativeWidth(frame, "")), 10));
    // SetLabel alone must raise the minimum size, with no further call to the button.
    button->SetLabel("Custom Denoise...");
    const wxSize text = textExtent(button, "Custom Denoise...");
    EXPECT_EQ(button->GetMinSize().x, std::max(text.x + 10 + 4, nativeWidth(frame, "Custom Denoise...", true)));
    EXPECT_EQ(button->GetMinSize().y, std::max(10, text.y + 4));
}

TEST_F(SettingsPanelTest, AutoSizedButtonClickCallsTheInstalledFunctionOnce) {
    auto* button = new Tulmar::Wx::AutoSizedButton(frame, u"Save", 40, 20);
    button->click(); // nothing installed yet: nothing happens
    i32 calls = 0;
    button->setOnClick([&] { ++calls; });
    button->click();
    EXPECT_EQ(calls, 1);
    i32 replaced = 0;
    // Installing a function replaces the one before, so the next click leaves `calls` at 1.
    button->setOnClick([&] { ++replaced; });
    button->click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(replaced, 1);

    // Enable tells whether the state changed, so enabling a fresh button gives false and the first
    // disabling gives true.
    EXPECT_FALSE(button->Enable(true)) << "already enabled";
    EXPECT_TRUE(button->Enable(false));
    EXPECT_FALSE(button->IsEnabled());
}
