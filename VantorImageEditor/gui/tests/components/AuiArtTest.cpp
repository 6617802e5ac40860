/*
 * Checks the editor's docking and tab drawing: tab sizes and outlines as plain geometry, skin
 * colours and pens, the events sent when the pane layout changes, and the pixels of a rendered
 * notebook. Thin subclasses of the art and manager classes open up protected members, so the tests
 * can compare against the values the classes really use. Expected tab sizes come from measuring
 * the same font at run time, which keeps them independent of the fonts installed. The windows hang
 * below the fixture's `frame`.
 */
#include "GuiFixture.h"

#include "gui/components/AuiDockArt.h"
#include "gui/components/AuiManager.h"
#include "gui/components/AuiNotebook.h"
#include "gui/components/AuiTabArt.h"
#include "gui/components/EditorSkin.h"

#include <wx/aui/floatpane.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>

#include <memory>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor::Wx;

namespace {

using AuiArtTest = GuiFixture;

/// Reads what the tab art keeps to itself.
class InspectedTabArt : public AuiTabArt {
public:
    // The font differs between systems, so the tests measure captions with it instead of
    // hard-coding sizes.
    const wxFont& measuringFont() const { return m_measuringFont; }
    i32 fixedTabWidth() const { return m_fixedTabWidth; }
};

class InspectedDockArt : public AuiDockArt {
public:
    explicit InspectedDockArt(const Tulmar::Wx::GuiSkin& skin)
        : AuiDockArt(skin) {}
    std::array<wxPen, 3> gripperPens() const { return {m_gripperPen1, m_gripperPen2, m_gripperPen3}; }
};

class InspectedManager : public AuiManager {
public:
    using AuiManager::AuiManager;
    using AuiManager::ProcessDockResult;
    wxByte hintFadeMax() const { return m_hintFadeMax; }
};

/// Runs the tab strip's own drawing, which wx keeps protected, into any DC.
class TabStripDrawing : public wxAuiTabContainer {
public:
    // Naming `Render` through this class satisfies the protected access check, while the resulting
    // member pointer still belongs to wxAuiTabContainer. It can therefore be applied to a
    // wxAuiTabCtrl, which derives from that class, without a cast.
    static void render(wxAuiTabCtrl& strip, wxDC& dc) { (strip.*&TabStripDrawing::Render)(&dc, &strip); }
};

// Measures in a DC of its own, so the font set here does not change the DC that the art under test
// receives.
wxSize extentIn(const wxFont& font, const wxString& text) {
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    return dc.GetTextExtent(text);
}

} // namespace

TEST_F(AuiArtTest, TabSizeIsTheCaptionExtentPlusEightByFourOrTheFixedWidth) {
    InspectedTabArt art;
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    for (const wxString& caption : {wxString(), wxString("Post"), wxString("LightMix")}) {
        const wxSize extent = extentIn(art.measuringFont(), caption);
        int xExtent = 0;
        // A caption measuring 30 x 15 must give a tab of 38 x 19 and an x extent of 39, one more
        // than the width.
        const wxSize size = art.GetTabSize(dc, frame, caption, wxBitmapBundle(), true, 0, &xExtent);
        EXPECT_EQ(size, extent + wxSize(8, 4)) << caption;
        EXPECT_EQ(xExtent, size.x + 1) << caption;
    }
    art.SetFlags(wxAUI_NB_TAB_FIXED_WIDTH);
    art.SetSizingInfo(wxSize(400, 30), 4, frame);
    // A positive width is required first; with 0 the comparisons below would hold for an art that
    // never worked out a width.
    ASSERT_GT(art.fixedTabWidth(), 0);
    // Neither an empty nor an overlong caption may change the fixed width; the height still
    // follows the font, plus 4.
    for (const wxString& caption : {wxString(), wxString("A much longer caption than any tab has")}) {
        int xExtent = 0;
        const wxSize size = art.GetTabSize(dc, frame, caption, wxBitmapBundle(), false, 0, &xExtent);
        EXPECT_EQ(size.x, art.fixedTabWidth()) << caption;
        EXPECT_EQ(size.y, extentIn(art.measuringFont(), caption).y + 4) << caption;
        EXPECT_EQ(xExtent, art.fixedTabWidth() + 1);
    }
}

// In the first case the tab's left is 20 + 10 = 30, its top 5 + 30 - 20 = 15, its right 30 + 60 -
// 1 = 89 and its bottom 5 + 30 - 2 = 33. The corner is cut by 3 pixels, from (30, 18) to (33, 15),
// and the centre (59.5, 24) is truncated to (59, 24). The edge runs one pixel outside, at x 29 and
// 90 and y 14, and stays open at the bottom. In the second case the tab is as high as its strip,
// so the edge reaches y = -1.
TEST_F(AuiArtTest, TabOutlineCutsTheTopLeftCornerAndTheEdgeLiesOutsideIt) {
    const struct {
        wxRect in;
        wxSize tab;
        std::array<wxPoint, 6> shape;
        std::array<wxPoint, 5> edge;
        wxPoint centre;
    } cases[] = {
        {{20, 5, 100, 30},
         {60, 20},
         {{{30, 33}, {30, 18}, {33, 15}, {89, 15}, {89, 33}, {30, 33}}},
         {{{29, 32}, {29, 18}, {33, 14}, {90, 14}, {90, 33}}},
         {59, 24}},
        {{0, 0, 50, 21},
         {41, 21},
         {{{10, 19}, {10, 3}, {13, 0}, {50, 0}, {50, 19}, {10, 19}}},
         {{{9, 18}, {9, 3}, {13, -1}, {51, -1}, {51, 19}}},
         {30, 9}},
    };
    for (const auto& c : cases) {
        const AuiTabArt::Outline outline = AuiTabArt::tabOutline(c.in, c.tab);
        EXPECT_EQ(outline.shape, c.shape);
        EXPECT_EQ(outline.edge, c.edge);
        EXPECT_EQ(outline.centre, c.centre);
    }
}

TEST_F(AuiArtTest, DrawTabReportsTheTabRectangleAndNoCloseButton) {
    AuiTabArt art;
    wxBitmap bitmap(200, 40);
    wxMemoryDC dc(bitmap);
    wxAuiNotebookPage page;
    page.caption = "Post";
    page.active = true;
    wxRect tab;
    // Starts out non-empty, so that the empty rectangle expected below proves that DrawTab wrote
    // to it.
    wxRect button(1, 1, 1, 1);
    int xExtent = 0;
    const wxRect in(5, 2, 120, 30);
    art.DrawTab(dc, frame, page, in, 0, &tab, &button, &xExtent);
    int measured = 0;
    const wxSize size = art.GetTabSize(dc, frame, page.caption, page.bitmap, true, 0, &measured);
    // The tab stands on the strip's bottom but is one row short of it. With a measured height of
    // 20 it starts at y = 2 + 30 - 20 = 12 and covers 19 rows, which leaves row 31 free.
    EXPECT_EQ(tab, wxRect(in.x + 10, in.y + in.height - size.y, size.x, size.y - 1));
    EXPECT_EQ(button, wxRect(0, 0, 0, 0));
    EXPECT_EQ(xExtent, size.x + 1);

    // wxAuiNotebook gives its tab strips clones of the art provider, so a clone of a base type
    // would lose the editor's drawing. Clone hands over ownership, hence the unique_ptr.
    std::unique_ptr<wxAuiTabArt> clone(art.Clone());
    EXPECT_NE(dynamic_cast<AuiTabArt*>(clone.get()), nullptr);
}

TEST_F(AuiArtTest, SkinnedDockArtUsesThePanelColourNoBordersAndDarkGrippers) {
    InspectedDockArt art(editorSkin());
    EXPECT_EQ(art.GetColour(wxAUI_DOCKART_BACKGROUND_COLOUR), wxColour(68, 68, 68));
    EXPECT_EQ(art.GetColour(wxAUI_DOCKART_GRIPPER_COLOUR), wxColour(68, 68, 68));
    EXPECT_EQ(art.GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE), 0);
    // Two pens share the dark grey and the third is lighter, though still darker than the panel's
    // 68.
    const auto pens = art.gripperPens();
    EXPECT_EQ(pens[0].GetColour(), wxColour(37, 37, 37));
    EXPECT_EQ(pens[1].GetColour(), wxColour(37, 37, 37));
    EXPECT_EQ(pens[2].GetColour(), wxColour(54, 54, 54));
}

TEST_F(AuiArtTest, LayoutChangesAreSentForNewFloatingFramesAndDocksButNotForFloatingTargetsOrTheHint) {
    auto manager = std::make_unique<InspectedManager>(frame);
    std::vector<wxString> changed;
    frame->Bind(paneLayoutChangedEventType, [&](wxAuiManagerEvent& event) {
        EXPECT_EQ(event.GetManager(), manager.get());
        // An event without a pane is recorded as "?", which fails the comparison of names instead
        // of dereferencing null.
        changed.push_back(event.GetPane() ? event.GetPane()->name : wxString("?"));
    });
    manager->AddPane(new wxPanel(frame), wxAuiPaneInfo().Name("canvas").CenterPane());
    manager->AddPane(new wxPanel(frame), wxAuiPaneInfo().Name("side").Right());
    manager->Update();
    EXPECT_TRUE(changed.empty()) << "an ordinary layout changes nothing";
    manager->applySkin(editorSkin());
    EXPECT_EQ(manager->hintFadeMax(), 96);

    // Changes to a pane's info take effect at the next Update, which is where the floating frame
    // gets created.
    manager->GetPane("side").Float().FloatingPosition(200, 200).FloatingSize(150, 150);
    manager->Update();
    ASSERT_EQ(changed, std::vector<wxString>{"side"}) << "the new floating frame sends one";
    wxAuiFloatingFrame* floating = nullptr;
    for (wxWindow* child : frame->GetChildren()) {
        // Once a floating frame has been found the conditional keeps it, so later children cannot
        // replace it.
        floating = floating ? floating : dynamic_cast<wxAuiFloatingFrame*>(child);
    }
    ASSERT_NE(floating, nullptr);
    // A floating frame is run by a manager of its own, so its art provider has to be checked
    // separately from that of the main manager.
    auto* floatingArt = dynamic_cast<AuiDockArt*>(wxAuiManager::GetManager(floating)->GetArtProvider());
    ASSERT_NE(floatingArt, nullptr) << "the floating pane keeps the editor's art";
    EXPECT_EQ(floatingArt->GetColour(wxAUI_DOCKART_BACKGROUND_COLOUR), wxColour(68, 68, 68));
    changed.clear();

    // A copy, so that the cases below do not alter the pane held by the manager.
    wxAuiPaneInfo target = manager->GetPane("side");
    const struct {
        const char* name;
        wxAuiPaneInfo newPosition;
        size_t events;
    } cases[] = {
        {"docked on the left", wxAuiPaneInfo(target).Dock().Left(), 1},
        {"dropped into a floating position", wxAuiPaneInfo(target).Float().Left(), 0},
        {"the hint pane", wxAuiPaneInfo(target).Dock().Left().Name("__HINT__"), 0},
    };
    // ProcessDockResult writes the accepted position into `pane`, so each case starts from a fresh
    // copy of `target`. All three must be accepted; they differ in the events sent. The hint case
    // docks on the left just as the first one does, so its name alone is what keeps it silent.
    for (const auto& c : cases) {
        wxAuiPaneInfo pane = target;
        changed.clear();
        EXPECT_TRUE(manager->ProcessDockResult(pane, c.newPosition)) << c.name;
        EXPECT_EQ(changed.size(), c.events) << c.name;
    }
    // wxAuiManager has to be detached from its window before either of them is destroyed.
    manager->UnInit();
}

TEST_F(AuiArtTest, ScreenshotSkinnedNotebookShowsTheActiveTabInTheAccentAndTheOtherInThePanelColour) {
    auto* notebook = new AuiNotebook(frame, wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE);
    auto* post = new wxPanel(notebook);
    auto* lightMix = new wxPanel(notebook);
    notebook->AddPage(post, "Post", true);
    notebook->AddPage(lightMix, "LightMix", false);
    notebook->applySkin(editorSkin());
    // Makes the frame size its child, without which the notebook's strip could have no useful area
    // to draw.
    frame->SendSizeEvent();
    runEvents();
    wxAuiTabCtrl* tabs = nullptr;
    int postIndex = -1;
    int lightMixIndex = -1;
    ASSERT_TRUE(notebook->FindTab(post, &tabs, &postIndex));
    // Both calls write to `tabs`. The notebook is not split, so the two pages sit in the same
    // strip and one pointer serves both indices.
    ASSERT_TRUE(notebook->FindTab(lightMix, &tabs, &lightMixIndex));
    // The strip's own drawing, into memory: it also places the tabs.
    const wxImage shot = render(tabs->GetClientSize(), [tabs](wxDC& dc) { TabStripDrawing::render(*tabs, dc); });
    // Read after the rendering, since that is what fills in the rectangles; the check for
    // emptiness catches a tab that was not placed.
    const wxRect active = tabs->GetPage(size_t(postIndex)).rect;
    const wxRect inactive = tabs->GetPage(size_t(lightMixIndex)).rect;
    ASSERT_FALSE(inactive.IsEmpty());
    saveScreenshot(shot, "AuiNotebook-skinned-tabs");
    const auto at = [&](const i32 x, const i32 y) {
        return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    };
    // The point (2, 4) lies just inside the corner cut, which runs from (0, 3) to (3, 0) relative
    // to the tab, and left of the caption.
    EXPECT_EQ(at(active.x + 2, active.y + 4), wxColour(39, 147, 255)) << "the active tab's fill";
    EXPECT_EQ(at(inactive.x + 2, inactive.y + 4), wxColour(68, 68, 68)) << "the inactive tab's fill";
    // Three pixels from the right end the strip is clear of tabs, so its bottom rows show there,
    // read upwards: accent, dark line, lighter line.
    EXPECT_EQ(at(shot.GetWidth() - 3, shot.GetHeight() - 1), wxColour(39, 147, 255)) << "the accent line";
    EXPECT_EQ(at(shot.GetWidth() - 3, shot.GetHeight() - 2), wxColour(37, 37, 37));
    EXPECT_EQ(at(shot.GetWidth() - 3, shot.GetHeight() - 3), wxColour(54, 54, 54));
    // `y + height` is the first row below the tab's rectangle. For the active tab it must carry
    // the accent colour on, with no dark line in between.
    EXPECT_EQ(at(active.x + 2, active.y + active.height), wxColour(39, 147, 255))
        << "the active tab joins the accent line";
}
