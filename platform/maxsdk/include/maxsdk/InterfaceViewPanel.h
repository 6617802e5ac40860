#pragma once

// The viewport layout as a core interface: where each view of the active panel sits.

#include "maxsdk/CoreInterfaces.h"

#define VIEWPANEL_MANAGER_INTERFACE Interface_ID(0x0cbc11a6, 0xab341400)

/// One layout of views. The headless host has one panel of four views in a 2 x 2 grid of
/// 640 x 480 pixel views until the host or a test lays it out otherwise.
class IViewPanel {
public:
    virtual ~IViewPanel() = default;
    virtual int GetNumberOfViewports() = 0;
    /// The view's rectangle in the panel's pixels; FALSE (and `rect` untouched) for an index outside
    /// the panel.
    virtual BOOL GetViewportRect(int index, RECT& rect) = 0;
    /// Replaces the layout: one view per rectangle.
    virtual void SetLayout(const Tab<RECT>& rects) = 0;
};

/// Reached through GetCOREInterface(VIEWPANEL_MANAGER_INTERFACE).
class IViewPanelManager : public FPStaticInterface {
public:
    virtual int GetViewPanelCount() = 0;
    /// Null for an index outside the panels.
    virtual IViewPanel* GetViewPanel(int i) = 0;
    virtual IViewPanel* GetActiveViewPanel() = 0;

protected:
    using FPStaticInterface::FPStaticInterface;
};
