#pragma once

#include "max.h"

#include "tulmar/core/String.h"

#include <array>

namespace Tulmar::Vantor {

/// One tab of the Render Setup window; its index in `VantorTabDialogObject::TABS` is the tab index.
struct RenderSetupTabEntry {
    Class_ID id;
    const char16_t* name;
};

/// The renderer's part in the tabbed Render Setup window: it adds the "Scene", "Camera", "Performance" and "System"
/// tabs beside 3ds Max's own, refuses the advanced-lighting tabs, and brings the last active tab back. One per
/// process; the pages belong to 3ds Max.
class VantorTabDialogObject final : public ITabDialogObject {
public:
    /// 3ds Max's "Common" and "Elements", then the renderer's four.
    static const std::array<RenderSetupTabEntry, 6> TABS;

    static VantorTabDialogObject& instance();

    void Activate(ITabbedDialog* dialog) override;
    void Deactivate(ITabbedDialog* dialog) override;
    void AddTabToDialog(ITabbedDialog* dialog, ITabDialogPluginTab* tab) override;
    int AcceptTab(ITabDialogPluginTab* plugin, ITabDialogPluginTab* tab) override;

    /// The page of a renderer tab index (2 to 5); null before the pages were added or after they were forgotten.
    ITabPage* page(int tabIndex) const;
    /// Called once the dialog on the pages is gone: 3ds Max deletes them next.
    void forgetPages();
    /// The Render Setup window between its activation and its deactivation; null while none is open.
    ITabbedDialog* openDialog() const { return mOpenDialog; }

private:
    std::array<ITabPage*, 4> mPages{};
    ITabbedDialog* mOpenDialog = nullptr;
};

} // namespace Tulmar::Vantor
