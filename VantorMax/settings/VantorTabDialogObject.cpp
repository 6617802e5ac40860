/*
 * Connects the renderer to the tabbed Render Setup window through one shared object. The window's
 * callbacks add the renderer's pages, filter foreign tabs, and restore or store the name of the
 * active tab in the UI states. The page pointers gathered here are what the parameter dialog uses
 * to place its rollouts, until it tells this object to forget them. The open window is remembered
 * as well, so that three check boxes can be read straight from its panels.
 */
#include "VantorMax/settings/VantorTabDialogObject.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/RendererServices.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

// Offset between a tab index and its slot in the page array: tab 2 is slot 0 and tab 5 is slot 3.
constexpr int FIRST_OWN_TAB = 2;
/// The advanced-lighting (radiosity) plug-ins' super class, whose tab has no use with this renderer.
constexpr SClass_ID RADIOSITY_SUPER_CLASS = 0x1170;
const Class_ID REFUSED_TAB(0x4fa95e9b, 0x09a26e66);

int pageIndexOf(const ITabbedDialog& dialog, const Class_ID& id) {
    for (int i = 0; i < dialog.GetNbPages(); ++i) {
        if (dialog.GetPage(i)->GetPageID() == id) {
            return i;
        }
    }
    return -1;
}

} // namespace

// The order fixes the tab indices, with the renderer's own tabs starting at FIRST_OWN_TAB. The
// names are also what the settings file stores for the last tab, so a renamed entry no longer
// matches a name saved earlier.
const std::array<RenderSetupTabEntry, 6> VantorTabDialogObject::TABS{{
    {Class_ID(0x523d70d6, 0x64df4772), u"Common"},
    {Class_ID(0x5c357270, 0x5d465362), u"Elements"},
    {Class_ID(0x06816841, 0x00001111), u"Scene"},
    {Class_ID(0x06816841, 0x00004444), u"Camera"},
    {Class_ID(0x06816841, 0x00002222), u"Performance"},
    {Class_ID(0x06816841, 0x00003333), u"System"},
}};

VantorTabDialogObject& VantorTabDialogObject::instance() {
    static VantorTabDialogObject object;
    return object;
}

void VantorTabDialogObject::AddTabToDialog(ITabbedDialog* const dialog, ITabDialogPluginTab* const tab) {
    for (size_t i = 0; i < mPages.size(); ++i) {
        const RenderSetupTabEntry& entry = TABS[i + FIRST_OWN_TAB];
        // Width 222; the last -1 appends the page after those already there.
        mPages[i] = dialog->AddRollout(String(entry.name).toWide().c_str(), nullptr, entry.id, tab, -1, 222, 0, 0, 50,
                                       -1);
    }
}

int VantorTabDialogObject::AcceptTab(ITabDialogPluginTab*, ITabDialogPluginTab* const tab) {
    if (tab->GetSuperClassID() == RADIOSITY_SUPER_CLASS || tab->GetClassID() == REFUSED_TAB) {
        return 0;
    }
    return 2;
}

void VantorTabDialogObject::Activate(ITabbedDialog* const dialog) {
    // Set before the early returns below, so the window is known even when no tab name was stored.
    mOpenDialog = dialog;
    const UiStates& states = MaxEnvironment::instance()->getUiStates();
    const auto stored = states.find(UiStateId::OPEN_RENDER_SETTINGS_TAB);
    if (stored == states.end()) {
        return;
    }
    for (const RenderSetupTabEntry& entry : TABS) {
        if (String(entry.name).equalsCi(stored->second)) {
            // A known name whose page is absent leaves the current page as it is.
            const int index = pageIndexOf(*dialog, entry.id);
            if (index >= 0) {
                dialog->SetCurrentPage(index);
            }
            return;
        }
    }
}

void VantorTabDialogObject::Deactivate(ITabbedDialog* const dialog) {
    // Another dialog's deactivation must not clear the one remembered here.
    if (dialog == mOpenDialog) {
        mOpenDialog = nullptr;
    }
    const ITabPage* const current = dialog->GetCurrentPage();
    if (current == nullptr) {
        return;
    }
    // If the current page is not in the table, the loop ends without a match and the name stored
    // before is kept.
    for (const RenderSetupTabEntry& entry : TABS) {
        if (entry.id == current->GetPageID()) {
            MaxEnvironment& environment = *MaxEnvironment::instance();
            environment.getUiStates()[UiStateId::OPEN_RENDER_SETTINGS_TAB] = entry.name;
            environment.writeSystemSettingsFile();
            return;
        }
    }
}

ITabPage* VantorTabDialogObject::page(const int tabIndex) const {
    // Tab 1 gives -1 and tab 6 gives 4. Both lie outside the four slots and yield null.
    const int at = tabIndex - FIRST_OWN_TAB;
    return at >= 0 && at < int(mPages.size()) ? mPages[size_t(at)] : nullptr;
}

void VantorTabDialogObject::forgetPages() {
    mPages.fill(nullptr);
}

ITabDialogObject* renderSetupTabObject() {
    return &VantorTabDialogObject::instance();
}

// Gives 1 or 0 for each box in the order of CHECK_BOXES, or NONE when no window is open or no
// panel holds all three.
Optional<std::array<i32, 3>> openRenderSetupSwitches() {
    const ITabbedDialog* const dialog = VantorTabDialogObject::instance().openDialog();
    if (dialog == nullptr) {
        return NONE;
    }
    // The first panel that holds all three check boxes: render hidden, atmospherics, displacement.
    constexpr std::array<int, 3> CHECK_BOXES{1316, 1310, 1319};
    for (int page = 0; page < dialog->GetNbPages(); ++page) {
        IRollupWindow* const rollup = dialog->GetPage(page)->GetRollupWindow();
        // A page without a rollup window is passed over by the null test in the loop condition.
        for (int panel = 0; rollup != nullptr && panel < rollup->GetNumPanels(); ++panel) {
            const HWND window = rollup->GetPanelDlg(panel);
            const bool holdsAll = std::all_of(CHECK_BOXES.begin(), CHECK_BOXES.end(),
                                              [&](const int id) { return GetDlgItem(window, id) != nullptr; });
            if (holdsAll) {
                std::array<i32, 3> switches{};
                for (size_t i = 0; i < CHECK_BOXES.size(); ++i) {
                    // Only BST_CHECKED counts as on, so an indeterminate box reads as 0.
                    switches[i] = SendDlgItemMessageW(window, CHECK_BOXES[i], BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
                }
                return switches;
            }
        }
    }
    return NONE;
}

} // namespace Tulmar::Vantor
