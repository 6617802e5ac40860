/*
 * Stores log messages under one mutex and hands out copies, so a returned list is a snapshot that
 * later messages don't change. Hiding warnings affects only the filtered list, not what is stored.
 * Button callbacks come with the messages and run on the thread that presses them.
 */
#include "vantorui/ErrorWindow.h"

namespace Tulmar::Vantor {

void ErrorWindow::addMessage(LogMessage message) {
    std::lock_guard lock(mMutex);
    mMessages.push(std::move(message));
}

void ErrorWindow::onApplicationNotification() {
    std::lock_guard lock(mMutex);
    ++mNotifications;
}

void ErrorWindow::setShowWarnings(bool show) {
    std::lock_guard lock(mMutex);
    mShowWarnings = show;
}

bool ErrorWindow::isShowingWarnings() const {
    std::lock_guard lock(mMutex);
    return mShowWarnings;
}

Stack<LogMessage> ErrorWindow::getMessages() const {
    std::lock_guard lock(mMutex);
    return mMessages;
}

Stack<LogMessage> ErrorWindow::getVisibleMessages() const {
    std::lock_guard lock(mMutex);
    Stack<LogMessage> visible;
    for (const LogMessage& message : mMessages) {
        if (message.isError != 0 || mShowWarnings) {
            visible.push(message);
        }
    }
    return visible;
}

i32 ErrorWindow::getNotificationCount() const {
    std::lock_guard lock(mMutex);
    return mNotifications;
}

// The callback is copied out so that it stays valid once the lock is released, even if another
// thread clears the messages meanwhile. Both indices start at 0: with one message stored, message
// 1 gives none.
Optional<bool> ErrorWindow::pressAction(i32 message, i32 action) {
    Function<bool()> callback;
    {
        std::lock_guard lock(mMutex);
        if (message < 0 || message >= mMessages.size()) {
            return {};
        }
        const Stack<LogAction>& actions = mMessages[message].actions;
        if (action < 0 || action >= actions.size()) {
            return {};
        }
        callback = actions[action].callback;
    }
    // A button without a function fixes nothing. Outside the lock: the action may report new messages.
    return callback ? callback() : false;
}

// Leaves the warning filter and the notification count as they are.
void ErrorWindow::clear() {
    std::lock_guard lock(mMutex);
    mMessages.clear();
}

ErrorWindow& Ui::getErrorWindow() {
    static ErrorWindow window;
    return window;
}

} // namespace Tulmar::Vantor
