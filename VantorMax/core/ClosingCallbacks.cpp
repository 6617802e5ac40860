#include "VantorMax/core/ClosingCallbacks.h"

#include "VantorMax/core/LogFunctions.h"

#include "vantor/render/Logger.h"
#include "vantor/render/MessageIds.h"

#include <exception>

namespace Tulmar::Vantor {

void ClosingCallbacks::pushCleanupFunction(Function<void()> function) {
    mCallbacks.push(makeShared<Function<void()>>(std::move(function)));
}

void ClosingCallbacks::runCleanupStack(ILogger* const logger) {
    for (i32 i = mCallbacks.size() - 1; i >= 0; --i) {
        try {
            (*mCallbacks[i])();
        } catch (...) {
            // Each clean-up undoes one thing the render did; one that fails must not keep the rest undone.
            reportCurrentException(logger);
        }
    }
    mCallbacks.clear();
}

void reportCurrentException(ILogger* const logger) noexcept {
    try {
        String text = u"Unknown exception";
        try {
            throw;
        } catch (const std::exception& e) {
            text = String::fromUtf8(e.what());
        } catch (...) {
        }
        if (logger == nullptr) {
            logError(MessageId::INTERNAL_ERROR, text);
            return;
        }
        LogMessage message;
        message.text = text;
        message.isError = 1;
        message.id = MessageId::INTERNAL_ERROR;
        logger->logMessage(message);
    } catch (...) {
        // Reporting is the last resort: a logger that fails as well leaves nothing else to tell.
    }
}

} // namespace Tulmar::Vantor
