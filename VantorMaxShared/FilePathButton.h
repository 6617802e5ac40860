#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// A button that shows the file name held by a string parameter.
struct FilePathButton {
    ICustButton* button = nullptr;
    ParamID fileParam = -1;
};

/// The button's right-click menu: "Open in folder..." shows the file (read at `t`) in its folder,
/// "Clear" empties the parameter (at time 0) and shows "None" on the button.
void showFilePopupMenu(const FilePathButton& button, IParamBlock2* pb, TimeValue t);

} // namespace Tulmar::Vantor
