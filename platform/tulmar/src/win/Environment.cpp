/*
 * Reads and writes environment variables of the current process, with an empty optional standing
 * for a variable that does not exist.
 */
#include "tulmar/win/Environment.h"

#include "winapi/System.h"

#include <vector>

namespace Tulmar::WinApi {

Optional<String> getEnvironmentVariable(const String& name) {
    const std::wstring wideName = name.toWide();
    std::vector<wchar_t> buffer(256);
    // The value may grow between the calls; ask again until it fits.
    while (true) {
        // A variable with an empty value also gives 0, and the last error alone tells it from a
        // missing one, so a stale error must be cleared first.
        SetLastError(ERROR_SUCCESS);
        const DWORD result = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), DWORD(buffer.size()));
        if (result == 0 && GetLastError() == DWORD(ERROR_ENVVAR_NOT_FOUND)) {
            return NONE;
        }
        // On success the result leaves out the terminator and is below the buffer size; otherwise
        // it is the size needed with the terminator, so 300 characters answer 301.
        if (result < buffer.size()) {
            return String(std::wstring(buffer.data(), result));
        }
        buffer.resize(result);
    }
}

bool setEnvironmentVariable(const String& name, const Optional<String>& value) {
    const std::wstring wideName = name.toWide();
    if (!value) {
        return SetEnvironmentVariableW(wideName.c_str(), nullptr) != FALSE;
    }
    const std::wstring wideValue = value->toWide();
    return SetEnvironmentVariableW(wideName.c_str(), wideValue.c_str()) != FALSE;
}

} // namespace Tulmar::WinApi
