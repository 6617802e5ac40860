/*
 * Turns a slave's XML message into a log entry. Oversized and malformed messages end early with a
 * warning in the log; what parses is reported as an error, with the "Error" text if there is one.
 * startMaster() installs this function as the master's message callback.
 */
#include "VantorMax/core/DrSlaveMessage.h"

#include "VantorMax/core/DrLog.h"
#include "VantorMax/core/LogFunctions.h"

#include "vantor/render/MessageIds.h"

#include <tinyxml2.h>

namespace Tulmar::Vantor {

void reportSlaveMessage(const String& slaveName, const String& message) {
    const std::string bytes = message.asUtf8();
    const String slave = u"Slave '" + slaveName + u"'";
    // Measured before parsing, so the parser never sees a larger message; exactly 65536 bytes
    // still pass.
    if (bytes.size() > MAX_SLAVE_MESSAGE_BYTES) {
        logDrLine(LogLineType::WARNING, slave + u" sent a message of " + String::fromUInt(bytes.size()) +
                                            u" bytes, more than a slave message may have; it was dropped.");
        return;
    }
    // No entity of the message is expanded: what a peer sends is shown as it was sent.
    tinyxml2::XMLDocument document(false);
    if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS || document.RootElement() == nullptr) {
        logDrLine(LogLineType::WARNING,
                  slave + u" sent a malformed message; it was dropped: " + String::fromUtf8(document.ErrorStr()));
        return;
    }
    // Only a direct child of the root counts, and only the first one is reported.
    if (const tinyxml2::XMLElement* const error = document.RootElement()->FirstChildElement("Error")) {
        // GetText() answers null for an empty element, which is then reported with no text.
        const char* const text = error->GetText();
        logError(MessageId::SLAVE_MESSAGE,
                 slave + u" reported error:\n" + String::fromUtf8(text != nullptr ? text : "") +
                     u"\nThe image may come out wrong (e.g. darker or missing objects) because of this.");
        return;
    }
    logError(MessageId::SLAVE_MESSAGE,
             slave + u" sent unrecognized message. Maybe Vantor version mismatch? Message:\n" + message);
}

} // namespace Tulmar::Vantor
