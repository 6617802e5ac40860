/*
 * Tests the file helpers on a real temporary folder: listing, copying, deleting, picking names and
 * replacing whole files. The closest attention goes to rewriteWholeFile, which must leave either
 * the complete old content or the complete new one, keep permissions and links, and leave no
 * temporary file behind. Failures come back as an Expected whose error names the path, but
 * createRandomNamedFile throws instead.
 */
#include "tulmar/io/Files.h"

#include "ResourceLimits.h"
#include "TempFolder.h"
#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tulmar;
using Io::Path;
using Testing::FileSizeLimit;

using Files = TempFolderTest;

namespace {

// Cuts off the folder and the slash after it: with a folder of 6 characters, "/tmp/t/sub/c.cube"
// becomes "sub/c.cube". The paths must lie below the folder. Their order is kept, so the
// comparisons also check sorting.
Stack<String> relativeNames(const Stack<Path>& paths, const Path& folder) {
    Stack<String> names;
    for (const Path& path : paths) {
        names.push(path.genericStr().substring(folder.genericStr().size() + 1));
    }
    return names;
}

// Returns just the nine permission bits, or -1, which no real mode equals, if the file cannot be
// examined.
int permissions(const Path& path) {
    struct stat info {};
    return ::stat(path.nativeUtf8().c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

} // namespace

TEST_F(Files, GetFilesFiltersByExtensionAndRecurses) {
    // The upper-case extension must match a lower-case filter, and the file named just "cube" has
    // no extension and must not match. The folder created below must not be listed although its
    // name ends in .cube.
    for (const char16_t* name : {u"b.cube", u"a.3DL", u"notes.txt", u"sub/c.cube", u"sub/deeper/d.3dl", u"cube"}) {
        writeBytes(at(name), "x");
    }
    std::filesystem::create_directories(at(u"folder.cube").toStd());

    EXPECT_EQ(relativeNames(Io::getFiles(folder()), folder()),
              (Stack<String>{u"a.3DL", u"b.cube", u"cube", u"notes.txt"}));
    EXPECT_EQ(relativeNames(Io::getFiles(folder(), {u"cube", u"3dl"}), folder()), (Stack<String>{u"a.3DL", u"b.cube"}));
    EXPECT_EQ(relativeNames(Io::getFiles(folder(), {u"cube", u"3dl"}, Io::RECURSIVE), folder()),
              (Stack<String>{u"a.3DL", u"b.cube", u"sub/c.cube", u"sub/deeper/d.3dl"}));
    EXPECT_TRUE(Io::getFiles(at(u"missing")).empty());
}

TEST_F(Files, ExistenceSizeCopyAndDelete) {
    const Path file = at(u"data.bin");
    writeBytes(file, "12345");
    EXPECT_TRUE(Io::fileExists(file));
    EXPECT_FALSE(Io::dirExists(file));
    EXPECT_TRUE(Io::dirExists(folder()));
    EXPECT_FALSE(Io::fileExists(folder()));
    EXPECT_FALSE(Io::fileExists(Path()));
    EXPECT_EQ(*Io::fileSize(file), 5);
    EXPECT_FALSE(Io::fileSize(at(u"missing")));

    const Path copy = at(u"copy.bin");
    // Longer than the source, so a copy that failed to truncate its destination would leave a
    // visible tail.
    writeBytes(copy, "old content, longer");
    ASSERT_TRUE(Io::copyFile(file, copy));
    EXPECT_EQ(readBytes(copy), "12345");
    const Expected<void> failed = Io::copyFile(at(u"missing"), copy);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().contains(u"missing"));

    ASSERT_TRUE(Io::createDirectories(at(u"x/y/z")));
    EXPECT_TRUE(Io::dirExists(at(u"x/y/z")));
    EXPECT_TRUE(Io::createDirectories(at(u"x/y/z"))); // existing is fine
    // A file stands where a parent folder would be needed.
    EXPECT_FALSE(Io::createDirectories(at(u"data.bin/sub")));

    ASSERT_TRUE(Io::deletePath(copy));
    EXPECT_FALSE(Io::fileExists(copy));
    EXPECT_TRUE(Io::deletePath(copy));      // already gone
    EXPECT_FALSE(Io::deletePath(at(u"x"))); // not empty
}

TEST_F(Files, UniqueFileNameCountsUpBeforeTheExtension) {
    const Path log = at(u"VantorMax2015_log.txt");
    EXPECT_EQ(Io::getUniqueFileName(log), log);
    writeBytes(log, "");
    // The first free number is taken: (1) while only the plain name exists, then (2) once (1) is
    // there too. The function creates nothing, so the test has to write each file before asking
    // again.
    EXPECT_EQ(Io::getUniqueFileName(log), at(u"VantorMax2015_log (1).txt"));
    writeBytes(at(u"VantorMax2015_log (1).txt"), "");
    EXPECT_EQ(Io::getUniqueFileName(log), at(u"VantorMax2015_log (2).txt"));
    writeBytes(at(u"noext"), "");
    EXPECT_EQ(Io::getUniqueFileName(at(u"noext")), at(u"noext (1)"));
}

TEST_F(Files, RandomNamedFilesAreNewAndPrivate) {
    std::set<String> names;
    for (int i = 0; i < 20; ++i) {
        const Path path = Io::createRandomNamedFile(folder(), u"ifl");
        EXPECT_EQ(path.parentDirectory(), folder());
        EXPECT_EQ(path.extension(), String(u"ifl"));
        // Readable and writable by the owner alone.
        EXPECT_EQ(permissions(path), 0600);
        EXPECT_EQ(*Io::fileSize(path), 0);
        names.insert(path.fileName());
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_THROW(Io::createRandomNamedFile(at(u"missing"), u"ifl"), Exception);
}

TEST_F(Files, RewriteReplacesTheWholeFileAndKeepsItsPermissions) {
    const Path file = at(u"settings.conf");
    ASSERT_TRUE(Io::rewriteWholeFile(file, "first"));
    EXPECT_EQ(readBytes(file), "first");
    // A mode unlike the 0600 of a newly made private file, so a replacement that did not take over
    // the old permissions would show.
    ASSERT_EQ(::chmod(file.nativeUtf8().c_str(), 0640), 0);

    // Going from 300000 bytes to 5 also shows that nothing of a longer predecessor remains.
    const std::string big(300000, 'z');
    ASSERT_TRUE(Io::rewriteWholeFile(file, big));
    EXPECT_EQ(readBytes(file), big);
    ASSERT_TRUE(Io::rewriteWholeFile(file, "short"));
    EXPECT_EQ(readBytes(file), "short");
    EXPECT_EQ(permissions(file), 0640);
    // No temporary file is left beside it.
    EXPECT_EQ(Io::getFiles(folder()).size(), 1);
}

TEST_F(Files, RewriteThroughALinkKeepsTheLink) {
    const Path target = at(u"real.conf");
    const Path link = at(u"link.conf");
    writeBytes(target, "old");
    std::filesystem::create_symlink(target.toStd(), link.toStd());
    // Renaming a new file over the link's own path would turn the link into a plain file, so the
    // link has to be followed first.
    ASSERT_TRUE(Io::rewriteWholeFile(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link.toStd()));
    EXPECT_EQ(readBytes(target), "new");
}

TEST_F(Files, FailedRewriteLeavesTheOldFile) {
    // A folder with something in it cannot be replaced by a file, so the rewrite has to fail at
    // its target. The listing leaves folders out, hence 0 files when no temporary remains.
    const Path folderInWay = at(u"target");
    std::filesystem::create_directories((folderInWay / Path(u"child")).toStd());
    const Expected<void> result = Io::rewriteWholeFile(folderInWay, "data");
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().contains(u"target"));
    EXPECT_TRUE(Io::dirExists(folderInWay / Path(u"child")));
    EXPECT_EQ(Io::getFiles(folder()).size(), 0);
    EXPECT_FALSE(Io::rewriteWholeFile(at(u"missing/file"), "data"));
}

TEST_F(Files, RewriteLeavesAnotherNameOfTheFileWithTheOldContent) {
    // Both names show one file: written in place, the new content would show under the other name too.
    const Path file = at(u"scene.conf");
    const Path otherName = at(u"scene-before.conf");
    writeBytes(file, "old content");
    ASSERT_EQ(::link(file.nativeUtf8().c_str(), otherName.nativeUtf8().c_str()), 0);
    ASSERT_TRUE(Io::rewriteWholeFile(file, "new"));
    EXPECT_EQ(readBytes(file), "new");
    EXPECT_EQ(readBytes(otherName), "old content");
}

TEST_F(Files, RewriteCutShortLeavesTheOldFileWholeAndNoTemporary) {
    const Path file = at(u"settings.conf");
    const std::string old(1000, 'o');
    writeBytes(file, old);
    Expected<void> result;
    {
        // The limit lies above the 1000 old bytes and below the 100000 new ones, so writing begins
        // and then breaks off. The inner block lifts it before the results are examined.
        const FileSizeLimit deviceFull(4096);
        ASSERT_TRUE(deviceFull.isActive());
        result = Io::rewriteWholeFile(file, std::string(100000, 'n'));
    }
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(),
              u"Cannot write \"" + file.nativeStr() + u"\": " + String::fromUtf8(std::strerror(EFBIG)) + u".");
    EXPECT_TRUE(readBytes(file) == old) << "the old file was written into";
    EXPECT_EQ(Io::getFiles(folder()).size(), 1) << "a temporary file was left behind";
}

TEST_F(Files, ReadWholeFileReportsMissingFiles) {
    const Expected<std::string> missing = Io::readWholeFile(at(u"nothing.bin"));
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().contains(u"nothing.bin"));
    // The length is given because a plain literal would end at the zero byte and hold only "a".
    writeBytes(at(u"bin"), std::string("a\0b", 3));
    EXPECT_EQ(readBytes(at(u"bin")), std::string("a\0b", 3));
}
