/*
 * Publishes a single view panel, laid out at first as four 640 by 480 viewports, through a manager
 * that is registered as a core interface for as long as it lives. Callers go through the manager
 * to the panel and read rectangles by index.
 */
#include "maxsdk/InterfaceViewPanel.h"

#include <vector>

namespace {

class ViewPanel : public IViewPanel {
public:
    ViewPanel() {
        for (int i = 0; i < 4; ++i) {
            // The remainder picks the column and the quotient the row: index 3 gives left 640 and
            // top 480.
            const LONG left = (i % 2) * 640;
            const LONG top = (i / 2) * 480;
            mRects.push_back(RECT{left, top, left + 640, top + 480});
        }
    }
    int GetNumberOfViewports() override { return int(mRects.size()); }
    BOOL GetViewportRect(const int index, RECT& rect) override {
        if (index < 0 || index >= GetNumberOfViewports()) {
            return FALSE;
        }
        rect = mRects[size_t(index)];
        return TRUE;
    }
    // The viewport count follows the size of the new table.
    void SetLayout(const Tab<RECT>& rects) override { mRects.assign(rects.begin(), rects.end()); }

private:
    std::vector<RECT> mRects;
};

class ViewPanelManager : public IViewPanelManager {
public:
    ViewPanelManager()
        : IViewPanelManager(VIEWPANEL_MANAGER_INTERFACE, L"ViewPanelManager", 0, nullptr, 0) {
        RegisterCOREInterface(this);
    }
    ~ViewPanelManager() override { UnRegisterCOREInterface(this); }
    int GetViewPanelCount() override { return 1; }
    IViewPanel* GetViewPanel(const int i) override { return i == 0 ? &mPanel : nullptr; }
    IViewPanel* GetActiveViewPanel() override { return &mPanel; }

private:
    ViewPanel mPanel;
};

// Listed with the core interfaces from the start, as the host's own interfaces are.
ViewPanelManager manager;

} // namespace
