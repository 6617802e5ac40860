/*
 * Checks how windows form a tree: lookup and enumeration of children, destruction of a whole
 * branch, creation that fails or is refused, and the classes windows are made from. Tests that
 * need a special reaction install a handler through answer(), which takes part in message handling
 * from then on, so the point at which it is set matters. Results are read from the returned
 * handles, the last error and the log of received messages.
 */
#include "UiTestSupport.h"

namespace {

// Collects the windows EnumChildWindows visits, in visiting order. The address of the local vector
// travels through the LPARAM, which works because the enumeration finishes before this function
// returns; answering TRUE keeps it going.
std::vector<HWND> enumerated(const HWND parent) {
    std::vector<HWND> windows;
    EnumChildWindows(
        parent,
        [](const HWND window, const LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        LPARAM(&windows));
    return windows;
}

class WindowTreeTest : public UiTest {};

TEST_F(WindowTreeTest, ChildrenAreKeptInCreationOrderAndFoundById) {
    const HWND dialog = createWindow();
    const HWND first = createWindow(WS_CHILD, dialog, 10);
    const HWND grandChild = createWindow(WS_CHILD, first, 11);
    const HWND second = createWindow(WS_CHILD, dialog, 20);

    // Descendants are visited depth first: the grandchild comes directly after its own parent and
    // before the second child. GetDlgItem, by contrast, looks one level deep.
    EXPECT_EQ(enumerated(dialog), (std::vector<HWND>{first, grandChild, second}));
    EXPECT_EQ(GetDlgItem(dialog, 20), second);
    EXPECT_EQ(GetDlgItem(dialog, 11), nullptr) << "only direct children are dialog items";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CONTROL_ID_NOT_FOUND));
    EXPECT_EQ(GetDlgCtrlID(grandChild), 11);
    EXPECT_EQ(GetParent(grandChild), first);
    EXPECT_EQ(GetParent(dialog), nullptr);
}

TEST_F(WindowTreeTest, EnumerationStopsWhenTheCallbackSaysSo) {
    const HWND dialog = createWindow();
    createWindow(WS_CHILD, dialog, 1);
    createWindow(WS_CHILD, dialog, 2);
    int calls = 0;
    EnumChildWindows(
        dialog,
        [](HWND, const LPARAM count) {
            ++*reinterpret_cast<int*>(count);
            return FALSE;
        },
        LPARAM(&calls));
    EXPECT_EQ(calls, 1);
}

TEST_F(WindowTreeTest, DestroyWindowSendsDestroyToTheWindowThenItsChildrenAndInvalidatesAll) {
    const HWND dialog = createWindow();
    const HWND child = createWindow(WS_CHILD, dialog, 1);
    const HWND grandChild = createWindow(WS_CHILD, child, 2);
    const HWND sibling = createWindow(WS_CHILD, dialog, 3);
    // WS_POPUP makes this window owned by the dialog instead of a child, so the enumeration below
    // does not list it, yet it is destroyed along with its owner.
    const HWND owned = createWindow(WS_POPUP, dialog);
    received().clear();

    ASSERT_TRUE(DestroyWindow(child));
    EXPECT_EQ(enumerated(dialog), (std::vector<HWND>{sibling}));

    ASSERT_TRUE(DestroyWindow(dialog));
    std::vector<HWND> destroyed;
    for (const Received& r : receivedOf(WM_DESTROY)) {
        destroyed.push_back(r.window);
    }
    // The first call contributes child and grandChild, parent before child. The second starts with
    // the owned popup, then takes the dialog itself and last its remaining child.
    EXPECT_EQ(destroyed, (std::vector<HWND>{child, grandChild, owned, dialog, sibling}));
    for (const HWND window : {dialog, child, grandChild, sibling, owned}) {
        EXPECT_FALSE(IsWindow(window));
    }
    EXPECT_FALSE(DestroyWindow(dialog));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_NE(createWindow(), dialog) << "a handle is never reused, so a stale one stays invalid";
}

TEST_F(WindowTreeTest, DestroyingFromInsideDestroyHandlingIsHarmless) {
    const HWND window = createWindow();
    answer() = [](const HWND target, const UINT message, const WPARAM wParam, const LPARAM lParam) {
        if (message == WM_DESTROY) {
            // The nested call reports success but must not send WM_DESTROY again, or this handler
            // would call itself without end.
            EXPECT_TRUE(DestroyWindow(target));
        }
        return DefWindowProcW(target, message, wParam, lParam);
    };
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(receivedOf(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTreeTest, CreationFailsCleanly) {
    const HWND stale = createWindow();
    DestroyWindow(stale);
    struct Case {
        const char* what;
        const wchar_t* className;
        DWORD style;
        HWND parent;
        DWORD error;
    };
    const Case cases[] = {
        {"unknown class", L"NoSuchClass", 0, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {"child without parent", CLASS_NAME, WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
        {"destroyed parent", CLASS_NAME, WS_CHILD, stale, ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const Case& c : cases) {
        // Resets the code left by the previous row, so that each row has to set its own error.
        SetLastError(0);
        EXPECT_EQ(CreateWindowExW(0, c.className, L"", c.style, 0, 0, 1, 1, c.parent, nullptr, nullptr, nullptr),
                  nullptr)
            << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

TEST_F(WindowTreeTest, CreateRefusedByTheProcedureLeavesNoWindow) {
    const HWND parent = createWindow();
    // Installed after the parent exists, because the handler would refuse the parent too. A
    // refused window still gets one WM_DESTROY.
    answer() = [](const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) -> LRESULT {
        return message == WM_CREATE ? -1 : DefWindowProcW(window, message, wParam, lParam);
    };
    EXPECT_EQ(createWindow(WS_CHILD, parent, 5), nullptr);
    EXPECT_EQ(GetDlgItem(parent, 5), nullptr);
    EXPECT_EQ(receivedOf(WM_DESTROY).size(), 1u);
}

TEST_F(WindowTreeTest, CreateHandsTheCreationParameterToTheProcedure) {
    int payload = 7;
    answer() = [&](const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) -> LRESULT {
        if (message == WM_CREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            EXPECT_EQ(create->lpCreateParams, &payload);
            EXPECT_EQ(create->cx, 30);
            EXPECT_EQ(std::wstring(create->lpszName), L"title");
        }
        return DefWindowProcW(window, message, wParam, lParam);
    };
    const HWND window = CreateWindowExW(0, CLASS_NAME, L"title", 0, 1, 2, 30, 40, nullptr, nullptr, nullptr, &payload);
    ASSERT_NE(window, nullptr);
    // Proves that the handler saw WM_CREATE; without this the expectations inside it could be
    // skipped unnoticed.
    EXPECT_EQ(receivedOf(WM_CREATE).size(), 1u);
}

TEST_F(WindowTreeTest, ClassesAreNamedCaseInsensitivelyAndUnregisteredOnlyWhenUnused) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"uitestwindow";
    // The name differs from the fixture's class in case alone, so registering it must collide.
    // Unregistering fails while a window of the class exists and succeeds, again in another case,
    // once that window is destroyed.
    EXPECT_EQ(RegisterClassW(&windowClass), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));

    const HWND window = createWindow();
    EXPECT_FALSE(UnregisterClassW(CLASS_NAME, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassW(L"UITESTWINDOW", nullptr));
    EXPECT_FALSE(UnregisterClassW(WC_LISTBOXW, nullptr)) << "standard classes stay";
}

} // namespace
