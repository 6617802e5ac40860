/*
 * Checks Io::readWholeFile and Io::rewriteWholeFile: what they refuse, and that a failed rewrite
 * leaves the old content in place. A rewrite takes either the bytes or a callback that writes to a
 * stream, and both report failure through Expected, even when the callback throws. After failed
 * rewrites the tests also list the folder to see that no temporary remained. Pipes, devices, a
 * file size limit and a file lock provoke the hard cases.
 */
#include "tulmar/io/Files.h"

#include "ResourceLimits.h"
#include "TempFolder.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/FileStreams.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tulmar;
using Io::Path;
using Testing::FileSizeLimit;

using WholeFile = TempFolderTest;

TEST_F(WholeFile, ReadingRefusesWhatIsNoRegularFileWithoutWaiting) {
    const Path fifo = at(u"pipe");
    ASSERT_EQ(::mkfifo(fifo.nativeUtf8().c_str(), 0600), 0);
    // Opening a pipe without a writer could block, and /dev/zero never ends, so both must be
    // refused before any reading.
    for (const Path& path : {fifo, Path(u"/dev/zero"), folder()}) {
        const Expected<std::string> read = Io::readWholeFile(path);
        ASSERT_FALSE(read) << path.nativeUtf8();
        EXPECT_TRUE(read.error().contains(u"is not a regular file")) << read.error().asUtf8();
    }
    // The stream readers too (the layered-image loader reads through one).
    for (const Path& path : {fifo, Path(u"/dev/zero")}) {
        try {
            Io::FileInputStream stream(path);
            ADD_FAILURE() << path.nativeUtf8() << " was opened";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(u"is not a regular file")) << e.message().asUtf8();
        }
    }
}

TEST_F(WholeFile, WritingRefusesWhatIsNoRegularFileAndLeavesItInPlace) {
    // Renamed over, a pipe or a device would silently become a regular file while the write reported success.
    const Path fifo = at(u"pipe");
    ASSERT_EQ(::mkfifo(fifo.nativeUtf8().c_str(), 0600), 0);
    const Path link = at(u"link-to-pipe");
    ASSERT_EQ(::symlink(fifo.nativeUtf8().c_str(), link.nativeUtf8().c_str()), 0);
    for (const Path& path : {fifo, link}) {
        const Expected<void> bytes = Io::rewriteWholeFile(path, "data");
        ASSERT_FALSE(bytes) << path.nativeUtf8();
        // The message names the pipe in both rounds, so a link is reported by its target.
        EXPECT_EQ(bytes.error(), String(u"Cannot write \"") + fifo.nativeStr() + u"\": it is not a regular file.");
        const Expected<void> streamed =
            Io::rewriteWholeFile(path, [](Io::FileOutputStream& stream) { stream.write("data", 4); });
        EXPECT_FALSE(streamed) << path.nativeUtf8();
    }
    struct stat status {};
    ASSERT_EQ(::lstat(fifo.nativeUtf8().c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // Nothing but the pipe and its link: no temporary was left behind.
    EXPECT_TRUE(Io::getFiles(folder()).empty());
}

TEST_F(WholeFile, ReadingHoldsToItsLimit) {
    writeBytes(at(u"ten"), "0123456789");
    // The limit is inclusive: ten bytes pass a limit of 10 and fail one of 9.
    EXPECT_EQ(Io::readWholeFile(at(u"ten"), 10).valueOr("failed"), "0123456789");
    const Expected<std::string> tooLong = Io::readWholeFile(at(u"ten"), 9);
    ASSERT_FALSE(tooLong);
    EXPECT_TRUE(tooLong.error().contains(u"larger than 9 bytes")) << tooLong.error().asUtf8();
}

TEST_F(WholeFile, AFullDiskLeavesTheOldFileWholeAndNoTemporaryBehind) {
    const Path file = at(u"curves.acv");
    const std::string old(3000, 'o');
    // Written before the limit of 1000 bytes below, which the 3000 old bytes would exceed too.
    writeBytes(file, old);
    {
        FileSizeLimit full(1000);
        const Expected<void> bytes = Io::rewriteWholeFile(file, std::string(3000, 'n'));
        ASSERT_FALSE(bytes);
        EXPECT_TRUE(bytes.error().startsWith(String(u"Cannot write \"") + file.nativeStr() + u"\": "))
            << bytes.error().asUtf8();
        const Expected<void> streamed = Io::rewriteWholeFile(
            file, [](Io::FileOutputStream& stream) { stream.write(std::string(3000, 'n').data(), 3000); });
        EXPECT_FALSE(streamed);
    }
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(Io::getFiles(folder()), Stack<Path>{file});
}

TEST_F(WholeFile, AStreamingWriterThatThrowsLeavesTheOldFile) {
    const Path file = at(u"image.exr");
    writeBytes(file, "old");
    const Expected<void> result = Io::rewriteWholeFile(file, [](Io::FileOutputStream& stream) {
        stream.write("new", 3);
        throw Exception(u"The image cannot be encoded.");
    });
    ASSERT_FALSE(result);
    // The exception's message ends the error text, so the reason given by the callback is not
    // lost.
    EXPECT_TRUE(result.error().endsWith(u"The image cannot be encoded.")) << result.error().asUtf8();
    EXPECT_EQ(readBytes(file), "old");
    EXPECT_EQ(Io::getFiles(folder()), Stack<Path>{file});

    // The same call succeeds once the callback returns normally, so the failure left nothing in
    // its way.
    ASSERT_TRUE(Io::rewriteWholeFile(file, [](Io::FileOutputStream& stream) { stream.write("new", 3); }));
    EXPECT_EQ(readBytes(file), "new");
}

TEST_F(WholeFile, ATemporaryLeftByADeadWriterGoesButOneInUseStays) {
    const Path file = at(u"states.ini");
    // A temporary is named after its target: a dot, the file name, 16 hex digits and .tmp. The
    // three files stand for an unlocked one, a locked one and one that belongs to another target.
    const Path stale = at(u".states.ini.0123456789abcdef.tmp");
    const Path inUse = at(u".states.ini.fedcba9876543210.tmp");
    const Path otherName = at(u".other.ini.0123456789abcdef.tmp");
    for (const Path& path : {stale, inUse, otherName}) {
        writeBytes(path, "part");
    }
    const int held = ::open(inUse.nativeUtf8().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // The lock belongs to this open file description, so the rewrite meets it as a conflict even
    // within the same process. It must be held until the rewrite is done.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(Io::rewriteWholeFile(file, "whole"));
    ::close(held);
    EXPECT_FALSE(std::filesystem::exists(stale.toStd()));
    EXPECT_TRUE(std::filesystem::exists(inUse.toStd()));
    // It is unlocked too, but belongs to other.ini, so a rewrite of states.ini leaves it alone.
    EXPECT_TRUE(std::filesystem::exists(otherName.toStd()));
    EXPECT_EQ(readBytes(file), "whole");
}
