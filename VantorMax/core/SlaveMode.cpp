/*
 * Answers whether slave mode is requested, asking 3ds Max first and the environment second; an
 * unset variable means no.
 */
#include "VantorMax/core/SlaveMode.h"

#include "max.h"

#include "tulmar/win/Environment.h"

namespace Tulmar::Vantor {

bool isDrSlaveRequested() {
    if (!GetCOREInterface()->IsNetServer()) {
        return false;
    }
    const Optional<String> value = WinApi::getEnvironmentVariable(u"VantorDrSlave");
    return value && value->trim() == String(u"SlaveMode");
}

} // namespace Tulmar::Vantor
