#pragma once

// Files dropped on a window: WM_DROPFILES carries an HDROP. Included by "winapi/Ui.h". A test builds the drop
// with WinApiStandIn_dropFiles (winapi/UiStandIn.h).

struct HDROP__;
using HDROP = HDROP__*;

extern "C" {

/// `index` 0xFFFFFFFF: the number of files. With no buffer: the length of file `index` without the terminator.
/// Otherwise copies at most `size` - 1 characters and a terminator and returns the characters copied. 0 for a bad
/// drop or index.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size);
/// Where the files were dropped, in the window's client coordinates; TRUE when inside the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
/// Frees the drop; the handle is invalid afterwards.
void DragFinish(HDROP drop);
/// Sets or clears WS_EX_ACCEPTFILES.
void DragAcceptFiles(HWND window, BOOL accept);
}
