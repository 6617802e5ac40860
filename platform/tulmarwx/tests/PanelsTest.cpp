#include "WxFixture.h"

#include "tulmarwx/CheckBox.h"
#include "tulmarwx/CollapsiblePanel.h"
#include "tulmarwx/PixelProbe.h"
#include "tulmarwx/Skin.h"
#include "tulmarwx/StaticText.h"
#include "tulmarwx/TaskbarProgress.h"
#include "tulmarwx/ZoomableScrollable.h"

#include <wx/collpane.h>
#include <wx/scrolbar.h>

#include <cmath>

using namespace Tulmar;
using namespace Tulmar::Wx;

using PanelsTest = WxFixture;

TEST_F(PanelsTest, CollapsiblePanelPostsAnEventForEveryChangeOfState) {
    auto* content = new wxPanel(frame);
    auto* headerSwitch = new CheckBox(frame, wxID_ANY, u"");
    auto* panel = new CollapsiblePanel(frame, GuiSkin{}, u"Tone mapping", content, headerSwitch, 0, wxSize(-1, 16));
    Stack<bool> posted;
    panel->Bind(wxEVT_COLLAPSIBLEPANE_CHANGED, [&](wxCollapsiblePaneEvent& e) { posted.push(e.GetCollapsed()); });
    EXPECT_TRUE(panel->isCollapsed());
    EXPECT_EQ(content->GetParent(), panel);
    EXPECT_EQ(headerSwitch->GetParent(), panel);
    ASSERT_NE(panel->getLine(), nullptr);

    panel->setCollapsed(false);
    panel->setCollapsed(false); // no change: nothing posted
    EXPECT_TRUE(posted.empty()) << "posted, not sent";
    LibWx::processAllPendingEvents();
    EXPECT_EQ(posted, (Stack<bool>{false}));
    EXPECT_TRUE(content->IsShown());
    panel->setCollapsed(true);
    LibWx::processAllPendingEvents();
    EXPECT_EQ(posted, (Stack<bool>{false, true}));
    EXPECT_FALSE(content->IsShown());
}

TEST_F(PanelsTest, PixelProbeShowsThePixelOrTheNanMessage) {
    Optional<ProbedPixel> next;
    auto* probe = new PixelProbe(
        frame, [&](const wxPoint&) { return next; }, u"ERROR: NaN");
    struct Case {
        const char* name;
        Optional<ProbedPixel> pixel;
        const char* expectedStart;
    };
    const Case cases[] = {
        {"pixel", ProbedPixel{Rgb(0.5f, 0.25f, 1.f), Rgb(1.f, 0.f, 0.f), 0.75f, Pixel{12, 7}}, "Position: 12, 7"},
        {"NaN colour", ProbedPixel{Rgb(NAN, 0.f, 0.f), Rgb(0.f), 1.f, Pixel{0, 0}}, "ERROR: NaN"},
        {"NaN alpha", ProbedPixel{Rgb(0.f), Rgb(0.f), NAN, Pixel{0, 0}}, "ERROR: NaN"},
        {"off the image", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        next = c.pixel;
        EXPECT_EQ(probe->probeAt(wxPoint(3, 4)).has_value(), c.pixel.has_value());
        EXPECT_TRUE(probe->text().startsWith(String::fromUtf8(c.expectedStart))) << probe->text().asUtf8();
    }
    next = ProbedPixel{Rgb(0.5f, 0.25f, 1.f), Rgb(1.f, 0.f, 0.f), 0.75f, Pixel{12, 7}};
    probe->probeAt(wxPoint(0, 0));
    EXPECT_TRUE(probe->text().contains(u"0.7500"));
    EXPECT_TRUE(probe->text().contains(u"Display: 255, 0, 0"));
}

TEST_F(PanelsTest, WheelTurnsWithCtrlZoomAndOthersScroll) {
    struct View : ZoomableScrollable {
        explicit View(wxWindow* window) { bindScrollAndZoomEvents(window); }
        void scrollByWheel(wxMouseEvent& e) override {
            log.push(u"scroll " + String(std::to_wstring(e.GetWheelRotation())));
        }
        void zoomByWheel(wxMouseEvent&, i32 direction) override {
            log.push(u"zoom " + String(std::to_wstring(direction)));
        }
        Stack<String> log;
    };
    auto* canvas = new wxPanel(frame);
    View view(canvas);
    struct Case {
        bool ctrl;
        int rotation;
        wxMouseWheelAxis axis;
        const char16_t* expected;
    };
    const Case cases[] = {
        {false, 120, wxMOUSE_WHEEL_VERTICAL, u"scroll 120"},  {false, -120, wxMOUSE_WHEEL_HORIZONTAL, u"scroll -120"},
        {true, 120, wxMOUSE_WHEEL_VERTICAL, u"zoom 1"},       {true, -240, wxMOUSE_WHEEL_VERTICAL, u"zoom -1"},
        {true, 120, wxMOUSE_WHEEL_HORIZONTAL, u"scroll 120"},
    };
    for (const Case& c : cases) {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetControlDown(c.ctrl);
        wheel.m_wheelRotation = c.rotation;
        wheel.m_wheelAxis = c.axis;
        wheel.SetEventObject(canvas);
        canvas->ProcessWindowEvent(wheel);
        EXPECT_EQ(view.log.back(), String(c.expected));
    }
    EXPECT_EQ(view.log.size(), 5);
}

TEST_F(PanelsTest, SkinReachesChildrenButNotScrollBarsOrProbes) {
    struct Skinned : wxPanel, ISkinnable {
        explicit Skinned(wxWindow* parent)
            : wxPanel(parent) {}
        void applySkin(const GuiSkin& skin) override { applied = skin[5]; }
        Rgb applied;
    };
    GuiSkin skin;
    skin.colors[0] = Rgb(1.f, 1.f, 1.f);
    skin.colors[2] = Rgb(0.2f, 0.2f, 0.2f);
    skin.colors[5] = Rgb(0.f, 1.f, 0.f);
    auto* root = new wxPanel(frame);
    auto* plain = new StaticText(root, wxID_ANY, u"Label");
    auto* skinned = new Skinned(root);
    auto* scrollBar = new wxScrollBar(root, wxID_ANY);
    auto* probe = new PixelProbe(root, nullptr, u"");
    const wxColour scrollBefore = scrollBar->GetBackgroundColour();

    applySkinRecursive(root, skin);
    EXPECT_EQ(root->GetBackgroundColour(), wxColour(51, 51, 51));
    EXPECT_EQ(plain->GetForegroundColour(), wxColour(255, 255, 255));
    EXPECT_EQ(skinned->applied, Rgb(0.f, 1.f, 0.f));
    EXPECT_EQ(scrollBar->GetBackgroundColour(), scrollBefore);
    EXPECT_NE(probe->GetBackgroundColour(), wxColour(51, 51, 51));
}

TEST(TaskbarProgressTest, KeepsTheLastStateWithTheValueClamped) {
    TaskbarProgress progress;
    EXPECT_EQ(progress.state(), TaskbarProgress::State::IDLE);
    struct Case {
        f32 set;
        f32 expected;
    };
    for (const Case c : {Case{0.4f, 0.4f}, Case{2.f, 1.f}, Case{-1.f, 0.f}, Case{NAN, 0.f}}) {
        progress.setValue(c.set);
        EXPECT_EQ(progress.state(), TaskbarProgress::State::VALUE);
        EXPECT_FLOAT_EQ(progress.value(), c.expected) << c.set;
    }
    progress.setIndeterminate();
    EXPECT_EQ(progress.state(), TaskbarProgress::State::INDETERMINATE);
    progress.setIdle();
    EXPECT_EQ(progress.state(), TaskbarProgress::State::IDLE);
}
