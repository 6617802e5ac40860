// Neutral answers for the operations of the renderer's subsystems that are not part of the library yet. A subsystem
// joins by deleting its entry here: the library then takes the subsystem's own definition from the core archive,
// and links only once everything that definition needs exists. Each entry is weak, so that a subsystem's definition
// may already sit in the archive while its entry is still here.

#include "VantorMax/core/PluginServices.h"

#include "tulmar/core/DebugLogger.h"

#define VANTOR_PENDING [[gnu::weak]]

namespace Tulmar::Vantor {

} // namespace Tulmar::Vantor
