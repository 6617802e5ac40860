/*
 * Hands the line to the process-wide logger and drops it when there is none.
 */
#include "VantorMax/core/DrLog.h"

#include "VantorMax/core/LogFunctions.h"

namespace Tulmar::Vantor {

void logDrLine(const u8 type, const String& text) {
    if (const SharedPtr<MaxLogger> logger = processLogger()) {
        logger->logText({type, text});
    }
}

} // namespace Tulmar::Vantor
