/*
 * Turns the raw argument array into a stack of strings and signals an early exit by throwing an
 * exception that carries the exit code. Arguments are handled from left to right, so a malformed
 * one placed before --version wins and gives code 2 instead of 0.
 */
#include "tulmar/core/CommandLine.h"

#include "tulmar/core/Version.h"

#include <cstdio>

namespace Tulmar {

CommandLineParserBase::ExitApplicationException::ExitApplicationException(const i32 exitCode, String message)
    : Exception(message.isEmpty() ? String(u"The application exits with code ") + String::fromInt(exitCode) + u"."
                                  : std::move(message))
    , mExitCode(exitCode) {}

Stack<String> prepareCommandLine(const int argc, const char* const* argv) {
    using Exit = CommandLineParserBase::ExitApplicationException;
    Stack<String> arguments;
    // Index 0 holds the program name and is skipped; a null entry becomes an empty argument.
    for (int i = 1; i < argc; ++i) {
        Expected<String> argument = String::fromUtf8Strict(argv[i] ? argv[i] : "");
        if (!argument) {
            const String message = String(u"Argument ") + String::fromInt(i) + u" is not valid UTF-8.";
            std::fprintf(stderr, "%s\n", message.asUtf8().c_str());
            throw Exit(2, message);
        }
        if (*argument == String(u"--version")) {
            std::printf("%s\n", getLibVersion().toString(String()).asUtf8().c_str());
            std::fflush(stdout);
            throw Exit(0);
        }
        arguments.push(std::move(argument).value());
    }
    return arguments;
}

} // namespace Tulmar
