/*
 * Runs StreamImageInput and StreamImageOutput over real OpenImageIO plugins to check how they
 * connect a stream to a reader or writer. Input has two routes: a format that supports "ioproxy"
 * reads the stream directly, and any other gets a temporary file owned by the wrapper's file
 * proxy. Output has only the direct route and refuses other formats. PNG stands for the first kind
 * of format and SGI for the second. Every decoded image is compared with the same small pixel
 * pattern, which a lossless format must return unchanged.
 */
#include "TestStreams.h"

#include "imageIoStreams/FileStreams.h"
#include "imageIoStreams/StreamImageInput.h"

#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imagebuf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

using namespace OIIO;
using namespace TestStreams;

namespace {

constexpr int size = 4;

// Gives 4 * 4 * 3 = 48 bytes. The largest is 47 * 5 = 235, so nothing wraps and every value is
// different, which exposes swapped channels, rows or pixels.
std::vector<unsigned char> testPixels() {
    std::vector<unsigned char> pixels(size * size * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<unsigned char>(i * 5);
    }
    return pixels;
}

// The bytes of a small 8-bit RGB image in the given format, written by file name.
std::string imageBytes(const char* extension) {
    // The process id keeps test processes running in parallel from sharing a fixture, and the
    // extension makes OpenImageIO pick the writer.
    const std::string path =
        Filesystem::temp_directory_path() + "/iostreams-" + std::to_string(getpid()) + "-fixture." + extension;
    const ImageSpec spec(size, size, 3, TypeDesc::UINT8);
    std::vector<unsigned char> pixels = testPixels();
    ImageBuf image(spec, pixels.data());
    // EXPECT and not ASSERT, because ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(image.write(path)) << image.geterror();
    std::string bytes = readFile(path);
    Filesystem::remove(path);
    return bytes;
}

std::vector<unsigned char> readPixels(ImageInput& input) {
    std::vector<unsigned char> pixels(size * size * 3);
    // Reads subimage 0, mip level 0 and channels 0 up to but not including 3, converted to 8 bits,
    // which fills the 48-byte buffer exactly.
    EXPECT_TRUE(input.read_image(0, 0, 0, 3, TypeDesc::UINT8, pixels.data())) << input.geterror();
    return pixels;
}

} // namespace

// SGI has no I/O proxy: its reader gets a temporary copy of the stream.
TEST(StreamImageInputTest, ReaderWithoutProxySupportReadsATemporaryCopy) {
    FilePtr file = fileWith(imageBytes("sgi"));
    Streamutil::FileInputStream stream(file.get());
    std::string firstCopy;
    {
        StreamImageInput reader(ImageInput::create("sgi"));
        ASSERT_FALSE(reader.input().supports("ioproxy"));
        ImageSpec spec;
        ASSERT_TRUE(reader.open(stream, spec)) << reader.geterror();
        EXPECT_EQ(spec.width, size);
        EXPECT_EQ(readPixels(reader.input()), testPixels());
        firstCopy = reader.fileProxy()->filename();
        // Closing keeps the copy; opening another stream replaces it.
        reader.input().close();
        EXPECT_TRUE(fileExists(firstCopy));

        ImageSpec config;
        // The first copy has already read this stream to its end, so the second open works only
        // because copying starts again from the first byte. It also covers the overload that takes
        // a configuration.
        ASSERT_TRUE(reader.open(stream, spec, config)) << reader.geterror();
        EXPECT_FALSE(fileExists(firstCopy));
        firstCopy = reader.fileProxy()->filename();
        EXPECT_TRUE(fileExists(firstCopy));
    }
    // The copy belongs to the wrapper and disappears with it.
    EXPECT_FALSE(fileExists(firstCopy));
}

TEST(StreamImageInputTest, FailedCopyAnswersFalse) {
    // The stream fails before delivering one full chunk, so the copy fails and open must report
    // that instead of handing the reader a partial file.
    ShortReadStream stream(0);
    StreamImageInput reader(ImageInput::create("sgi"));
    ImageSpec spec;
    EXPECT_FALSE(reader.open(stream, spec));
}

// PNG reads through an I/O proxy over the stream, without a temporary copy.
TEST(StreamImageInputTest, ReaderWithProxySupportReadsTheStream) {
    FilePtr file = fileWith(imageBytes("png"));
    Streamutil::FileInputStream stream(file.get());
    // A PNG is recognized by its first bytes, so opening succeeds only if reading starts at 0 and
    // not at the current position.
    stream.seekg(7);
    StreamImageInput reader(ImageInput::create("png"));
    ASSERT_TRUE(reader.input().supports("ioproxy"));
    ImageSpec spec;
    ASSERT_TRUE(reader.open(stream, spec)) << reader.geterror();
    EXPECT_EQ(spec.height, size);
    EXPECT_EQ(readPixels(reader.input()), testPixels());
    // A null file proxy shows that no temporary copy was made.
    EXPECT_EQ(reader.fileProxy(), nullptr);
}

struct ValidCase {
    const char* name;
    // The reader that is asked; fixture names the format of the bytes it is given, so the two
    // differ when a refusal is expected.
    const char* format;
    const char* fixture; // nullptr: an empty stream
    bool valid;
};

class StreamImageInputValidTest : public testing::TestWithParam<ValidCase> {};

TEST_P(StreamImageInputValidTest, ValidFileAsksTheReaderAndRewinds) {
    const ValidCase& test = GetParam();
    FilePtr file = fileWith(test.fixture ? imageBytes(test.fixture) : std::string());
    Streamutil::FileInputStream stream(file.get());
    stream.seekg(3);
    const StreamImageInput reader(ImageInput::create(test.format));
    EXPECT_EQ(reader.valid_file(stream), test.valid);
    // The stream is back at 0 whatever the answer, so the caller can open it or try another format
    // next. The earlier seek to 3 shows that this is a rewind and not a return to the old
    // position.
    EXPECT_EQ(stream.tellg(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamImageInputValidTest,
                         testing::Values(ValidCase{"PngForPng", "png", "png", true},
                                         ValidCase{"SgiForSgi", "sgi", "sgi", true},
                                         ValidCase{"PngForSgi", "sgi", "png", false},
                                         ValidCase{"EmptyForPng", "png", nullptr, false},
                                         ValidCase{"EmptyForSgi", "sgi", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StreamImageOutputTest, WriterWithoutProxySupportRefusesQuietly) {
    MemoryOutputStream stream;
    StreamImageOutput writer(ImageOutput::create("sgi"));
    ASSERT_FALSE(writer.output().supports("ioproxy"));
    const ImageSpec spec(size, size, 3, TypeDesc::UINT8);
    EXPECT_FALSE(writer.open(stream, spec));
    // The overload taking a count and an array of specs must refuse in the same way as the one
    // taking a single spec.
    EXPECT_FALSE(writer.open(stream, 1, &spec));
    // Quiet means that the false result is the only signal: no error text is left and nothing
    // reaches the stream.
    EXPECT_EQ(writer.geterror(), "");
    EXPECT_TRUE(stream.writes.empty());
}

TEST(StreamImageOutputTest, WriterWithProxySupportWritesTheStream) {
    FilePtr file(tmpfile());
    Streamutil::FileOutputStream stream(file.get());
    {
        StreamImageOutput writer(ImageOutput::create("png"));
        const ImageSpec spec(size, size, 3, TypeDesc::UINT8);
        ASSERT_TRUE(writer.open(stream, spec)) << writer.geterror();
        const std::vector<unsigned char> pixels = testPixels();
        ASSERT_TRUE(writer.output().write_image(TypeDesc::UINT8, pixels.data())) << writer.geterror();
        // Closing writes the end of the PNG, so it has to succeed before the file is read back.
        ASSERT_TRUE(writer.output().close()) << writer.geterror();
    }
    // Besides going back to the start, this is the repositioning that C requires between writing
    // and reading on one FILE.
    rewind(file.get());
    Streamutil::FileInputStream input(file.get());
    StreamImageInput reader(ImageInput::create("png"));
    ImageSpec spec;
    ASSERT_TRUE(reader.open(input, spec)) << reader.geterror();
    EXPECT_EQ(readPixels(reader.input()), testPixels());
}

TEST(StreamImageInputTest, UnknownFormatRefusesEverything) {
    FilePtr file = fileWith(imageBytes("png"));
    Streamutil::FileInputStream stream(file.get());
    // For an unknown format create returns a null pointer, so the wrapper holds no reader and has
    // to answer false without using it. The stream carries a valid PNG, which leaves the missing
    // reader as the reason for refusal.
    StreamImageInput reader(ImageInput::create("no-such-format"));
    ImageSpec spec;
    EXPECT_FALSE(reader.open(stream, spec));
    EXPECT_FALSE(reader.valid_file(stream));
    MemoryOutputStream output;
    StreamImageOutput writer(ImageOutput::create("no-such-format"));
    EXPECT_FALSE(writer.open(output, spec));
}
