#pragma once

#include "vantor/render/Logger.h"

#include <mutex>

namespace Tulmar::Vantor {

/// The window that lists the messages of the renderer with their fix buttons. It records every message it is given
/// and lets a test press a button in the user's place. Messages may arrive from any thread.
class ErrorWindow : public Noncopyable {
public:
    /// Adds a message; it is shown at once unless it is a warning while warnings are hidden.
    void addMessage(LogMessage message);
    /// The application's notice for the window (the 3D host sends it on its notification 189). Recorded only.
    void onApplicationNotification();

    void setShowWarnings(bool show);
    bool isShowingWarnings() const;

    /// Every message added, in order, warnings included.
    Stack<LogMessage> getMessages() const;
    /// The messages on display: all errors, and the warnings while they are shown.
    Stack<LogMessage> getVisibleMessages() const;
    /// How often the application sent its notice.
    i32 getNotificationCount() const;
    /// Presses button `action` of message `message`: runs its callback and answers what it answered; none when
    /// there is no such button.
    Optional<bool> pressAction(i32 message, i32 action);
    void clear();

private:
    mutable std::mutex mMutex;
    Stack<LogMessage> mMessages;
    bool mShowWarnings = true;
    i32 mNotifications = 0;
};

namespace Ui {
/// The one error window of the process.
ErrorWindow& getErrorWindow();
} // namespace Ui

} // namespace Tulmar::Vantor
