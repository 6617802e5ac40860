#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/io/FileFilter.h"
#include "tulmar/io/Path.h"

#include <windows.h>

namespace Tulmar::Wx {

class MessageDialog;

/// The kinds of modal dialog that the script can answer.
enum class DialogKind { MESSAGE, OPEN_FILE, OPEN_FILES, SAVE_FILE, SELECT_DIRECTORY, IMAGE_SAVE_SETTINGS };

/// What a dialog was asked to show; one is recorded for every dialog, scripted or real.
struct DialogRecord {
    DialogKind kind = DialogKind::MESSAGE;
    String title;
    /// The message text, or empty for file dialogs.
    String text;
    /// The `MessageDialogIcon` value of a message, else 0.
    i32 icon = 0;
    /// Button labels of a message, in display order.
    Stack<String> buttons;
    /// The native handle of the window a message was shown over, as the caller gave it (null: none).
    HWND parent = nullptr;
    Stack<Io::FileFilter> filters;
    Io::Path initialPath;
    i32 flags = 0;
};

/// One scripted answer. A dialog takes the oldest queued answer; an answer of the wrong kind for the dialog is a
/// fault of the script and throws std::logic_error.
class DialogAnswer {
public:
    enum class Kind { BUTTON_ID, BUTTON_LABEL, CANCEL, PATHS, WHILE_SHOWN };

    /// A message dialog closed by the control with this id.
    static DialogAnswer button(i32 id);
    /// A message dialog closed by the button with this label (the first one that has it).
    static DialogAnswer buttonLabel(const String& label);
    /// Any dialog dismissed: the close box of a message dialog (or its cancel id), no path from a file dialog,
    /// no settings from the save-settings dialog.
    static DialogAnswer cancel();
    static DialogAnswer path(const Io::Path& path);
    static DialogAnswer paths(Stack<Io::Path> paths);
    /// A message dialog that stays "shown" while `action` runs; the action ends it with `EndModal`, as code reacting
    /// to an event inside the real modal loop would. An action that does not end the dialog is a script fault.
    static DialogAnswer whileShown(Function<void(MessageDialog&)> action);

    Kind kind() const { return mKind; }
    i32 id() const { return mId; }
    const String& label() const { return mLabel; }
    const Stack<Io::Path>& pathList() const { return mPaths; }
    const Function<void(MessageDialog&)>& action() const { return mAction; }

private:
    explicit DialogAnswer(Kind kind)
        : mKind(kind) {}

    Kind mKind;
    i32 mId = 0;
    String mLabel;
    Stack<Io::Path> mPaths;
    Function<void(MessageDialog&)> mAction;
};

/// The process-wide answer seam of every modal dialog of this library. Tests (and a headless host) queue answers;
/// a dialog with an answer waiting records itself, takes the answer and returns without showing a window. Without
/// a queued answer the real wx dialog is shown, unless answers are required, in which case the dialog throws
/// std::logic_error instead of blocking. Safe to use from any thread.
class DialogScript {
public:
    static void push(DialogAnswer answer);
    static i32 pendingAnswers();
    /// Takes the oldest answer, or none.
    static Optional<DialogAnswer> take();

    static void record(DialogRecord record);
    static Stack<DialogRecord> shown();

    static void setAnswersRequired(bool required);
    static bool answersRequired();

    /// Forgets queued answers and records.
    static void clear();
};

/// For a test: clears the script (and the colour picker's), requires answers while it lives, and clears again at the
/// end.
class ScopedDialogScript {
public:
    ScopedDialogScript();
    ~ScopedDialogScript();
    ScopedDialogScript(const ScopedDialogScript&) = delete;
    ScopedDialogScript& operator=(const ScopedDialogScript&) = delete;

private:
    bool mWasRequired;
};

namespace Detail {

/// The answer for a dialog about to be shown, after recording it: the queued answer, or none when the real dialog
/// is to be shown. Throws std::logic_error when answers are required and none is queued.
Optional<DialogAnswer> takeScriptedAnswer(DialogRecord record);

/// Throws std::logic_error naming the dialog's kind: the queued answer does not fit it.
[[noreturn]] void throwAnswerMismatch(DialogKind kind, DialogAnswer::Kind answer);

} // namespace Detail

} // namespace Tulmar::Wx
