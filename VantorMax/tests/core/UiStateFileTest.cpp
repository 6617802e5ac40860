/*
 * Checks reading and writing of the UI state file, a text file with one "key = value" line per
 * state. Reading merges what it finds into the map the caller passes, so states the file does not
 * name keep their values. Writing produces the whole file from the map, and what it writes must
 * read back the same. Each test works in its own folder.
 */
#include "VantorMax/core/UiStateFile.h"

#include "VantorMax/tests/support/TestFolder.h"

#include <sys/stat.h>

namespace Tulmar::Vantor {
namespace {

TEST(UiStateFileTest, FileNumberMixesTheKeyNames) {
    EXPECT_EQ(uiStateFileNumber(), 5921099u);
}

TEST(UiStateFileTest, ReadsQuotedAndBareValues) {
    struct Case {
        const char* line;
        const char16_t* expected;
    };
    // Quotes around key and value are optional, and spaces around them are dropped. Inside quotes
    // a backslash escapes, so \" gives a plain quote; in a bare value it is kept, as in C:\folder.
    // A key with nothing after the separator still gives an entry, with an empty value.
    const Case cases[] = {
        {"ErrorWindowShowWarnings = false", u"false"},
        {"ErrorWindowShowWarnings = \"false\"", u"false"},
        {"  \"ErrorWindowShowWarnings\"=\"a \\\"quoted\\\" text\"  ", u"a \"quoted\" text"},
        {"ErrorWindowShowWarnings = C:\\folder", u"C:\\folder"},
        {"ErrorWindowShowWarnings =", u""},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        folder.write("states.ini", std::string(c.line) + "\n");
        UiStates states;
        readUiStateFile(folder.path("states.ini"), states);
        // Must come before the lookup: operator[] adds an empty value for a missing key, which
        // would let the last case pass without anything having been read.
        ASSERT_EQ(states.count(UiStateId::ERROR_WINDOW_SHOW_WARNINGS), 1u) << c.line;
        EXPECT_EQ(states[UiStateId::ERROR_WINDOW_SHOW_WARNINGS], String(c.expected)) << c.line;
    }
}

TEST(UiStateFileTest, SkipsLinesThatNameNoStateOrLackTheSeparator) {
    TestFolder folder;
    // Only the last line counts. The others are a comment, an empty line, an unknown key, a colon
    // as separator, no separator at all, and a known key in the wrong case, so keys are
    // case-sensitive.
    folder.write("states.ini", "# comment = 1\n\nUnknownKey = 1\nToolbarVersion : 3\nToolbarVersion 3\n"
                               "toolbarversion = 4\nLastExportFolder = \"/out\"\n");
    UiStates states;
    readUiStateFile(folder.path("states.ini"), states);
    EXPECT_EQ(states, (UiStates{{UiStateId::LAST_EXPORT_FOLDER, u"/out"}}));
}

TEST(UiStateFileTest, UnterminatedQuoteEndsTheReadingKeepingEarlierLines) {
    TestFolder folder;
    // The quote before the 3 is never closed. The LastExportFolder line would be valid on its own
    // but comes after it, so only VfbTabState is kept.
    folder.write("states.ini", "VfbTabState = 2\nToolbarVersion = \"3\nLastExportFolder = /out\n");
    UiStates states;
    readUiStateFile(folder.path("states.ini"), states);
    EXPECT_EQ(states, (UiStates{{UiStateId::VFB_TAB_STATE, u"2"}}));
}

TEST(UiStateFileTest, MissingFileKeepsTheStates) {
    TestFolder folder;
    UiStates states{{UiStateId::VFB_TAB_STATE, u"1"}};
    readUiStateFile(folder.path("none.ini"), states);
    EXPECT_EQ(states, (UiStates{{UiStateId::VFB_TAB_STATE, u"1"}}));
}

TEST(UiStateFileTest, AFileOverOneMebibyteLeavesTheStatesUnchanged) {
    // A valid line padded past 1 MiB by one byte: the whole file is refused, the line included; at the limit it
    // is read.
    const std::string line = "VfbTabState = 2\n";
    // The limit itself is allowed: 1048576 bytes are read and 1048577 are refused.
    for (const auto& [size, read] : {std::pair{(size_t(1) << 20) + 1, false}, std::pair{size_t(1) << 20, true}}) {
        TestFolder folder;
        // The line is 16 bytes long, so 1048560 newlines fill the file up to the limit. Empty
        // lines name no state and leave the result to the one real line.
        folder.write("states.ini", line + std::string(size - line.size(), '\n'));
        UiStates states{{UiStateId::VFB_TAB_STATE, u"1"}};
        readUiStateFile(folder.path("states.ini"), states);
        EXPECT_EQ(states, (UiStates{{UiStateId::VFB_TAB_STATE, read ? u"2" : u"1"}})) << size;
    }
}

TEST(UiStateFileTest, LaterDuplicateWinsAndWritingGivesOneLinePerKeyInIdOrder) {
    TestFolder folder;
    // LastExportFolder stands first in the input but is written second, so the order comes from
    // the ids and not from the file. The writer quotes keys and values even where the input had
    // them bare.
    folder.write("states.ini", "LastExportFolder = \"/first\"\nErrorWindowShowWarnings = true\n"
                               "LastExportFolder = \"/second\"\n");
    UiStates states;
    readUiStateFile(folder.path("states.ini"), states);
    ASSERT_TRUE(writeUiStateFile(folder.path("states.ini"), states));
    EXPECT_EQ(folder.read("states.ini"), "# Vantor system-wide settings - dialog status, etc.\n"
                                         "\"ErrorWindowShowWarnings\" = \"true\"\n"
                                         "\"LastExportFolder\" = \"/second\"\n");
}

TEST(UiStateFileTest, WrittenStatesReadBackUnchanged) {
    TestFolder folder;
    // The values hold what could break the format: quotes and backslashes, which need escaping, an
    // equals sign after the real separator, an empty text and characters outside ASCII.
    const UiStates states{{UiStateId::RENDER_ROLLUP_STATUS, u"a \"b\" \\ c = d"},
                          {UiStateId::OPEN_RENDER_SETTINGS_TAB, u""},
                          {UiStateId::DISABLE_STARTUP_SCRIPTS_WARNING, u"Größe ünd 中"}};
    ASSERT_TRUE(writeUiStateFile(folder.path("states.ini"), states));
    UiStates read;
    readUiStateFile(folder.path("states.ini"), read);
    EXPECT_EQ(read, states);
}

TEST(UiStateFileTest, APipeAtTheNameIsSkippedInsteadOfWaitedFor) {
    TestFolder folder;
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a reader that simply opened the name would hang the test.
    ASSERT_EQ(::mkfifo(folder.path("states.ini").nativeUtf8().c_str(), 0600), 0);
    UiStates states{{UiStateId::VFB_TAB_STATE, u"1"}};
    readUiStateFile(folder.path("states.ini"), states);
    EXPECT_EQ(states, (UiStates{{UiStateId::VFB_TAB_STATE, u"1"}}));
}

TEST(UiStateFileTest, WritingReplacesTheFileWholeInsteadOfCuttingItInPlace) {
    TestFolder folder;
    folder.write("states.ini", "VfbTabState = 2\n");
    // A second name of the old file keeps the old bytes only when the new ones went to a new file.
    std::filesystem::create_hard_link(folder.root() / "states.ini", folder.root() / "kept.ini");
    ASSERT_TRUE(writeUiStateFile(folder.path("states.ini"), {{UiStateId::VFB_TAB_STATE, u"3"}}));
    EXPECT_EQ(folder.read("kept.ini"), "VfbTabState = 2\n");
    UiStates read;
    readUiStateFile(folder.path("states.ini"), read);
    EXPECT_EQ(read, (UiStates{{UiStateId::VFB_TAB_STATE, u"3"}}));
}

TEST(UiStateFileTest, UnwritableFileIsAnError) {
    TestFolder folder;
    // A directory already has the name, so the file cannot be put there; the writer must report
    // this by returning false.
    std::filesystem::create_directory(folder.root() / "taken.ini");
    EXPECT_FALSE(writeUiStateFile(folder.path("taken.ini"), {{UiStateId::VFB_TAB_STATE, u"1"}}));
}

} // namespace
} // namespace Tulmar::Vantor
