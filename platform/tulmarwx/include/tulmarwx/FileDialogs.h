#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/io/FileFilter.h"
#include "tulmar/io/Path.h"

#include <windows.h>

namespace Tulmar::Wx {

/// Flags of `filenameSaveDlg`.
enum SaveDialogFlags : i32 {
    /// Ask before a chosen file that exists is overwritten.
    SAVE_CONFIRM_OVERWRITE = 1,
};

/// The file chosen to open, or an empty path when the dialog was cancelled. `initialPath` may name a folder or a
/// file; the filters are offered in their order, the first one selected.
Io::Path filenameOpenDlg(HWND owner, const String& title, const Stack<Io::FileFilter>& filters,
                         const Io::Path& initialPath);
/// The files chosen to open, in the dialog's order; empty when cancelled.
Stack<Io::Path> multiFilenameOpenDlg(HWND owner, const String& title, const Stack<Io::FileFilter>& filters,
                                     const Io::Path& initialPath);
/// The file to save to, or an empty path when cancelled.
Io::Path filenameSaveDlg(HWND owner, const String& title, const Stack<Io::FileFilter>& filters, i32 flags,
                         const Io::Path& initialPath);
/// The folder chosen, or an empty path when cancelled.
Io::Path dirSelectDlg(HWND owner, const String& title, const Io::Path& initialPath);

} // namespace Tulmar::Wx
