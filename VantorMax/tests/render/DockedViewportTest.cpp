// The docked viewport as 3ds Max and the user drive it: the view window creates it, mouse and keys reach its window
// procedure, and what it paints is read back from the drawing record.

#include "VantorMax/tests/render/RenderFixture.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/fbWindows/DockedFbWindow.h"
#include "VantorMax/parsers/SceneLookups.h"

#include "VantorMaxShared/ClassDesc.h"
#include "tulmar/thread/Clock.h"
#include "tulmar/win/Module.h"
#include "vantor/core/IRenderingCore.h"
#include "winapi/UiStandIn.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Tulmar::Vantor {
namespace {

using testing::ElementsAre;

constexpr i32 DIVIDER = 399;

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class DockedViewportTest : public RenderFixture {
protected:
    void SetUp() override {
        // The window class takes the logo from the module's data resources, as the plug-in's own.
        mModule = moduleInstance;
        moduleInstance = WinApi::getMyModuleHandle();
        RenderFixture::SetUp();
        installRenderer();
        GetCOREInterface()->SetRendWidth(320);
        GetCOREInterface()->SetRendHeight(240);
        view = MaxStandIn::viewWindow(MaxStandIn::viewWindowCount() - 1);
        ASSERT_NE(view, nullptr);
        parent = CreateWindowExW(0, WC_STATICW, L"", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        window = view->CreateViewWindow(parent, 0, 0, 640, 480);
        ASSERT_TRUE(IsWindow(window));
        MaxStandIn::clearViewMenusShown();
        TheManager->resetRecords();
    }
    void TearDown() override {
        docked.reset();
        if (IsWindow(window)) {
            view->DestroyViewWindow(window);
        }
        DestroyWindow(parent);
        RenderFixture::TearDown();
        moduleInstance = mModule;
    }

    /// A docked window over the renderer's core that owns the viewport, with a frame buffer of `size`.
    void ownTheViewport(const Pixel& size) {
        docked = DockedFbWindow::create(*mRenderer->getCore(), lookup);
        mRenderer->getCore()->getFrameBuffer()->resize(size);
        docked->beginRender(nullptr);
    }
    /// What one paint of the window drew.
    std::vector<WinApiStandIn_GdiCall> paint() {
        const size_t before = WinApiStandIn_gdiCalls().size();
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        std::vector<WinApiStandIn_GdiCall> calls = WinApiStandIn_gdiCalls();
        calls.erase(calls.begin(), calls.begin() + std::ptrdiff_t(before));
        return calls;
    }
    static std::vector<std::wstring> texts(const std::vector<WinApiStandIn_GdiCall>& calls) {
        std::vector<std::wstring> found;
        for (const WinApiStandIn_GdiCall& call : calls) {
            if (call.function == "DrawTextW") {
                found.push_back(call.text);
            }
        }
        return found;
    }
    static const WinApiStandIn_GdiCall* drawn(const std::vector<WinApiStandIn_GdiCall>& calls, const char* function,
                                              const RECT& rect) {
        const auto found = std::find_if(calls.begin(), calls.end(), [&](const WinApiStandIn_GdiCall& call) {
            return call.function == function && sameRect(call.rect, rect);
        });
        return found == calls.end() ? nullptr : &*found;
    }
    /// The items of the context menus shown by a right click at `point`, and the viewport menus it opened.
    std::vector<std::wstring> rightClick(const Pixel& point) {
        const size_t before = WinApiStandIn_shownMenus().size();
        WinApiStandIn_mouse(window, WM_RBUTTONUP, point.x, point.y, 0);
        const std::vector<WinApiStandIn_ShownMenu> menus = WinApiStandIn_shownMenus();
        return menus.size() > before ? menus.back().items : std::vector<std::wstring>();
    }
    void click(const Pixel& point, const i64 heldMs) {
        WinApiStandIn_mouse(window, WM_LBUTTONDOWN, point.x, point.y, MK_LBUTTON);
        clock.advanceMs(heldMs);
        WinApiStandIn_mouse(window, WM_LBUTTONUP, point.x, point.y, 0);
    }

    HINSTANCE mModule = nullptr;
    ManualClock clock;
    ViewWindow* view = nullptr;
    HWND parent = nullptr;
    HWND window = nullptr;
    SharedPtr<ISceneLookup> lookup = makeShared<SceneLookup>(WeakPtr<u64>());
    SharedPtr<DockedFbWindow> docked;
};

TEST_F(DockedViewportTest, TheWindowShowsTheArrowCursor) {
    SetCursor(nullptr);
    WinApiStandIn_mouse(window, WM_MOUSEMOVE, 10, 10, 0);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(DockedViewportTest, AWindowClosedUnderTheMouseLeavesNoHoverToTheNext) {
    WinApiStandIn_mouse(window, WM_MOUSEMOVE, 10, 10, 0);
    ASSERT_THAT(texts(paint()), testing::Contains(L"Switch viewport"));
    view->DestroyViewWindow(window);
    window = view->CreateViewWindow(parent, 0, 0, 640, 480);
    EXPECT_THAT(texts(paint()), ElementsAre(L"Click to start interactive session."));
    WinApiStandIn_mouse(window, WM_MOUSEMOVE, 10, 10, 0);
    EXPECT_EQ(WinApiStandIn_mouseTracking(window).dwFlags, DWORD(TME_LEAVE));
}

TEST_F(DockedViewportTest, PlaceholderWithLogoAndTheHoverStrip) {
    // The text centres at 70 % of the height; the logo's square is centred at a third of it, half a quarter side.
    std::vector<WinApiStandIn_GdiCall> calls = paint();
    const WinApiStandIn_GdiCall* text = drawn(calls, "DrawTextW", RECT{0, 192, 640, 480});
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, L"Click to start interactive session.");
    EXPECT_NE(drawn(calls, "StretchDIBits", RECT{200, 40, 440, 280}), nullptr) << "the logo";
    EXPECT_THAT(texts(calls), ElementsAre(L"Click to start interactive session."));

    // The mouse over the window asks to hear when it leaves and shows the title strip and the button.
    WinApiStandIn_mouse(window, WM_MOUSEMOVE, 10, 10, 0);
    EXPECT_EQ(WinApiStandIn_mouseTracking(window).dwFlags, DWORD(TME_LEAVE));
    calls = paint();
    const WinApiStandIn_GdiCall* title = drawn(calls, "DrawTextW", RECT{0, 0, 640, 20});
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, L"Vantor Interactive rendering");
    ASSERT_NE(drawn(calls, "DrawTextW", RECT{512, 0, 640, 32}), nullptr);
    EXPECT_EQ(drawn(calls, "DrawTextW", RECT{512, 0, 640, 32})->text, L"Switch viewport");
    EXPECT_NE(drawn(calls, "Rectangle", RECT{512, 0, 640, 32}), nullptr);
    ASSERT_TRUE(WinApiStandIn_mouseLeave(window));
    EXPECT_THAT(texts(paint()), ElementsAre(L"Click to start interactive session."));

    // A window less than 4 pixels high has no room for the logo.
    SetWindowPos(window, nullptr, 0, 0, 640, 3, SWP_NOMOVE);
    calls = paint();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const WinApiStandIn_GdiCall& call) { return call.function == "StretchDIBits"; }),
              0);
}

TEST_F(DockedViewportTest, AClickStartsDockedRenderingOnlyWithinFiveSeconds) {
    click({100, 100}, 5001);
    EXPECT_EQ(mRenderer->getInteractive().handler, nullptr);
    click({100, 100}, 4999);
    ASSERT_NE(mRenderer->getInteractive().handler, nullptr);
    ASSERT_NE(mRenderer->getFbWindow(), nullptr);
    EXPECT_EQ(mRenderer->getFbWindow()->getType(), 3);
    EXPECT_TRUE(mRenderer->getSettings().getProperty(SettingId::INTERACTIVE_DOCKED_VFB).asBool());

    // A resize restarts the render at the window's size divided by 399 and fitted to the 4:3 output.
    mRenderer->getSettings().setProperty(DIVIDER, 2.f);
    SetWindowPos(window, nullptr, 0, 0, 800, 500, SWP_NOMOVE);
    pumpMainThread();
    pumpMainThread();
    EXPECT_EQ(mRenderer->getInteractive().params.imageWidth, 333);
    EXPECT_EQ(mRenderer->getInteractive().params.imageHeight, 250);
    endActiveRender();
}

TEST_F(DockedViewportTest, PicksOfferTheFocusWhenTheHitCarriesADistance) {
    // At divider 2 a 320 x 240 frame buffer fills the 640 x 480 window: its centre pixel lies under the centre.
    mRenderer->getSettings().setProperty(DIVIDER, 2.f);
    ownTheViewport({320, 240});
    int object = 0;
    PickHit perspective;
    perspective.node = OpaqueHandle::of(&object);
    perspective.distance = 3.5f;
    mRenderer->getCore()->getFrameBuffer()->setPickHit({160, 120}, perspective);
    PickHit orthographic;
    orthographic.node = OpaqueHandle::of(&object);
    mRenderer->getCore()->getFrameBuffer()->setPickHit({10, 10}, orthographic);

    EXPECT_THAT(rightClick({320, 240}), ElementsAre(L"Set focus to this point", L"Copy to clipboard", L"Copy to max",
                                                    L"Stop", L"Restart"));
    EXPECT_THAT(rightClick({21, 21}), ElementsAre(L"Setting focus requires perspective camera", L"Copy to clipboard",
                                                  L"Copy to max", L"Stop", L"Restart"));
    // No hit: only the fixed items.
    EXPECT_THAT(rightClick({400, 400}), ElementsAre(L"Copy to clipboard", L"Copy to max", L"Stop", L"Restart"));
    EXPECT_TRUE(MaxStandIn::viewMenusShown().empty());

    // The "Switch viewport" corner and a viewport without an owner open 3ds Max's viewport menu instead.
    EXPECT_TRUE(rightClick({600, 10}).empty());
    docked->endRender();
    EXPECT_TRUE(rightClick({320, 240}).empty());
    ASSERT_EQ(MaxStandIn::viewMenusShown().size(), 2u);
    EXPECT_EQ(MaxStandIn::viewMenusShown()[1].second.x, 320);
}

TEST_F(DockedViewportTest, KeysFocusImageAndCounterWithAnOwner) {
    mRenderer->getSettings().setProperty(DIVIDER, 1.f);
    ownTheViewport({640, 480});
    // A press takes the focus, which turns 3ds Max's shortcuts off until the focus goes.
    WinApiStandIn_mouse(window, WM_LBUTTONDOWN, 50, 60, MK_LBUTTON);
    EXPECT_FALSE(GetCOREInterface()->AreAcceleratorsEnabled());
    SendMessageW(window, WM_KEYDOWN, 'V', 0);
    ASSERT_EQ(MaxStandIn::viewMenusShown().size(), 1u);
    EXPECT_EQ(MaxStandIn::viewMenusShown()[0].first, window);
    EXPECT_EQ(MaxStandIn::viewMenusShown()[0].second.x, 50);
    EXPECT_EQ(MaxStandIn::viewMenusShown()[0].second.y, 60);
    SendMessageW(window, WM_KEYDOWN, 'C', 0);
    expectOneCopyShown(640, 480);
    SendMessageW(window, WM_KEYDOWN, 'X', 0);
    EXPECT_EQ(TheManager->displays().size(), 1u);
    EXPECT_EQ(MaxStandIn::viewMenusShown().size(), 1u);
    SetFocus(parent);
    EXPECT_TRUE(GetCOREInterface()->AreAcceleratorsEnabled());

    // The frame buffer fits the window: the image is drawn over all of it, with the counter in red when asked for.
    mRenderer->getSettings().setProperty(SettingId::INTERACTIVE_SHOW_FPS, true);
    const std::vector<WinApiStandIn_GdiCall> calls = paint();
    EXPECT_NE(drawn(calls, "StretchDIBits", RECT{0, 0, 640, 480}), nullptr);
    const WinApiStandIn_GdiCall* counter = drawn(calls, "DrawTextW", RECT{0, 0, 640, 480});
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->text.starts_with(L"FPS: ")) << std::string(counter->text.begin(), counter->text.end());
    EXPECT_EQ(counter->colour, COLORREF(0x0000FF));

    // A frame buffer smaller than the window's render size in both directions waits for the render.
    mRenderer->getCore()->getFrameBuffer()->resize({100, 100});
    EXPECT_EQ(drawn(paint(), "DrawTextW", RECT{0, 192, 640, 480})->text, L"[waiting for render/resize]");
}

} // namespace
} // namespace Tulmar::Vantor
