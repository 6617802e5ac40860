/*
 * Checks dialogs built from registered templates, from creation and message routing up to modal
 * loops. The fixture registers an options template and creates an owner window;
 * recordingDialogProc logs each message in calls() and then lets dialogAnswer() choose the result.
 * Modeless tests send messages to the dialog directly. Modal tests block inside openModal, so
 * their answers and queued steps must be in place before that call.
 */
#include "UiTestSupport.h"

#include <string>

namespace {

// Only a key under which templates are registered and looked up; creating with another module
// handle fails.
const HINSTANCE MODULE = HINSTANCE(UINT_PTR(0x7000));
constexpr int OPTIONS_DIALOG = 2507;
constexpr int QUALITY = 2416;
constexpr int QUALITY_LABEL = 2417;
constexpr int SMOOTH = 2420;

// Messages a custom control sends its dialog (spinner and colour changes, Enter in an edit).
constexpr UINT SPINNER_CHANGE = WM_USER + 600;
constexpr UINT COLOUR_CHANGE = WM_USER + 603;

/// An options dialog as a resource script describes it: a trackbar, a label, a check box and OK / Cancel.
WinApiStandIn_DialogTemplate optionsTemplate() {
    // Positions and sizes are in dialog units, not pixels. The order of the controls matters: the
    // trackbar comes first and so is the first tab stop. The controls leave out WS_CHILD, which
    // creation has to add.
    return WinApiStandIn_DialogTemplate{
        WS_POPUP | WS_CAPTION | DS_MODALFRAME,
        0,
        L"Image Control",
        10,
        20,
        200,
        80,
        {
            {QUALITY, TRACKBAR_CLASSW, WS_VISIBLE | WS_TABSTOP, L"", 8, 8, 100, 16},
            {QUALITY_LABEL, WC_STATICW, WS_VISIBLE, L"100", 112, 8, 20, 8},
            {SMOOTH, WC_BUTTONW, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, L"Smooth", 8, 30, 60, 10},
            {IDOK, WC_BUTTONW, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, L"OK", 90, 60, 50, 14},
            {IDCANCEL, WC_BUTTONW, WS_VISIBLE | WS_TABSTOP, L"Cancel", 145, 60, 50, 14},
        }};
}

/// Records what the dialog procedure gets; `answer` decides its return value (FALSE when unset).
class DialogTest : public UiTest {
protected:
    struct Call {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    void SetUp() override {
        UiTest::SetUp();
        // The record and the answer are static and outlive a test, so both start clean here,
        // before any dialog can send messages.
        calls().clear();
        dialogAnswer() = nullptr;
        // Runs for every test with equal contents, which registration accepts even if the name is
        // already taken.
        ASSERT_TRUE(WinApiStandIn_AddDialogTemplate(MODULE, MAKEINTRESOURCEW(OPTIONS_DIALOG), optionsTemplate()));
        owner = createWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        // The expected screen rectangles in the tests below are built on this position.
        SetWindowPos(owner, nullptr, 300, 200, 800, 600, 0);
    }
    void TearDown() override {
        // Answers often capture locals of the test body by reference. Those are gone by now, so
        // the answer must be dropped before the base class tears down and a late message could
        // reach it.
        dialogAnswer() = nullptr;
        UiTest::TearDown();
    }

    // Static because the dialog procedure is a plain callback without a `this`; a function-local
    // static also needs no definition outside the class.
    static std::vector<Call>& calls() {
        static std::vector<Call> recorded;
        return recorded;
    }
    static std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>& dialogAnswer() {
        static std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> current;
        return current;
    }
    static INT_PTR CALLBACK recordingDialogProc(const HWND dialog, const UINT message, const WPARAM wParam,
                                                const LPARAM lParam) {
        // Recorded before answering, so that messages caused by the answer come after the one that
        // led to them. An answer that opens a second dialog relies on this as well.
        calls().push_back(Call{message, wParam, lParam});
        return dialogAnswer() ? dialogAnswer()(dialog, message, wParam, lParam) : FALSE;
    }
    // Filters the record by message but keeps its order and repeats, so a message that came twice
    // appears twice, however often `interesting` lists it.
    static std::vector<UINT> messagesOf(const std::vector<UINT>& interesting) {
        std::vector<UINT> seen;
        for (const Call& call : calls()) {
            if (std::find(interesting.begin(), interesting.end(), call.message) != interesting.end()) {
                seen.push_back(call.message);
            }
        }
        return seen;
    }
    // `param` arrives as the lParam of WM_INITDIALOG.
    HWND openModeless(const LPARAM param = 0) const {
        return CreateDialogParamW(MODULE, MAKEINTRESOURCEW(OPTIONS_DIALOG), owner, recordingDialogProc, param);
    }
    // Returns only after the dialog has ended, with the value given to EndDialog, or -1 if the
    // dialog could not be created or nobody ended it.
    INT_PTR openModal(const LPARAM param = 0) const {
        return DialogBoxParamW(MODULE, MAKEINTRESOURCEW(OPTIONS_DIALOG), owner, recordingDialogProc, param);
    }

    HWND owner = nullptr;
};

TEST_F(DialogTest, TheTemplateCreatesItsControlsInOrderWithTextsAndPixelRectangles) {
    const HWND dialog = openModeless();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetParent(dialog), owner);
    wchar_t text[64] = {};
    GetWindowTextW(dialog, text, 64);
    EXPECT_EQ(std::wstring(text), L"Image Control");

    struct Expected {
        int id;
        const wchar_t* className;
        const wchar_t* text;
        RECT screen; // 6 x 13 pixels per 4 x 8 dialog units, relative to the owner at (300, 200)
    };
    // The dialog's own corner is at 10 * 6 / 4 = 15 and 20 * 13 / 8 = 32.5, rounded up to 33,
    // hence 315 and 233. Edges are converted, not sizes: OK ends at unit 60 + 14 = 74, which is
    // 120.25 and gives 120, whereas its top at 98 plus a converted height of 23 would give 121.
    const Expected expected[] = {
        {QUALITY, TRACKBAR_CLASSW, L"", {315 + 12, 233 + 13, 315 + 162, 233 + 39}},
        {QUALITY_LABEL, WC_STATICW, L"100", {315 + 168, 233 + 13, 315 + 198, 233 + 26}},
        {SMOOTH, WC_BUTTONW, L"Smooth", {315 + 12, 233 + 49, 315 + 102, 233 + 65}},
        {IDOK, WC_BUTTONW, L"OK", {315 + 135, 233 + 98, 315 + 210, 233 + 120}},
        {IDCANCEL, WC_BUTTONW, L"Cancel", {315 + 218, 233 + 98, 315 + 293, 233 + 120}},
    };
    // EnumChildWindows takes a plain callback, so the list travels through the LPARAM as a
    // pointer. Returning TRUE keeps the enumeration going.
    struct Collect {
        static BOOL CALLBACK add(const HWND child, const LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        }
    };
    std::vector<HWND> children;
    EnumChildWindows(dialog, Collect::add, LPARAM(&children));
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(children.size(), std::size(expected));
    for (size_t i = 0; i < children.size(); ++i) {
        const Expected& e = expected[i];
        // Compares by position too, so the children have to be enumerated in template order.
        EXPECT_EQ(GetDlgItem(dialog, e.id), children[i]) << e.id;
        GetWindowTextW(children[i], text, 64);
        EXPECT_EQ(std::wstring(text), e.text) << e.id;
        RECT rect{};
        GetWindowRect(children[i], &rect);
        EXPECT_EQ(rect.left, e.screen.left) << e.id;
        EXPECT_EQ(rect.top, e.screen.top) << e.id;
        EXPECT_EQ(rect.right, e.screen.right) << e.id;
        EXPECT_EQ(rect.bottom, e.screen.bottom) << e.id;
        EXPECT_TRUE(GetWindowLongPtrW(children[i], GWL_STYLE) & WS_CHILD) << e.id;
    }
    EXPECT_EQ(SendDlgItemMessageW(dialog, QUALITY, TBM_GETRANGEMAX, 0, 0), 100) << "a real trackbar";
}

TEST_F(DialogTest, TheProcedureSeesInitDialogFirstThenCommandsAndCustomMessagesInOrder) {
    int object = 0;
    const HWND dialog = openModeless(LPARAM(&object));
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(calls().empty());
    // The first message of all, so whatever the window receives while it is being created does not
    // reach the dialog procedure.
    EXPECT_EQ(calls().front().message, UINT(WM_INITDIALOG));
    EXPECT_EQ(calls().front().lParam, LPARAM(&object));
    EXPECT_EQ(HWND(calls().front().wParam), GetDlgItem(dialog, QUALITY)) << "the first tab stop";

    SendDlgItemMessageW(dialog, SMOOTH, BM_CLICK, 0, 0);
    SendMessageW(dialog, SPINNER_CHANGE, MAKEWPARAM(QUALITY, 0), 0);
    SendMessageW(dialog, COLOUR_CHANGE, MAKEWPARAM(QUALITY_LABEL, 0), 0);
    SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0);

    // Serves as filter and as expectation. The second WM_COMMAND changes nothing in the filter,
    // but requires the OK click to come after both custom messages.
    const std::vector<UINT> order{WM_INITDIALOG, WM_COMMAND, SPINNER_CHANGE, COLOUR_CHANGE, WM_COMMAND};
    EXPECT_EQ(messagesOf(order), order);
    std::vector<WPARAM> commands;
    for (const Call& call : calls()) {
        if (call.message == WM_COMMAND) {
            commands.push_back(call.wParam);
        }
    }
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(SMOOTH, BN_CLICKED), MAKEWPARAM(IDOK, BN_CLICKED)}));
    EXPECT_EQ(SendDlgItemMessageW(dialog, SMOOTH, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(DialogTest, ControlStateIsObservableThroughTheDialog) {
    const HWND dialog = openModeless();
    const HWND smooth = GetDlgItem(dialog, SMOOTH);
    // EnableWindow answers whether the window was disabled before, so FALSE is the expected result
    // for a control that was enabled.
    EXPECT_FALSE(EnableWindow(smooth, FALSE));
    EXPECT_FALSE(IsWindowEnabled(smooth));
    // TRUE means the control was visible before. That goes by its own WS_VISIBLE, as the dialog
    // around it is hidden throughout.
    EXPECT_TRUE(ShowWindow(smooth, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(smooth));
    EXPECT_TRUE(SetDlgItemTextW(dialog, QUALITY_LABEL, L"42"));
    wchar_t text[8] = {};
    EXPECT_EQ(GetDlgItemTextW(dialog, QUALITY_LABEL, text, 8), 2u);
    EXPECT_EQ(std::wstring(text), L"42");
    EXPECT_FALSE(IsWindowVisible(dialog)) << "the template has no WS_VISIBLE";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDOK))) << "a control of a hidden dialog";
}

TEST_F(DialogTest, InitDialogAnsweringTrueFocusesTheFirstTabStop) {
    for (const INT_PTR answer : {TRUE, FALSE}) {
        // Each round starts without a focus, so the handle checked below can only come from this
        // dialog's creation.
        SetFocus(nullptr);
        dialogAnswer() = [answer](HWND, const UINT message, WPARAM, LPARAM) -> INT_PTR {
            return message == WM_INITDIALOG ? answer : FALSE;
        };
        const HWND dialog = openModeless();
        EXPECT_EQ(GetFocus(), answer ? GetDlgItem(dialog, QUALITY) : nullptr) << answer;
        DestroyWindow(dialog);
    }
}

TEST_F(DialogTest, HandledMessagesAnswerThroughTheMessageResult) {
    const HWND dialog = openModeless();
    // A dialog procedure normally returns just whether it handled the message, and the real result
    // goes through DWLP_MSGRESULT. The WM_CTLCOLOR messages are an exception: their return value
    // is itself the result.
    dialogAnswer() = [](const HWND window, const UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_NOTIFY) {
            SetWindowLongPtrW(window, DWLP_MSGRESULT, 77);
            return TRUE;
        }
        if (message == WM_CTLCOLORSTATIC) {
            return 1234; // answered directly
        }
        return FALSE;
    };
    NMHDR header{nullptr, 0, NM_CLICK};
    EXPECT_EQ(SendMessageW(dialog, WM_NOTIFY, 0, LPARAM(&header)), 77);
    EXPECT_EQ(SendMessageW(dialog, WM_CTLCOLORSTATIC, 0, 0), 1234);
    EXPECT_EQ(SendMessageW(dialog, WM_USER + 1, 0, 0), 0) << "unhandled: default processing";
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_DLGPROC), LONG_PTR(recordingDialogProc));
    SetWindowLongPtrW(dialog, DWLP_USER, 5);
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_USER), 5);
    // Zero could also be a stored value, so only the error code checked next tells that the index
    // was refused.
    EXPECT_EQ(GetWindowLongPtrW(owner, DWLP_USER), 0) << "no dialog fields on a plain window";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
}

TEST_F(DialogTest, CloseBecomesCancelAndDoesNotDestroyTheDialog) {
    const HWND dialog = openModeless();
    // Leaves out the creation messages, so that back() below is the last effect of WM_CLOSE.
    calls().clear();
    SendMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(dialog));
    // The command is already recorded when SendMessageW returns, without any message loop running,
    // so it is sent and not posted.
    ASSERT_EQ(messagesOf({WM_CLOSE, WM_COMMAND}), (std::vector<UINT>{WM_CLOSE, WM_COMMAND}));
    EXPECT_EQ(calls().back().wParam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    EXPECT_EQ(HWND(calls().back().lParam), GetDlgItem(dialog, IDCANCEL));
}

TEST_F(DialogTest, CreationFailuresLeaveNoWindow) {
    WinApiStandIn_DialogTemplate broken = optionsTemplate();
    // Appended last, so creation fails only after the five valid controls and has to take back a
    // dialog that is nearly complete.
    broken.controls.push_back({99, L"NoSuchControl", WS_VISIBLE, L"", 0, 0, 10, 10});
    ASSERT_TRUE(WinApiStandIn_AddDialogTemplate(MODULE, L"Broken", broken));

    // Keeps an error left over from earlier calls from passing for the one expected below.
    SetLastError(0);
    EXPECT_EQ(CreateDialogParamW(MODULE, MAKEINTRESOURCEW(4711), owner, recordingDialogProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(OPTIONS_DIALOG), owner, recordingDialogProc, 0), nullptr)
        << "templates belong to their module";
    EXPECT_EQ(CreateDialogParamW(MODULE, L"broken", owner, recordingDialogProc, 0), nullptr) << "names ignore case";
    // A missing template would give ERROR_RESOURCE_NAME_NOT_FOUND. This error shows that the
    // lookup did find "Broken" and that the control's class was the problem.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_TRUE(messagesOf({WM_INITDIALOG}).empty()) << "no WM_INITDIALOG for a dialog that could not be built";

    dialogAnswer() = [](const HWND dialog, const UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            DestroyWindow(dialog);
        }
        return FALSE;
    };
    EXPECT_EQ(openModeless(), nullptr) << "destroyed during WM_INITDIALOG";
}

TEST_F(DialogTest, TemplatesRegisterOncePerName) {
    // SetUp has registered this name already. optionsTemplate() builds a new object on every call,
    // so "the same" is decided by contents; one changed caption is enough to be refused below.
    EXPECT_TRUE(WinApiStandIn_AddDialogTemplate(MODULE, MAKEINTRESOURCEW(OPTIONS_DIALOG), optionsTemplate()))
        << "the same template again";
    WinApiStandIn_DialogTemplate other = optionsTemplate();
    other.caption = L"Other";
    EXPECT_FALSE(WinApiStandIn_AddDialogTemplate(MODULE, MAKEINTRESOURCEW(OPTIONS_DIALOG), other));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(WinApiStandIn_AddDialogTemplate(nullptr, L"x", other));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(DialogTest, AChildDialogIsPlacedInItsParent) {
    WinApiStandIn_DialogTemplate rollout{WS_CHILD | WS_VISIBLE | DS_CONTROL,           0, L"", 4, 8, 100, 40,
                                         {{7, WC_EDITW, WS_VISIBLE, L"", 0, 0, 40, 8}}};
    ASSERT_TRUE(WinApiStandIn_AddDialogTemplate(MODULE, L"Rollout", rollout));
    const HWND panel = CreateDialogParamW(MODULE, L"Rollout", owner, recordingDialogProc, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(GetParent(panel), owner);
    // The panel was given no id of its own, so it is found under 0.
    EXPECT_EQ(GetDlgItem(owner, 0), panel) << "a child of its parent";
    EXPECT_TRUE(IsWindowVisible(panel)) << "WS_VISIBLE shows a modeless dialog after WM_INITDIALOG";
    RECT rect{};
    GetWindowRect(panel, &rect);
    // The template's position (4, 8) becomes 4 * 6 / 4 = 6 and 8 * 13 / 8 = 13 pixels from the
    // owner's corner.
    EXPECT_EQ(rect.left, 300 + 6);
    EXPECT_EQ(rect.top, 200 + 13);
    RECT units{4, 8, 104, 48};
    ASSERT_TRUE(MapDialogRect(panel, &units));
    // The right edge is 104 * 6 / 4 = 156 and the bottom 48 * 13 / 8 = 78. The owner fails below
    // because it is not a dialog and has no units to convert with.
    EXPECT_EQ(units.right, 156);
    EXPECT_EQ(units.bottom, 78);
    EXPECT_FALSE(MapDialogRect(owner, &units));
}

TEST_F(DialogTest, AModalDialogReturnsTheResultOfEndDialog) {
    std::vector<BOOL> ownerEnabled;
    dialogAnswer() = [&](const HWND dialog, const UINT message, const WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            // Taken here and again in the queued step: the owner must be disabled before
            // WM_INITDIALOG, not just once the loop runs.
            ownerEnabled.push_back(IsWindowEnabled(owner));
            return TRUE;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            EndDialog(dialog, 17);
            return TRUE;
        }
        return FALSE;
    };
    HWND shown = nullptr;
    // Queued before openModal, which does not return until the step has clicked OK. The click
    // sends WM_COMMAND, and the answer above ends the dialog with 17.
    WinApiStandIn_queueDialogStep([&](const HWND dialog) {
        shown = dialog;
        ownerEnabled.push_back(IsWindowEnabled(owner));
        EXPECT_TRUE(IsWindowVisible(dialog));
        SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(openModal(), 17);
    EXPECT_EQ(ownerEnabled, (std::vector<BOOL>{FALSE, FALSE})) << "disabled during the dialog";
    EXPECT_TRUE(IsWindowEnabled(owner)) << "enabled again afterwards";
    EXPECT_FALSE(IsWindow(shown));
    // The dialog is destroyed before the modal call returns, so nothing follows this message.
    EXPECT_EQ(calls().back().message, UINT(WM_NCDESTROY));
}

TEST_F(DialogTest, TheModalLoopDeliversPostedMessagesBeforeTheNextStep) {
    std::vector<std::string> order;
    dialogAnswer() = [&](const HWND dialog, const UINT message, const WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_USER + 5) {
            order.push_back("posted");
            return TRUE;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    };
    WinApiStandIn_queueDialogStep([&](const HWND dialog) {
        order.push_back("first step");
        // Only queues the message. It has to be handled after this step returns and before the
        // loop takes the second one.
        PostMessageW(dialog, WM_USER + 5, 0, 0);
    });
    WinApiStandIn_queueDialogStep([&](const HWND dialog) {
        order.push_back("second step");
        SendDlgItemMessageW(dialog, IDCANCEL, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(openModal(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"first step", "posted", "second step"}));
}

TEST_F(DialogTest, AModalDialogWithNobodyToAnswerIsClosedOrGivenUp) {
    // The user closing the dialog: WM_CLOSE, which the dialog turns into IDCANCEL.
    dialogAnswer() = [](const HWND dialog, const UINT message, const WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    };
    // No step is queued, so the loop has nothing left to wait for and closes the dialog itself.
    EXPECT_EQ(openModal(), IDCANCEL);

    // A dialog that ignores even that is destroyed rather than waited for.
    dialogAnswer() = nullptr;
    // Without an answer, nothing calls EndDialog for the IDCANCEL command. The result is the same
    // -1 as for the failed creation below.
    EXPECT_EQ(openModal(), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(calls().back().message, UINT(WM_NCDESTROY));
    EXPECT_EQ(DialogBoxParamW(MODULE, MAKEINTRESOURCEW(4711), owner, recordingDialogProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner)) << "enabled again after a failed creation";
}

TEST_F(DialogTest, EndingInInitDialogNeverShowsTheDialogAndKeepsADisabledOwnerDisabled) {
    EnableWindow(owner, FALSE);
    bool shown = false;
    dialogAnswer() = [&](const HWND dialog, const UINT message, const WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            // Ends the dialog before it is ever shown; the result 3 must still be kept for the
            // modal call.
            EndDialog(dialog, 3);
        }
        // WM_SHOWWINDOW has a nonzero wParam when the window is being shown, and the flag stays
        // set once that has happened.
        shown = shown || (message == WM_SHOWWINDOW && wParam);
        return FALSE;
    };
    EXPECT_EQ(openModal(), 3);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(IsWindowEnabled(owner)) << "the dialog did not disable it, so it does not enable it";
}

TEST_F(DialogTest, NestedModalDialogsEachTakeTheNextStep) {
    // Serves both dialogs and tells them apart by command: SMOOTH is clicked only in the outer
    // one, IDOK only in the inner one.
    dialogAnswer() = [this](const HWND dialog, const UINT message, const WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wParam) == SMOOTH) {
            // The inner dialog's result becomes the outer one's.
            EndDialog(dialog,
                      100 + DialogBoxParamW(MODULE, MAKEINTRESOURCEW(OPTIONS_DIALOG), dialog, recordingDialogProc, 0));
            return TRUE;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    };
    std::vector<HWND> dialogs;
    // Still running while the inner dialog is open: the click opens that dialog, whose own loop
    // takes the second step. The inner one ends with 1, so the outer one ends with 100 + 1 = 101.
    WinApiStandIn_queueDialogStep([&](const HWND dialog) {
        dialogs.push_back(dialog);
        SendDlgItemMessageW(dialog, SMOOTH, BM_CLICK, 0, 0);
    });
    WinApiStandIn_queueDialogStep([&](const HWND dialog) {
        dialogs.push_back(dialog);
        EXPECT_FALSE(IsWindowEnabled(dialogs.front())) << "the outer dialog owns the inner one";
        SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(openModal(), 101);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_NE(dialogs[0], dialogs[1]);
}

TEST_F(DialogTest, EndDialogNeedsADialog) {
    EXPECT_FALSE(EndDialog(owner, 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_WINDOW_NOT_DIALOG));
    const HWND dialog = openModeless();
    // The template leaves the dialog hidden, so it is shown first to make the hiding by EndDialog
    // visible.
    ShowWindow(dialog, SW_SHOW);
    EXPECT_TRUE(EndDialog(dialog, 1));
    EXPECT_TRUE(IsWindow(dialog)) << "a modeless dialog is only hidden";
    EXPECT_FALSE(IsWindowVisible(dialog));
    DestroyWindow(dialog);
    // The handle is no window any more, which gives another error than a living window that is not
    // a dialog.
    EXPECT_FALSE(EndDialog(dialog, 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

} // namespace
