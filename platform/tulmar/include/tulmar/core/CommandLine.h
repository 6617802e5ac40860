#pragma once

#include "tulmar/core/Exception.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar {

/// Common ground of the command-line parsers.
class CommandLineParserBase {
public:
    /// The command line asks the program to end at once with `exitCode` (e.g. after printing
    /// its version); `main` returns the code.
    class ExitApplicationException : public Exception {
    public:
        explicit ExitApplicationException(i32 exitCode, String message = String());
        i32 exitCode() const { return mExitCode; }

    private:
        i32 mExitCode;
    };
};

/// The program's arguments (without the program name) as Strings, from the UTF-8 argv of main.
/// "--version" prints the library version to stdout and raises ExitApplicationException(0).
/// An argument that is not valid UTF-8 cannot be represented faithfully (it would name another
/// file): it is reported on stderr and raises ExitApplicationException(2).
Stack<String> prepareCommandLine(int argc, const char* const* argv);

} // namespace Tulmar
