/*
 * Checks that the file streams follow the C stream they are given: both share its position, and it
 * stays open when they are destroyed. A failed seek makes the position all ones and lets reads and
 * writes fail until a later seek succeeds. Tests read the C stream directly afterwards to see what
 * really happened to it.
 */
#include "TestStreams.h"

#include "imageIoStreams/FileStreams.h"

#include <gtest/gtest.h>

#include <limits>

using OIIO::Streamutil::FileInputStream;
using OIIO::Streamutil::FileOutputStream;
using namespace TestStreams;

namespace {
constexpr size_t allOnes = std::numeric_limits<size_t>::max();
constexpr size_t oneMiB = 1048576;
} // namespace

TEST(FileInputStreamTest, ReadsToTheEndAndSetsEndOfFileOnlyPastIt) {
    FilePtr file = fileWith(std::string(oneMiB, 'a'));
    FileInputStream stream(file.get());
    std::string buffer(oneMiB, '\0');

    EXPECT_EQ(stream.read(buffer.data(), oneMiB), oneMiB);
    EXPECT_FALSE(stream.isEof());
    EXPECT_EQ(stream.tellg(), oneMiB);
    // Reading exactly up to the end does not set end of file; only this further read does.
    EXPECT_EQ(stream.read(buffer.data(), oneMiB), 0u);
    EXPECT_TRUE(stream.isEof());

    // Seeking back clears the end of file and reads from there.
    stream.seekg(oneMiB - 3);
    EXPECT_FALSE(stream.isEof());
    EXPECT_EQ(stream.read(buffer.data(), 10), 3u);
    EXPECT_TRUE(stream.isEof());
}

TEST(FileInputStreamTest, CopiesShareTheCStreamAndItOutlivesThem) {
    FilePtr file = fileWith("0123456789");
    {
        FileInputStream first(file.get());
        FileInputStream second(first);
        char buffer[4] = {};
        first.read(buffer, 4);
        // The copy sees the 4 bytes read through the first stream, so its own read gets '4' and
        // the C stream goes on with '5'.
        EXPECT_EQ(second.tellg(), 4u);
        second.read(buffer, 1);
        EXPECT_EQ(buffer[0], '4');
    }
    char byte = 0;
    ASSERT_EQ(fread(&byte, 1, 1, file.get()), 1u);
    EXPECT_EQ(byte, '5');
}

TEST(FileInputStreamTest, FailedSeekIsReportedUntilASeekSucceeds) {
    FilePtr file = fileWith("abc");
    FileInputStream stream(file.get());
    char buffer[4] = {};

    // All ones is no valid file offset, and it is also the value tellg returns for a failed
    // position.
    stream.seekg(allOnes);
    EXPECT_EQ(stream.tellg(), allOnes);
    // A short read without end of file: the reader sees an error, not the end of the data.
    EXPECT_EQ(stream.read(buffer, 3), 0u);
    EXPECT_FALSE(stream.isEof());

    stream.seekg(1);
    EXPECT_EQ(stream.tellg(), 1u);
    EXPECT_EQ(stream.read(buffer, 3), 2u);
}

TEST(FileOutputStreamTest, WritesSeeksBackAndTakesEmptyWrites) {
    FilePtr file(tmpfile());
    {
        FileOutputStream stream(file.get());
        EXPECT_TRUE(stream.write("hello world", 11));
        EXPECT_EQ(stream.tellp(), 11u);
        stream.seekp(0);
        EXPECT_TRUE(stream.write("J", 1));
        // An empty write succeeds even with a null pointer and does not move the position.
        EXPECT_TRUE(stream.write(nullptr, 0));
        EXPECT_EQ(stream.tellp(), 1u);
    }
    // The C stream stays open after the stream object is gone.
    EXPECT_EQ(fputc('!', file.get()), '!');
    // 'J' replaced 'h' at position 0, and '!' then replaced 'e' at position 1.
    EXPECT_EQ(readAll(file.get()), "J!llo world");
}

TEST(FileOutputStreamTest, WritesFailAfterAFailedSeek) {
    FilePtr file(tmpfile());
    FileOutputStream stream(file.get());
    stream.seekp(allOnes);
    EXPECT_EQ(stream.tellp(), allOnes);
    EXPECT_FALSE(stream.write("x", 1));
    stream.seekp(0);
    EXPECT_TRUE(stream.write("x", 1));
    EXPECT_EQ(readAll(file.get()), "x");
}

TEST(FileOutputStreamTest, WriteToAReadOnlyCStreamFails) {
    FilePtr file(fopen("/dev/null", "rb"));
    ASSERT_TRUE(file);
    FileOutputStream stream(file.get());
    EXPECT_FALSE(stream.write("x", 1));
}
