/*
 * Compares the static rollout table and the solver mapping with what a real dialog's tab manager
 * hands out. The first test creates one rollout for each row and checks that it reports the row's
 * values. The second pins the mapping and the exceptions for ids outside the tables.
 */
#include "VantorMax/settings/TabManager.h"
#include "VantorMax/settings/VantorRendParamDlg.h"
#include "VantorMax/tests/settings/SettingsFixture.h"

#include "tulmar/core/Exception.h"

#include <gmock/gmock.h>

#include <tuple>

namespace Tulmar::Vantor {
namespace {

using TabManagerTest = SettingsTest::SettingsFixture;

TEST_F(TabManagerTest, EveryRowMakesARolloutOfItsRowOnARenderSetupTab) {
    VantorRendParamDlg dialog(*renderer, nullptr, false);
    TabManager& tabs = *dialog.tabManager();
    std::vector<int> sticky;
    std::vector<int> notExported;
    for (int id = 0; id < TabManager::ROLLOUT_COUNT; ++id) {
        const RolloutRow& row = TabManager::row(id);
        EXPECT_EQ(row.id, id) << "the id is the place in the open-state string";
        const std::unique_ptr<IRollout> rollout = tabs.createRollout(id);
        // Asserted, not expected, because the lines below dereference the rollout.
        ASSERT_NE(rollout, nullptr);
        EXPECT_EQ(std::tuple(rollout->rolloutId(), rollout->templateId(), rollout->tabIndex(), rollout->flags()),
                  std::tuple(id, row.templateId, row.tab, row.flags));
        EXPECT_EQ(rollout->title(), String(row.title));
        EXPECT_GE(row.tab, SCENE_TAB);
        EXPECT_LE(row.tab, SYSTEM_TAB);
        if ((row.flags & IRollout::STICKY) != 0) {
            sticky.push_back(id);
        }
        if ((row.flags & IRollout::NOT_EXPORTED) != 0) {
            notExported.push_back(id);
        }
    }
    // The ids were gathered in ascending order and are compared in order, so a new sticky row
    // needs its id here.
    EXPECT_THAT(sticky, testing::ElementsAre(5, 16));
    EXPECT_THAT(notExported, testing::ElementsAre(10, 11, 12, 13, 14)) << "the solver and engine rollouts";
    EXPECT_EQ(TabManager::row(17).title, std::u16string_view(u"Frame Buffer"));
}

TEST_F(TabManagerTest, SolversMapToTheirRolloutsAndIdsOutsideTheTablesAreInternalErrors) {
    // The index is the solver number: solver 2 gives rollout 10, while 0 and 1 give -1, a regular
    // answer and no error.
    const std::vector<int> rollouts{-1, -1, 10, 13, 8, 9};
    for (int solver = 0; solver < int(rollouts.size()); ++solver) {
        EXPECT_EQ(TabManager::solverRolloutId(solver), rollouts[size_t(solver)]) << solver;
    }
    VantorRendParamDlg dialog(*renderer, nullptr, false);
    TabManager& tabs = *dialog.tabManager();
    EXPECT_THROW(TabManager::solverRolloutId(6), StopException);
    EXPECT_THROW(TabManager::solverRolloutId(-1), StopException);
    // 20 must stay beyond the last row; raise it when rows are added up to that id.
    EXPECT_THROW(tabs.createRollout(20), StopException);
    EXPECT_THROW(TabManager::row(-1), StopException);
}

} // namespace
} // namespace Tulmar::Vantor
