/*
 * Keeps small text values of the editor in the user's registry hive, falling back on reading and
 * creating missing keys on writing.
 */
#include "base/core/LastDirectory.h"

#include "tulmar/win/Registry.h"

namespace Tulmar::Vantor::Registry {

using WinRegistry = WinApi::Registry;

String readValue(const String& name, const String& fallback) {
    const Optional<String> stored = WinRegistry::getStringValue(EDITOR_KEY, name);
    return stored ? *stored : fallback;
}

void writeValue(const String& name, const String& text) {
    if (!WinRegistry::keyExists(SOFTWARE_PATH)) {
        return;
    }
    // The parent key comes before its child, and a failed creation ends the write.
    for (const String* key : {&VENDOR_PATH, &EDITOR_KEY}) {
        if (!WinRegistry::keyExists(*key) && !WinRegistry::createKey(*key)) {
            return;
        }
    }
    (void)WinRegistry::setValue(EDITOR_KEY, name, text);
}

} // namespace Tulmar::Vantor::Registry
