#pragma once

// Test controls of the window model: what a user would do (click, type, choose) and what the stand-in recorded.
// Not part of the Windows API; only tests and the headless host call these.

#include "winapi/Ui.h"

#include <string>
#include <vector>

/// The kinds of window state whose writes are counted, so that a test can prove a value was written only when
/// it changed.
enum class WinApiStandIn_State { ENABLED, VISIBLE, TEXT, STYLE, EXSTYLE, USERDATA, ID, FOCUS };

/// How often the state was written (also when the written value equalled the old one); 0 for a bad handle.
int WinApiStandIn_touchCount(HWND window, WinApiStandIn_State state);

/// Every message posted since the last reset, in order, delivered or not.
std::vector<MSG> WinApiStandIn_postedMessages();

/// Destroys every window and menu, unregisters the classes registered by callers, empties the message queue, the
/// post record and the menu script.
void WinApiStandIn_reset();

/// A click on a list box item: a single-selection box selects it, LBS_MULTIPLESEL toggles it, LBS_EXTENDEDSEL
/// selects only it. With LBS_NOTIFY the parent gets WM_COMMAND/LBN_SELCHANGE. FALSE for a bad index.
BOOL WinApiStandIn_clickListBoxItem(HWND listBox, int index);
/// Picking an item from a combo box's list: selects it and sends WM_COMMAND/CBN_SELCHANGE to the parent.
BOOL WinApiStandIn_chooseComboBoxItem(HWND comboBox, int index);
/// Dragging a trackbar's thumb: the position (clamped to the range) is set and the parent gets WM_HSCROLL
/// (WM_VSCROLL for TBS_VERT) with TB_THUMBPOSITION and the position.
BOOL WinApiStandIn_dragTrackbar(HWND trackbar, int position);
/// The tick frequency last set with TBM_SETTICFREQ (1 before any; 0 for a window that is no trackbar).
int WinApiStandIn_trackbarTicFrequency(HWND trackbar);

/// A click on a list-view row: selects and focuses only that row (with `addToSelection` it is toggled instead,
/// as a Ctrl-click). Each state change is notified as LVN_ITEMCHANGED.
BOOL WinApiStandIn_clickListViewItem(HWND listView, int item, bool addToSelection);
/// A click on a row's check box (LVS_EX_CHECKBOXES).
BOOL WinApiStandIn_clickListViewCheckBox(HWND listView, int item);
/// A click on a column header: LVN_COLUMNCLICK.
BOOL WinApiStandIn_clickListViewColumn(HWND listView, int column);
/// A key press in the list view: LVN_KEYDOWN.
BOOL WinApiStandIn_pressListViewKey(HWND listView, WORD virtualKey);
/// Ends the label edit begun with LVM_EDITLABELW: with a text the user typed it and pressed Enter, with null the
/// user pressed Escape. The parent gets LVN_ENDLABELEDITW; when it answers TRUE the label takes the text.
BOOL WinApiStandIn_endListViewLabelEdit(HWND listView, LPCWSTR text);

/// The answers the next TrackPopupMenu calls give, oldest first: the text of the item the user picks, or null for
/// dismissing the menu. With no answer queued the menu is dismissed.
void WinApiStandIn_queuePopupMenuChoice(LPCWSTR itemText);

/// One shown popup menu: where, for whom, its top-level item texts (separators empty) and the command chosen (0:
/// dismissed, also when the scripted text matched no enabled item).
struct WinApiStandIn_ShownMenu {
    HWND owner;
    POINT at;
    std::vector<std::wstring> items;
    UINT_PTR chosen;
};
std::vector<WinApiStandIn_ShownMenu> WinApiStandIn_shownMenus();
