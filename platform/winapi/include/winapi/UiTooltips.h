#pragma once

// The tooltip control ("tooltips_class32"): it keeps its tools with their texts, the delays and the maximum tip
// width; nothing is ever shown. Included by "winapi/Ui.h".

#define TOOLTIPS_CLASSW L"tooltips_class32"

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02

#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

#define LPSTR_TEXTCALLBACKW ((LPWSTR)-1L)

#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_ADDTOOLW (WM_USER + 50)
#define TTM_DELTOOLW (WM_USER + 51)
#define TTM_GETTOOLINFOW (WM_USER + 53)
#define TTM_GETTEXTW (WM_USER + 56)
#define TTM_UPDATETIPTEXTW (WM_USER + 57)

/// A tool is known by (hwnd, uId); with TTF_IDISHWND uId is the tool window's handle.
struct TOOLINFOW {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPWSTR lpszText; // the text, a string resource id of hinst (MAKEINTRESOURCEW) or LPSTR_TEXTCALLBACKW
    LPARAM lParam;
    void* lpReserved;
};
static_assert(sizeof(TOOLINFOW) == 72);

// Message contracts:
// - TTM_ADDTOOLW (0, TOOLINFOW*): TRUE when added; FALSE when cbSize is below the size up to lParam.
// - TTM_UPDATETIPTEXTW (0, TOOLINFOW*): replaces the text of the tool (hwnd, uId); nothing for an unknown tool.
// - TTM_DELTOOLW (0, TOOLINFOW*), TTM_GETTOOLCOUNT.
// - TTM_GETTOOLINFOW (0, TOOLINFOW*): TRUE and every field but lpszText filled for a known tool.
// - TTM_GETTEXTW (size in characters, TOOLINFOW*): copies the tool's text into lpszText, truncated to size - 1.
// - TTM_SETDELAYTIME (TTDT_*, delay): the delay in milliseconds is the signed low word; a negative one resets the
//   delay to its default (initial 500, auto-pop 5000, reshow 100). TTDT_AUTOMATIC sets all three from one value
//   (initial t, auto-pop 10 t, reshow t / 5). TTM_GETDELAYTIME (TTDT_*) answers it.
// - TTM_SETMAXTIPWIDTH (0, width): answers the previous width (-1 before any: no limit). TTM_GETMAXTIPWIDTH.
