#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// The kinds of text line a logger tells apart; any other value is a plain line.
namespace LogLineType {
constexpr u8 TIMING = 11;
constexpr u8 STATUS = 33;
constexpr u8 PROGRESS_NOTE = 44;
/// Shown in the host's log after "VANTOR : ".
constexpr u8 WARNING = 55;
/// Shown in the host's log after "VANTOR ERROR: ".
constexpr u8 ERROR = 66;
} // namespace LogLineType

struct LogLine {
    u8 type = 0;
    String text;
};

/// A button offered with a message; the callback runs when the user presses it and answers whether it fixed the
/// problem.
struct LogAction {
    Function<bool()> callback;
    String caption;
};

/// A message for the user: shown in the error window with a help link and its fix buttons.
struct LogMessage {
    String text;
    /// 1 for an error, 0 for a warning.
    i32 isError = 0;
    /// One of MessageId's values; negative ids exist.
    i32 id = 0;
    /// Ignored on input; the logger fills it for the error window.
    String helpLink;
    Stack<LogAction> actions;
    /// Passed to the error window unchanged.
    i32 flag = 0;
};

/// Where a rendering-core instance reports. It is called from the render thread and from worker threads.
class ILogger : public Noncopyable, public Polymorphic {
public:
    virtual void logText(const LogLine& line) = 0;
    virtual void logMessage(const LogMessage& message) = 0;
    /// An event of the render: NotifyEvent's values.
    virtual void notify(i32 event) = 0;
};

namespace NotifyEvent {
/// The scene statistics (objects, lights, faces) of the running render are ready.
constexpr i32 SCENE_STATISTICS = 6;
} // namespace NotifyEvent

} // namespace Tulmar::Vantor
