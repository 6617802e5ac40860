#pragma once

// Rollup windows: a column of panels, each a dialog made from a template, with a title and an
// open (expanded) or closed state. Panels are kept in order of their category (lower first), in
// the order they were added within a category.

#include "maxsdk/CustControls.h"

// Rollup flags (AppendRollup); APPENDROLL_CLOSED (0x1) is with the block descriptors.
inline constexpr DWORD DONTAUTOCLOSE = 0x2;
inline constexpr DWORD ROLLUP_SAVECAT = 0x4;
/// The panel has no title bar and no border.
inline constexpr DWORD ROLLUP_NOBORDER = 0x10;

inline constexpr int ROLLUP_CAT_SYSTEM = 2000;
inline constexpr int ROLLUP_CAT_STANDARD = 4000;
inline constexpr int ROLLUP_CAT_CUSTATTRIB = 6000;

class IRollupWindow;

/// One panel of a rollup window.
class IRollupPanel {
public:
    virtual ~IRollupPanel() = default;
    /// The panel's dialog.
    virtual HWND GetHWnd() = 0;
    /// The window the panel is in.
    virtual HWND GetRollupWindowHWND() = 0;
    /// The dialog template's id; 0 when the template was named by a string.
    virtual DWORD GetResID() = 0;
};

class IRollupWindow : public ICustomControl {
public:
    using ICustomControl::ICustomControl;

    virtual int GetNumPanels();
    /// Makes the panel's dialog from `dlgTemplate` of `hInst` with `dlgProc` and `param`
    /// (WM_INITDIALOG's lParam) and inserts it by `category`; returns its index, -1 when the dialog
    /// could not be made. With APPENDROLL_CLOSED the panel starts closed.
    virtual int AppendRollup(HINSTANCE hInst, const MCHAR* dlgTemplate, DLGPROC dlgProc, const MCHAR* title,
                             LPARAM param = 0, DWORD flags = 0, int category = ROLLUP_CAT_STANDARD);
    /// Destroys `count` panels from `index`.
    virtual void DeleteRollup(int index, int count);
    /// The index of the panel whose dialog is `hWnd`; -1 when none.
    virtual int GetPanelIndex(HWND hWnd);
    /// Null for an index outside the list.
    virtual HWND GetPanelDlg(int index);
    /// Null when `hWnd` is no panel's dialog. The panel object belongs to the window.
    virtual IRollupPanel* GetPanel(HWND hWnd);
    virtual void SetPanelTitle(int index, const MCHAR* title);
    /// Empty for an index outside the list.
    virtual MSTR GetPanelTitle(int index);
    /// Opens or closes the panel. Unless `ignoreFlags`, a DONTAUTOCLOSE panel refuses to close.
    virtual void SetPanelOpen(int index, BOOL isOpen, BOOL ignoreFlags = TRUE);
    virtual BOOL IsPanelOpen(int index);
    virtual int GetPanelCategory(int index);
    /// Lays the panels out again (counted: the stand-in draws nothing).
    virtual void UpdateLayout();
};

/// Null when `hwnd` is no rollup window.
IRollupWindow* GetIRollup(HWND hwnd);
void ReleaseIRollup(IRollupWindow* rollup);

namespace MaxStandIn {

/// How often UpdateLayout ran on the rollup window.
int rollupLayoutCount(HWND rollup);
/// The host's command panel: a rollup window made on first use (again after the window was
/// destroyed). The interface belongs to the stand-in.
IRollupWindow* commandPanelRollup();

} // namespace MaxStandIn
