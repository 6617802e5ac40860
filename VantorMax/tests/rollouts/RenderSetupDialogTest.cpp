/*
 * Checks how the renderer's parameter dialog fills the Render Setup window: which pages and
 * rollouts it adds, which of them are open, and which tab comes up first. Stored UI states and
 * settings are read when the window is built, so most tests set them before openWindow(). The open
 * states and the tab survive closing in the UI states. In a window that is already open,
 * updateVisibility() brings the rollouts in line with the settings. The last test follows a change
 * in the window into an interactive render.
 */
#include "VantorMax/tests/rollouts/RenderSetupFixture.h"

#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/ReferenceManager.h"
#include "VantorMax/maxApi/VantorRenderHost.h"

#include "tulmar/thread/Clock.h"
#include "tulmar/thread/MainThread.h"

#include <gmock/gmock.h>

#include <array>
#include <tuple>

namespace Tulmar::Vantor::RenderSetupTest {
namespace {

using testing::ElementsAre;

constexpr i32 RENDER_ENGINE = 120;
constexpr i32 PRIMARY_SOLVER = 102;
constexpr i32 SECONDARY_SOLVER = 103;
constexpr i32 CAUSTICS = 945;

class RenderSetupDialogTest : public RenderSetupFixture {};

/// A plug-in's tab as 3ds Max offers it.
class OfferedTab final : public ITabDialogPluginTab {
public:
    OfferedTab(const SClass_ID superClass, const Class_ID id)
        : mSuperClass(superClass)
        , mId(id) {}
    Class_ID GetClassID() override { return mId; }
    SClass_ID GetSuperClassID() override { return mSuperClass; }

private:
    // These two ids are what a case below varies to get a different answer.
    SClass_ID mSuperClass;
    Class_ID mId;
};

TEST_F(RenderSetupDialogTest, TheRendererAddsItsFourPagesAfterMaxsOwnAndRefusesTheAdvancedLightingTabs) {
    openWindow();
    const ITabbedDialog& window = *MaxStandIn::renderSetupDialog();
    // TABS lists 3ds Max's own pages as well as the renderer's, in page order, so one index serves
    // both the window and the table.
    ASSERT_EQ(window.GetNbPages(), 6);
    for (int i = 0; i < 6; ++i) {
        const ITabPage& page = *window.GetPage(i);
        EXPECT_EQ(String(page.GetName()), String(VantorTabDialogObject::TABS[size_t(i)].name));
        EXPECT_EQ(page.GetPageID(), VantorTabDialogObject::TABS[size_t(i)].id);
        // Pages before SCENE_TAB belong to 3ds Max, so the size and the reference target are
        // checked only from there on.
        if (i >= SCENE_TAB) {
            EXPECT_EQ(std::tuple(page.width, page.bottomMargin, page.pageHeight), std::tuple(222, 0, 50));
            EXPECT_EQ(page.GetPlugin()->GetReferenceTarget(), renderer);
        }
    }

    struct Case {
        SClass_ID superClass;
        Class_ID id;
        int answer;
    };
    // An answer of 0 turns the tab away. Superclass 0x1170 gets it with either class id, while
    // under 0x1180 only the one listed id does: with 67 instead of 66 at its end the answer is 2.
    // The renderer superclass also gets 2.
    const Case cases[] = {
        {0x1170, Class_ID(1, 2), 0},
        {0x1170, Class_ID(0x4fa95e9b, 0x09a26e66), 0},
        {0x1180, Class_ID(0x4fa95e9b, 0x09a26e66), 0},
        {0x1180, Class_ID(0x4fa95e9b, 0x09a26e67), 2},
        {RENDERER_CLASS_ID, Class_ID(1, 2), 2},
    };
    for (const Case& c : cases) {
        OfferedTab tab(c.superClass, c.id);
        EXPECT_EQ(VantorTabDialogObject::instance().AcceptTab(nullptr, &tab), c.answer) << std::hex << c.superClass;
    }
}

TEST_F(RenderSetupDialogTest, AFirstStartStoresTheOpenStatesAndRollsUpTheRolloutsThatStartClosed) {
    // The fixture erased this state, and only an empty one counts as a first start.
    ASSERT_TRUE(uiState(UiStateId::RENDER_ROLLUP_STATUS).isEmpty());
    const VantorRendParamDlg& dialog = openWindow();
    // One character for each rollout id from 0 to 19, with 1 for open. The zeros stand at 7, 8, 9
    // and 18, so ids without a rollout in this window, here 7 and 9, keep their place.
    EXPECT_EQ(uiState(UiStateId::RENDER_ROLLUP_STATUS), String(u"11111110001111111101"));
    EXPECT_THAT(presentIds(dialog), ElementsAre(0, 1, 2, 3, 4, 5, 6, 8, 16, 17, 18, 19))
        << "path tracing with the UHD cache: the cache rollout in the secondary slot, no development rollout";
    for (const auto& [id, entry] : dialog.rollouts()) {
        // Ids 7 and 9 are stored as closed too, but they have no panel and do not come up in this
        // loop.
        EXPECT_EQ(isOpen(dialog, id), id != 8 && id != 18) << id;
    }
    // The System tab lists System Settings, Frame Buffer, About, then Distributed Rendering.
    IRollupWindow& system = rollupOf(SYSTEM_TAB);
    ASSERT_EQ(system.GetNumPanels(), 4);
    EXPECT_EQ(system.GetPanelTitle(0), MSTR(L"System Settings"));
    // Only the beginning is compared, so the rest of the title may change freely.
    EXPECT_TRUE(String(system.GetPanelTitle(2).data()).startsWith(u"About"));
    EXPECT_EQ(system.GetPanelTitle(3), MSTR(L"Distributed Rendering"));
}

TEST_F(RenderSetupDialogTest, TheStickyRolloutsStayOpenWithoutATitleBarWhateverTheStoredStates) {
    // Twenty zeros ask for every rollout to start closed, the sticky ones included.
    uiState(UiStateId::RENDER_ROLLUP_STATUS) = String(20, u'0');
    const VantorRendParamDlg& dialog = openWindow();
    for (const auto& [id, entry] : dialog.rollouts()) {
        const bool sticky = id == 5 || id == 16;
        EXPECT_EQ(isOpen(dialog, id), sticky) << id;
        if (sticky) {
            IRollupWindow& rollup = rollupOf(TabManager::row(id).tab);
            // Tried on the rollup window itself, so the refusal does not depend on the dialog's
            // own functions.
            rollup.SetPanelOpen(panelOf(dialog, id), FALSE, FALSE);
            EXPECT_TRUE(isOpen(dialog, id)) << "a sticky panel refuses to roll up";
        }
    }
}

TEST_F(RenderSetupDialogTest, OpenStatesAndTheLastTabComeBackAtTheNextOpening) {
    VantorRendParamDlg& first = openWindow();
    first.setRolloutOpen(17, false);
    first.selectTab(CAMERA_TAB);
    // This deletes the dialog, so the reference named first must not be used any more.
    closeWindow();
    // Compared with a first start only the character for id 17 has changed, from 1 to 0.
    EXPECT_EQ(uiState(UiStateId::RENDER_ROLLUP_STATUS), String(u"11111110001111111001"));
    // The tab is stored by its name, not by its index or page id.
    EXPECT_EQ(uiState(UiStateId::OPEN_RENDER_SETTINGS_TAB), String(u"Camera"));
    EXPECT_EQ(renderer->getParamDialog(), nullptr) << "the renderer forgets the deleted dialog";

    const VantorRendParamDlg& second = openWindow();
    EXPECT_FALSE(isOpen(second, 17));
    EXPECT_EQ(MaxStandIn::renderSetupDialog()->GetCurrentPage()->GetPageID(),
              VantorTabDialogObject::TABS[CAMERA_TAB].id);
    closeWindow();

    // The name is compared without regard to case; one that names no tab leaves the first page current.
    for (const auto& [stored, current] : {std::pair(u"common", 0), std::pair(u"ELEMENTS", 1),
                                          std::pair(u"Nowhere", 0)}) {
        // The name is read at opening, so it has to be in place before. "common" and "Nowhere"
        // both end at page 0, so it is "ELEMENTS" with page 1 that shows that case does not
        // matter.
        uiState(UiStateId::OPEN_RENDER_SETTINGS_TAB) = String(stored);
        openWindow();
        EXPECT_EQ(MaxStandIn::renderSetupDialog()->GetCurrentPage()->GetPageID(),
                  VantorTabDialogObject::TABS[size_t(current)].id)
            << String(stored).asUtf8();
        closeWindow();
    }
}

TEST_F(RenderSetupDialogTest, TheDevelopmentRolloutFollowsDevelEnable) {
    for (const bool devel : {false, true}) {
        // Each value gets a window of its own, so the check covers what is built at opening.
        store().setProperty(SystemSettingId::DEVEL_ENABLE, devel);
        const VantorRendParamDlg& dialog = openWindow();
        EXPECT_EQ(dialog.rollout(7) != nullptr, devel);
        closeWindow();
    }
}

TEST_F(RenderSetupDialogTest, TheRendererKeepsOneDialogAndAProgressDialogOrOneWithoutPagesHasNoRollouts) {
    RendParamDlg* const current = renderer->CreateParamDialog(nullptr, FALSE);
    // The second call returns the same object, so the single DeleteThis below is enough for both.
    EXPECT_EQ(renderer->CreateParamDialog(nullptr, FALSE), current);
    EXPECT_TRUE(static_cast<VantorRendParamDlg*>(current)->rollouts().empty())
        << "outside the Render Setup window nothing is appended";
    ASSERT_NE(static_cast<VantorRendParamDlg*>(current)->tabManager(), nullptr);

    RendParamDlg* const progress = renderer->CreateParamDialog(nullptr, TRUE);
    EXPECT_NE(progress, current);
    EXPECT_EQ(static_cast<VantorRendParamDlg*>(progress)->tabManager(), nullptr);
    EXPECT_EQ(renderer->getParamDialog(), current) << "a progress dialog is not kept";
    // The renderer holds no pointer to the progress dialog, so it is deleted here. Deleting the
    // current one must also clear the renderer's pointer.
    progress->DeleteThis();
    current->DeleteThis();
    EXPECT_EQ(renderer->getParamDialog(), nullptr);
}

TEST_F(RenderSetupDialogTest, TheEngineAndTheSolversDecideWhichPerformanceRolloutsExist) {
    // The present list holds the rollout ids from 8 to 15 that must exist. The slots hold the id
    // shown in each role, or -1 for none.
    struct Case {
        i32 engine;
        i32 primary;
        i32 secondary;
        bool devel;
        bool caustics;
        std::vector<int> present;
        std::tuple<int, int, int> slots; // primary, secondary, engine
    };
    // With engine 2, solvers 1 and 4 put rollout 8 in the secondary slot, and solvers 4 and 1 put
    // it in the primary one. Solver 3 in both roles gives 13 once, as primary, and primary solver
    // 2 leaves the secondary slot empty even with solver 4 there. Engines 3, 4 and 5 show 12, 14
    // and 11 whatever the solvers, and engine 0 shows none. Rollout 15 needs devel and caustics
    // together, and does not appear with engine 3.
    const std::vector<Case> cases{
        {2, 1, 4, false, false, {8}, {-1, 8, -1}},
        {2, 1, 1, false, false, {}, {-1, -1, -1}},
        {2, 3, 3, false, false, {13}, {13, -1, -1}},
        {2, 3, 5, false, false, {9, 13}, {13, 9, -1}},
        {2, 4, 1, false, false, {8}, {8, -1, -1}},
        {2, 2, 4, false, false, {10}, {10, -1, -1}},
        {2, 1, 4, true, true, {8, 15}, {-1, 8, -1}},
        {2, 1, 4, false, true, {8}, {-1, 8, -1}},
        {3, 4, 4, true, true, {12}, {-1, -1, 12}},
        {4, 1, 4, false, false, {14}, {-1, -1, 14}},
        {5, 1, 4, false, false, {11}, {-1, -1, 11}},
        {0, 1, 4, false, false, {}, {-1, -1, -1}},
    };
    // One window serves all cases, so a case also has to remove what the one before it showed.
    // That is why all five settings are written each time.
    VantorRendParamDlg& dialog = openWindow();
    const TabManager& tabs = *dialog.tabManager();
    for (const Case& c : cases) {
        store().setProperty(SystemSettingId::DEVEL_ENABLE, c.devel);
        store().setProperty(CAUSTICS, c.caustics);
        store().setProperty(RENDER_ENGINE, c.engine);
        store().setProperty(PRIMARY_SOLVER, c.primary);
        store().setProperty(SECONDARY_SOLVER, c.secondary);
        dialog.updateVisibility();
        std::vector<int> present;
        // Counting upwards gives the ascending order in which the cases list their ids.
        for (int id = 8; id <= 15; ++id) {
            if (dialog.rollout(id) != nullptr) {
                present.push_back(id);
            }
        }
        const std::string label = std::to_string(c.engine) + "/" + std::to_string(c.primary) + "/" +
                                  std::to_string(c.secondary);
        EXPECT_EQ(present, c.present) << label;
        EXPECT_EQ(std::tuple(tabs.primarySolverRollout(), tabs.secondarySolverRollout(), tabs.engineRollout()),
                  c.slots)
            << label;
    }
}

TEST_F(RenderSetupDialogTest, InteractiveTrackingTakesTheCommonSwitchesFromTheOpenWindowAndCommitsThem) {
    // Time moves only when the loop below advances it, so the wait does not depend on the
    // machine's speed.
    ManualClock clock;
    Interface* const ip = GetCOREInterface();
    // Gives the switch a known start before the window opens and takes it over.
    ip->SetRendHidden(FALSE);
    openWindow();
    // The order is hidden geometry, atmosphere, displacement. The first is 0 because it was just
    // switched off.
    EXPECT_EQ(openRenderSetupSwitches(), (std::array<i32, 3>{0, ip->GetRendAtmosphere() ? 1 : 0,
                                                             ip->GetRendDisplacement() ? 1 : 0}));
    store().setProperty(SettingId::INTERACTIVE, Property(true));
    VantorRenderHost host(*renderer);
    ReferenceManager::Arguments arguments;
    arguments.sceneRoot = ip->GetRootNode();
    arguments.settingsBlock = &block();
    arguments.settings = &store();
    arguments.core = renderer->getCore().get();
    arguments.renderer = renderer;
    arguments.host = &host;
    ReferenceManager* const references = new ReferenceManager(arguments);
    references->beginPass();

    // Ticking "Render Hidden Geometry" changes nothing in 3ds Max's settings until the window commits, yet it is a
    // change of what the render shows.
    const HWND panel = MaxStandIn::renderSetupDialog()->GetPage(0)->GetRollupWindow()->GetPanelDlg(0);
    // BM_SETCHECK changes the box without sending a click notification, so the change can only be
    // found by looking at the box.
    SendDlgItemMessageW(panel, 1316, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_FALSE(ip->GetRendHidden());
    // Small steps with a pump after each give jobs their turn when they fall due, including those
    // posted by an earlier job.
    for (i32 ms = 0; ms < 300; ++ms) {
        clock.advanceMs(1);
        pumpMainThread();
    }
    EXPECT_TRUE(references->fullReparse);
    EXPECT_TRUE(ip->GetRendHidden()) << "the tracker commits the window";

    references->endRender();
    store().setProperty(SettingId::INTERACTIVE, Property(false));
    closeWindow();
    EXPECT_FALSE(openRenderSetupSwitches()) << "no window";
    // The commit above switched this host setting on, and later tests share the host.
    ip->SetRendHidden(FALSE);
}

} // namespace
} // namespace Tulmar::Vantor::RenderSetupTest
