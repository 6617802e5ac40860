/*
 * Lets dialogs be answered by a script instead of a user. Answers are queued with push(), and each
 * dialog that asks through takeScriptedAnswer() is recorded and takes the oldest one. Without an
 * answer the caller gets nullopt, or an exception if answers are required. ScopedDialogScript
 * turns that requirement on for its lifetime and empties this script and the colour picker's at
 * both ends.
 */
#include "tulmarwx/DialogScript.h"

#include "tulmarwx/ColorPicker.h"

#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Tulmar::Wx {

namespace {

// The mutex guards all the other fields. It is not recursive, so a method that holds it must not
// call another DialogScript method.
struct ScriptState {
    std::mutex mutex;
    std::deque<DialogAnswer> answers;
    Stack<DialogRecord> records;
    bool answersRequired = false;
};

ScriptState& state() {
    static ScriptState instance;
    return instance;
}

const char* kindName(const DialogKind kind) {
    switch (kind) {
    case DialogKind::MESSAGE:
        return "message dialog";
    case DialogKind::OPEN_FILE:
        return "file open dialog";
    case DialogKind::OPEN_FILES:
        return "multiple file open dialog";
    case DialogKind::SAVE_FILE:
        return "file save dialog";
    case DialogKind::SELECT_DIRECTORY:
        return "directory dialog";
    case DialogKind::IMAGE_SAVE_SETTINGS:
        return "image save settings dialog";
    }
    // Reached only by a value outside the cases above.
    return "dialog";
}

} // namespace

DialogAnswer DialogAnswer::button(const i32 id) {
    DialogAnswer answer(Kind::BUTTON_ID);
    answer.mId = id;
    return answer;
}

DialogAnswer DialogAnswer::buttonLabel(const String& label) {
    DialogAnswer answer(Kind::BUTTON_LABEL);
    answer.mLabel = label;
    return answer;
}

DialogAnswer DialogAnswer::cancel() {
    return DialogAnswer(Kind::CANCEL);
}

// A list of one path, so it has the same kind as paths() and fits dialogs that take one file or
// several.
DialogAnswer DialogAnswer::path(const Io::Path& path) {
    return paths({path});
}

DialogAnswer DialogAnswer::paths(Stack<Io::Path> paths) {
    DialogAnswer answer(Kind::PATHS);
    answer.mPaths = std::move(paths);
    return answer;
}

DialogAnswer DialogAnswer::whileShown(Function<void(MessageDialog&)> action) {
    DialogAnswer answer(Kind::WHILE_SHOWN);
    answer.mAction = std::move(action);
    return answer;
}

void DialogScript::push(DialogAnswer answer) {
    std::lock_guard lock(state().mutex);
    state().answers.push_back(std::move(answer));
}

i32 DialogScript::pendingAnswers() {
    std::lock_guard lock(state().mutex);
    return i32(state().answers.size());
}

Optional<DialogAnswer> DialogScript::take() {
    std::lock_guard lock(state().mutex);
    if (state().answers.empty()) {
        return std::nullopt;
    }
    DialogAnswer answer = std::move(state().answers.front());
    state().answers.pop_front();
    return answer;
}

void DialogScript::record(DialogRecord record) {
    std::lock_guard lock(state().mutex);
    state().records.emplace(std::move(record));
}

Stack<DialogRecord> DialogScript::shown() {
    std::lock_guard lock(state().mutex);
    return state().records;
}

void DialogScript::setAnswersRequired(const bool required) {
    std::lock_guard lock(state().mutex);
    state().answersRequired = required;
}

bool DialogScript::answersRequired() {
    std::lock_guard lock(state().mutex);
    return state().answersRequired;
}

// Leaves answersRequired as it is; ScopedDialogScript restores that flag itself.
void DialogScript::clear() {
    std::lock_guard lock(state().mutex);
    state().answers.clear();
    state().records = {};
}

// The old flag is read before it is overwritten. Nested scopes restore the flag correctly, but the
// inner one discards answers still queued by the outer.
ScopedDialogScript::ScopedDialogScript()
    : mWasRequired(DialogScript::answersRequired()) {
    DialogScript::clear();
    ColorPickerScript::clear();
    DialogScript::setAnswersRequired(true);
}

ScopedDialogScript::~ScopedDialogScript() {
    DialogScript::clear();
    ColorPickerScript::clear();
    DialogScript::setAnswersRequired(mWasRequired);
}

namespace Detail {

Optional<DialogAnswer> takeScriptedAnswer(DialogRecord record) {
    // Kind and title are copied first because the record is moved away before the error message
    // may need them.
    const DialogKind kind = record.kind;
    const std::string title = record.title.asUtf8();
    // Recording comes before the take, so a dialog that fails for want of an answer is still
    // listed in shown().
    DialogScript::record(std::move(record));
    Optional<DialogAnswer> answer = DialogScript::take();
    if (!answer && DialogScript::answersRequired()) {
        throw std::logic_error(std::string("No scripted answer for the ") + kindName(kind) + " \"" + title + "\".");
    }
    return answer;
}

void throwAnswerMismatch(const DialogKind kind, const DialogAnswer::Kind answer) {
    throw std::logic_error(std::string("The scripted answer (kind ") + std::to_string(i32(answer)) +
                           ") does not fit the " + kindName(kind) + ".");
}

} // namespace Detail

} // namespace Tulmar::Wx
