#pragma once

#include "VantorMax/settings/dialogRollouts/IRollout.h"

#include "max.h"

#include <map>
#include <memory>
#include <utility>

namespace Tulmar::Vantor {

class TabManager;
class VantorMax;

/// The renderer's page in the Render Setup window: it owns the rollouts the `TabManager` decides on, places them on
/// the renderer's tab pages, keeps their open states across sessions and routes property changes to them. Every
/// control writes its property at once, so accepting and rejecting do nothing. Main thread only.
class VantorRendParamDlg final : public RendParamDlg {
public:
    /// A progress dialog has no `TabManager` and so no rollouts.
    VantorRendParamDlg(VantorMax& renderer, IRendParams* params, bool progress);
    ~VantorRendParamDlg() override;

    void AcceptParams() override {}
    void RejectParams() override {}
    void DeleteThis() override { delete this; }

    /// The widget bound to the id updates, and no further rollout hears of it; rollouts whose dependent dialogs bind
    /// the id update their enable states.
    void onPropertyChanged(i32 property);
    void updateAllRollouts();
    void updateVisibility();

    /// Takes the rollout and appends it to its tab's page; without Render Setup pages the rollout is dropped.
    void addRollout(std::unique_ptr<IRollout> rollout);
    /// Saves the open state, then deletes the panel and the rollout.
    void removeRollout(int rolloutId);
    void setRolloutOpen(int rolloutId, bool open);
    /// Makes the tab of that tab index the current page.
    void selectTab(int tabIndex);
    void setTooltipsEnabled(bool enabled);

    /// Null when the rollout is not present.
    IRollout* rollout(int rolloutId) const;
    /// The present rollouts by id.
    const std::map<int, std::pair<std::unique_ptr<IRollout>, HWND>>& rollouts() const { return mRollouts; }
    /// Null for a progress dialog.
    TabManager* tabManager() const { return mTabManager.get(); }
    VantorMax& renderer() const { return mRenderer; }

private:
    /// The page's rollup window of a rollout tab; an index other than 2 to 5 is an internal error.
    IRollupWindow* rollupOf(int tabIndex) const;

    VantorMax& mRenderer;
    IRendParams* mParams;
    std::map<int, std::pair<std::unique_ptr<IRollout>, HWND>> mRollouts;
    std::unique_ptr<TabManager> mTabManager;
};

} // namespace Tulmar::Vantor
