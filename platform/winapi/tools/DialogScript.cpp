/*
 * Turns the DIALOGEX statements of a resource script into C++ source text that registers them as
 * templates. The text is first cut into tokens, which a recursive descent parser then walks with a
 * single cursor, one method per grammar rule. Coordinates become integers, while names, ids and
 * styles stay text, because they are pasted into the generated source as C++ expressions. Faults
 * in the script are thrown as ScriptError with their line and become a message in
 * parseDialogScript; dialogRegistrations prints the parsed entries in a separate step.
 */
#include "DialogScript.h"

#include "ResourceSource.h"

#include <cctype>
#include <map>
#include <stdexcept>

namespace Tulmar::WinApi::Detail {

namespace {

// For a STRING the text is the content without quotes and with escapes resolved, still as raw
// bytes; for END it is empty. The line is kept for error messages.
struct Token {
    enum Kind { WORD, STRING, COMMA, BAR, OPEN, CLOSE, END } kind;
    std::string text;
    size_t line;
};

/// A fault of the script, at a line.
struct ScriptError : std::runtime_error {
    ScriptError(const size_t line, const std::string& what)
        : std::runtime_error(what)
        , line(line) {}
    size_t line;
};

// Cuts the script into tokens and closes the list with exactly one END, which the parser relies on
// to stop. For example, `10, -1` gives WORD, COMMA, WORD, END.
std::vector<Token> tokenize(std::string_view content) {
    std::vector<Token> tokens;
    size_t line = 1;
    size_t i = 0;
    // True until something other than white space appears on the line, so an indented "#include"
    // is skipped too. A "#" after other content, even after a comment, is an unexpected character.
    bool lineStart = true;
    while (i < content.size()) {
        const char c = content[i];
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        // The cast is needed because std::isspace is undefined for negative values, which bytes of
        // UTF-8 text can be where char is signed.
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (lineStart && c == '#') {
            while (i < content.size() && content[i] != '\n') {
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (content.substr(i, 2) == "//") {
            while (i < content.size() && content[i] != '\n') {
                ++i;
            }
        } else if (content.substr(i, 2) == "/*") {
            const size_t end = content.find("*/", i + 2);
            if (end == std::string_view::npos) {
                throw ScriptError(line, "a comment does not end");
            }
            // Newlines inside the comment bypass the main loop and have to be counted here, or
            // later errors would name the wrong line.
            for (size_t k = i; k < end; ++k) {
                line += content[k] == '\n' ? 1 : 0;
            }
            i = end + 2;
        } else if (c == '"') {
            std::string text;
            ++i;
            for (;;) {
                if (i >= content.size() || content[i] == '\n') {
                    throw ScriptError(line, "a string does not end on its line");
                }
                // A doubled quote stands for one quote, so "a""b" yields a"b. This has to be
                // tested before the single quote, which ends the string.
                if (content[i] == '"' && i + 1 < content.size() && content[i + 1] == '"') {
                    text += '"';
                    i += 2;
                } else if (content[i] == '"') {
                    ++i;
                    break;
                } else if (content[i] == '\\' && i + 1 < content.size()) {
                    const char next = content[i + 1];
                    if (next == 'n' || next == 't' || next == '\\' || next == '"') {
                        text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
                        i += 2;
                    } else {
                        throw ScriptError(line, "unknown escape in a string (only \\n, \\t, \\\\ and \\\")");
                    }
                } else {
                    text += content[i++];
                }
            }
            tokens.push_back({Token::STRING, text, line});
        } else if (c == ',' || c == '|' || c == '{' || c == '}') {
            tokens.push_back({c == ',' ? Token::COMMA : c == '|' ? Token::BAR : c == '{' ? Token::OPEN : Token::CLOSE,
                              std::string(1, c), line});
            ++i;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') {
            // A minus sign is taken as the first character of a word and not inside it: "-1" is
            // one word, while "10-5" becomes "10" and "-5". A lone "-" also gets through here and
            // is refused later by isNumber and isName.
            const size_t start = i++;
            while (i < content.size() && (std::isalnum(static_cast<unsigned char>(content[i])) || content[i] == '_')) {
                ++i;
            }
            tokens.push_back({Token::WORD, std::string(content.substr(start, i - start)), line});
        } else {
            throw ScriptError(line, std::string("unexpected character '") + c + "'");
        }
    }
    tokens.push_back({Token::END, "", line});
    return tokens;
}

// Accepts an optional minus followed by decimal digits or by 0x and at least one hex digit.
// "-0x1F" passes; "0x", "-" and "12L" do not.
bool isNumber(const std::string& word) {
    size_t start = word.starts_with('-') ? 1 : 0;
    if (word.size() <= start) {
        return false;
    }
    if (word.compare(start, 2, "0x") == 0 || word.compare(start, 2, "0X") == 0) {
        start += 2;
        return word.size() > start && word.find_first_not_of("0123456789abcdefABCDEF", start) == std::string::npos;
    }
    return word.find_first_not_of("0123456789", start) == std::string::npos;
}

bool isName(const std::string& word) {
    return !word.empty() && (std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_');
}

/// What a control statement other than CONTROL gives: its class and default style.
struct StatementKind {
    // The style leaves out WS_VISIBLE, which control() puts in front. hasText tells whether the
    // statement starts with a quoted text before the id.
    const char32_t* className;
    const char* defaultStyle;
    bool hasText;
};

const std::map<std::string, StatementKind>& statementKinds() {
    // Built on the first call and shared afterwards, so a caller may compare an iterator from one
    // call with the end() of another.
    static const std::map<std::string, StatementKind> kinds = {
        {"PUSHBUTTON", {U"BUTTON", "BS_PUSHBUTTON | WS_TABSTOP", true}},
        {"DEFPUSHBUTTON", {U"BUTTON", "BS_DEFPUSHBUTTON | WS_TABSTOP", true}},
        {"LTEXT", {U"STATIC", "SS_LEFT | WS_GROUP", true}},
        {"RTEXT", {U"STATIC", "SS_RIGHT | WS_GROUP", true}},
        {"CTEXT", {U"STATIC", "SS_CENTER | WS_GROUP", true}},
        {"GROUPBOX", {U"BUTTON", "BS_GROUPBOX", true}},
        {"CHECKBOX", {U"BUTTON", "BS_CHECKBOX | WS_TABSTOP", true}},
        {"AUTOCHECKBOX", {U"BUTTON", "BS_AUTOCHECKBOX | WS_TABSTOP", true}},
        {"RADIOBUTTON", {U"BUTTON", "BS_RADIOBUTTON", true}},
        {"AUTORADIOBUTTON", {U"BUTTON", "BS_AUTORADIOBUTTON", true}},
        {"EDITTEXT", {U"EDIT", "ES_LEFT | WS_BORDER | WS_TABSTOP", false}},
        {"COMBOBOX", {U"COMBOBOX", "CBS_SIMPLE | WS_TABSTOP", false}},
        {"LISTBOX", {U"LISTBOX", "WS_BORDER", false}},
    };
    return kinds;
}

// Reads the grammar from left to right with one token of lookahead. The list must end in an END
// token, and it is not changed while parsing, so references answered by next() stay valid as the
// cursor moves on.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens)
        : mTokens(std::move(tokens)) {}

    std::vector<DialogEntry> dialogs() {
        std::vector<DialogEntry> out;
        while (peek().kind != Token::END) {
            out.push_back(dialog());
        }
        return out;
    }

private:
    const Token& peek() const { return mTokens[mAt]; }
    // Answers the current token and steps past it, except at END, where the cursor stays. Reading
    // on after the end therefore yields END again and never leaves the list.
    const Token& next() {
        const Token& token = mTokens[mAt];
        if (token.kind != Token::END) {
            ++mAt;
        }
        return token;
    }
    // Takes the line of the token still to be read. Code that has already consumed the wrong token
    // throws with that token's line instead, since the next one may stand on a later line.
    [[noreturn]] void fail(const std::string& what) const { throw ScriptError(peek().line, what); }
    bool accept(const Token::Kind kind) {
        if (peek().kind == kind) {
            next();
            return true;
        }
        return false;
    }
    bool acceptWord(const char* word) {
        // The kind is compared as well, so a quoted "END" is not taken for the keyword.
        if (peek().kind == Token::WORD && peek().text == word) {
            next();
            return true;
        }
        return false;
    }
    void comma() {
        if (!accept(Token::COMMA)) {
            fail("expected \",\" before \"" + peek().text + "\"");
        }
    }
    int number() {
        const Token& token = next();
        if (token.kind != Token::WORD || !isNumber(token.text)) {
            throw ScriptError(token.line, "expected a number, found \"" + token.text + "\"");
        }
        // Base 0 lets the prefix decide, so "0x10" gives 16. isNumber has already ensured that
        // digits are present.
        return int(std::stol(token.text, nullptr, 0));
    }
    std::u32string text() {
        const Token& token = next();
        if (token.kind != Token::STRING) {
            throw ScriptError(token.line, "expected a quoted text, found \"" + token.text + "\"");
        }
        const std::optional<std::u32string> decoded = decodeUtf8(token.text);
        if (!decoded) {
            throw ScriptError(token.line, "a text is not valid UTF-8");
        }
        return *decoded;
    }
    // Answers the id as source text, so a hex id stays as written. IDC_STATIC is replaced by its
    // value, which spares the generated source the name.
    std::string controlId() {
        const Token& token = next();
        if (token.kind == Token::WORD && token.text == "IDC_STATIC") {
            return "-1";
        }
        if (token.kind != Token::WORD || !isNumber(token.text)) {
            throw ScriptError(token.line, "expected a control id (a number or IDC_STATIC), found \"" + token.text +
                                              "\"");
        }
        return token.text;
    }
    /// A style: terms joined by "|", each a name or number, "NOT" before a term taking it away. Answered as a C++
    /// expression over `base`.
    std::string style(const std::string& base) {
        // An empty base starts as "0", so that each added term can simply be appended with " | ".
        std::string added = base.empty() ? "0" : base;
        std::string removed;
        do {
            const bool negated = acceptWord("NOT");
            const Token& term = next();
            if (term.kind != Token::WORD || !(isNumber(term.text) || isName(term.text))) {
                throw ScriptError(term.line, "expected a style name or number, found \"" + term.text + "\"");
            }
            (negated ? removed : added) += (negated && removed.empty() ? "" : " | ") + term.text;
        } while (accept(Token::BAR));
        // Terms to remove are applied last, so NOT wins wherever it stands. With base WS_VISIBLE,
        // `NOT WS_VISIBLE | WS_TABSTOP` gives `DWORD((WS_VISIBLE | WS_TABSTOP) &
        // ~DWORD(WS_VISIBLE))`.
        return removed.empty() ? "DWORD(" + added + ")" : "DWORD((" + added + ") & ~DWORD(" + removed + "))";
    }
    void rect(int& x, int& y, int& cx, int& cy) {
        x = number();
        comma();
        y = number();
        comma();
        cx = number();
        comma();
        cy = number();
    }

    DialogEntry dialog() {
        DialogEntry dialog;
        const Token& name = next();
        if (name.kind != Token::WORD || !(isNumber(name.text) || isName(name.text))) {
            throw ScriptError(name.line, "expected a dialog name, found \"" + name.text + "\"");
        }
        // A number such as 101 becomes MAKEINTRESOURCEW(101), any other name a wide literal.
        // Copying the name character by character is enough because words consist of letters,
        // digits and underscores.
        dialog.name = isNumber(name.text) ? "MAKEINTRESOURCEW(" + name.text + ")"
                                          : wideLiteral(std::u32string(name.text.begin(), name.text.end()));
        if (!acceptWord("DIALOGEX")) {
            fail("only DIALOGEX resources are read; found \"" + peek().text + "\"");
        }
        rect(dialog.x, dialog.y, dialog.cx, dialog.cy);
        if (accept(Token::COMMA)) {
            number(); // the help id
        }
        // These defaults apply when the script gives no STYLE or EXSTYLE. A statement replaces
        // them whole, since style("") does not start from them.
        dialog.style = "DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU)";
        dialog.exStyle = "DWORD(0)";
        // Options may come in any order, and a repeated one overrides the earlier. The first word
        // that is no option ends the loop, so an unknown option is reported as a missing BEGIN.
        for (;;) {
            if (acceptWord("STYLE")) {
                dialog.style = style("");
            } else if (acceptWord("EXSTYLE")) {
                dialog.exStyle = style("");
            } else if (acceptWord("CAPTION")) {
                dialog.caption = text();
            } else if (acceptWord("FONT")) {
                // Point size, face name and any further numbers are checked for form and then
                // dropped.
                number();
                comma();
                text();
                while (accept(Token::COMMA)) {
                    number();
                }
            } else {
                break;
            }
        }
        if (!acceptWord("BEGIN") && !accept(Token::OPEN)) {
            fail("expected BEGIN, found \"" + peek().text + "\"");
        }
        while (!acceptWord("END") && !accept(Token::CLOSE)) {
            // Checked before each control, because control() would otherwise report the end of the
            // script as an unknown statement with an empty name.
            if (peek().kind == Token::END) {
                fail("the dialog does not end (END missing)");
            }
            dialog.controls.push_back(control());
        }
        return dialog;
    }

    // Reads one of two layouts. CONTROL names its class and gives the style before the rectangle;
    // the others take the class from statementKinds() and may add a style after it. `PUSHBUTTON
    // "OK", 1, 10, 20, 50, 14` gives id "1", class BUTTON and style `DWORD(WS_VISIBLE |
    // BS_PUSHBUTTON | WS_TABSTOP)`.
    DialogControlEntry control() {
        DialogControlEntry control;
        const Token& keyword = next();
        if (keyword.kind == Token::WORD && keyword.text == "CONTROL") {
            control.text = text();
            comma();
            control.id = controlId();
            comma();
            control.className = text();
            comma();
            control.style = style("WS_VISIBLE");
            comma();
            rect(control.x, control.y, control.cx, control.cy);
            if (accept(Token::COMMA)) {
                style(""); // the extended style
            }
            return control;
        }
        const auto found = statementKinds().find(keyword.text);
        // The lookup compares text alone, so the kind is tested too, to refuse a quoted "LTEXT" as
        // a keyword.
        if (keyword.kind != Token::WORD || found == statementKinds().end()) {
            throw ScriptError(keyword.line, "unknown control statement \"" + keyword.text + "\"");
        }
        const StatementKind& kind = found->second;
        if (kind.hasText) {
            control.text = text();
            comma();
        }
        control.id = controlId();
        comma();
        control.className = kind.className;
        rect(control.x, control.y, control.cx, control.cy);
        const std::string defaults = std::string("WS_VISIBLE | ") + kind.defaultStyle;
        // A style in the script adds to the defaults instead of replacing them; NOT is the way to
        // drop one.
        control.style = accept(Token::COMMA) ? style(defaults) : "DWORD(" + defaults + ")";
        if (accept(Token::COMMA)) {
            style(""); // the extended style
        }
        return control;
    }

    std::vector<Token> mTokens;
    size_t mAt = 0;
};

std::string rectText(const int x, const int y, const int cx, const int cy) {
    return std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(cx) + ", " + std::to_string(cy);
}

} // namespace

DialogScript parseDialogScript(std::string_view content, const std::string_view fileName) {
    DialogScript script;
    // Drops a UTF-8 byte order mark, which the tokenizer would report as an unexpected character.
    if (content.starts_with("\xEF\xBB\xBF")) {
        content.remove_prefix(3);
    }
    try {
        script.dialogs = Parser(tokenize(content)).dialogs();
    } catch (const ScriptError& e) {
        script.dialogs.clear();
        script.error = std::string(fileName) + ":" + std::to_string(e.line) + ": " + e.what();
    }
    return script;
}

std::string dialogRegistrations(const std::vector<DialogEntry>& dialogs) {
    std::string out;
    for (const DialogEntry& dialog : dialogs) {
        // The values are positional, so their order has to match what the template type expects.
        // Name, id and styles are pasted as they are because they already are C++ expressions;
        // caption, class and text go through wideLiteral.
        out += "        WinApiStandIn_AddDialogTemplate(self, " + dialog.name + ", WinApiStandIn_DialogTemplate{" +
               dialog.style + ", " + dialog.exStyle + ", " + wideLiteral(dialog.caption) + ", " +
               rectText(dialog.x, dialog.y, dialog.cx, dialog.cy) + ", {\n";
        for (const DialogControlEntry& control : dialog.controls) {
            out += "            {" + control.id + ", " + wideLiteral(control.className) + ", " + control.style + ", " +
                   wideLiteral(control.text) + ", " + rectText(control.x, control.y, control.cx, control.cy) +
                   "},\n";
        }
        out += "        }});\n";
    }
    return out;
}

} // namespace Tulmar::WinApi::Detail
