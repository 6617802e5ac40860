/*
 * Copies new error window messages to a stream and counts those it prints. The constructor and
 * printNew share one position in the window's message list, which separates what was told from
 * what is new.
 */
#include "ErrorWindowEcho.h"

#include "vantorui/ErrorWindow.h"

#include <string>

namespace MaxHost {

namespace {

/// `text` with each line after the first indented by `indent`, or with its line feeds as blanks.
std::string layOut(const std::string& text, const char* indent) {
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            // A null `indent` selects the one-line form, where a line feed would split the record.
            result += indent ? std::string("\n") + indent : std::string(" ");
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

ErrorWindowEcho::ErrorWindowEcho()
    : mSeen(Tulmar::Vantor::Ui::getErrorWindow().getMessages().size()) {}

void ErrorWindowEcho::printNew(std::ostream& out, const bool forPerson) {
    Tulmar::Vantor::ErrorWindow& window = Tulmar::Vantor::Ui::getErrorWindow();
    const Tulmar::Stack<Tulmar::Vantor::LogMessage> messages = window.getMessages();
    // A window that was cleared starts over.
    if (messages.size() < mSeen) {
        mSeen = 0;
    }
    const bool showWarnings = window.isShowingWarnings();
    for (; mSeen < messages.size(); ++mSeen) {
        const Tulmar::Vantor::LogMessage& message = messages[mSeen];
        const bool error = message.isError != 0;
        // The position still advances, so a warning skipped here is neither counted nor printed
        // later, even if warnings are switched on.
        if (!error && !showWarnings) {
            continue;
        }
        ++(error ? mErrors : mWarnings);
        std::string text = message.text.asUtf8();
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
            text.pop_back();
        }
        if (forPerson) {
            // Nine blanks match the width of "Warning: ", so continued lines align under its text.
            out << (error ? "Error: " : "Warning: ") << layOut(text, "         ") << '\n';
        } else {
            out << "message\t" << (error ? "error" : "warning") << '\t' << layOut(text, nullptr) << '\n';
        }
    }
    out << std::flush;
}

} // namespace MaxHost
