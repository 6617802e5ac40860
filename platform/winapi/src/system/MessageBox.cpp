// Recorded message boxes with scripted answers.

#include <windows.h>

#include <deque>
#include <mutex>

namespace {
// Stands in for real dialogs: MessageBoxW records what it was asked to show and returns a scripted
// answer without waiting for a user. Answers are queued beforehand and used up in order, while the
// recorded boxes stay until the reset. One mutex guards both lists.
struct MessageBoxes {
    std::mutex mutex;
    std::deque<int> answers;
    std::vector<WinApiStandIn_MessageBox> shown;
};

MessageBoxes& messageBoxes() {
    static MessageBoxes boxes;
    return boxes;
}
} // namespace

extern "C" int MessageBoxW(const HWND hWnd, const LPCWSTR lpText, const LPCWSTR lpCaption, const UINT uType) {
    MessageBoxes& boxes = messageBoxes();
    std::lock_guard guard(boxes.mutex);
    WinApiStandIn_MessageBox box;
    box.owner = hWnd;
    box.text = lpText != nullptr ? lpText : L"";
    box.caption = lpCaption != nullptr ? lpCaption : L"Error";
    box.type = uType;
    box.answer = IDOK;
    // Each queued answer serves one box. With the queue empty, the box is answered with IDOK
    // whatever buttons its type asks for.
    if (!boxes.answers.empty()) {
        box.answer = boxes.answers.front();
        boxes.answers.pop_front();
    }
    boxes.shown.push_back(box);
    return box.answer;
}

void WinApiStandIn_QueueMessageBoxAnswer(const int answer) {
    MessageBoxes& boxes = messageBoxes();
    std::lock_guard guard(boxes.mutex);
    boxes.answers.push_back(answer);
}

std::vector<WinApiStandIn_MessageBox> WinApiStandIn_GetMessageBoxes() {
    MessageBoxes& boxes = messageBoxes();
    std::lock_guard guard(boxes.mutex);
    return boxes.shown;
}

void WinApiStandIn_ResetMessageBoxes() {
    MessageBoxes& boxes = messageBoxes();
    std::lock_guard guard(boxes.mutex);
    boxes.answers.clear();
    boxes.shown.clear();
}
