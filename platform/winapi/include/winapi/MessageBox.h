#pragma once

// Message boxes: nobody is there to click, so every call is recorded and answered from a script.

#include "winapi/Base.h"

#include <string>
#include <vector>

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_APPLMODAL 0x00000000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

extern "C" {
/// Records the box and returns the oldest queued answer, IDOK when none is queued. A null caption is recorded as
/// "Error", the caption Windows shows then; a null text as empty.
int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
}

/// Queues the answer of a following message box, oldest first. It is returned as given.
void WinApiStandIn_QueueMessageBoxAnswer(int answer);

struct WinApiStandIn_MessageBox {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
    int answer = 0;
};
/// Every box shown since the last reset, oldest first.
std::vector<WinApiStandIn_MessageBox> WinApiStandIn_GetMessageBoxes();
/// Forgets the shown boxes and the queued answers.
void WinApiStandIn_ResetMessageBoxes();
