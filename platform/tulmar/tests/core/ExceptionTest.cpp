/*
 * Checks the text and data that exceptions carry: UTF-16 messages against UTF-8 what(), the
 * property error helpers, the conversion of foreign exceptions, and the source position in
 * StopException, raised directly or by the macros.
 */
#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Tulmar;

TEST(Exception, CarriesItsTextInBothForms) {
    const Exception e(u"Gr\u00F6\u00DFe \U0001F600");
    EXPECT_EQ(e.message(), String(u"Gr\u00F6\u00DFe \U0001F600"));
    // The literal is split because a hex escape takes in any hex digits that follow, so \x9F would
    // swallow the "e".
    EXPECT_STREQ(e.what(), "Gr\xC3\xB6\xC3\x9F"
                           "e \xF0\x9F\x98\x80");
}

TEST(Exception, PropertyErrorsNameTheProperty) {
    EXPECT_EQ(propertyNotFound(u"gamma").message(), String(u"Property not found: gamma"));
    EXPECT_EQ(propertyTypeMismatch(u"gamma").message(), String(u"Property type mismatch: gamma"));
    EXPECT_EQ(illegalPropertyValue(u"gamma", u"-1").message(), String(u"Illegal value \"-1\" of property gamma"));
}

TEST(Exception, TextOfAnyException) {
    EXPECT_EQ(tulmarExceptionToString(Exception(u"\u20AC own")), String(u"\u20AC own"));
    // The bytes of a standard exception's what() are read as UTF-8.
    EXPECT_EQ(tulmarExceptionToString(std::runtime_error("\xE2\x82\xAC std")), String(u"\u20AC std"));
}

TEST(Exception, StopCarriesFileAndLine) {
    struct Case {
        const char* path;
        const char16_t* file;
    };
    // The file name loses its directory, with either slash, and everything from its first dot:
    // "dir.d/Two.dots.cpp" gives "Two", and the dot in the directory does not count.
    const Case cases[] = {
        {"/src/VantorMaxShared/SharedMaxUtils.cpp", u"SharedMaxUtils"},
        {"C:\\src\\NodeParser.cpp", u"NodeParser"},
        {"Plain", u"Plain"},
        {"dir.d/Two.dots.cpp", u"Two"},
    };
    for (const Case& c : cases) {
        try {
            Detail::throwStopException(c.path, 930);
            FAIL() << "no exception";
        } catch (const StopException& e) {
            EXPECT_EQ(e.file(), String(c.file));
            EXPECT_EQ(e.source(), String::fromUtf8(c.path)) << "the thrower's text stays whole";
            EXPECT_EQ(e.line(), 930);
            EXPECT_EQ(e.message(), String(u"Internal error in ") + c.file + u":930");
        }
    }
    const int line = __LINE__ + 1;
    EXPECT_THROW(TULMAR_ASSERT(line < 0), StopException);
    try {
        TULMAR_STOP();
    } catch (const StopException& e) {
        EXPECT_EQ(e.file(), String(u"ExceptionTest"));
    }
    EXPECT_NO_THROW(TULMAR_ASSERT(line > 0));
}

TEST(ExceptionDeathTest, FatalStopEndsTheProcess) {
    // The call runs in a child process, and the text is matched as a pattern against its error
    // output.
    EXPECT_DEATH(Detail::fatalStop("/x/SharedMaxUtils.cpp", 12), "Fatal internal error in /x/SharedMaxUtils.cpp:12");
}
