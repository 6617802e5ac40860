#pragma once

#include "max.h"

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/io/FileFilter.h"
#include "tulmar/io/Path.h"

namespace Tulmar::Vantor {

/// A button that shows the file name held by a string parameter.
struct FilePathButton {
    ICustButton* button = nullptr;
    ParamID fileParam = -1;
};

/// The button's right-click menu: "Open in folder..." shows the file (read at `t`) in its folder,
/// "Clear" empties the parameter (at time 0) and shows "None" on the button.
void showFilePopupMenu(const FilePathButton& button, IParamBlock2* pb, TimeValue t);

/// The file-open dialog, starting at the parameter's file when it holds one, else at `defaultFolder`. A chosen file
/// that exists is written into the parameter at `t`, shown on the button and returned; otherwise (cancelled, or a
/// file that is not there) nothing changes and the answer is an empty path.
Tulmar::Io::Path browseForFile(const FilePathButton& button, IParamBlock2* pb, TimeValue t, HWND parent,
                               const String& title, const Stack<Tulmar::Io::FileFilter>& filters,
                               const Tulmar::Io::Path& defaultFolder);

} // namespace Tulmar::Vantor
