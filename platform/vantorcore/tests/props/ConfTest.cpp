/*
 * Saves settings to real files in a temporary folder and parses them back, checking the exact
 * text, the values that arrive and the messages for bad input. The fixture registers the host's
 * descriptors, since keys, types and ranges come from the property registry, and gives each test
 * an empty folder. Parsing applies lines in file order. Without a warning callback a bad line ends
 * the parse with an exception, with one it is reported and the next line follows. Saving is
 * checked to leave the old file untouched when it fails.
 */
#include "vantor/props/Conf.h"

#include "TestDescriptors.h"
#include "tulmar/io/Files.h"
#include "vantor/props/SimpleSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using Testing::exceptionText;

namespace {

// Each test gets its own folder, named after the test, so that tests run in parallel do not write
// over each other's files.
class ConfTest : public Testing::WithHostDescriptors {
protected:
    // The base class goes first here and last in `TearDown`, so the host's descriptors are
    // registered for as long as the fixture is in use.
    void SetUp() override {
        WithHostDescriptors::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        mFolder = Io::Path::fromNative(::testing::TempDir()) /
                  String::fromUtf8(std::string("VantorConfTest/") + test->name() + "/");
        // Clears what an aborted run left behind, as `TearDown` did not run then.
        std::filesystem::remove_all(mFolder.toStd());
        ASSERT_TRUE(Io::createDirectories(mFolder).hasValue());
    }
    void TearDown() override {
        std::filesystem::remove_all(mFolder.toStd());
        WithHostDescriptors::TearDown();
    }

    Io::Path file(const char16_t* name) const { return mFolder / Io::Path(name); }

    // The name is the same for each call, so a second call replaces the content behind a path
    // returned earlier.
    Io::Path write(const std::string& content) const {
        const Io::Path path = file(u"input.conf");
        EXPECT_TRUE(Io::rewriteWholeFile(path, content).hasValue());
        return path;
    }

    // A file that cannot be read gives the text "missing", so the comparison in the test fails
    // with a visible reason.
    static std::string read(const Io::Path& path) { return Io::readWholeFile(path).valueOr(std::string("missing")); }

    /// The file's lines that are not comments.
    static Stack<String> entries(const Io::Path& path) {
        Stack<String> result;
        for (const String& line : String::fromUtf8(read(path)).split(u"\n", String::SplitMode::SKIP_EMPTY)) {
            // The blank matters: "# note" is a comment, while "#118 = 250" is the entry of a
            // property that has no key.
            if (!line.startsWith(u"# ")) {
                result.push(line);
            }
        }
        return result;
    }

    SimpleSettings settings;
    Io::Path mFolder;
};

/// A store that cannot answer one id, like a host store whose computed value fails.
class FailingSettings final : public ISettings {
public:
    Property getProperty(const i32 id) const override {
        // A single failing id is enough to break a save part of the way. The other ids are
        // answered from `mValues`.
        if (id == 400) {
            throw Exception(u"The value cannot be computed now.");
        }
        return mValues.getProperty(id);
    }
    void setProperty(const i32 id, const Property& value) override { mValues.setProperty(id, value); }
    bool isSystemProperty(i32) const override { return false; }

private:
    SimpleSettings mValues;
};

} // namespace

TEST_F(ConfTest, saveThenParseRoundTripsEveryType) {
    // At least one value for each type that can be stored. Several texts contain characters with a
    // meaning in the file: quotes, backslashes, a line break, a comma and a '#'. Id 118 has no key
    // and is written by its number.
    const std::pair<i32, Property> values[] = {
        {102, Property(2)},
        {185, Property(3)},
        {142, Property(0.1f)},
        {1027, Property(49.5f)},
        {331, Property(false)},
        {344, Property(Rgb(0.5f, 0.25f, 1.f))},
        {384, Property(u"C:\\luts\\film \"warm\".cube")},
        {1095, Property(u"line one\nline two # not a comment")},
        {362, Property(Stack<Rgb>{Rgb(1.f, 0.5f, 0.f), Rgb(0.f, 0.f, 2.f)})},
        {363, Property(Stack<f32>{1.f, 0.125f})},
        {370, Property(Stack<Vector2>{Vector2(0.f, 0.1f), Vector2(1.f, 0.9f)})},
        {826, Property(Stack<i32>{0, 0, 10, 10})},
        {381, Property(Stack<bool>{true, false, true})},
        {1101, Property(Stack<String>{u"Key, light", u"", u"Fill"})},
        {118, Property(250)},
    };
    for (const auto& [id, value] : values) {
        settings.setProperty(id, value);
    }
    const Io::Path path = file(u"all.conf");
    Conf::save(settings, path);

    SimpleSettings loaded;
    // The new store starts with defaults, so values equal to those set above can only have come
    // from the file.
    Conf::parse(path, 0, loaded);
    for (const auto& [id, value] : values) {
        EXPECT_EQ(loaded.getProperty(id), value) << id;
    }
    // Covers the ids not set above too: their saved defaults must come back unchanged. Type NONE
    // marks scene references, which hold no value.
    for (const i32 id : PropertyRegistry::getIds()) {
        if (PropertyDescriptor::get(id)->type != PropertyType::NONE) {
            EXPECT_EQ(loaded.getProperty(id), settings.getProperty(id)) << id;
        }
    }
}

TEST_F(ConfTest, writesOneReadableLinePerProperty) {
    settings.setProperty(185, Property(3));
    settings.setProperty(118, Property(250));
    settings.setProperty(362, Property(Stack<Rgb>{Rgb(1.f, 2.f, 3.f), Rgb(4.f, 5.f, 6.f)}));
    const Io::Path path = file(u"lines.conf");
    // The filter keeps the expected text short. Without it the file would list the other
    // properties as well.
    Conf::save(settings, path, [](const i32 id) { return id == 185 || id == 118 || id == 362; });
    // Entries follow the order of ids, 118, 185, 362, and not the order in which they were set.
    // The enumeration value 3 is written by its name, "docked".
    EXPECT_EQ(read(path), "# Vantor settings\n"
                          "#118 = 250\n"
                          "vfb.type = docked\n"
                          "LightMix individual lights colors = 1,2,3,4,5,6\n");
}

TEST_F(ConfTest, skipsCommentsBlankLinesAndTrailingComments) {
    // Starts with a UTF-8 byte order mark and mixes both kinds of line ends. A '#' directly
    // followed by a number starts a key, so "#118 = 500" is applied while "# 144 = 7" is a comment
    // and leaves 144 at its default.
    const Io::Path path = write("\xEF\xBB\xBF# a comment with = in it\r\n"
                                "\r\n"
                                "   # indented comment\n"
                                "performance_primarySolver = 3   # trailing comment\r\n"
                                "#118 = 500\n"
                                "# 144 = 7\n"
                                "lut_path = \"film#1.cube\" # the '#' in quotes stays\n");
    Conf::parse(path, 0, settings);
    EXPECT_EQ(settings.getProperty(102), Property(3));
    EXPECT_EQ(settings.getProperty(118), Property(500));
    EXPECT_EQ(settings.getProperty(144), PropertyDescriptor::get(144)->defaultValue);
    EXPECT_EQ(settings.getProperty(384), Property(u"film#1.cube"));
}

TEST_F(ConfTest, laterLinesReplaceEarlierOnesAndEnumerationsReadNamesOrNumbers) {
    // The enumeration is given first by name and then by number with extra blanks. For both
    // properties the later line must win: 2 over native, which is 1, and 4 over 1.
    const Io::Path path = write("vfb.type = native\n"
                                "performance_primarySolver = 1\n"
                                "vfb.type =  2 \n"
                                "performance_primarySolver = 4\n");
    Conf::parse(path, 0, settings);
    EXPECT_EQ(settings.getProperty(185), Property(2));
    EXPECT_EQ(settings.getProperty(102), Property(4));
}

TEST_F(ConfTest, unknownKeysGoToTheEntryCallbackOrTheWarningCallback) {
    const Io::Path path = write("retired.option = 12\n"
                                "performance_primarySolver = 2\n"
                                "another one = \"x\"\n");
    Stack<String> unknown;
    Stack<String> warnings;
    // The entry callback takes unknown keys away from the warnings. It gets the value as raw text,
    // with its quotes, since without a descriptor there is no type to parse it by.
    Conf::parse(
        path, 0, settings, [&](const String& text) { warnings.push(text); }, nullptr,
        [&](const String& key, const String& value) { unknown.push(key + u"|" + value); });
    EXPECT_EQ(unknown, (Stack<String>{u"retired.option|12", u"another one|\"x\""}));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(settings.getProperty(102), Property(2));

    // Without an entry callback the same two unknown lines become warnings. Line numbers count
    // from 1.
    Conf::parse(path, 0, settings, [&](const String& text) { warnings.push(text); });
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[0].endsWith(u"input.conf, line 1: there is no property \"retired.option\"."));

    // With neither callback they are skipped.
    EXPECT_NO_THROW(Conf::parse(path, 0, settings));
}

TEST_F(ConfTest, idFilterChoosesWhatIsSavedAndWhatIsParsed) {
    settings.setProperty(102, Property(2));
    settings.setProperty(103, Property(5));
    const Io::Path path = file(u"filtered.conf");
    Conf::save(settings, path, [](const i32 id) { return id == 102 || id == 103; });
    EXPECT_EQ(entries(path), (Stack<String>{u"performance_primarySolver = 2", u"performance_secondarySolver = 5"}));

    SimpleSettings loaded;
    // The file holds both ids, but only 103 passes the filter, so 102 keeps its default.
    Conf::parse(path, 0, loaded, nullptr, [](const i32 id) { return id == 103; });
    EXPECT_EQ(loaded.getProperty(103), Property(5));
    EXPECT_EQ(loaded.getProperty(102), PropertyDescriptor::get(102)->defaultValue);

    // A refused id is skipped before its value is read, so a bad value there does no harm.
    const Io::Path other = write("performance_primarySolver = many\nperformance_secondarySolver = 2\n");
    EXPECT_NO_THROW(Conf::parse(other, 0, loaded, nullptr, [](const i32 id) { return id == 103; }));
    EXPECT_EQ(loaded.getProperty(103), Property(2));
}

TEST_F(ConfTest, systemSettingsFileHoldsMachineWideIdsOnly) {
    // One machine-wide id and one that is not. The second must be missing from the file although
    // it was set.
    settings.setProperty(183, Property(-1));
    settings.setProperty(102, Property(2));
    const Io::Path path = file(u"system.conf");
    Conf::save(settings, path, [&](const i32 id) { return settings.isSystemProperty(id); });
    for (const String& line : entries(path)) {
        // Turns the key before " = " back into its descriptor. This also works for entries written
        // as '#' and a number.
        const PropertyDescriptor* entry = PropertyRegistry::findByConfKey(line.substring(0, line.find(u" = ")));
        ASSERT_NE(entry, nullptr) << line;
        EXPECT_TRUE(entry->hasFlag(PropertyDescriptor::SYSTEM)) << line;
    }
    // Shows that the file has entries at all; with an empty file the loop above would pass without
    // checking anything.
    EXPECT_TRUE(entries(path).contains(u"num_threads = -1"));
}

TEST_F(ConfTest, aMalformedLineFailsNamingFileAndLineAndKeepsTheLinesBefore) {
    struct Case {
        const char* line;
        const char16_t* message;
    };
    // In order: no separator, no key, a wrong type, an unknown enumeration name, an open string, a
    // scene reference and a number out of range.
    const Case cases[] = {
        {"just some words", u"Expected \"key = value\", found \"just some words\"."},
        {" = 5", u"The line \"= 5\" names no property."},
        {"performance_primarySolver = two",
         u"The value of \"performance_primarySolver\" is not a valid Int: Expected a 32-bit integer at position 0, "
         u"found \"two\"."},
        {"vfb.type = floating", u"The value \"floating\" of \"vfb.type\" is none of none, native, wx, docked."},
        {"lut_path = \"open", u"The value of \"lut_path\" is not a valid String: Expected a string closed by '\"' at "
                              u"position 0."},
        {"enviro_texmapMain = 1", u"The property \"enviro_texmapMain\" names a scene reference and holds no value."},
        {"performance_primarySolver = 9", u"Illegal value \"9\" of property performance_primarySolver (Between 0 and "
                                          u"5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new store for each case, so the value checked at the end cannot come from the case
        // before.
        SimpleSettings target;
        // The bad line stands third, after a good line and a comment. The expected number 3 shows
        // that comment lines are counted too.
        const Io::Path path = write(std::string("performance_secondarySolver = 2\n# note\n") + c.line + "\n");
        const String message = exceptionText([&] { Conf::parse(path, 0, target); });
        EXPECT_EQ(message, path.genericStr() + u", line 3: " + c.message);
        // Lines are applied as they are read and are not rolled back: the good line before the
        // error keeps its effect.
        EXPECT_EQ(target.getProperty(103), Property(2));
    }
}

TEST_F(ConfTest, refusedValuesBecomeWarningsWhenAWarningCallbackIsGiven) {
    const Io::Path path = write("performance_primarySolver = 9\nperformance_secondarySolver = 2\n");
    Stack<String> warnings;
    // The same out-of-range value that ends the parse without a callback is now only reported, and
    // the next line is still applied.
    Conf::parse(path, 0, settings, [&](const String& text) { warnings.push(text); });
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].endsWith(u", line 1: Illegal value \"9\" of property performance_primarySolver (Between "
                                     u"0 and 5)"));
    EXPECT_EQ(settings.getProperty(103), Property(2));
}

TEST_F(ConfTest, withAWarningCallbackEveryBadLineIsToldAndTheLinesAfterItStillApply) {
    // Four bad lines of different kinds, then a good one. The literal is split after \xE7 because
    // the 'a' that follows is a hex digit and would be read as part of the escape. The byte 0xE7
    // followed by 'a' is not valid UTF-8.
    const Io::Path path = write("performance_primarySolver = 9\n"
                                "no separator here\n"
                                "system.language = \"Fran\xE7"
                                "ais\"\n"
                                "performance_primarySolver = nan\n"
                                "performance_secondarySolver = 2\n");
    Stack<String> warnings;
    Conf::parse(path, 0, settings, [&](const String& text) { warnings.push(text); });
    ASSERT_EQ(warnings.size(), 4) << String::join(warnings, u"\n").asUtf8();
    EXPECT_TRUE(warnings[0].contains(u", line 1: Illegal value \"9\"")) << warnings[0].asUtf8();
    EXPECT_TRUE(warnings[1].contains(u", line 2: Expected \"key = value\"")) << warnings[1].asUtf8();
    EXPECT_TRUE(warnings[2].contains(u", line 3: the line is not UTF-8 text")) << warnings[2].asUtf8();
    EXPECT_TRUE(warnings[3].contains(u", line 4: The value of \"performance_primarySolver\" is not a valid Int"))
        << warnings[3].asUtf8();
    EXPECT_EQ(settings.getProperty(103), Property(2));
    // Both lines naming this property were refused, so it must still have its default and not a
    // clamped or partly read value.
    EXPECT_EQ(settings.getProperty(102), PropertyDescriptor::get(102)->defaultValue);
}

TEST_F(ConfTest, aPipeOrAnOversizedFileIsNoSettingsFile) {
    const Io::Path pipe = file(u"pipe.conf");
    // Opening a pipe for reading normally blocks until somebody writes to it, so the parser has to
    // look at the kind of file first or this test would hang.
    ASSERT_EQ(::mkfifo(pipe.nativeUtf8().c_str(), 0600), 0);
    EXPECT_TRUE(exceptionText([&] { Conf::parse(pipe, 0, settings); }).contains(u"is not a regular file"));
    // 17 << 20 is 17 MiB, which lies above the accepted size.
    const Io::Path big = write(std::string(17 << 20, '#'));
    EXPECT_TRUE(exceptionText([&] { Conf::parse(big, 0, settings); }).contains(u"is larger than"));
}

TEST_F(ConfTest, unreadableFilesFailWithTheirPath) {
    const Io::Path missing = file(u"missing.conf");
    // Only the start is compared, because the reason after the colon comes from the system and may
    // differ between platforms.
    EXPECT_TRUE(exceptionText([&] {
                    Conf::parse(missing, 0, settings);
                }).startsWith(String(u"Cannot read the settings file ") + missing.genericStr() + u": "));
    // Without a warning callback the invalid byte fails the whole file, and the message names the
    // path. With a callback, only the affected line is reported.
    const Io::Path latin1 = write("system.language = \"Fran\xE7"
                                  "ais\"\n");
    EXPECT_TRUE(exceptionText([&] {
                    Conf::parse(latin1, 0, settings);
                }).startsWith(String(u"The settings file ") + latin1.genericStr() + u" is not UTF-8 text"));
}

TEST_F(ConfTest, aFailedSaveLeavesTheOldFileWhole) {
    const Io::Path path = write("performance_primarySolver = 1\n");
    const std::string before = read(path);

    FailingSettings failing;
    // The store's exception reaches the caller with its text unchanged.
    EXPECT_EQ(exceptionText([&] { Conf::save(failing, path); }), String(u"The value cannot be computed now."));
    // The content must be the same byte for byte: neither cut off nor partly replaced by the
    // entries that were written before the failure.
    EXPECT_EQ(read(path), before);

    // Half of a surrogate pair is no character and has no valid UTF-8 form. The failure must name
    // the property, as the user cannot find it otherwise.
    settings.setProperty(1095, Property(String(std::u16string(u"lone \xD800 surrogate"))));
    EXPECT_TRUE(exceptionText([&] {
                    Conf::save(settings, path);
                }).startsWith(u"The value of \"system.language\" cannot be written to a settings file: "));
    EXPECT_EQ(read(path), before);

    // Saving does not create the folders above the file; a missing one is an error that names the
    // path.
    const Io::Path intoMissingFolder = file(u"no/such/folder/x.conf");
    EXPECT_TRUE(exceptionText([&] {
                    Conf::save(SimpleSettings(), intoMissingFolder);
                }).startsWith(String(u"Cannot write the settings file ") + intoMissingFolder.genericStr()));
}

TEST_F(ConfTest, parseLineAppliesOneOptionWithAnOptionalTypeName) {
    // Unlike `parse`, `parseLine` returns its error instead of throwing it and adds no file name
    // or line number.
    EXPECT_TRUE(Conf::parseLine(u"performance_primarySolver = 2", settings).hasValue());
    EXPECT_EQ(settings.getProperty(102), Property(2));
    EXPECT_TRUE(Conf::parseLine(u"float framebuffer_imageFilterWidth = 1.25", settings).hasValue());
    EXPECT_EQ(settings.getProperty(142), Property(1.25f));
    // The type name is read without regard to case, "float" as well as "Int", and may stand before
    // a '#' key too.
    EXPECT_TRUE(Conf::parseLine(u"Int #118 = 40", settings).hasValue());
    EXPECT_EQ(settings.getProperty(118), Property(40));
    // The default of the string options is one comment line.
    EXPECT_TRUE(Conf::parseLine(u"# additional string options: one per line, format: [type] [name] = [value]", settings)
                    .hasValue());
    // An empty line is valid and changes nothing, like the comment line above.
    EXPECT_TRUE(Conf::parseLine(u"", settings).hasValue());

    struct Case {
        const char16_t* line;
        const char16_t* message;
    };
    // A type name that contradicts the descriptor is refused even though "true" would be a valid
    // Bool. For an unknown property the message gives the key without the type name.
    const Case cases[] = {
        {u"bool framebuffer_imageFilterWidth = true",
         u"The property \"framebuffer_imageFilterWidth\" is of type Float, not Bool."},
        {u"no.such.option = 1", u"There is no property \"no.such.option\"."},
        {u"float no.such.option = 1", u"There is no property \"no.such.option\"."},
        {u"performance_primarySolver 2", u"Expected \"key = value\", found \"performance_primarySolver 2\"."},
        {u"performance_primarySolver = 77", u"Illegal value \"77\" of property performance_primarySolver (Between 0 "
                                            u"and 5)"},
    };
    for (const Case& c : cases) {
        const Expected<void> result = Conf::parseLine(c.line, settings);
        ASSERT_FALSE(result.hasValue()) << String(c.line);
        EXPECT_EQ(result.error(), String(c.message));
    }
    // Still the value set at the start: the refused 77 did not reach the store.
    EXPECT_EQ(settings.getProperty(102), Property(2));
}

TEST(ConfFileNameTest, defaultFileNameIsAPlainConfName) {
    EXPECT_EQ(Io::Path(Conf::getDefaultFileName()).extension(), String(u"conf"));
    // A plain name without a folder, so that callers can append it to a folder of their choice.
    EXPECT_FALSE(Conf::getDefaultFileName().contains(u"/"));
}
