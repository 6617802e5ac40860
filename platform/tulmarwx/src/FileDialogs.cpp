/*
 * Asks the user for files or a directory, with a script able to answer instead. Each public
 * function first describes its dialog in a record and offers it to scripted(); only if no answer
 * comes back does it open the wx dialog. Both routes give a list of paths, and an empty list or
 * path means that the user cancelled.
 */
#include "tulmarwx/FileDialogs.h"

#include "tulmarwx/Convert.h"
#include "tulmarwx/DialogScript.h"
#include "tulmarwx/WindowUtils.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

namespace Tulmar::Wx {

namespace {

/// "Name (*.a;*.b)|*.a;*.b|..." as wx expects it; every file when there are no filters.
wxString wildcardOf(const Stack<Io::FileFilter>& filters) {
    if (filters.empty()) {
        return wxFileSelectorDefaultWildcardStr;
    }
    wxString wildcard;
    for (const Io::FileFilter& filter : filters) {
        const wxString pattern = toWxString(filter.pattern());
        // The separator goes between filters only. Two filters named Images and Text with patterns
        // *.png and *.txt give "Images (*.png)|*.png|Text (*.txt)|*.txt".
        if (!wildcard.empty()) {
            wildcard += '|';
        }
        wildcard += toWxString(filter.name) + " (" + pattern + ")|" + pattern;
    }
    return wildcard;
}

/// The paths of a scripted answer, or none when the real dialog is to be shown. `single` dialogs take one path.
Optional<Stack<Io::Path>> scripted(DialogRecord record, const bool single) {
    // Kept for the error message, since the record is moved into the next call.
    const DialogKind kind = record.kind;
    Optional<DialogAnswer> answer = Detail::takeScriptedAnswer(std::move(record));
    if (!answer) {
        return std::nullopt;
    }
    if (answer->kind() == DialogAnswer::Kind::CANCEL) {
        // An empty list is still an answer, unlike the nullopt above, so a scripted cancel does
        // not open the real dialog.
        return Stack<Io::Path>();
    }
    // Other kinds, such as a button, do not fit a path dialog. A single dialog needs exactly one
    // path; an empty list is refused here, so a cancel has to be scripted as such.
    if (answer->kind() != DialogAnswer::Kind::PATHS || (single && answer->pathList().size() != 1)) {
        Detail::throwAnswerMismatch(kind, answer->kind());
    }
    return answer->pathList();
}

DialogRecord recordOf(const DialogKind kind, const String& title, const Stack<Io::FileFilter>& filters,
                      const Io::Path& initialPath, const i32 flags) {
    DialogRecord record;
    record.kind = kind;
    record.title = title;
    record.filters = filters;
    record.initialPath = initialPath;
    record.flags = flags;
    return record;
}

/// Runs a real file dialog and answers its paths (empty when cancelled).
Stack<Io::Path> runFileDialog(const HWND owner, const String& title, const Stack<Io::FileFilter>& filters,
                              const Io::Path& initialPath, const long style) {
    // A trailing slash marks the path as a folder to start in. "/data/run/" opens that folder with
    // no name filled in, while "/data/run/a.txt" opens the parent directory with a.txt proposed.
    const bool isFolder = !initialPath.isEmpty() && initialPath.genericStr().endsWith(u"/");
    const wxString folder =
        toWxString(isFolder ? initialPath.genericStr() : initialPath.parentDirectory().genericStr());
    const wxString file = isFolder ? wxString() : toWxString(initialPath.fileName());
    wxFileDialog dialog(findWindowByNativeHandle(owner), toWxString(title), folder, file, wildcardOf(filters), style);
    Stack<Io::Path> result;
    if (dialog.ShowModal() != wxID_OK) {
        return result;
    }
    wxArrayString chosen;
    // With wxFD_MULTIPLE the choice has to be read through GetPaths(); GetPath() is for dialogs
    // with one selection.
    if (style & wxFD_MULTIPLE) {
        dialog.GetPaths(chosen);
    } else {
        chosen.Add(dialog.GetPath());
    }
    for (const wxString& path : chosen) {
        result.push(Io::Path(fromWxString(path)));
    }
    return result;
}

// Turns the list of a single dialog into one path, with an empty path for a cancel.
Io::Path firstOrEmpty(const Stack<Io::Path>& paths) {
    return paths.empty() ? Io::Path() : paths[0];
}

} // namespace

Io::Path filenameOpenDlg(const HWND owner, const String& title, const Stack<Io::FileFilter>& filters,
                         const Io::Path& initialPath) {
    // The condition tests whether there is an answer, not whether it holds a path, so a scripted
    // cancel returns here with an empty path.
    if (auto answer = scripted(recordOf(DialogKind::OPEN_FILE, title, filters, initialPath, 0), true)) {
        return firstOrEmpty(*answer);
    }
    return firstOrEmpty(runFileDialog(owner, title, filters, initialPath, wxFD_OPEN | wxFD_FILE_MUST_EXIST));
}

Stack<Io::Path> multiFilenameOpenDlg(const HWND owner, const String& title, const Stack<Io::FileFilter>& filters,
                                     const Io::Path& initialPath) {
    if (auto answer = scripted(recordOf(DialogKind::OPEN_FILES, title, filters, initialPath, 0), false)) {
        return *answer;
    }
    return runFileDialog(owner, title, filters, initialPath, wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
}

Io::Path filenameSaveDlg(const HWND owner, const String& title, const Stack<Io::FileFilter>& filters, const i32 flags,
                         const Io::Path& initialPath) {
    if (auto answer = scripted(recordOf(DialogKind::SAVE_FILE, title, filters, initialPath, flags), true)) {
        return firstOrEmpty(*answer);
    }
    // The flag only decides whether the real dialog asks before an existing file is chosen. A
    // scripted answer returns earlier and gets no such question, but the flags are in its record.
    const long style = wxFD_SAVE | ((flags & SAVE_CONFIRM_OVERWRITE) ? wxFD_OVERWRITE_PROMPT : 0);
    return firstOrEmpty(runFileDialog(owner, title, filters, initialPath, style));
}

// Uses wxDirDialog, which takes no filters, so the record carries an empty list. The initial path
// is passed whole, with no split into folder and name.
Io::Path dirSelectDlg(const HWND owner, const String& title, const Io::Path& initialPath) {
    if (auto answer = scripted(recordOf(DialogKind::SELECT_DIRECTORY, title, {}, initialPath, 0), true)) {
        return firstOrEmpty(*answer);
    }
    wxDirDialog dialog(findWindowByNativeHandle(owner), toWxString(title), toWxString(initialPath.genericStr()),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) {
        return Io::Path();
    }
    return Io::Path(fromWxString(dialog.GetPath()));
}

} // namespace Tulmar::Wx
