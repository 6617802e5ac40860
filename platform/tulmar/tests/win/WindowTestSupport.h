#pragma once

// A dialog-like parent window that records the WM_COMMAND, WM_NOTIFY and scroll messages its controls send.

#include "winapi/UiStandIn.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WinApiStandIn_reset();
        handler() = nullptr;
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = dialogProc;
        windowClass.lpszClassName = L"WindowTestDialog";
        ASSERT_NE(RegisterClassW(&windowClass), 0);
        dialog = CreateWindowExW(0, L"WindowTestDialog", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        WinApiStandIn_reset();
        handler() = nullptr;
    }

    HWND addControl(const wchar_t* className, const int id, const DWORD style = 0) const {
        return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 10, 20, 100, 30, dialog,
                               HMENU(UINT_PTR(id)), nullptr, nullptr);
    }

    /// Called for every message the dialog receives; answers like DefWindowProcW when unset.
    static std::function<LRESULT(UINT, WPARAM, LPARAM)>& handler() {
        static std::function<LRESULT(UINT, WPARAM, LPARAM)> current;
        return current;
    }

    HWND dialog = nullptr;

private:
    static LRESULT CALLBACK dialogProc(const HWND window, const UINT message, const WPARAM wParam,
                                       const LPARAM lParam) {
        if (handler() && (message == WM_COMMAND || message == WM_NOTIFY || message == WM_HSCROLL)) {
            return handler()(message, wParam, lParam);
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};
