/*
 * Exercises StreamFileProxy, which stands between a stream and a named temporary file: dumpStream
 * copies a stream into the file and feedStream copies the file back out to a stream. The cases
 * follow one proxy's life, from a name chosen at construction, through a file that exists only
 * after the first dump, to removal when the owning proxy is destroyed. Feeding depends on an
 * earlier successful dump. Parameterized suites cover sizes around the 1 MiB chunk, names already
 * taken by something else, and the exact sequence of writes. Most checks look at the real file on
 * disk, so they need a writable temporary directory.
 */
#include "TestStreams.h"

#include "imageIoStreams/FileStreams.h"
#include "imageIoStreams/StreamFileProxy.h"

#include <OpenImageIO/filesystem.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <type_traits>

using OIIO::Streamutil::FileInputStream;
using OIIO::Streamutil::FileOutputStream;
using OIIO::Streamutil::StreamFileProxy;
using namespace TestStreams;

namespace {

constexpr size_t oneMiB = 1048576;

// The i / 251 term keeps the pattern from repeating on chunk boundaries. With i * 7 alone, byte
// 1048576 would be 0 like byte 0; adding 1048576 / 251 = 4177 makes it 81, so a chunk that is
// repeated or out of order changes the comparison.
std::string patterned(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    }
    return bytes;
}

} // namespace

// A copy would give two objects the same file to remove, so ownership may only move.
static_assert(!std::is_copy_constructible_v<StreamFileProxy> && !std::is_copy_assignable_v<StreamFileProxy>);

TEST(StreamFileProxyTest, ReservesARandomPathInTheTemporaryDirectoryWithoutCreatingIt) {
    StreamFileProxy first;
    StreamFileProxy second;
    const std::string directory = OIIO::Filesystem::temp_directory_path();
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    ASSERT_EQ(first.filename().rfind(directory + "/", 0), 0u) << first.filename();
    const std::string name = first.filename().substr(directory.size() + 1);
    // Four groups of four hexadecimal digits joined by three dashes: 16 + 3 = 19, with the dashes
    // at indexes 4, 9 and 14.
    ASSERT_EQ(name.size(), 19u) << name;
    for (size_t i = 0; i < name.size(); ++i) {
        EXPECT_TRUE(i % 5 == 4 ? name[i] == '-' : std::isxdigit(static_cast<unsigned char>(name[i])) != 0) << name;
    }
    EXPECT_NE(first.filename(), second.filename());
    EXPECT_FALSE(fileExists(first.filename()));
}

struct DumpCase {
    const char* name;
    size_t size;
    size_t startPosition;
};

class StreamFileProxyDumpTest : public testing::TestWithParam<DumpCase> {};

TEST_P(StreamFileProxyDumpTest, CopiesTheWholeStreamFromItsFirstByte) {
    const std::string bytes = patterned(GetParam().size);
    FilePtr file = fileWith(bytes);
    // The position is moved before the dump, so a copy that began at the current position would
    // lose the front: 500 of the 1000 bytes in FromTheMiddle.
    fseek(file.get(), static_cast<long>(GetParam().startPosition), SEEK_SET);
    FileInputStream stream(file.get());
    StreamFileProxy proxy;

    ASSERT_TRUE(proxy.dumpStream(stream));
    // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of binary data.
    EXPECT_TRUE(readFile(proxy.filename()) == bytes);
    struct stat info;
    ASSERT_EQ(stat(proxy.filename().c_str(), &info), 0);
    // Only the owner may read or write the copy, since the temporary directory may be shared with
    // other users.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// ExactlyOneMiB ends on a chunk boundary, while SeveralChunks needs two full chunks and a tail of
// 3 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, StreamFileProxyDumpTest,
                         testing::Values(DumpCase{"Empty", 0, 0}, DumpCase{"ExactlyOneMiB", oneMiB, 0},
                                         DumpCase{"FromTheMiddle", 1000, 500},
                                         DumpCase{"SeveralChunks", 2 * oneMiB + 3, oneMiB}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StreamFileProxyTest, ShortReadWithoutEndOfFileFailsAndKeepsTheFullChunks) {
    ShortReadStream stream(2);
    StreamFileProxy proxy;
    // Failure does not roll the file back: the two complete chunks read before the short one stay
    // on disk, so callers must go by the result and not by the file's presence.
    EXPECT_FALSE(proxy.dumpStream(stream));
    EXPECT_EQ(readFile(proxy.filename()).size(), 2 * oneMiB);
}

TEST(StreamFileProxyTest, SecondDumpRewritesTheFile) {
    StreamFileProxy proxy;
    FilePtr longer = fileWith("a longer content");
    FilePtr shorter = fileWith("short");
    FileInputStream first(longer.get());
    FileInputStream second(shorter.get());
    ASSERT_TRUE(proxy.dumpStream(first));
    // The second dump must also cut the old content off. Overwriting in place would leave
    // "shortger content".
    ASSERT_TRUE(proxy.dumpStream(second));
    EXPECT_EQ(readFile(proxy.filename()), "short");
}

// Someone who learns the proxy's name can plant something there before the proxy writes: a file of their own before
// the first dump (refused because the proxy only ever creates a new file), or a link in place of the proxy's file
// before a later dump (refused because the proxy never follows a link). Either way their file keeps its bytes.
struct PlantCase {
    const char* name;
    // When set, the proxy has already created its file once, so the later dump takes the rewriting
    // path instead of the creating one.
    bool dumpFirst;
    bool asLink;
};

class StreamFileProxyPlantTest : public testing::TestWithParam<PlantCase> {};

TEST_P(StreamFileProxyPlantTest, RefusesWhatIsPlantedAtItsName) {
    const PlantCase& test = GetParam();
    StreamFileProxy proxy;
    // The target lies in the same directory as the proxy's name because rename cannot cross file
    // systems.
    const std::string target =
        OIIO::Filesystem::temp_directory_path() + "/planted-target-" + std::to_string(getpid()) + "-" + test.name;
    {
        FilePtr planted(fopen(target.c_str(), "wb"));
        fputs("precious", planted.get());
    }
    if (test.dumpFirst) {
        FilePtr first = fileWith("first dump");
        FileInputStream stream(first.get());
        ASSERT_TRUE(proxy.dumpStream(stream));
        // The name has to be free again, as symlink fails on an existing path.
        ASSERT_EQ(unlink(proxy.filename().c_str()), 0);
    }
    if (test.asLink) {
        ASSERT_EQ(symlink(target.c_str(), proxy.filename().c_str()), 0);
    } else {
        ASSERT_EQ(rename(target.c_str(), proxy.filename().c_str()), 0);
    }
    // The place to look for the untouched bytes: a link leaves them at the target, whereas rename
    // has moved them to the proxy's name.
    const std::string planted = test.asLink ? target : proxy.filename();
    FilePtr source = fileWith("attack");
    FileInputStream stream(source.get());

    EXPECT_FALSE(proxy.dumpStream(stream));
    EXPECT_EQ(readFile(planted), "precious");
    // unlink removes a link itself and not what it points to, so the target needs its own call.
    // After a rename that second call finds nothing, and its result is ignored.
    unlink(proxy.filename().c_str());
    unlink(target.c_str());
}

INSTANTIATE_TEST_SUITE_P(Plants, StreamFileProxyPlantTest,
                         testing::Values(PlantCase{"FileBeforeTheFirstDump", false, false},
                                         PlantCase{"LinkBeforeTheFirstDump", false, true},
                                         PlantCase{"LinkBeforeTheSecondDump", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FeedCase {
    const char* name;
    size_t size;
    // Expected size of each write call, in order.
    std::vector<size_t> writes;
};

class StreamFileProxyFeedTest : public testing::TestWithParam<FeedCase> {};

TEST_P(StreamFileProxyFeedTest, WritesTheFileFromTheStreamStart) {
    const std::string bytes = patterned(GetParam().size);
    FilePtr source = fileWith(bytes);
    FileInputStream input(source.get());
    StreamFileProxy proxy;
    ASSERT_TRUE(proxy.dumpStream(input));

    MemoryOutputStream output;
    // Feeding must go back to the start of the output; otherwise the data would begin at offset 5.
    output.seekp(5);
    ASSERT_TRUE(proxy.feedStream(output));
    EXPECT_TRUE(output.data == bytes);
    EXPECT_EQ(output.writes, GetParam().writes);
}

// Feeding stops after the first chunk shorter than 1 MiB. A file of exactly 1 MiB therefore ends
// with a write of 0 bytes, and an empty file still produces one such write.
INSTANTIATE_TEST_SUITE_P(Sizes, StreamFileProxyFeedTest,
                         testing::Values(FeedCase{"Empty", 0, {0}}, FeedCase{"Small", 10, {10}},
                                         FeedCase{"ExactlyOneMiB", oneMiB, {oneMiB, 0}},
                                         FeedCase{"MoreThanOneMiB", oneMiB + 1, {oneMiB, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StreamFileProxyTest, FeedWithoutADumpChangesNothing) {
    StreamFileProxy proxy;
    MemoryOutputStream output;
    EXPECT_FALSE(proxy.feedStream(output));
    // The refusal comes before the output is touched, so its position is kept as well as its
    // content.
    EXPECT_EQ(output.seeks, 0);
    EXPECT_TRUE(output.writes.empty());
}

TEST(StreamFileProxyTest, FeedFailsWhenTheStreamRefusesAWrite) {
    FilePtr source = fileWith("data");
    FileInputStream input(source.get());
    StreamFileProxy proxy;
    ASSERT_TRUE(proxy.dumpStream(input));
    MemoryOutputStream output(MemoryOutputStream::Fail::Always);
    EXPECT_FALSE(proxy.feedStream(output));
}

TEST(StreamFileProxyTest, TheFileLivesAsLongAsTheProxyThatOwnsIt) {
    FilePtr source = fileWith("data");
    FileInputStream input(source.get());
    std::string path;
    {
        StreamFileProxy moved;
        ASSERT_TRUE(moved.dumpStream(input));
        path = moved.filename();
        {
            StreamFileProxy owner(std::move(moved));
            // Reading the moved-from proxy is deliberate: an empty name shows that it has given up
            // the file.
            EXPECT_TRUE(moved.filename().empty());
            EXPECT_EQ(owner.filename(), path);
            StreamFileProxy other;
            other = std::move(owner);
            EXPECT_TRUE(fileExists(path));
            MemoryOutputStream output;
            EXPECT_TRUE(other.feedStream(output));
            EXPECT_EQ(output.data, "data");
        }
        // The file went with other at the end of the inner scope, although moved, its first owner,
        // is still alive.
        EXPECT_FALSE(fileExists(path));
    }
}

TEST(StreamFileProxyTest, DestructionLeavesAFileItNeverWrote) {
    std::string path;
    {
        StreamFileProxy proxy;
        path = proxy.filename();
        // Declared after the proxy, this handle is destroyed first, so the file is already closed
        // when the proxy's destructor runs.
        FilePtr foreign(fopen(path.c_str(), "wb"));
        ASSERT_TRUE(foreign);
    }
    // Having a name is not owning a file: without a dump of its own, the proxy must leave alone
    // whatever stands at that path.
    EXPECT_TRUE(fileExists(path));
    unlink(path.c_str());
}

TEST(StreamFileProxyTest, WithoutATemporaryDirectoryEverythingFailsAtOpening) {
    const char* saved = getenv("TMPDIR");
    // The value is copied because the setenv below may invalidate the pointer from getenv. After
    // that, saved is only tested for null.
    const std::string previous = saved ? saved : "";
    setenv("TMPDIR", "/nonexistent/iostreams", 1);
    StreamFileProxy proxy;
    // The name is settled in the constructor, so the variable can be restored at once. A variable
    // that was unset is unset again rather than left empty.
    saved ? setenv("TMPDIR", previous.c_str(), 1) : unsetenv("TMPDIR");

    EXPECT_TRUE(proxy.filename().empty());
    FilePtr source = fileWith("data");
    FileInputStream input(source.get());
    EXPECT_FALSE(proxy.dumpStream(input));
    MemoryOutputStream output;
    EXPECT_FALSE(proxy.feedStream(output));
    EXPECT_EQ(output.seeks, 0);
}
