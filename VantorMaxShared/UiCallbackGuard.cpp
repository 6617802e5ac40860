/*
 * Runs host callbacks inside a try block and turns what they throw into a log entry and a false
 * result.
 */
#include "VantorMaxShared/UiCallbackGuard.h"

#include "max.h"

#include "tulmar/core/Exception.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

namespace {

void logFailure(const char16_t* where, const String& text) {
    const std::wstring line = (String(where) + u": " + text).toWide();
    // The text goes in as an argument, not as the format, so that a percent sign in a message is
    // printed as it stands.
    GetLogSys()->LogEntry(SYSLOG_ERROR, FALSE, L"Vantor", L"%s", line.c_str());
}

} // namespace

bool runGuarded(const char16_t* where, const Function<void()>& action) {
    try {
        action();
        return true;
    } catch (const MaxSDK::Util::Exception& e) {
        logFailure(where, String(e.GetMessage().c_str()));
    } catch (const std::exception& e) {
        // Both typed handlers keep the exception's own message; the last one catches values that
        // carry none it could read.
        logFailure(where, tulmarExceptionToString(e));
    } catch (...) {
        logFailure(where, u"unknown exception");
    }
    return false;
}

} // namespace Tulmar::Vantor
