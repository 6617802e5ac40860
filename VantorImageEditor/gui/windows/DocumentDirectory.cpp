#include "gui/windows/DocumentDirectory.h"

#include "base/core/LastDirectory.h"

namespace Tulmar::Vantor::Wx {

Io::Path lastDirectory() {
    // The trailing separator makes the dialogs take the path as a folder rather than a file name.
    return Io::Path(Registry::readValue(Registry::LAST_DIRECTORY, u".") + String(1, Io::Path::NATIVE_SEPARATOR));
}

void rememberDirectory(const Io::Path& path) {
    Registry::writeValue(Registry::LAST_DIRECTORY, path.parentDirectory().nativeStr());
}

} // namespace Tulmar::Vantor::Wx
