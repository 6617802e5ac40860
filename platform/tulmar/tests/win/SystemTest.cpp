/*
 * Checks the helpers around modules, resources, GUID texts, the computer name and environment
 * variables. Resources are first registered for a module handle and then looked up through the
 * helpers. The environment tests compare with the C library's view, so both sides have to agree on
 * one environment and on UTF-8.
 */
#include "tulmar/win/System.h"
#include "tulmar/win/Environment.h"
#include "tulmar/win/Module.h"
#include "tulmar/win/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace Tulmar::WinApi {
namespace {

TEST(SystemModuleTest, MyModuleHandleIsTheCallingModule) {
    // This test program is the module whose code calls it.
    EXPECT_NE(getMyModuleHandle(), nullptr);
    EXPECT_EQ(getMyModuleHandle(), GetModuleHandleW(nullptr));
}

TEST(SystemModuleTest, StringResourcesComeFromTheModuleTable) {
    const HINSTANCE module = WinApiStandIn_RegisterModule(L"Strings.dlr", nullptr);
    ASSERT_TRUE(WinApiStandIn_AddStringResource(module, 2353, L"Vantor \u00dcbersicht"));
    ASSERT_TRUE(WinApiStandIn_AddStringResource(module, 9540, L""));
    EXPECT_EQ(getStringResource(module, 2353), String(u"Vantor \u00dcbersicht"));
    // An empty resource and a missing id both read as an empty string, so a caller cannot tell
    // them apart by the result.
    EXPECT_EQ(getStringResource(module, 9540), String());
    EXPECT_EQ(getStringResource(module, 1), String());
    WinApiStandIn_RemoveFakeModule(module);

    // The overload without a module looks in the calling program's own table, so this text is
    // registered under the main module's handle.
    ASSERT_TRUE(WinApiStandIn_AddStringResource(GetModuleHandleW(nullptr), 2005, L"own table"));
    EXPECT_EQ(getStringResource(2005), String(u"own table"));
}

TEST(SystemModuleTest, ResourceDataIsTheRegisteredBytes) {
    const HINSTANCE module = WinApiStandIn_RegisterModule(L"Data.dlr", nullptr);
    ASSERT_TRUE(WinApiStandIn_AddResource(module, L"FILE", L"IDR_LICENSE", "text", 4));
    // Type and name are found in any letter case: registered in capitals, asked for in small
    // letters.
    const auto data = getResourceData(module, String(u"file"), String(u"idr_license"));
    ASSERT_TRUE(data.has_value());
    // Resource data has a size and no terminator, so the string is built from both pointer and
    // length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->data()), data->size()), "text");
    EXPECT_FALSE(getResourceData(module, String(u"FILE"), String(u"IDR_OTHER")).has_value());
    WinApiStandIn_RemoveFakeModule(module);
}

TEST(SystemGuidTest, ParsesOnlyTheBracedTextForm) {
    const Optional<GUID> parsed = stringToGuid(String(u"{0123ABCD-89ab-CDef-0123-456789abcdef}"));
    ASSERT_TRUE(parsed.has_value());
    // The first three groups are numbers, while the last two are single bytes in the order of the
    // text.
    const GUID expected = {0x0123ABCD, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    EXPECT_TRUE(*parsed == expected);

    // The misplaced dashes keep the total length of 38, so a check of the length alone would let
    // them through. The plus sign is there because number parsers such as strtoul accept one.
    const char16_t* refused[] = {
        u"",
        u"0123ABCD-89ab-CDef-0123-456789abcdef",    // no braces
        u"{0123ABCD-89ab-CDef-0123-456789abcdef",   // no closing brace
        u"{0123ABCD-89ab-CDef-0123-456789abcdef}x", // trailing text
        u"{0123ABCD-89ab-CDef-0123-456789abcdeg}",  // not a hex digit
        u"{0123ABCD-89ab-CDef-01234-56789abcdef}",  // dash misplaced
        u"{0123ABC-D89ab-CDef-0123-456789abcdef}",
        u"{+123ABCD-89ab-CDef-0123-456789abcdef}",
    };
    for (const char16_t* text : refused) {
        EXPECT_FALSE(stringToGuid(String(text)).has_value()) << String(text);
    }
}

TEST(SystemInfoTest, ComputerNameIsTheHostName) {
    char host[256] = {};
    // One byte is held back so that the zeroed array still ends in a terminator if the name fills
    // the rest.
    ASSERT_EQ(::gethostname(host, sizeof(host) - 1), 0);
    EXPECT_EQ(getComputerName(), String::fromUtf8(host));
}

TEST(SystemEnvironmentTest, SetReadAndRemoveAVariable) {
    const String name(u"TULMAR_WIN_TEST_VARIABLE");
    ASSERT_TRUE(setEnvironmentVariable(name, String(u"Sl\u00e4veMode \u0416")));
    EXPECT_EQ(getEnvironmentVariable(name), String(u"Sl\u00e4veMode \u0416"));
    EXPECT_STREQ(std::getenv("TULMAR_WIN_TEST_VARIABLE"), "Sl\xC3\xA4veMode \xD0\x96");

    // Written past the helper and 1000 characters long, so reading has to fit the actual length.
    const std::string longValue(1000, 'v');
    ::setenv("TULMAR_WIN_TEST_VARIABLE", longValue.c_str(), 1);
    EXPECT_EQ(getEnvironmentVariable(name), String::fromAscii(longValue));

    ASSERT_TRUE(setEnvironmentVariable(name, String()));
    // An empty value still counts as set; passing NONE is what removes the variable.
    EXPECT_EQ(getEnvironmentVariable(name), String());
    ASSERT_TRUE(setEnvironmentVariable(name, NONE));
    EXPECT_FALSE(getEnvironmentVariable(name).has_value());
    // The equals sign separates name and value in the environment, so a name cannot contain it.
    EXPECT_FALSE(setEnvironmentVariable(String(u"A=B"), String(u"x")));
}

} // namespace
} // namespace Tulmar::WinApi
