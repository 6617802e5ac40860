/*
 * Pins down the text rules of Io::Path: how a path is split, joined, given another extension,
 * normalized and converted from UTF-8. Most tests walk a table of inputs and expected strings and
 * compare through genericStr(), which turns backslashes into "/". The tests create no files.
 */
#include "tulmar/io/Path.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using Io::Path;

// One input with its expected parts. `generic` also serves as the native form, and `stem` as the
// file name without extension.
struct SplitCase {
    const char16_t* input;
    const char16_t* generic;
    const char16_t* parent;
    const char16_t* fileName;
    const char16_t* stem;
    const char16_t* extension;
};

TEST(Path, SplitsIntoParts) {
    // The last dot starts the extension, unless it opens the file name (".profile") or stands in a
    // folder name ("a.b/out"). A trailing separator means an empty file name, and doubled
    // separators stay in the path but not at the end of the parent.
    const SplitCase cases[] = {
        {u"a/b.txt", u"a/b.txt", u"a", u"b.txt", u"b", u"txt"},
        {u"a\\b\\c.tar.gz", u"a/b/c.tar.gz", u"a/b", u"c.tar.gz", u"c.tar", u"gz"},
        {u"C:\\dir\\", u"C:/dir/", u"C:/dir", u"", u"", u""},
        {u"/abs/file", u"/abs/file", u"/abs", u"file", u"file", u""},
        {u"/file", u"/file", u"/", u"file", u"file", u""},
        {u"/", u"/", u"/", u"", u"", u""},
        {u"name", u"name", u"", u"name", u"name", u""},
        {u"dir/.profile", u"dir/.profile", u"dir", u".profile", u".profile", u""},
        {u"a.b/out", u"a.b/out", u"a.b", u"out", u"out", u""},
        {u"a//b", u"a//b", u"a", u"b", u"b", u""},
        {u"", u"", u"", u"", u"", u""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(String(c.input));
        const Path path(c.input);
        EXPECT_EQ(path.genericStr(), String(c.generic));
        EXPECT_EQ(path.nativeStr(), String(c.generic)); // "/" is the native separator here
        EXPECT_EQ(path.parentDirectory().genericStr(), String(c.parent));
        EXPECT_EQ(path.fileName(), String(c.fileName));
        EXPECT_EQ(path.stem(), String(c.stem));
        EXPECT_EQ(path.fileName(Path::WITHOUT_EXTENSION), String(c.stem));
        EXPECT_EQ(path.extension(), String(c.extension));
    }
}

TEST(Path, JoinsWithOneSeparator) {
    // An absolute right side replaces the left one, and an empty side adds no separator.
    const struct {
        const char16_t* left;
        const char16_t* right;
        const char16_t* joined;
    } cases[] = {
        {u"a", u"b", u"a/b"},     {u"a/", u"b", u"a/b"}, {u"config\\vantor\\", u"drDump/", u"config/vantor/drDump/"},
        {u"a", u"/abs", u"/abs"}, {u"", u"b", u"b"},     {u"a", u"", u"a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.left) + u" / " + c.right);
        EXPECT_EQ((Path(c.left) / Path(c.right)).genericStr(), String(c.joined));
    }
}

TEST(Path, ChangesExtension) {
    // The new extension may come with or without its dot; an empty one removes the last extension,
    // so "x.tar.gz" becomes "x.tar".
    const struct {
        const char16_t* path;
        const char16_t* extension;
        const char16_t* result;
    } cases[] = {
        {u"lib/materials.mat", u"xml", u"lib/materials.xml"},
        {u"lib/materials.mat", u".xml", u"lib/materials.xml"},
        {u"render", u"png", u"render.png"},
        {u"a.b/render", u"png", u"a.b/render.png"},
        {u"dir/.hidden", u"txt", u"dir/.hidden.txt"},
        {u"x.tar.gz", u"", u"x.tar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.path));
        EXPECT_EQ(Path(c.path).changeExtension(c.extension).genericStr(), String(c.result));
        EXPECT_EQ(Io::changeExtension(Path(c.path), c.extension), Path(c.result));
    }
}

TEST(Path, Normalizes) {
    // A ".." removes the folder before it, but stays at the front of a relative path and vanishes
    // at the root. A final ".." leaves a slash ("a/b/.." gives "a/"), and a path with nothing left
    // becomes ".".
    const struct {
        const char16_t* input;
        const char16_t* normalized;
    } cases[] = {
        {u"a/./b//c", u"a/b/c"}, {u"a/b/../c", u"a/c"}, {u"a\\b\\..\\..\\c", u"c"}, {u"../x/../y", u"../y"},
        {u"/../etc", u"/etc"},   {u"a/b/", u"a/b/"},    {u"a/b/..", u"a/"},         {u"a/..", u"."},
        {u"./", u"."},           {u"/", u"/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.input));
        EXPECT_EQ(Path(c.input).normalized().genericStr(), String(c.normalized));
    }
}

TEST(Path, ConvertsFromNativeUtf8) {
    // The bytes C3 A9 are U+00E9 and E2 82 AC are U+20AC; the round trip must give the same bytes
    // back.
    const Path path = Path::fromNative("/tmp/\xC3\xA9t\xC3\xA9/\xE2\x82\xAC.txt");
    EXPECT_EQ(path.fileName(), String(u"\u20AC.txt"));
    EXPECT_EQ(path.nativeUtf8(), "/tmp/\xC3\xA9t\xC3\xA9/\xE2\x82\xAC.txt");
    // Backslashes count as slashes, so both spellings compare equal.
    EXPECT_EQ(Path(u"a\\b"), Path(u"a/b"));
}
