#pragma once

// The dialogs of a resource script (the DIALOGEX statements of an .rc file), read at build time so that the
// generated registration source adds them to the module as dialog templates.

#include <string>
#include <string_view>
#include <vector>

namespace Tulmar::WinApi::Detail {

struct DialogControlEntry {
    /// A C++ expression: the control's id (IDC_STATIC is -1).
    std::string id;
    std::u32string className;
    /// A C++ expression of the style, names kept as the script writes them, so that the compiler checks them
    /// against the Windows headers. (A control's extended style is read and dropped: templates have none.)
    std::string style;
    std::u32string text;
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogEntry {
    /// The resource name as a C++ expression: MAKEINTRESOURCEW(<number>) or a wide literal.
    std::string name;
    std::string style;
    std::string exStyle;
    std::u32string caption;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::vector<DialogControlEntry> controls;
};

/// The subset of the resource-script language that dialogs use: `<name> DIALOGEX x, y, cx, cy`, the options
/// STYLE, EXSTYLE, CAPTION and FONT (ignored), then BEGIN ... END (or { }) with CONTROL, PUSHBUTTON, DEFPUSHBUTTON,
/// LTEXT, RTEXT, CTEXT, GROUPBOX, CHECKBOX, AUTOCHECKBOX, RADIOBUTTON, AUTORADIOBUTTON, EDITTEXT, COMBOBOX and
/// LISTBOX statements, with the resource compiler's default styles. Styles are names and numbers joined by "|";
/// "NOT X" takes X away. Controls are visible unless their style says NOT WS_VISIBLE. Comments ("//" and "/* */")
/// and preprocessor lines ("#include" ...) are skipped. Ids are numbers or IDC_STATIC.
struct DialogScript {
    std::vector<DialogEntry> dialogs;
    /// Empty on success; else "<file>:<line>: <what is wrong>" for the first fault.
    std::string error;
};
DialogScript parseDialogScript(std::string_view content, std::string_view fileName);

/// The statements that register `dialogs` with module `self` (a variable of the generated source).
std::string dialogRegistrations(const std::vector<DialogEntry>& dialogs);

} // namespace Tulmar::WinApi::Detail
