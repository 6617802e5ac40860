#pragma once

// Dialogs built from the dialog templates a module registers at start-up (winapi/UiStandIn.h). Included by
// "winapi/Ui.h".
//
// A dialog is a window of class "#32770" whose window procedure calls the dialog procedure first and does the
// default processing only when that answers FALSE. Messages whose answer is the dialog procedure's own return
// value (WM_INITDIALOG and the WM_CTLCOLOR* family) pass it on; for every other message a procedure that handled
// it stores its answer with SetWindowLongPtrW(DWLP_MSGRESULT) and returns TRUE.

#define WC_DIALOGW L"#32770"

#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#endif

// Dialog styles.
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L

// Dialog-record fields for GetWindowLongPtrW / SetWindowLongPtrW.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16

#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138

#define ERROR_WINDOW_NOT_DIALOG 1420L

using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

extern "C" {

/// Creates the dialog and its controls from the module's template `name` (a string or MAKEINTRESOURCEW id), then
/// sends WM_INITDIALOG with wParam the first enabled, visible WS_TABSTOP control and lParam `initParam`; when the
/// procedure answers TRUE that control gets the focus. A template with WS_VISIBLE is shown afterwards. Null with
/// ERROR_RESOURCE_NAME_NOT_FOUND for an unknown template, with ERROR_CANNOT_FIND_WND_CLASS when a control's class
/// is not registered, and null when the procedure destroyed the dialog during WM_INITDIALOG.
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM initParam);
/// Creates the dialog as CreateDialogParamW does, disables the owner, shows the dialog and runs a message loop
/// until EndDialog is called; then enables the owner again (when this call disabled it), destroys the dialog and
/// returns the EndDialog result. -1 when the dialog could not be made or was destroyed without EndDialog. The loop
/// drains the message queue and, when it is empty, runs the next scripted user step (WinApiStandIn_queueDialogStep).
/// With no step left the user is taken to close the dialog (WM_CLOSE, which a dialog turns into IDCANCEL); a dialog
/// that stays open even so is destroyed and the call answers -1, so that a headless run never waits for a user who is
/// not there.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM initParam);
/// Ends a modal dialog with `result` once its procedure returns; a modeless dialog is hidden. FALSE with
/// ERROR_WINDOW_NOT_DIALOG for a window that is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
/// What a dialog's window procedure does with a message its dialog procedure left alone. WM_CLOSE becomes
/// WM_COMMAND IDCANCEL (it does not destroy the dialog); the rest is DefWindowProcW.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
/// Converts dialog units to pixels with the fixed base units of the dialog font: 6 x 13 pixels per 4 x 8 units.
BOOL MapDialogRect(HWND dialog, RECT* rect);
}
