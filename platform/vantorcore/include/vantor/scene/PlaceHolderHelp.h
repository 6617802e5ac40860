#pragma once

#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

// The help texts listing the special sequences that the frame-buffer title, the autosave file name and the render
// stamp replace. Each line is `indent`, the sequence, `separator`, what it stands for and `lineEnd`.
String getVfbTitlePlaceHolderHelp(const String& indent, const String& separator, const String& lineEnd);
String getAutosavePlaceHolderHelp(const String& indent, const String& separator, const String& lineEnd);
String getRenderStampPlaceHolderHelp(const String& indent, const String& separator, const String& lineEnd);

} // namespace Tulmar::Vantor
