#pragma once

// A fixture with a plain window class whose procedure records what it receives, so that tests can check which
// messages and notifications a window or control sent, in which order.

#include "winapi/UiStandIn.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT notifyCode; // WM_NOTIFY: the header's code
    int item;        // WM_NOTIFY from a list view: the item (or column for LVN_COLUMNCLICK)
};

class UiTest : public ::testing::Test {
protected:
    static constexpr const wchar_t* CLASS_NAME = L"UiTestWindow";

    void SetUp() override {
        WinApiStandIn_reset();
        received().clear();
        answer() = nullptr;
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = recordingProc;
        windowClass.lpszClassName = CLASS_NAME;
        ASSERT_NE(RegisterClassW(&windowClass), 0);
    }
    void TearDown() override {
        WinApiStandIn_reset();
        answer() = nullptr;
    }

    static HWND createWindow(const DWORD style = WS_OVERLAPPEDWINDOW, const HWND parent = nullptr, const int id = 0) {
        return CreateWindowExW(0, CLASS_NAME, L"", style, 0, 0, 100, 100, parent, HMENU(UINT_PTR(id)), nullptr,
                               nullptr);
    }
    static HWND createControl(const wchar_t* className, const HWND parent, const int id, const DWORD style = 0) {
        return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20, parent,
                               HMENU(UINT_PTR(id)), nullptr, nullptr);
    }

    /// Everything the recording windows received, oldest first.
    static std::vector<Received>& received() {
        static std::vector<Received> messages;
        return messages;
    }
    /// The received messages with this id.
    static std::vector<Received> receivedOf(const UINT message) {
        std::vector<Received> matching;
        for (const Received& r : received()) {
            if (r.message == message) {
                matching.push_back(r);
            }
        }
        return matching;
    }
    /// When set, answers in place of DefWindowProcW (after recording).
    static std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>& answer() {
        static std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> handler;
        return handler;
    }

private:
    static LRESULT CALLBACK recordingProc(const HWND window, const UINT message, const WPARAM wParam,
                                          const LPARAM lParam) {
        Received r{window, message, wParam, lParam, 0, -1};
        if (message == WM_NOTIFY) {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            r.notifyCode = header->code;
            if (header->code == LVN_ITEMCHANGED || header->code == LVN_COLUMNCLICK) {
                const NMLISTVIEW* info = reinterpret_cast<const NMLISTVIEW*>(lParam);
                r.item = header->code == LVN_COLUMNCLICK ? info->iSubItem : info->iItem;
            } else if (header->code == LVN_ENDLABELEDITW || header->code == LVN_BEGINLABELEDITW) {
                r.item = reinterpret_cast<const NMLVDISPINFOW*>(lParam)->item.iItem;
            }
        }
        received().push_back(r);
        return answer() ? answer()(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
    }
};
