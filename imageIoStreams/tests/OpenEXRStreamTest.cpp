/*
 * Tests the OpenEXR adapters, reader and writer against real files, temporary C streams and
 * in-memory streams that fail on demand. The main check writes the same pixels once by name and
 * once to a stream, compares the bytes, and reads the stream back. Others cover refused input,
 * failures at open and at close, deep images, appended subimages and MIP levels. The helpers at
 * the top build the specs and pixels, and the expected values depend on their sizes and steps.
 */
#include "TestStreams.h"

#include "imageIoStreams/FileStreams.h"
#include "imageIoStreams/OpenEXRStreamAdapters.h"
#include "imageIoStreams/OpenEXRStreamInput.h"
#include "imageIoStreams/OpenEXRStreamOutput.h"

#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfRgbaFile.h>
#include <OpenEXR/ImfTiledInputFile.h>
#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imagebuf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Imath/half.h>

#include <vector>

using namespace OIIO;
using namespace TestStreams;

extern char** environ;

namespace {

// An image of 5 x 3 does not divide evenly into tiles of 2 or 4, so the tiled cases also write
// partial tiles at the edges.
constexpr int width = 5;
constexpr int height = 3;

// The process id keeps test processes running side by side apart. Within one process the same name
// gives the same path, so each user removes its file when done.
std::string temporaryPath(const std::string& name) {
    return Filesystem::temp_directory_path() + "/iostreams-" + std::to_string(getpid()) + "-" + name;
}

// Runs a tool without a shell, its output discarded; its exit status.
int runTool(const char* tool, const std::string& argument) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawnp wants a list that ends in a null pointer and takes non-const strings, though it
    // does not change them.
    std::vector<char*> arguments = {const_cast<char*>(tool), const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, tool, &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A tool that cannot be started gives -1 here or, on some systems, exit status 127 from the
    // child; either way the result is not 0.
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Rgba stores half values, so a number such as 1/3 is rounded here, before writing, and must come
// back with exactly the same bits.
std::vector<Imf::Rgba> rgbaImage() {
    std::vector<Imf::Rgba> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.emplace_back(0.25f * x, 0.5f * y, 1.0f / (1 + x + y), 1.0f);
        }
    }
    return pixels;
}

void writeRgba(Imf::RgbaOutputFile& file, std::vector<Imf::Rgba>& pixels) {
    // The strides of the RGBA interface count pixels, not bytes: 1 to the next pixel and width to
    // the next line.
    file.setFrameBuffer(pixels.data(), 1, width);
    file.writePixels(height);
}

// The default tile size of 0 makes a scanline image, because the writer takes a spec as tiled only
// if both tile sizes are positive.
ImageSpec floatSpec(int tileSize = 0) {
    ImageSpec spec(width, height, 3, TypeDesc::FLOAT);
    spec.tile_width = tileSize;
    spec.tile_height = tileSize;
    return spec;
}

// A tiled float image of `size` x `size` pixels in 4 x 4 tiles with the library's level mode attribute.
ImageSpec levelSpec(int size, int levelMode) {
    ImageSpec spec(size, size, 3, TypeDesc::FLOAT);
    spec.tile_width = 4;
    spec.tile_height = 4;
    spec.attribute("openexr:levelmode", levelMode);
    return spec;
}

// Makes 5 * 3 * 3 = 45 values in steps of 0.125, which float holds exactly, so they can be
// compared for equality after a round trip.
std::vector<float> floatPixels(float offset) {
    std::vector<float> pixels(width * height * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = offset + 0.125f * static_cast<float>(i);
    }
    return pixels;
}

// Pixels read back are the RGB pixels written: OpenEXR keeps channels in name order, so B, G, R come back in place
// of the written R, G, B.
void expectWrittenPixels(const std::vector<float>& back, const std::vector<float>& written) {
    ASSERT_EQ(back.size(), written.size());
    for (size_t pixel = 0; pixel < back.size() / 3; ++pixel) {
        for (size_t channel = 0; channel < 3; ++channel) {
            // For the first pixel, back[0] is B and must equal written[2], back[1] is G on both
            // sides, and back[2] is R and must equal written[0].
            EXPECT_EQ(back[pixel * 3 + channel], written[pixel * 3 + 2 - channel]) << "pixel " << pixel;
        }
    }
}

// An OpenEXR file's bytes, written through our writer by file name.
std::string exrBytes(const ImageSpec& spec, const std::vector<float>& pixels) {
    const std::string path = temporaryPath("reference.exr");
    OpenEXRStreamOutput output;
    EXPECT_TRUE(output.open(path, spec)) << output.geterror();
    EXPECT_TRUE(output.writeImage(pixels.data())) << output.geterror();
    // close() must come before the file is read, because OpenEXR fills in the offset table only
    // while its file object is destroyed.
    EXPECT_TRUE(output.close());
    std::string bytes = readFile(path);
    Filesystem::remove(path);
    return bytes;
}

// Gives the bytes of a well-formed image in another format, for tests that need input the OpenEXR
// reader must refuse.
std::string pngBytes() {
    const std::string path = temporaryPath("image.png");
    ImageBuf image(ImageSpec(4, 4, 3, TypeDesc::UINT8));
    image.write(path);
    std::string bytes = readFile(path);
    Filesystem::remove(path);
    return bytes;
}

} // namespace

TEST(OpenEXRStreamAdapterTest, RgbaFileThroughTheAdapterIsByteIdenticalToOneWrittenByName) {
    std::vector<Imf::Rgba> pixels = rgbaImage();
    const std::string byName = temporaryPath("byname.exr");
    const std::string byStream = temporaryPath("bystream.exr");
    {
        // The inner block destroys the file object, which completes the file on disk before its
        // bytes are compared.
        Imf::RgbaOutputFile file(byName.c_str(), Imf::Header(width, height), Imf::WRITE_RGBA);
        writeRgba(file, pixels);
    }
    FilePtr cFile(fopen(byStream.c_str(), "wb"));
    ASSERT_TRUE(cFile);
    {
        Streamutil::FileOutputStream stream(cFile.get());
        OpenEXROutputStreamAdapter adapter(stream);
        // Destruction runs in reverse order, so the OpenEXR file writes its offset table while the
        // adapter and the stream below it still exist.
        Imf::RgbaOutputFile file(adapter, Imf::Header(width, height), Imf::WRITE_RGBA);
        writeRgba(file, pixels);
    }
    // Closing the C stream flushes its buffer; without this readFile could see an incomplete file.
    cFile.reset();
    EXPECT_TRUE(readFile(byStream) == readFile(byName));
    // The exrheader tool that comes with OpenEXR must be on the search path, or this check fails.
    EXPECT_EQ(runTool("exrheader", byStream), 0);

    FilePtr input(fopen(byStream.c_str(), "rb"));
    Streamutil::FileInputStream stream(input.get());
    OpenEXRInputStreamAdapter adapter(stream);
    Imf::RgbaInputFile file(adapter);
    std::vector<Imf::Rgba> back(pixels.size());
    file.setFrameBuffer(back.data(), 1, width);
    file.readPixels(0, height - 1);
    // Comparing the bits makes the check exact, with no tolerance for rounding.
    for (size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(back[i].r.bits(), pixels[i].r.bits());
        EXPECT_EQ(back[i].g.bits(), pixels[i].g.bits());
        EXPECT_EQ(back[i].b.bits(), pixels[i].b.bits());
        EXPECT_EQ(back[i].a.bits(), pixels[i].a.bits());
    }
    Filesystem::remove(byName);
    Filesystem::remove(byStream);
}

TEST(OpenEXRStreamAdapterTest, FailedStreamAccessThrowsOpenEXRErrors) {
    FilePtr file = fileWith("abc");
    Streamutil::FileInputStream input(file.get());
    OpenEXRInputStreamAdapter inputAdapter(input);
    char buffer[8];
    // OpenEXR's read returns true while data remains. Two of the three bytes are taken here, so
    // the next request for two finds only one and throws.
    EXPECT_TRUE(inputAdapter.read(buffer, 2));
    EXPECT_THROW(inputAdapter.read(buffer, 2), Iex::InputExc);

    MemoryOutputStream output(MemoryOutputStream::Fail::Always);
    OpenEXROutputStreamAdapter outputAdapter(output);
    EXPECT_THROW(outputAdapter.write("x", 1), Iex::IoExc);
    // The adapter remembers the failure after throwing, which is what the writer's release() asks
    // for once OpenEXR has swallowed the exception.
    EXPECT_TRUE(outputAdapter.writeFailed());
}

// A tileSize of 0 means scanlines, and subimages is the number of parts in the file.
struct WriteCase {
    const char* name;
    int tileSize;
    int subimages;
};

class OpenEXRStreamWriteTest : public testing::TestWithParam<WriteCase> {};

// Written to a stream, the file has the same bytes as written by name, and reads back through the stream.
TEST_P(OpenEXRStreamWriteTest, StreamFileMatchesTheNamedFileAndReadsBack) {
    const WriteCase& test = GetParam();
    // All parts share one spec, but their pixels start at 0, 1, 2 and so on, so parts written in
    // the wrong order would be noticed.
    std::vector<ImageSpec> specs(static_cast<size_t>(test.subimages), floatSpec(test.tileSize));
    std::vector<std::vector<float>> pixels;
    for (int part = 0; part < test.subimages; ++part) {
        pixels.push_back(floatPixels(static_cast<float>(part)));
    }

    // Takes the result of open as an argument so that the same steps serve the file name and the
    // stream. An ASSERT that fails in here leaves only the lambda, not the whole test.
    const auto writeAll = [&](OpenEXRStreamOutput& output, bool opened) {
        ASSERT_TRUE(opened) << output.geterror();
        for (int part = 0; part < test.subimages; ++part) {
            if (part > 0) {
                // Appending goes on with the file already open and ignores the name, so an empty
                // one will do. It must come before writeImage, which writes to the current part.
                ASSERT_TRUE(output.open(std::string(), specs[part], ImageOutput::AppendSubimage)) << output.geterror();
            }
            ASSERT_TRUE(output.writeImage(pixels[part].data())) << output.geterror();
        }
        ASSERT_TRUE(output.close()) << output.geterror();
    };

    const std::string path = temporaryPath("named.exr");
    {
        OpenEXRStreamOutput output;
        writeAll(output, output.open(path, test.subimages, specs.data()));
    }
    FilePtr cFile(tmpfile());
    {
        Streamutil::FileOutputStream stream(cFile.get());
        OpenEXRStreamOutput output;
        writeAll(output, output.open(stream, test.subimages, specs.data()));
    }
    const std::string bytes = readAll(cFile.get());
    EXPECT_TRUE(bytes == readFile(path));
    Filesystem::remove(path);

    // The reader starts where the stream stands, so the stream has to go back to the beginning
    // after being written.
    rewind(cFile.get());
    Streamutil::FileInputStream stream(cFile.get());
    OpenEXRStreamInput input;
    ImageSpec spec;
    ASSERT_TRUE(input.open(stream, spec)) << input.geterror();
    EXPECT_EQ(input.subimages(), test.subimages);
    for (int part = 0; part < test.subimages; ++part) {
        ASSERT_TRUE(input.seek_subimage(part, spec));
        EXPECT_EQ(spec.width, width);
        EXPECT_EQ(spec.tile_width, test.tileSize);
        EXPECT_EQ(spec.format, TypeDesc::FLOAT);
        std::vector<float> back;
        ASSERT_TRUE(input.readImage(back)) << input.geterror();
        // Each part is compared with its own pixels, in the channel order expected by the helper.
        expectWrittenPixels(back, pixels[part]);
    }
}

// The four cases reach the four branches of writeImage. Tiles of 2 cut the 5 x 3 image into 3 x 2
// tiles, and tiles of 4 into 2 x 1.
INSTANTIATE_TEST_SUITE_P(Layouts, OpenEXRStreamWriteTest,
                         testing::Values(WriteCase{"Scanline", 0, 1}, WriteCase{"Tiled", 2, 1},
                                         WriteCase{"MultiPart", 0, 2}, WriteCase{"TiledMultiPart", 4, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RejectCase {
    const char* name;
    std::string bytes;
};

class OpenEXRStreamRejectTest : public testing::TestWithParam<RejectCase> {};

TEST_P(OpenEXRStreamRejectTest, ANonOpenEXRStreamIsRefused) {
    FilePtr file = fileWith(GetParam().bytes);
    Streamutil::FileInputStream stream(file.get());
    OpenEXRStreamInput input;
    EXPECT_FALSE(input.valid_file(stream));
    ImageSpec spec;
    EXPECT_FALSE(input.open(stream, spec));
    EXPECT_EQ(input.geterror(), "The stream is not an OpenEXR file");
    // The overload that takes a configuration must refuse the stream with the same message.
    EXPECT_FALSE(input.open(stream, spec, ImageSpec()));
    EXPECT_EQ(input.geterror(), "The stream is not an OpenEXR file");
}

// The seven bytes are given with their length because they contain zeros, at which a plain C
// string would end. The PNG bytes are made when the tests are registered, before any test runs.
INSTANTIATE_TEST_SUITE_P(Streams, OpenEXRStreamRejectTest,
                         testing::Values(RejectCase{"Png", pngBytes()}, RejectCase{"Empty", ""},
                                         RejectCase{"SevenBytes", std::string("\x76\x2f\x31\x01\x02\x00\x00", 7)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpenEXRStreamInputTest, ValidFileKeepsThePosition) {
    FilePtr file = fileWith(exrBytes(floatSpec(), floatPixels(0)));
    Streamutil::FileInputStream stream(file.get());
    // Byte 100 is away from the start: the check must still accept the file and then return the
    // stream to this position.
    stream.seekg(100);
    OpenEXRStreamInput input;
    EXPECT_TRUE(input.valid_file(stream));
    EXPECT_EQ(stream.tellg(), 100u);
}

TEST(OpenEXRStreamInputTest, OpenReadsTheHeaderWhereTheStreamStands) {
    FilePtr file = fileWith(exrBytes(floatSpec(), floatPixels(0)));
    Streamutil::FileInputStream stream(file.get());
    // Unlike valid_file, open does not go back to the start, so a caller has to place the stream
    // at the beginning of the file itself.
    stream.seekg(100);
    OpenEXRStreamInput input;
    ImageSpec spec;
    EXPECT_FALSE(input.open(stream, spec));
    const std::string error = input.geterror();
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("OpenEXR exception: ", 0), 0u) << error;
    EXPECT_NE(error.find("{stream}"), std::string::npos) << error;
}

TEST(OpenEXRStreamInputTest, ConfigurationDoesNotChangeTheOpen) {
    FilePtr file = fileWith(exrBytes(floatSpec(2), floatPixels(0)));
    Streamutil::FileInputStream stream(file.get());
    ImageSpec config;
    // Both attributes are set only to show that the reader ignores them; the resulting specs are
    // compared in full as text.
    config.attribute("oiio:RawColor", 1);
    config.attribute("oiio:subimages", 7);
    OpenEXRStreamInput plain;
    OpenEXRStreamInput configured;
    ImageSpec plainSpec;
    ImageSpec configuredSpec;
    ASSERT_TRUE(plain.open(stream, plainSpec));
    // The first reader has moved the shared stream, and the second must find it at the start
    // again.
    stream.seekg(0);
    ASSERT_TRUE(configured.open(stream, configuredSpec, config));
    EXPECT_EQ(configuredSpec.serialize(ImageSpec::SerialText), plainSpec.serialize(ImageSpec::SerialText));
}

TEST(OpenEXRStreamInputTest, TruncatedStreamFailsNamingTheStreamError) {
    const std::string bytes = exrBytes(floatSpec(), floatPixels(0));
    // Forty bytes are enough to pass the check for the format but end inside the header, so the
    // failure comes from OpenEXR reading through the adapter.
    FilePtr file = fileWith(bytes.substr(0, 40));
    Streamutil::FileInputStream stream(file.get());
    OpenEXRStreamInput input;
    ImageSpec spec;
    EXPECT_FALSE(input.open(stream, spec));
    const std::string error = input.geterror();
    EXPECT_EQ(error.rfind("OpenEXR exception: ", 0), 0u) << error;
    EXPECT_NE(error.find("Error while reading a stream."), std::string::npos) << error;
}

TEST(OpenEXRStreamInputTest, FileNameOpenChecksTheFile) {
    OpenEXRStreamInput input;
    ImageSpec spec;
    EXPECT_FALSE(input.open(temporaryPath("missing.exr"), spec));
    EXPECT_NE(input.geterror(), "");
    const std::string png = temporaryPath("not-exr.png");
    {
        // The block closes the file, so its bytes are on disk before the reader opens it.
        FilePtr file(fopen(png.c_str(), "wb"));
        const std::string bytes = pngBytes();
        fwrite(bytes.data(), 1, bytes.size(), file.get());
    }
    EXPECT_FALSE(input.open(png, spec));
    EXPECT_NE(input.geterror().find("is not an OpenEXR file"), std::string::npos);
    Filesystem::remove(png);
}

TEST(OpenEXRStreamOutputTest, WriteFailingWhileFinishingTheFileIsAnError) {
    const ImageSpec spec = floatSpec();
    const std::vector<float> pixels = floatPixels(0);
    // This stream accepts writes until the writer seeks back. OpenEXR does so only to fill in the
    // offset table at the end, so open and writeImage succeed and close is the first call to fail.
    MemoryOutputStream stream(MemoryOutputStream::Fail::AfterSeekBack);
    OpenEXRStreamOutput output;
    ASSERT_TRUE(output.open(stream, spec));
    ASSERT_TRUE(output.writeImage(pixels.data()));
    EXPECT_FALSE(output.close());
    EXPECT_EQ(output.geterror(), "Error while writing a stream.");

    // The header and pixels are there; the offset table that OpenEXR goes back to fill stays empty.
    const std::string complete = exrBytes(spec, pixels);
    // The size matches because OpenEXR reserves the room for the table when it creates the file.
    ASSERT_EQ(stream.data.size(), complete.size());
    EXPECT_FALSE(stream.data == complete);
    FilePtr file = fileWith(stream.data);
    Streamutil::FileInputStream input(file.get());
    OpenEXRStreamInput reader;
    ImageSpec readSpec;
    std::vector<float> back;
    EXPECT_FALSE(reader.open(input, readSpec) && reader.readImage(back) && back == pixels);
}

TEST(OpenEXRStreamOutputTest, WriteFailingAtOpenIsAnOpenEXRException) {
    // OpenEXR writes the header while its file object is constructed, so a stream that refuses
    // every write already fails at open. The adapter's exception becomes the message.
    MemoryOutputStream stream(MemoryOutputStream::Fail::Always);
    OpenEXRStreamOutput output;
    EXPECT_FALSE(output.open(stream, floatSpec()));
    const std::string error = output.geterror();
    EXPECT_EQ(error.rfind("OpenEXR exception: ", 0), 0u) << error;
    EXPECT_NE(error.find("Error while writing a stream."), std::string::npos) << error;
}

// One refused open: subimages chooses the overload, mode is used only when it is 1, and error is
// the exact message expected.
struct RefusedOpenCase {
    const char* name;
    ImageSpec spec;
    ImageOutput::OpenMode mode;
    int subimages;
    const char* error;
};

class OpenEXRStreamRefusedOpenTest : public testing::TestWithParam<RefusedOpenCase> {};

// A refused open never touches the stream.
TEST_P(OpenEXRStreamRefusedOpenTest, RefusesWithoutTouchingTheStream) {
    const RefusedOpenCase& test = GetParam();
    MemoryOutputStream stream;
    OpenEXRStreamOutput output;
    // Any count but 1 goes to the overload for several subimages with a pointer to a single spec.
    // That works for 0, which is refused before the specs are read; a case with 2 or more would
    // need a real array.
    const bool opened = test.subimages == 1 ? output.open(stream, test.spec, test.mode)
                                            : output.open(stream, test.subimages, &test.spec);
    EXPECT_FALSE(opened);
    EXPECT_EQ(output.geterror(), test.error);
    // Neither writes nor seeks may have happened, which holds as long as the writer checks the
    // spec before it makes the adapter.
    EXPECT_TRUE(stream.writes.empty());
    EXPECT_EQ(stream.seeks, 0);
}

// The two append cases fail because no file is open, whatever their specs say. The others are
// stopped by the subimage count or while the header is built.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenEXRStreamRefusedOpenTest,
    testing::Values(RefusedOpenCase{"AppendWithoutCreate", floatSpec(), ImageOutput::AppendSubimage, 1,
                                    "Cannot append a subimage that was not declared when the file was opened"},
                    RefusedOpenCase{"NoSubimages", floatSpec(), ImageOutput::Create, 0,
                                    "OpenEXR does not support 0 subimages."},
                    RefusedOpenCase{"EightBitPixels", ImageSpec(2, 2, 3, TypeDesc::UINT8), ImageOutput::Create, 1,
                                    "OpenEXR does not support the pixel format uint8"},
                    RefusedOpenCase{"NoPixels", ImageSpec(0, 2, 3, TypeDesc::HALF), ImageOutput::Create, 1,
                                    "Image resolution and channel count must be greater than 0"},
                    RefusedOpenCase{"MipLevelWithoutCreate", levelSpec(4, 1), ImageOutput::AppendMIPLevel, 1,
                                    "Cannot append a MIP level that was not declared when the file was opened"},
                    RefusedOpenCase{"RipLevels", levelSpec(8, 2), ImageOutput::Create, 1,
                                    "OpenEXR level mode 2 is not supported here"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenEXRStreamOutputTest, DeepImageOpensAsOneDeepPart) {
    ImageSpec spec(width, height, 2, TypeDesc::FLOAT);
    spec.channelnames = {"A", "Z"};
    spec.deep = true;
    FilePtr file(tmpfile());
    {
        Streamutil::FileOutputStream stream(file.get());
        OpenEXRStreamOutput output;
        ASSERT_TRUE(output.open(stream, spec)) << output.geterror();
        // The writer refuses as soon as it sees a deep spec and never looks at the pointer, so
        // null is fine here.
        EXPECT_FALSE(output.writeImage(nullptr));
    }
    rewind(file.get());
    Streamutil::FileInputStream stream(file.get());
    OpenEXRStreamInput input;
    ImageSpec back;
    ASSERT_TRUE(input.open(stream, back)) << input.geterror();
    // No pixels were written, so only what the header says can be checked: the image is deep and
    // forms a single part.
    EXPECT_TRUE(back.deep);
    EXPECT_EQ(input.subimages(), 1);
}

TEST(OpenEXRStreamOutputTest, AppendedSubimageKeepsItsDeclaredLayout) {
    const ImageSpec small(2, 2, 3, TypeDesc::FLOAT);
    const std::vector<ImageSpec> specs = {small, small};
    const std::vector<float> first(2 * 2 * 3, 0.5f);
    std::vector<float> second(2 * 2 * 3);
    // The 12 values all differ, so a wrong line length or offset in the second part would show
    // when it is read back.
    for (size_t i = 0; i < second.size(); ++i) {
        second[i] = 0.25f * static_cast<float>(i);
    }
    FilePtr file(tmpfile());
    {
        Streamutil::FileOutputStream stream(file.get());
        OpenEXRStreamOutput output;
        ASSERT_TRUE(output.open(stream, 2, specs.data()));
        ASSERT_TRUE(output.writeImage(first.data()));
        // A larger spec passed when appending must not make the writer read beyond the declared part's pixels.
        ASSERT_TRUE(output.open(stream, floatSpec(), ImageOutput::AppendSubimage));
        // The spec just passed describes 5 * 3 * 3 = 45 floats, but second holds 12; the writer
        // must go by the declared 2 x 2 part.
        ASSERT_TRUE(output.writeImage(second.data()));
        // Both declared parts are used up, so a further append is refused. The open file is not
        // harmed, and the close after it still succeeds.
        EXPECT_FALSE(output.open(stream, small, ImageOutput::AppendSubimage));
        EXPECT_TRUE(output.close());
    }

    rewind(file.get());
    Streamutil::FileInputStream stream(file.get());
    OpenEXRStreamInput input;
    ImageSpec spec;
    ASSERT_TRUE(input.open(stream, spec)) << input.geterror();
    ASSERT_EQ(input.subimages(), 2);
    ASSERT_TRUE(input.seek_subimage(1, spec));
    EXPECT_EQ(spec.width, 2);
    EXPECT_EQ(spec.height, 2);
    std::vector<float> back;
    ASSERT_TRUE(input.readImage(back)) << input.geterror();
    expectWrittenPixels(back, second);
}

// A MIP-mapped tiled file is written level by level on the stream of its Create open: 8 x 8, then 4 x 4, 2 x 2 and
// 1 x 1 (sizes rounded down), each appended after the one before; nothing is appended past the last level, a level
// of another size is refused, and a file of one level has none to append.
TEST(OpenEXRStreamOutputTest, MipLevelsAreAppendedInTurnOnTheCreatedStream) {
    const std::string path = temporaryPath("levels.exr");
    {
        FilePtr file(fopen(path.c_str(), "w+b"));
        ASSERT_NE(file, nullptr);
        Streamutil::FileOutputStream stream(file.get());
        OpenEXRStreamOutput output;
        ASSERT_TRUE(output.open(stream, levelSpec(8, 1))) << output.geterror();
        for (int level = 0, size = 8; size >= 1; ++level, size /= 2) {
            if (level > 0) {
                // For level 1 this offers 5 x 5 where 4 x 4 is due. The refusal must leave the
                // current level as it was, or the correct append that follows would go to the
                // wrong one.
                EXPECT_FALSE(output.open(stream, levelSpec(size + 1, 1), ImageOutput::AppendMIPLevel));
                EXPECT_EQ(output.geterror().rfind("MIP level " + std::to_string(level) + " is ", 0), 0u);
                ASSERT_TRUE(output.open(stream, levelSpec(size, 1), ImageOutput::AppendMIPLevel))
                    << output.geterror();
            }
            // Each level is filled with its own number plus one, 1 to 4, so that a level written
            // in the wrong place can be recognised.
            const std::vector<float> pixels(static_cast<size_t>(size * size * 3), float(level + 1));
            ASSERT_TRUE(output.writeImage(pixels.data())) << output.geterror();
        }
        EXPECT_FALSE(output.open(stream, levelSpec(1, 1), ImageOutput::AppendMIPLevel));
        EXPECT_EQ(output.geterror(), "Cannot append a MIP level that was not declared when the file was opened");
        EXPECT_TRUE(output.close());
    }
    {
        // By now the writer, the stream and the C stream have been destroyed in that order, so the
        // file is complete on disk.
        Imf::TiledInputFile back(path.c_str());
        ASSERT_EQ(back.numLevels(), 4);
        for (int level = 0; level < 4; ++level) {
            // Halving with rounding down gives 8, 4, 2 and 1.
            const int size = 8 >> level;
            ASSERT_EQ(back.levelWidth(level), size);
            // The value -1 was never written, so a pixel that is not read back stands out.
            std::vector<float> red(static_cast<size_t>(size * size), -1.f);
            Imf::FrameBuffer frame;
            // Only the R channel is requested; OpenEXR skips channels missing from the frame
            // buffer. The data window starts at (0, 0), so the base is simply the first element.
            frame.insert("R", Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(red.data()), sizeof(float),
                                         sizeof(float) * static_cast<size_t>(size)));
            back.setFrameBuffer(frame);
            back.readTiles(0, back.numXTiles(level) - 1, 0, back.numYTiles(level) - 1, level);
            EXPECT_EQ(red, std::vector<float>(red.size(), float(level + 1))) << "level " << level;
        }
    }
    Filesystem::remove(path);

    MemoryOutputStream stream;
    OpenEXRStreamOutput oneLevel;
    ASSERT_TRUE(oneLevel.open(stream, levelSpec(8, 0)));
    // The size would suit a second level, but the file was declared with one level, and that is
    // tested before any sizes.
    EXPECT_FALSE(oneLevel.open(stream, levelSpec(4, 0), ImageOutput::AppendMIPLevel));
    EXPECT_EQ(oneLevel.geterror(), "Cannot append a MIP level that was not declared when the file was opened");
}
