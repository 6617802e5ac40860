#pragma once

#include "tulmar/core/String.h"

namespace Tulmar::Vantor::Registry {

inline const String HIVE_PATH = u"HKEY_CURRENT_USER";
inline const String SOFTWARE_PATH = HIVE_PATH + u"/SOFTWARE";
inline const String VENDOR_PATH = SOFTWARE_PATH + u"/VantorRenderer";
inline const String EDITOR_KEY = VENDOR_PATH + u"/ImageEditor";
/// The folder in which the user last opened or saved a file.
inline const String LAST_DIRECTORY = u"LastDirectory";

/// The string stored under the editor's key, or `fallback` when there is none.
String readValue(const String& name, const String& fallback);
/// Stores the string under the editor's key, creating the vendor and editor keys when missing; without the
/// software key nothing is written. Failures are not reported: the value is a convenience.
void writeValue(const String& name, const String& text);

} // namespace Tulmar::Vantor::Registry
