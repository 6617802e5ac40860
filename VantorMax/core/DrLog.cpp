#include "VantorMax/core/DrLog.h"

#include "VantorMax/core/MaxEnvironment.h"

namespace Tulmar::Vantor {

void logDrLine(const u8 type, const String& text) {
    MaxEnvironment* const environment = MaxEnvironment::instance();
    if (const SharedPtr<MaxLogger> logger = environment != nullptr ? environment->getLogger() : nullptr) {
        logger->logText({type, text});
    }
}

} // namespace Tulmar::Vantor
