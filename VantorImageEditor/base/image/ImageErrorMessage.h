#pragma once

#include "tulmar/io/Path.h"

namespace Tulmar::Vantor {

/// The user's sentence for a failure reading or writing the image file `path`: names the file in double quotes
/// (prefixing "Cannot operate with image file ..." when the text does not name it) and ends with a full stop.
String imageErrorMessage(const String& text, const Io::Path& path);

} // namespace Tulmar::Vantor
