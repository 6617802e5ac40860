/*
 * Builds the text of a 3ds Max log entry on the calling thread and hands it to the main thread,
 * where the host's log is called.
 */
#include "VantorMax/core/MaxLogMirror.h"

#include "max.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/thread/MainThread.h"

namespace Tulmar::Vantor {

namespace {
constexpr i32 KEPT_WHEN_SHORTENED = MAX_LOG_ENTRY_LENGTH - 4;
} // namespace

String maxLogEntryText(const String& text, const bool isError) {
    String entry = String(isError ? u"VANTOR ERROR: " : u"VANTOR : ") + text;
    entry = entry.replaceAll(u"\\", u"/").replaceAll(u"\n", u" ");
    // Measured with the prefix included. A text of 390 characters makes 404 as an error and is cut
    // to 396 + 3 = 399, but makes 399 otherwise and stays whole.
    if (entry.size() > MAX_LOG_ENTRY_LENGTH) {
        entry = entry.substring(0, KEPT_WHEN_SHORTENED) + u"...";
    }
    return entry;
}

void mirrorToMaxLog(const String& text, const bool isError) {
    const DWORD type = isError ? (SYSLOG_WARN | SYSLOG_BROADCAST) : (SYSLOG_INFO | SYSLOG_BROADCAST);
    const std::wstring entry = maxLogEntryText(text, isError).toWide();
    // Captures by value, because the call may run after this function has returned.
    executeInMainThread([type, entry] {
        Tulmar::Detail::FunctionElapsedTime trace(u"Function call", u"GetCOREInterface()->Log()->LogEntry");
        GetCOREInterface()->Log()->LogEntry(type, FALSE, L"Vantor Renderer Log", L"%s", entry.c_str());
    });
}

} // namespace Tulmar::Vantor
