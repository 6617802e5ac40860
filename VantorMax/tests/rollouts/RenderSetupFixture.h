#pragma once

#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/settings/TabManager.h"
#include "VantorMax/settings/VantorRendParamDlg.h"
#include "VantorMax/settings/VantorTabDialogObject.h"
#include "VantorMax/tests/settings/SettingsFixture.h"

#include "VantorMaxShared/ClassDesc.h"
#include "tulmar/win/Module.h"

#include <vector>

namespace Tulmar::Vantor::RenderSetupTest {

/// The renderer as 3ds Max's production renderer, its panels made from the renderer's resource script, and the
/// Render Setup window of the host, opened and closed by the tests.
class RenderSetupFixture : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        mModule = moduleInstance;
        moduleInstance = WinApi::getMyModuleHandle();
        InitCustomControls(moduleInstance);
        // The states of an earlier test stay in the plug-in environment; every test starts as a first start.
        MaxEnvironment::instance()->getUiStates().erase(UiStateId::RENDER_ROLLUP_STATUS);
        MaxEnvironment::instance()->getUiStates().erase(UiStateId::OPEN_RENDER_SETTINGS_TAB);
    }

    void TearDown() override {
        GetCOREInterface()->CloseRenderDialog();
        moduleInstance = mModule;
        SettingsFixture::TearDown();
    }

    VantorRendParamDlg& openWindow() {
        GetCOREInterface()->OpenRenderDialog();
        return *static_cast<VantorRendParamDlg*>(MaxStandIn::renderSetupParamDialog());
    }
    void closeWindow() { GetCOREInterface()->CloseRenderDialog(); }

    static IRollupWindow& rollupOf(const int tab) {
        return *VantorTabDialogObject::instance().page(tab)->GetRollupWindow();
    }
    /// The panel index of a present rollout on its page.
    static int panelOf(const VantorRendParamDlg& dialog, const int rolloutId) {
        return rollupOf(TabManager::row(rolloutId).tab).GetPanelIndex(dialog.rollouts().at(rolloutId).second);
    }
    static bool isOpen(const VantorRendParamDlg& dialog, const int rolloutId) {
        return rollupOf(TabManager::row(rolloutId).tab).IsPanelOpen(panelOf(dialog, rolloutId));
    }
    static std::vector<int> presentIds(const VantorRendParamDlg& dialog) {
        std::vector<int> ids;
        for (const auto& [id, entry] : dialog.rollouts()) {
            ids.push_back(id);
        }
        return ids;
    }
    static String& uiState(const i32 id) { return MaxEnvironment::instance()->getUiStates()[id]; }

private:
    HINSTANCE mModule = nullptr;
};

} // namespace Tulmar::Vantor::RenderSetupTest
