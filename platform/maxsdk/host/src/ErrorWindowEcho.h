#pragma once

#include <ostream>

namespace MaxHost {

/// What the renderer's error window shows, told on the console as 3ds Max would show the window: each message
/// once, in the order it came, warnings only while the window shows warnings.
class ErrorWindowEcho {
public:
    /// Messages the window holds already (from an earlier run in the same process) are not told again.
    ErrorWindowEcho();

    /// Prints the messages the window got since the last call: "Warning: TEXT" or "Error: TEXT" for a person
    /// (`forPerson`), else `message<TAB>warning<TAB>TEXT` or `message<TAB>error<TAB>TEXT` on one line.
    void printNew(std::ostream& out, bool forPerson);

    int warnings() const { return mWarnings; }
    int errors() const { return mErrors; }

private:
    int mSeen = 0;
    int mWarnings = 0;
    int mErrors = 0;
};

} // namespace MaxHost
