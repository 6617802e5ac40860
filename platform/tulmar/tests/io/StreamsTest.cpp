/*
 * Checks the file, memory and text streams for their positions, their errors and the exact bytes
 * they leave behind. The file streams and the text reader throw an Exception on failure, while
 * TextOutputStream::open returns an Expected. Tests write through one stream and read the result
 * back, or set a file size limit to make a late write fail.
 */
#include "tulmar/io/FileStreams.h"
#include "tulmar/io/MemoryOutputStream.h"
#include "tulmar/io/TextStreams.h"

#include "ResourceLimits.h"
#include "TempFolder.h"
#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <array>
#include <sys/stat.h>

using namespace Tulmar;
using Io::Path;

using Streams = TempFolderTest;

TEST_F(Streams, FileInputStreamReadsSeeksAndThrowsOnAShortRead) {
    const Path file = at(u"data.bin");
    writeBytes(file, "0123456789");
    Io::FileInputStream stream(file);
    EXPECT_EQ(stream.size(), 10);

    std::array<char, 8> buffer{};
    stream.readExact(buffer.data(), 4);
    EXPECT_EQ(std::string(buffer.data(), 4), "0123");
    EXPECT_EQ(stream.position(), 4);
    stream.seek(8);
    EXPECT_FALSE(stream.atEnd());
    // Two bytes are left at offset 8, so an exact read of three fails; the seek afterwards sets a
    // known position again.
    EXPECT_THROW(stream.readExact(buffer.data(), 3), Exception);

    stream.seek(7);
    Io::BinaryInputStream& binary = stream;
    EXPECT_EQ(binary.read(buffer.data(), 8), 3); // a plain read answers what there was
    EXPECT_EQ(std::string(buffer.data(), 3), "789");
    EXPECT_TRUE(stream.atEnd());
    EXPECT_EQ(binary.read(buffer.data(), 8), 0);
    EXPECT_THROW(stream.seek(-1), Exception);
}

TEST_F(Streams, FileInputStreamRefusesMissingFilesAndFolders) {
    EXPECT_THROW(Io::FileInputStream{at(u"missing")}, Exception);
    EXPECT_THROW(Io::FileInputStream{folder()}, Exception);
}

TEST_F(Streams, FileOutputStreamTruncatesOrAppends) {
    const Path file = at(u"out.bin");
    {
        Io::FileOutputStream stream(file, Io::FileOutputStream::CREATE_TRUNCATE);
        stream.write("hello world", 11);
        // Going back overwrites in place: "J" replaces "h" and the other ten bytes stay.
        stream.seek(0);
        stream.write("J", 1);
        EXPECT_EQ(stream.position(), 1);
        stream.close();
        EXPECT_THROW(stream.write("x", 1), Exception);
    }
    EXPECT_EQ(readBytes(file), "Jello world");
    {
        Io::FileOutputStream stream(file, Io::FileOutputStream::APPEND);
        // Without close(), the destructor has to bring the data to the file before readBytes
        // looks.
        stream.write("!", 1);
    }
    EXPECT_EQ(readBytes(file), "Jello world!");
    {
        Io::FileOutputStream stream(file, Io::FileOutputStream::CREATE_TRUNCATE);
        stream.write("new", 3);
    }
    EXPECT_EQ(readBytes(file), "new");

    const std::string big(1 << 20, 'q');
    {
        Io::FileOutputStream stream(file, Io::FileOutputStream::CREATE_TRUNCATE);
        stream.write(big.data(), i64(big.size()));
    }
    EXPECT_EQ(readBytes(file), big);

    // A missing parent folder is not created, and a mode of 0 is refused. The extra parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_THROW((Io::FileOutputStream{at(u"missing/out.bin"), Io::FileOutputStream::CREATE_TRUNCATE}), Exception);
    EXPECT_THROW((Io::FileOutputStream{file, 0}), Exception);
}

TEST_F(Streams, FileOutputStreamReportsDataThatDidNotReachTheDisk) {
    // The order matters: the eight bytes are buffered before the limit of four exists, so the
    // failure shows up in close(), not in write().
    Io::FileOutputStream stream(at(u"out.bin"), Io::FileOutputStream::CREATE_TRUNCATE);
    stream.write("buffered", 8); // stays in the buffer
    const Testing::FileSizeLimit deviceFull(4);
    ASSERT_TRUE(deviceFull.isActive());
    EXPECT_THROW(stream.close(), Exception);
}

TEST_F(Streams, FileOutputStreamRefusesWhatIsNoRegularFileWithoutWaiting) {
    // A pipe without a reader would hold the writer for ever; a device is no place for a file.
    const Path fifo = at(u"pipe");
    ASSERT_EQ(::mkfifo(fifo.nativeUtf8().c_str(), 0600), 0);
    for (const Path& path : {fifo, Path(u"/dev/full")}) {
        for (const i32 mode : {Io::FileOutputStream::CREATE_TRUNCATE, Io::FileOutputStream::APPEND}) {
            try {
                Io::FileOutputStream stream(path, mode);
                ADD_FAILURE() << path.nativeUtf8() << " was opened";
            } catch (const Exception& e) {
                EXPECT_EQ(e.message(), u"Cannot open \"" + path.nativeStr() + u"\": it is not a regular file.");
            }
        }
    }
    struct stat status {};
    // Still a pipe: neither mode replaced it with a regular file.
    ASSERT_EQ(::stat(fifo.nativeUtf8().c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST(MemoryOutputStream, WritesSeeksAndRefusesOverflow) {
    std::array<char, 8> buffer{};
    Io::MemoryOutputStream stream(buffer.data(), i64(buffer.size()));
    stream.write("abcdef", 6);
    stream.seek(1);
    stream.write("XY", 2);
    EXPECT_EQ(stream.position(), 3);
    // bytesWritten() is the furthest extent, not a sum: rewriting two bytes inside the first six
    // leaves it at 6.
    EXPECT_EQ(stream.bytesWritten(), 6);
    EXPECT_EQ(std::string(buffer.data(), 6), "aXYdef");

    stream.seek(6);
    // 6 + 3 exceeds the buffer's 8 bytes, and the write is refused as a whole. Two bytes then fill
    // it exactly.
    EXPECT_THROW(stream.write("123", 3), Exception);
    EXPECT_EQ(stream.position(), 6); // nothing written
    EXPECT_EQ(buffer[6], '\0');
    stream.write("12", 2);
    EXPECT_EQ(stream.bytesWritten(), 8);
    EXPECT_THROW(stream.seek(9), Exception);
    EXPECT_THROW(stream.seek(-1), Exception);
}

TEST_F(Streams, TextStreamsAppendAndReadLinesAsUtf8) {
    const Path file = at(u"log.txt");
    Io::TextOutputStream out;
    ASSERT_TRUE(out.open(file, false));
    out << u"first line\n" << u"zwei \u00FC\u20AC\n";
    out.flush();
    out.close();

    Io::TextOutputStream more;
    // The flag true appends, so the first two lines remain.
    ASSERT_TRUE(more.open(file, true));
    more.write(u"third\r\nno newline");
    more.close();
    EXPECT_EQ(readBytes(file), "first line\nzwei \xC3\xBC\xE2\x82\xAC\nthird\r\nno newline");

    Io::TextInputStream lines(file);
    Stack<String> read;
    // An empty line is still a value; the loop ends at NONE.
    while (const Optional<String> line = lines.readLine()) {
        read.push(*line);
    }
    // readLine drops LF and CRLF and also returns a last line without an ending; readAll below
    // keeps the CRLF.
    EXPECT_EQ(read, (Stack<String>{u"first line", u"zwei \u00FC\u20AC", u"third", u"no newline"}));
    EXPECT_EQ(Io::TextInputStream(file).readAll(), String(u"first line\nzwei \u00FC\u20AC\nthird\r\nno newline"));
}

TEST_F(Streams, TextInputSkipsAByteOrderMarkAndReplacesInvalidBytes) {
    const Path file = at(u"bom.txt");
    // The first three bytes are the UTF-8 byte order mark; FF is valid nowhere in UTF-8 and
    // becomes U+FFFD.
    writeBytes(file, "\xEF\xBB\xBFkey=\xFF\n\nend");
    Io::TextInputStream lines(file);
    EXPECT_EQ(lines.readLine(), String(u"key=\uFFFD"));
    EXPECT_EQ(lines.readLine(), String());
    EXPECT_EQ(lines.readLine(), String(u"end"));
    EXPECT_EQ(lines.readLine(), NONE);
    EXPECT_THROW(Io::TextInputStream{at(u"missing.txt")}, Exception);
}

TEST_F(Streams, TextOutputThatFailedToOpenStaysClosed) {
    Io::TextOutputStream out;
    const Expected<void> opened = out.open(at(u"missing/log.txt"), true);
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().contains(u"log.txt"));
    EXPECT_FALSE(out.isOpen());
    // These calls on a closed stream must return without throwing.
    out.write(u"ignored");
    out.flush();
}
