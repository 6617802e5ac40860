/*
 * Checks dropping files on a window: who gets WM_DROPFILES, what the handler can read from the
 * drop, and when the drop is freed. A test installs a handler through answer(), simulates the drop
 * and then looks at what the handler read or kept. The handler owns the drop, which stays open
 * until DragFinish is called.
 */
#include "UiTestSupport.h"

#include <string>

namespace {

class DropFilesTest : public UiTest {
protected:
    /// What a window's WM_DROPFILES handler read: the first file into a buffer of `size` characters.
    struct Read {
        UINT count = 0;
        UINT length = 0;
        UINT copied = 0;
        std::wstring first;
        POINT at{};
        BOOL inside = FALSE;
    };

    // Installs the handler for the following drops. `read` is captured by reference and must be
    // alive whenever one is made; other messages do not touch it.
    void readDropsInto(Read& read, const UINT size) {
        answer() = [&read, size](const HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam) {
            if (message != WM_DROPFILES) {
                return DefWindowProcW(window, message, wParam, lParam);
            }
            const HDROP drop = HDROP(wParam);
            // The index 0xFFFFFFFF asks for the number of files. The next call, with a null
            // buffer, gives the length of the first name without its terminator.
            read.count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            read.length = DragQueryFileW(drop, 0, nullptr, 0);
            // The filler makes characters that were not written show up in `first`, which is cut
            // at the first terminator.
            std::wstring buffer(size, L'#');
            read.copied = DragQueryFileW(drop, 0, buffer.data(), size);
            read.first = buffer.c_str();
            read.inside = DragQueryPoint(drop, &read.at);
            // Comes after all queries, because the drop answers nothing once it is finished.
            DragFinish(drop);
            return LRESULT(0);
        };
    }
};

TEST_F(DropFilesTest, TheHandlerReadsTheFirstFileWithinItsBuffer) {
    const HWND window = createWindow();
    DragAcceptFiles(window, TRUE);
    const std::wstring longName = L"/maps/" + std::wstring(3000, L'a') + L".png";
    struct Case {
        std::vector<std::wstring> files;
        UINT size;
        std::wstring first;
    };
    // The long name has 6 + 3000 + 4 = 3010 characters. A buffer of 2048 takes 2047 of them and
    // the terminator, while the length still reports 3010. A buffer of 1 holds just the
    // terminator, so nothing is copied.
    const Case cases[] = {
        {{L"/maps/wood.png", L"/maps/stone.png"}, 2048, L"/maps/wood.png"},
        {{longName}, 2048, longName.substr(0, 2047)},
        {{L"/x.png"}, 1, L""},
    };
    for (const Case& c : cases) {
        Read read;
        readDropsInto(read, c.size);
        ASSERT_TRUE(WinApiStandIn_dropFiles(window, c.files, POINT{5, 6}));
        EXPECT_EQ(read.count, c.files.size());
        EXPECT_EQ(read.length, c.files[0].size());
        EXPECT_EQ(read.first, c.first);
        EXPECT_EQ(read.copied, c.first.size());
        EXPECT_EQ(read.at.x, 5);
        EXPECT_TRUE(read.inside);
    }
    EXPECT_EQ(WinApiStandIn_openDrops(), 0) << "every handler freed its drop";
}

TEST_F(DropFilesTest, OnlyWindowsThatAcceptFilesGetDrops) {
    const HWND window = createWindow();
    Read read;
    readDropsInto(read, 16);
    EXPECT_FALSE(WinApiStandIn_dropFiles(window, {L"/a"}, POINT{}));
    // Setting the style bit directly has the same effect as DragAcceptFiles.
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
    EXPECT_TRUE(WinApiStandIn_dropFiles(window, {L"/a"}, POINT{500, 0}));
    EXPECT_FALSE(read.inside) << "outside the 100 x 100 client area";
    DragAcceptFiles(window, FALSE);
    EXPECT_FALSE(WinApiStandIn_dropFiles(window, {L"/a"}, POINT{}));
    // The two refused drops never reached the window.
    EXPECT_EQ(receivedOf(WM_DROPFILES).size(), 1u);
}

TEST_F(DropFilesTest, AFinishedOrUnknownDropAnswersNothing) {
    const HWND window = createWindow();
    DragAcceptFiles(window, TRUE);
    HDROP kept = nullptr;
    answer() = [&kept](const HWND target, const UINT message, const WPARAM wParam, const LPARAM lParam) {
        // Keeps the handle without finishing the drop, so that it can be queried after the handler
        // has returned.
        kept = message == WM_DROPFILES ? HDROP(wParam) : kept;
        return DefWindowProcW(target, message, wParam, lParam);
    };
    WinApiStandIn_dropFiles(window, {L"/a", L"/b"}, POINT{});
    EXPECT_EQ(WinApiStandIn_openDrops(), 1) << "not freed by the handler";
    EXPECT_EQ(DragQueryFileW(kept, 2, nullptr, 0), 0u) << "index past the last file";
    DragFinish(kept);
    // The marker shows whether a query on the finished drop writes to the buffer.
    wchar_t buffer[8] = {L'x'};
    EXPECT_EQ(DragQueryFileW(kept, 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_EQ(DragQueryFileW(kept, 0, buffer, 8), 0u);
    EXPECT_EQ(buffer[0], L'x');
    POINT at{};
    EXPECT_FALSE(DragQueryPoint(kept, &at));
}

} // namespace
