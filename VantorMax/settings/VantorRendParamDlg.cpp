/*
 * Keeps the renderer's rollouts on the Render Setup tab pages while one parameter dialog lives. A
 * rollout handed in becomes a panel in the rollup window of its tab, and the dialog then holds the
 * rollout and the panel's window together under the rollout id. That id is also the position of
 * the rollout's character in a stored string of open states, which is read when a panel is made
 * and written when it is removed. The pages come from the shared tab object, so nothing can be
 * placed before that object has added them.
 */
#include "VantorMax/settings/VantorRendParamDlg.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/TabManager.h"
#include "VantorMax/settings/VantorTabDialogObject.h"
#include "VantorMax/settings/dialogRollouts/IMaxDialog.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"
#include "tulmar/thread/Timer.h"

namespace Tulmar::Vantor {

namespace {

/// The sticky rollouts: no title bar, never rolled up.
constexpr DWORD STICKY_PANEL = DONTAUTOCLOSE | ROLLUP_NOBORDER;

/// The open state of every rollout id, '1' open; a missing or short string is replaced by the first-start states
/// (development, the two GI caches and distributed rendering rolled up) and stored at once.
String openStates() {
    // The reference points into the environment's UI states, so assigning to it below changes what
    // gets written to the settings file, while callers receive a copy.
    MaxEnvironment& environment = *MaxEnvironment::instance();
    String& states = environment.getUiStates()[UiStateId::RENDER_ROLLUP_STATUS];
    if (states.size() < TabManager::ROLLOUT_COUNT) {
        // The string must reach ROLLOUT_COUNT characters because callers index it by rollout id
        // without a further check. With the list below, id 6 starts as '1' and id 7 as '0'.
        std::u16string fresh(size_t(TabManager::ROLLOUT_COUNT), u'1');
        for (const size_t closed : {7, 8, 9, 18}) {
            fresh[closed] = u'0';
        }
        states = String(fresh);
        environment.writeSystemSettingsFile();
    }
    return states;
}

TimeValue now() {
    return GetCOREInterface()->GetTime();
}

} // namespace

VantorRendParamDlg::VantorRendParamDlg(VantorMax& renderer, IRendParams* const params, const bool progress)
    : mRenderer(renderer)
    , mParams(params) {
    if (!progress) {
        mTabManager = std::make_unique<TabManager>(renderer, *this);
    }
}

VantorRendParamDlg::~VantorRendParamDlg() {
    // Each call erases the entry it finds, so asking for the first id again empties the map
    // without keeping an iterator across the erase. This has to run before the pages are
    // forgotten, because storing the open state and deleting the panel need the page's rollup
    // window.
    while (!mRollouts.empty()) {
        removeRollout(mRollouts.begin()->first);
    }
    if (mTabManager != nullptr) {
        mTabManager.reset();
        // 3ds Max deletes the pages once their dialog is gone.
        VantorTabDialogObject::instance().forgetPages();
    }
    // Stands outside the condition because a progress dialog must be forgotten as well.
    mRenderer.forgetParamDialog(this);
}

IRollupWindow* VantorRendParamDlg::rollupOf(const int tabIndex) const {
    if (tabIndex < SCENE_TAB || tabIndex > SYSTEM_TAB) {
        TULMAR_STOP();
    }
    const ITabPage* const page = VantorTabDialogObject::instance().page(tabIndex);
    // Null means the pages are not there, and the callers then skip the work on the panel.
    return page != nullptr ? page->GetRollupWindow() : nullptr;
}

void VantorRendParamDlg::addRollout(std::unique_ptr<IRollout> rollout) {
    const Timer timer;
    // The Scene page stands for all four, since the tab object adds and forgets them together.
    if (VantorTabDialogObject::instance().page(SCENE_TAB) == nullptr) {
        return;
    }
    IRollupWindow* const rollup = rollupOf(rollout->tabIndex());
    if (rollup == nullptr) {
        return;
    }
    rollout->setTooltipsEnabled(mRenderer.getSettings().getProperty(SystemSettingId::TOOLTIPS_ENABLE).asBool());
    const int id = rollout->rolloutId();
    const String states = openStates();
    DWORD flags = 0;
    // Stickiness is tested first, so a sticky rollout opens even if its stored character is '0'.
    if ((rollout->flags() & IRollout::STICKY) != 0) {
        flags = STICKY_PANEL;
    } else if (states[id] != u'1') {
        flags = APPENDROLL_CLOSED;
    }
    const std::wstring title = rollout->title().toWide();
    // The panel receives the raw pointer while this function still owns the rollout. Moving the
    // unique_ptr into the map later leaves the object at the same address, so the pointer held by
    // the panel stays valid.
    const int index = rollup->AppendRollup(IRollout::pluginModule(), MAKEINTRESOURCEW(rollout->templateId()),
                                           IRollout::dialogProc, title.c_str(), LPARAM(rollout.get()), flags, 0);
    // Only a template missing from the module leaves the panel unmade; the rollout goes with it.
    if (index < 0) {
        return;
    }
    // Taken before the move, after which the parameter is null.
    IRollout& added = *rollout;
    mRollouts[id] = {std::move(rollout), rollup->GetPanelDlg(index)};
    rollup->UpdateLayout();
    added.requestEnabledUpdate();
    if (isDevelopmentEnviro()) {
        DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::VantorRendParamDlg::addRollout",
                                    u"settings/VantorRendParamDlg", 228,
                                    u"Creating panel " + added.title() + u" took " +
                                        String::fromInt(timer.elapsedMs()) + u"ms");
    }
}

void VantorRendParamDlg::removeRollout(const int rolloutId) {
    const auto found = mRollouts.find(rolloutId);
    if (found == mRollouts.end()) {
        return;
    }
    IRollupWindow* const rollup = rollupOf(found->second.first->tabIndex());
    // An index of -1 stands for a missing page or panel. Saving and deleting are then skipped, but
    // the rollout still leaves the map.
    const int index = rollup != nullptr ? rollup->GetPanelIndex(found->second.second) : -1;
    if (index >= 0) {
        MaxEnvironment& environment = *MaxEnvironment::instance();
        // Only this rollout's character changes: closing id 3 turns the fourth character to '0'
        // and keeps the rest.
        std::u16string states = openStates().units();
        states[size_t(rolloutId)] = rollup->IsPanelOpen(index) ? u'1' : u'0';
        environment.getUiStates()[UiStateId::RENDER_ROLLUP_STATUS] = String(states);
        environment.writeSystemSettingsFile();
        // The panel goes before the rollout is erased, because its dialog procedure was given a
        // pointer to that rollout.
        rollup->DeleteRollup(index, 1);
    }
    mRollouts.erase(found);
    if (rollup != nullptr) {
        rollup->UpdateLayout();
    }
}

void VantorRendParamDlg::setRolloutOpen(const int rolloutId, const bool open) {
    const auto found = mRollouts.find(rolloutId);
    if (found == mRollouts.end()) {
        return;
    }
    if (IRollupWindow* const rollup = rollupOf(found->second.first->tabIndex())) {
        rollup->SetPanelOpen(rollup->GetPanelIndex(found->second.second), open, TRUE);
    }
}

void VantorRendParamDlg::selectTab(const int tabIndex) {
    const ITabPage* const scene = VantorTabDialogObject::instance().page(SCENE_TAB);
    // Unlike rollupOf, this takes 3ds Max's own tabs 0 and 1 too, and an index outside the table
    // is ignored instead of stopping.
    if (scene == nullptr || tabIndex < 0 || tabIndex >= int(VantorTabDialogObject::TABS.size())) {
        return;
    }
    ITabbedDialog* const dialog = scene->GetTabbedDialog();
    // Pages are matched by id, since a page's position in the window need not equal its tab index.
    for (int i = 0; i < dialog->GetNbPages(); ++i) {
        if (dialog->GetPage(i)->GetPageID() == VantorTabDialogObject::TABS[size_t(tabIndex)].id) {
            dialog->SetCurrentPage(i);
            return;
        }
    }
}

void VantorRendParamDlg::setTooltipsEnabled(const bool enabled) {
    for (auto& [id, entry] : mRollouts) {
        entry.first->setTooltipsEnabled(enabled);
    }
}

IRollout* VantorRendParamDlg::rollout(const int rolloutId) const {
    const auto found = mRollouts.find(rolloutId);
    return found != mRollouts.end() ? found->second.first.get() : nullptr;
}

void VantorRendParamDlg::onPropertyChanged(const i32 property) {
    for (auto& [id, entry] : mRollouts) {
        IRollout& rollout = *entry.first;
        if (IWidget* const widget = rollout.widgetOf(property)) {
            widget->update(mRenderer.getSettings(), now());
            return;
        }
        // One dialog that binds the property is enough, so a rollout is asked for an update at
        // most once per change.
        for (const IMaxDialog* const dialog : rollout.dependentDialogs()) {
            if (dialog->bindsProperty(property)) {
                rollout.requestEnabledUpdate();
                break;
            }
        }
    }
}

void VantorRendParamDlg::updateAllRollouts() {
    for (auto& [id, entry] : mRollouts) {
        entry.first->refresh();
    }
}

void VantorRendParamDlg::updateVisibility() {
    if (mTabManager != nullptr) {
        mTabManager->updateVisibility();
    }
}

} // namespace Tulmar::Vantor
