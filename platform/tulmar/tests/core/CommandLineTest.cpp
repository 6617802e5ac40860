/*
 * Runs prepareCommandLine on argument arrays and checks its two outcomes: the arguments as
 * strings, or an ExitApplicationException whose code the helper turns into a plain number. Console
 * output is captured around the calls that should print.
 */
#include "tulmar/core/CommandLine.h"

#include "tulmar/core/Version.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tulmar;

namespace {

/// The exit code prepareCommandLine raises, or -1 when it returns.
i32 exitCodeOf(const std::vector<const char*>& argv) {
    try {
        prepareCommandLine(int(argv.size()), argv.data());
    } catch (const CommandLineParserBase::ExitApplicationException& e) {
        return e.exitCode();
    }
    // No test expects -1, so a call that returns where an exit is due shows up as a mismatch.
    return -1;
}

} // namespace

TEST(CommandLine, ArgumentsAfterTheProgramNameBecomeStrings) {
    struct Case {
        std::vector<const char*> argv;
        Stack<String> expected;
    };
    const Case cases[] = {
        {{"editor"}, {}},
        {{"editor", "scene.exr"}, {u"scene.exr"}},
        {{"editor", "/tmp/Bilder/K\xC3\xBChl \xE2\x82\xAC.exr", ""}, {u"/tmp/Bilder/Kühl €.exr", u""}},
        {{"editor", "\xF0\x9F\x98\x80", "a b"}, {u"\U0001F600", u"a b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prepareCommandLine(int(c.argv.size()), c.argv.data()), c.expected);
    }
    // A count of 0 with a null array must give an empty list, though even the program name is
    // absent.
    EXPECT_EQ(prepareCommandLine(0, nullptr), Stack<String>());
}

TEST(CommandLine, VersionRequestExitsWithZero) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(exitCodeOf({"editor", "a.exr", "--version"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), getLibVersion().toString(String()).asUtf8() + "\n");
}

TEST(CommandLine, InvalidUtf8ArgumentIsRefused) {
    testing::internal::CaptureStderr();
    // The bad argument has index 2 in argv, counting the program name as 0; the message names that
    // index.
    EXPECT_EQ(exitCodeOf({"editor", "ok.exr", "bad\xFF.exr"}), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Argument 2 is not valid UTF-8.\n");
}

TEST(CommandLine, ExitExceptionCarriesCodeAndText) {
    const CommandLineParserBase::ExitApplicationException plain(3);
    EXPECT_EQ(plain.exitCode(), 3);
    EXPECT_EQ(plain.message(), String(u"The application exits with code 3."));
    // Binding the temporary to a const reference keeps it alive for the next line.
    const Exception& asBase = CommandLineParserBase::ExitApplicationException(1, u"Unknown option.");
    EXPECT_STREQ(asBase.what(), "Unknown option.");
}
