#pragma once

// Customisable UI frames and toolbars. A frame is a window that docks or floats and holds one
// content window, here a custom toolbar of macro buttons (action table id, action id). A frame's
// layout is kept in a ".cuix" file, an XML text of this form (written by WriteConfig, read by
// ReadConfig; unknown attributes and elements are skipped):
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <ADSK_CUI>
//     <CUIWindows>
//       <Window name="Tools" posType="95" hidden="0" contentType="1">
//         <Items>
//           <Item type="CTB_MACROBUTTON" width="23" height="22" actionID="3" actionTableID="572340868"
//                 label="Add" tooltip="Add a light" imageName="" imageID="-1"/>
//         </Items>
//       </Window>
//     </CUIWindows>
//   </ADSK_CUI>

#include "maxsdk/Actions.h"

#include <vector>

#define CUIFRAMECLASS L"CUIFrame"
#define CUSTTOOLBARWINDOWCLASS L"CustToolbar"

// Content types.
inline constexpr int CUI_TOOLBAR = 1;
inline constexpr int CUI_MENU = 2;
inline constexpr int CUI_HWND = 3;

// Position types and docking panels.
inline constexpr DWORD CUI_TOP_DOCK = 0x1;
inline constexpr DWORD CUI_BOTTOM_DOCK = 0x2;
inline constexpr DWORD CUI_LEFT_DOCK = 0x4;
inline constexpr DWORD CUI_RIGHT_DOCK = 0x8;
inline constexpr DWORD CUI_FLOATABLE = 0x10;
inline constexpr DWORD CUI_SM_HANDLES = 0x40;
inline constexpr DWORD CUI_DONT_SAVE = 0x200;
inline constexpr int CUI_FLOATING = 4;

enum ToolItemType { CTB_PUSHBUTTON = 0, CTB_CHECKBUTTON, CTB_MACROBUTTON, CTB_SEPARATOR, CTB_STATUS, CTB_OTHER };

/// A toolbar button that runs an action.
class MacroButtonData {
public:
    MacroButtonData() = default;
    MacroButtonData(long tableId, int cmdId, const MCHAR* label, const MCHAR* tooltip = nullptr, int imageId = -1,
                    const MCHAR* imageName = nullptr);
    void SetImageName(const MCHAR* name) { imageName = MSTR(name); }
    void SetLabel(const MCHAR* text) { label = MSTR(text); }
    void SetTip(const MCHAR* text) { tooltip = MSTR(text); }

    int macroType = 0;
    long tableId = 0;
    int cmdId = 0;
    MSTR label;
    MSTR tooltip;
    int imageID = -1;
    MSTR imageName;
    ActionItem* actionItem = nullptr;
};

class ToolItem {
public:
    virtual ~ToolItem() = default;
    ToolItemType type = CTB_PUSHBUTTON;
    int id = 0;
    DWORD helpID = 0;
    int w = 0;
    int h = 0;
    int orient = 0;
};

class ToolMacroItem : public ToolItem {
public:
    ToolMacroItem(ToolItemType t, const MacroButtonData& data, int width, int height, int itemId = 0, DWORD helpId = 0,
                  int orientation = 31);
    MacroButtonData md;
};

class CUIFrameMsgHandler {
public:
    virtual ~CUIFrameMsgHandler() = default;
    virtual int ProcessMessage(UINT, WPARAM, LPARAM) { return FALSE; }
};

/// A frame window.
class ICUIFrame {
public:
    explicit ICUIFrame(HWND hwnd)
        : mHwnd(hwnd) {}
    virtual ~ICUIFrame() = default;
    HWND GetHwnd() const { return mHwnd; }
    virtual MSTR GetName();
    /// Reads this frame's entry (the last window of its name) from the file: position type, hidden
    /// state and the toolbar items, into a toolbar content window made when the frame has none.
    /// FALSE when the file cannot be read or has no entry for the frame.
    virtual int ReadConfig(const MCHAR* path, int startup = FALSE);
    /// Writes the file with this frame's entry; FALSE when it cannot be written.
    virtual int WriteConfig(const MCHAR* path);
    virtual HWND GetContentHandle();
    virtual void SetContentHandle(HWND content);
    virtual void SetContentType(int type);
    virtual int GetContentType();
    virtual void SetPosType(DWORD type);
    virtual DWORD GetPosType();
    virtual void SetSystemWindow(int on);
    virtual int GetSystemWindow();
    virtual void Hide(int hide);
    virtual BOOL IsHidden();
    /// Docked panel, or CUI_FLOATING.
    virtual int GetCurPosition();

private:
    HWND mHwnd;
};

/// A custom toolbar window (class CUSTTOOLBARWINDOWCLASS).
class ICustToolbar {
public:
    explicit ICustToolbar(HWND hwnd)
        : mHwnd(hwnd) {}
    virtual ~ICustToolbar() = default;
    HWND GetHwnd() const { return mHwnd; }
    virtual void SetTopBorder(BOOL on);
    virtual void SetBottomBorder(BOOL on);
    /// Makes the toolbar the content of the frame.
    virtual void LinkToCUIFrame(HWND frame, CUIFrameMsgHandler* handler);
    virtual int GetNumItems();
    /// Inserts at `pos` (-1: at the end). Only macro buttons and separators are kept.
    virtual void AddTool(const ToolItem& item, int pos = -1);
    /// Removes `count` items from `start` (-1: to the end).
    virtual void DeleteTools(int start, int count = -1);
    /// The size of the toolbar floating: the sum of the item widths by the tallest item, plus 2
    /// pixels on each side and 2 more for each border that is on.
    virtual SIZE GetFloatingCUIToolbarSize(BOOL isFloating = TRUE);
    /// The macro data of item i; null for a separator or an index outside the bar.
    virtual const MacroButtonData* GetMacroButtonData(int i);

private:
    HWND mHwnd;
};

class CUIFrameMgr {
public:
    /// The frame with this name; null when none (released with ReleaseICUIFrame).
    ICUIFrame* GetICUIFrame(const MCHAR* name);
    void DockCUIWindow(HWND frame, int panel, RECT* rect = nullptr, int init = FALSE);
    void FloatCUIWindow(HWND frame, RECT* rect = nullptr, int init = FALSE);
    /// The frame's floating rectangle (set by FloatCUIWindow with a rectangle).
    RECT GetFloatingRect(HWND frame);
    /// Toolbar image size in pixels (16 or 24).
    int GetImageSize() { return mImageSize; }
    void SetImageSize(const int size) { mImageSize = size; }

private:
    int mImageSize = 16;
};

CUIFrameMgr* GetCUIFrameMgr();
/// A frame window named `title`, child of `parent` (null: top level).
HWND CreateCUIFrameWindow(HWND parent, const MCHAR* title, int x, int y, int cx, int cy);
/// Null when `hwnd` is no frame.
ICUIFrame* GetICUIFrame(HWND hwnd);
void ReleaseICUIFrame(ICUIFrame* frame);
/// Null when `hwnd` is no toolbar window.
ICustToolbar* GetICustToolbar(HWND hwnd);
void ReleaseICustToolbar(ICustToolbar* toolbar);
