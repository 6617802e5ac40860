/*
 * Sorts slave addresses into enabled and excluded ones.
 */
#include "VantorMax/core/DrSlaveList.h"

namespace Tulmar::Vantor {

DrSlaveLists buildDrSlaveLists(const Stack<String>& addresses, const Stack<bool>& switches) {
    DrSlaveLists lists;
    for (i32 i = 0; i < addresses.size(); ++i) {
        const String address = addresses[i].trim();
        if (address.isEmpty() || address.startsWith(u"#")) {
            continue;
        }
        // The index counts skipped addresses too: "#a", "b" with switches true, false excludes
        // "b".
        const bool enabled = i >= switches.size() || switches[i];
        (enabled ? lists.enabled : lists.excluded).push(address);
    }
    return lists;
}

} // namespace Tulmar::Vantor
