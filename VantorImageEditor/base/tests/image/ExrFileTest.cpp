/*
 * Tests loading and saving of EXR files against plain OpenEXR, so that loader and saver are not
 * checked only against each other. Fixture and writeParts produce files with OpenEXR that
 * ExrLoader reads, and what ExrSaver writes is opened with Imf::InputFile. Damaged files come from
 * cutting a good one short, from writing a header without pixels, or from patchFile, which
 * overwrites lengths inside the header. Beyond the results, the tests check error texts, memory
 * use and what a save leaves in the folder. OpenEXR windows include their maximum while Bucket
 * excludes it, so the two differ by one on the right and bottom.
 */
#include "base/image/ExrLoader.h"
#include "base/image/ExrSaver.h"
#include "base/image/ExrStreams.h"
#include "platform/tulmar/tests/io/ResourceLimits.h"

#include "tulmar/core/Memory.h"
#include "tulmar/io/Files.h"

#include <OpenEXR/ImfBoxAttribute.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfChannelListAttribute.h>
#include <OpenEXR/ImfDoubleAttribute.h>
#include <OpenEXR/ImfFloatAttribute.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfInputFile.h>
#include <OpenEXR/ImfIntAttribute.h>
#include <OpenEXR/ImfMatrixAttribute.h>
#include <OpenEXR/ImfMultiPartOutputFile.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfOutputPart.h>
#include <OpenEXR/ImfPartType.h>
#include <OpenEXR/ImfStringAttribute.h>
#include <OpenEXR/ImfTiledOutputFile.h>
#include <OpenEXR/ImfVecAttribute.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tulmar::Vantor {
namespace {

using Testing::AddressSpaceCap;

namespace fs = std::filesystem;

/// A folder of its own per test, removed afterwards.
class ExrFileTest : public ::testing::Test {
protected:
    // Process id and test name keep tests that run at the same time apart. The folder is removed
    // first because an earlier process with the same id may have left one, and some tests count
    // the files in it.
    void SetUp() override {
        mFolder =
            fs::temp_directory_path() / ("editorcore-exr-" + std::to_string(::getpid()) + "-" +
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }
    void TearDown() override { fs::remove_all(mFolder); }

    std::string file(const std::string& name) const { return (mFolder / name).string(); }
    static Io::Path path(const std::string& native) { return Io::Path::fromNative(native); }
    // A file that cannot be opened gives an empty string, not an error.
    static std::string bytesOf(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path mFolder;
};

/// A fixture written by plain OpenEXR: a 3×2 window at (1, 2) with R, G, B of the given type and a UINT id channel.
struct Fixture {
    // The maximum is inclusive: (1, 2) to (3, 3) is 3 columns by 2 rows, six pixels a channel.
    Imf::Header header{Imath::Box2i({0, 0}, {9, 9}), Imath::Box2i({1, 2}, {3, 3})};
    Imf::PixelType beautyType = Imf::FLOAT;
    bool withId = true;
    /// Further FLOAT channels, all zero.
    std::vector<std::string> extraChannels;

    // Works on a copy of the header, so the channels added here do not stay in the fixture. The
    // header's data window alone sets the sizes, and a test may change it beforehand.
    void write(const std::string& fileName) const {
        Imf::Header h = header;
        const Imath::Box2i window = h.dataWindow();
        const i64 width = i64(window.max.x) - window.min.x + 1;
        const i64 height = i64(window.max.y) - window.min.y + 1;
        const i64 count = std::max<i64>(width * height, 0);
        std::vector<float> floats(size_t(count * 3));
        std::vector<half> halves(size_t(count * 3));
        std::vector<u32> ids(static_cast<size_t>(count));
        // The three colour planes lie one after another. With six pixels R holds 0.5 to 5.5, G 6.5
        // to 11.5 and B 12.5 to 17.5, so a value tells both its channel and its pixel.
        for (i64 i = 0; i < count * 3; ++i) {
            floats[size_t(i)] = 0.5f + f32(i);
            halves[size_t(i)] = half(0.5f + f32(i));
        }
        for (i64 i = 0; i < count; ++i) {
            ids[size_t(i)] = u32(1000 + i);
        }
        Imf::FrameBuffer frame;
        const char* names[] = {"R", "G", "B"};
        // OpenEXR finds a pixel at base + x · xStride + y · yStride, counted from (0, 0) and not
        // from the window's corner. The base is therefore moved back by width · min.y + min.x
        // samples, here 3 · 2 + 1 = 7, so that pixel (1, 2) falls on element 0.
        const ptrdiff_t origin = ptrdiff_t(width * window.min.y + window.min.x);
        for (i32 c = 0; c < 3; ++c) {
            h.channels().insert(names[c], Imf::Channel(beautyType));
            char* base = beautyType == Imf::HALF ? reinterpret_cast<char*>(halves.data() + c * count - origin)
                                                 : reinterpret_cast<char*>(floats.data() + c * count - origin);
            // A UINT beauty takes the float buffer as well: both types have 4 bytes, so the file
            // gets the floats' bit patterns.
            const size_t size = beautyType == Imf::HALF ? sizeof(half) : 4;
            frame.insert(names[c], Imf::Slice(beautyType, base, size, size * size_t(width)));
        }
        if (withId) {
            h.channels().insert("id", Imf::Channel(Imf::UINT));
            frame.insert("id",
                         Imf::Slice(Imf::UINT, reinterpret_cast<char*>(ids.data() - origin), 4, 4 * size_t(width)));
        }
        // One buffer serves all the extra channels, since writing only reads from it.
        std::vector<float> zeros(static_cast<size_t>(count));
        for (const std::string& extra : extraChannels) {
            h.channels().insert(extra, Imf::Channel(Imf::FLOAT));
            frame.insert(extra,
                         Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(zeros.data() - origin), 4, 4 * size_t(width)));
        }
        // The file is complete only when this object is destroyed at the end of the function,
        // which is when OpenEXR fills in the table of line offsets. Callers can read the file as
        // soon as write() returns.
        Imf::OutputFile out(fileName.c_str(), h);
        out.setFrameBuffer(frame);
        out.writePixels(i32(height));
    }
};

TEST_F(ExrFileTest, LoadsAttributesAndChannels) {
    Fixture fixture;
    // HALF in the file lets the test see that the loader widens to 32-bit floats.
    fixture.beautyType = Imf::HALF;
    fixture.header.insert("count", Imf::IntAttribute(7));
    fixture.header.insert("ratio", Imf::FloatAttribute(0.25f));
    fixture.header.insert("precise", Imf::DoubleAttribute(0.125));
    fixture.header.insert("label", Imf::StringAttribute("caf\xc3\xa9"));
    fixture.header.insert("offset", Imf::V2iAttribute(Imath::V2i(3, -4)));
    fixture.header.insert("tint", Imf::V3fAttribute(Imath::V3f(1, 2, 3)));
    fixture.header.insert("crop", Imf::Box2iAttribute(Imath::Box2i({0, 0}, {1919, 1079})));
    fixture.header.insert("flat", Imf::V2fAttribute(Imath::V2f(1, 2)));
    fixture.header.insert("matrix", Imf::M44fAttribute(Imath::M44f()));
    const std::string name = file("image.vxr");
    fixture.write(name);

    const Expected<ChannelImage> loaded = ExrLoader(1).load(path(name));
    ASSERT_TRUE(loaded) << loaded.error().asUtf8();
    const ChannelImage& image = *loaded;
    EXPECT_EQ(image.getAttribute<i32>(u"count"), 7);
    EXPECT_EQ(image.getAttribute<f32>(u"ratio"), 0.25f);
    EXPECT_EQ(image.getAttribute<f64>(u"precise"), 0.125);
    EXPECT_EQ(image.getAttribute<String>(u"label"), String(u"caf\u00e9"));
    EXPECT_EQ(image.getAttribute<Pixel>(u"offset"), (Pixel{3, -4}));
    EXPECT_EQ(image.getAttribute<Rgb>(u"tint").b, 3.f);
    // The inclusive maximum (1919, 1079) becomes the exclusive 1920 and 1080.
    EXPECT_EQ(image.getAttribute<Bucket>(u"crop"), (Bucket{0, 0, 1920, 1080}));
    EXPECT_EQ(image.getDataWindow(), (Bucket{1, 2, 4, 4}));
    // The fixture stores no gamma, and the image then reports 1.
    EXPECT_EQ(image.getGamma(), 1.f);
    // Attributes of types the image does not take, such as V2f and M44f, are left out without
    // failing the load. So are the header's own entries named here.
    for (const char16_t* dropped : {u"flat", u"matrix", u"screenWindowCenter", u"compression", u"channels"}) {
        EXPECT_FALSE(image.attributes().contains(dropped)) << String(dropped).asUtf8();
    }
    EXPECT_EQ(image.floatChannelNames(), (Stack<String>{u"B", u"G", u"R"}));
    EXPECT_EQ(image.getFloatChannel(u"G")[0], 6.5f); // half widened to float
    // R starts at 0.5, so its sixth pixel is 5.5. G[0] above is 0.5 + 6, the first value of the
    // second plane.
    EXPECT_EQ(image.getFloatChannel(u"R")[5], 5.5f);
    // The image holds its channels through a base pointer, so the cast also proves that "id" was
    // kept as an integer channel and not turned into floats.
    const auto* ids = dynamic_cast<const UIntChannel*>(image.channels().at(u"id").get());
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ((*ids)[4], 1004u);
}

// Each case changes one thing in a fixture that would otherwise load, and the whole message is
// compared: a common beginning with the quoted path, then the case's own text.
TEST_F(ExrFileTest, LoadFailuresGiveTheirTexts) {
    const std::string name = file("bad.vxr");
    const String quoted = u"\"" + String::fromUtf8(name) + u"\"";
    struct Case {
        const char* what;
        std::function<void(Fixture&)> prepare;
        String error;
        bool headerOnly = false;
    };
    const String invalid = u"File stores an invalid image.\n\nIt either does not have all required and properly "
                           u"defined attributes (data and display windows, gamma), or its pixel data are incomplete.";
    const Case cases[] = {
        {"double gamma", [](Fixture& f) { f.header.insert("gamma", Imf::DoubleAttribute(2.2)); }, invalid},
        {"uint beauty", [](Fixture& f) { f.beautyType = Imf::UINT; },
         u"File stores an image without a valid beauty element.\n\nIt is either incomplete, or not stored with a "
         u"floating-point precision."},
        {"names equal once decoded",
         [](Fixture& f) {
             // Neither name is valid UTF-8. They differ as bytes, so OpenEXR stores both, but they
             // decode to the same String.
             f.extraChannels = {"X\xff", "X\xfe"};
         },
         u"File stores duplicate channels."},
        {"windows overlap",
         [](Fixture& f) {
             // The data window covers columns 1 to 3 and the display window starts at column 2.
             // They overlap, but neither contains the other.
             f.header.displayWindow() = Imath::Box2i({2, 0}, {9, 9});
         },
         invalid},
        {"huge window",
         [](Fixture& f) {
             // The inclusive maximum makes this 65536 × 65536, or 2^32 pixels.
             f.header.dataWindow() = Imath::Box2i({0, 0}, {65535, 65535});
             f.header.displayWindow() = f.header.dataWindow();
         },
         u"File stores an image too large to be opened.\n\nIts data window holds more pixels than one channel can "
         u"store.",
         true},
        {"pixels beyond the memory",
         [](Fixture& f) {
             // Just under 2^31 pixels a channel, so the count passes: 64 channels of them need 512 GiB.
             f.header.dataWindow() = Imath::Box2i({0, 0}, {46339, 46339});
             f.header.displayWindow() = f.header.dataWindow();
             // Without compression the writer's and the reader's line buffers hold one line each.
             f.header.compression() = Imf::NO_COMPRESSION;
             // L1 to L63 and the R added below make the 64 channels. 46340 × 46340 is 2147395600,
             // just under 2^31 = 2147483648, so this case gets past the limit on one channel and
             // has to be stopped by the total.
             for (i32 i = 1; i < 64; ++i) {
                 f.extraChannels.push_back("L" + std::to_string(i));
             }
         },
         u"File stores an image too large to be opened.\n\nIts pixel data would need more memory than the computer "
         u"has.",
         true},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        c.prepare(fixture);
        if (c.headerOnly) {
            // Writing this header's pixels would take gigabytes: the file stops after the header, which is all the
            // loader may read before refusing it.
            Imf::Header h = fixture.header;
            h.channels().insert("R", Imf::Channel(Imf::FLOAT));
            for (const std::string& extra : fixture.extraChannels) {
                h.channels().insert(extra, Imf::Channel(Imf::FLOAT));
            }
            std::unique_ptr<Imf::OutputFile> out = std::make_unique<Imf::OutputFile>(name.c_str(), h);
            // Destroying the writer closes the file, so the loader does not meet one that is still
            // being written.
            out.reset();
        } else {
            fixture.write(name);
        }
        const Expected<ChannelImage> loaded = ExrLoader().load(path(name));
        ASSERT_FALSE(loaded) << c.what;
        EXPECT_EQ(loaded.error(), u"Cannot operate with image file " + quoted + u". " + c.error) << c.what;
    }
}

TEST_F(ExrFileTest, TruncatedFileIsAnError) {
    // Without compression nothing but the short read can notice the missing bytes of the last line.
    for (const Imf::Compression compression : {Imf::ZIP_COMPRESSION, Imf::NO_COMPRESSION}) {
        const std::string name = file("whole.vxr");
        Fixture fixture;
        fixture.header.compression() = compression;
        fixture.write(name);
        const i64 size = i64(fs::file_size(name));
        // The last row holds four channels of three 4-byte samples, 48 bytes, so the 10 bytes cut
        // off all belong to it. The header and the offset table at the front stay whole, and the
        // file opens normally until its pixels are read.
        fs::resize_file(name, uintmax_t(size - 10));
        const Expected<ChannelImage> loaded = ExrLoader().load(path(name));
        ASSERT_FALSE(loaded) << "compression " << compression;
        EXPECT_TRUE(loaded.error().contains(u"\"" + String::fromUtf8(name) + u"\"")) << loaded.error().asUtf8();
    }
}

TEST_F(ExrFileTest, AHeaderDeclaringMorePixelsThanItsFileHoldsIsRefusedBeforeAnyReservation) {
    // A few kilobytes of header and offset table that declare 8000 × 8000 RGB: 768 MB of channels.
    struct Case {
        const char* what;
        Imf::Compression compression;
        bool tiled;
    };
    // The rows differ in how many lines or pixels one stored block covers, and so in how many
    // blocks the file should have. A check that suits only one layout would fail another row.
    const Case cases[] = {
        {"zip scan lines", Imf::ZIP_COMPRESSION, false},
        {"raw scan lines", Imf::NO_COMPRESSION, false},
        {"run-length scan lines", Imf::RLE_COMPRESSION, false},
        {"piz tiles", Imf::PIZ_COMPRESSION, true},
    };
    const std::string name = file("tiny.vxr");
    for (const Case& c : cases) {
        Imf::Header header(8000, 8000);
        header.compression() = c.compression;
        if (c.tiled) {
            header.setTileDescription(Imf::TileDescription(64, 64));
        }
        for (const char* channel : {"R", "G", "B"}) {
            // The samples are HALF in the file but the channels hold 4-byte floats: 8000 · 8000 ·
            // 3 · 4 is 768 million bytes.
            header.channels().insert(channel, Imf::Channel(Imf::HALF));
        }
        if (c.tiled) {
            // The temporary is destroyed at the end of the statement, which leaves a closed file
            // with a header and an offset table but no pixels.
            Imf::TiledOutputFile(name.c_str(), header);
        } else {
            Imf::OutputFile(name.c_str(), header);
        }
        ASSERT_LT(fs::file_size(name), 200'000u) << c.what;
        // Taken before the load, and the higher of present and peak use, so that memory reserved
        // earlier is not charged to this load.
        const u64 before = std::max(getTulmarAllocatedMemory(), getPeakTulmarAllocatedMemory());
        const Expected<ChannelImage> loaded = ExrLoader(1).load(path(name));
        ASSERT_FALSE(loaded) << c.what;
        EXPECT_TRUE(loaded.error().contains(u"File stores an incomplete image.\n\nIts data window declares more pixel "
                                            u"data than the file holds."))
            << loaded.error().asUtf8();
        // 64 MiB leaves room for the header and small buffers, but is far less than the 768 MB the
        // header declares.
        EXPECT_LT(getPeakTulmarAllocatedMemory(), before + (64u << 20)) << c.what;
    }
}

TEST_F(ExrFileTest, ABlackImageThatCompressesToAlmostNothingStillLoads) {
    // Deflate's best case, so the bound on what a file can hold must not refuse it.
    const i32 width = 4096;
    const i32 height = 512;
    const std::string name = file("black.vxr");
    for (const Imf::Compression compression : {Imf::ZIP_COMPRESSION, Imf::ZIPS_COMPRESSION, Imf::RLE_COMPRESSION,
                                               Imf::PXR24_COMPRESSION, Imf::PIZ_COMPRESSION}) {
        Imf::Header header(width, height);
        header.compression() = compression;
        // R, G and B share this one buffer. The window starts at (0, 0), so the slices need no
        // shift of their base. The file stands for 4096 · 512 · 3 · 4 bytes, about 25 MB of zeros.
        std::vector<float> zeros(size_t(width) * height);
        Imf::FrameBuffer frame;
        for (const char* channel : {"R", "G", "B"}) {
            header.channels().insert(channel, Imf::Channel(Imf::FLOAT));
            frame.insert(channel, Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(zeros.data()), 4, 4 * size_t(width)));
        }
        {
            // The inner block ends the writer's life before the load, since the file is not
            // finished until then.
            Imf::OutputFile out(name.c_str(), header);
            out.setFrameBuffer(frame);
            out.writePixels(height);
        }
        const Expected<ChannelImage> loaded = ExrLoader(1).load(path(name));
        ASSERT_TRUE(loaded) << "compression " << compression << ": " << loaded.error().asUtf8();
        const FloatChannel& green = loaded->getFloatChannel(u"G");
        EXPECT_EQ(*std::max_element(green.data(), green.data() + green.getValueCount()), 0.f);
    }
}

TEST_F(ExrFileTest, TheStreamAdapterThrowsOnAShortRead) {
    const std::string name = file("four.bin");
    // The temporary stream is closed at the end of the statement, so the four bytes are on disk
    // before the file is opened for reading.
    std::ofstream(name, std::ios::binary) << "abcd";
    Io::FileInputStream stream(path(name));
    // OpenEXR expects read() to throw when it cannot deliver all the bytes asked for. Its return
    // value says only whether more bytes follow, so false is not a failure.
    ExrIStreamAdapter adapter(name, stream);
    char buffer[8] = {};
    EXPECT_ANY_THROW(adapter.read(buffer, 8)) << "eight bytes asked of a four-byte file";
    // Goes back to the start, because the failed read may have moved the position.
    adapter.seekg(0);
    EXPECT_TRUE(adapter.read(buffer, 2));
    EXPECT_FALSE(adapter.read(buffer, 2)) << "false once the last byte is read";
    // The read that returned false still delivered its two bytes.
    EXPECT_EQ(std::string(buffer, 2), "cd");
    EXPECT_ANY_THROW(adapter.read(buffer, 1));
}

TEST_F(ExrFileTest, MissingAndNonAsciiPaths) {
    const std::string missing = file("absent.vxr");
    const Expected<ChannelImage> absent = ExrLoader().load(path(missing));
    ASSERT_FALSE(absent);
    EXPECT_TRUE(absent.error().contains(u"\"" + String::fromUtf8(missing) + u"\"")) << absent.error().asUtf8();
    EXPECT_TRUE(absent.error().endsWith(u"."));

    // A pipe at the name is refused at once rather than waited for (the editor would stay "loading" for ever).
    const std::string pipe = file("pipe.vxr");
    // Opening a pipe for reading normally blocks until someone opens it for writing, which nobody
    // does here. A loader that just opened the name would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Expected<ChannelImage> fromPipe = ExrLoader().load(path(pipe));
    ASSERT_FALSE(fromPipe);
    EXPECT_TRUE(fromPipe.error().contains(u"is not a regular file")) << fromPipe.error().asUtf8();

    // The name is given as UTF-8 bytes, with accented letters, a space and a Japanese character.
    const std::string accented = file("\xc3\xa9t\xc3\xa9 \xe6\x97\xa5.vxr");
    Fixture().write(accented);
    EXPECT_TRUE(ExrLoader().load(path(accented)));
}

TEST_F(ExrFileTest, SavedFileOpensInPlainOpenExr) {
    // The data window is 3 × 2 pixels with its corner away from (0, 0), which would show a saver
    // that ignores the window's origin.
    ChannelImage image = ChannelImage::create({0, 0, 8, 8}, {2, 3, 5, 5}, 2.2f);
    for (const char16_t* name : {u"A", u"B", u"G", u"R"}) {
        image.addFloatChannel(name);
    }
    UIntChannel ids(u"id");
    image.addChannel(ids);
    image.fitChannelsToDataWindow();
    for (i32 i = 0; i < 6; ++i) {
        image.getFloatChannel(u"G")[i] = f32(i) * 0.5f;
        (*dynamic_cast<UIntChannel*>(image.channels().at(u"id").get()))[i] = u32(i * 3);
    }
    image.addAttribute(u"pixelAspectRatio", 2.f);
    // Checked below as "caf_ _": the accented letter and the emoji become one underscore each,
    // although the emoji takes two UTF-16 units, and the space stays.
    image.addAttribute(u"caf\u00e9 \U0001F600", 5);
    image.addAttribute(u"vantor.stats.rayspersample", 1.5f);
    image.addAttribute(u"crop", Bucket{0, 0, 1920, 1080});
    const std::string name = file("saved.vxr");
    ASSERT_TRUE(ExrSaver(1).save(image, path(name)));

    Imf::InputFile in(name.c_str());
    const Imf::Header& header = in.header();
    // The exclusive corner (5, 5) is written as the inclusive (4, 4).
    EXPECT_EQ(header.dataWindow(), Imath::Box2i({2, 3}, {4, 4}));
    EXPECT_EQ(header.displayWindow(), Imath::Box2i({0, 0}, {7, 7}));
    // The image's own pixelAspectRatio of 2 does not reach the header field of that name.
    EXPECT_EQ(header.pixelAspectRatio(), 1.f);
    EXPECT_EQ(header.compression(), Imf::ZIP_COMPRESSION);
    EXPECT_EQ(header.lineOrder(), Imf::INCREASING_Y);
    EXPECT_EQ(header.typedAttribute<Imf::IntAttribute>("caf_ _").value(), 5);
    EXPECT_EQ(header.typedAttribute<Imf::Box2iAttribute>("crop").value(), Imath::Box2i({0, 0}, {1919, 1079}));
    EXPECT_EQ(header.typedAttribute<Imf::FloatAttribute>("gamma").value(), 2.2f);
    std::vector<std::string> channelNames;
    for (auto it = header.channels().begin(); it != header.channels().end(); ++it) {
        channelNames.push_back(it.name());
        EXPECT_EQ(it.channel().type, std::string(it.name()) == "id" ? Imf::UINT : Imf::FLOAT) << it.name();
    }
    // OpenEXR orders channels by the bytes of their names, so the capitals come before "id".
    EXPECT_EQ(channelNames, (std::vector<std::string>{"A", "B", "G", "R", "id"}));
    std::vector<float> green(6);
    std::vector<u32> idValues(6);
    Imf::FrameBuffer frame;
    // The same shift as in Fixture: 3 samples a row times first row 3, plus first column 2, is 11
    // samples. The row stride of 12 bytes is three 4-byte samples.
    frame.insert("G", Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(green.data() - (3 * 3 + 2)), 4, 12));
    frame.insert("id", Imf::Slice(Imf::UINT, reinterpret_cast<char*>(idValues.data() - (3 * 3 + 2)), 4, 12));
    in.setFrameBuffer(frame);
    // Both row numbers count in the file's own coordinates and are inclusive: rows 3 and 4 are the
    // whole window.
    in.readPixels(3, 4);
    // Pixel 5 was set to 5 · 0.5 and id 4 to 4 · 3.
    EXPECT_EQ(green[5], 2.5f);
    EXPECT_EQ(idValues[4], 12u);

    // Needs OpenEXR's exrheader tool on the path; without it the command returns non-zero and the
    // test ends here. The file name is quoted for the shell.
    const std::string command = "exrheader '" + name + "' > '" + file("header.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream listing(file("header.txt"));
    const std::string text((std::istreambuf_iterator<char>(listing)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("zip"), std::string::npos) << text;
    EXPECT_NE(text.find("increasing y"), std::string::npos) << text;
    EXPECT_NE(text.find("32-bit unsigned integer"), std::string::npos) << text;

    // The mask can be read only by setting it, so it is set to 0 and put back at once. It belongs
    // to the whole process.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(fs::status(name).permissions(), fs::perms(0666 & ~mask)) << "a new file as if created in place";
    // 0640 differs from what a new file gets under a usual mask such as 022, so the second save
    // must take the permissions from the file it replaces.
    fs::permissions(name, fs::perms(0640));
    ASSERT_TRUE(ExrSaver().save(image, path(name)));
    EXPECT_EQ(fs::status(name).permissions(), fs::perms(0640)) << "a replaced file keeps its permissions";

    const Expected<ChannelImage> back = ExrLoader().load(path(name));
    ASSERT_TRUE(back) << back.error().asUtf8();
    EXPECT_EQ(back->getFloatChannel(u"G")[3], 1.5f);
    // Comes from the header that was written, which holds 1, and not from the image's 2.
    EXPECT_EQ(back->getAttribute<f32>(u"pixelAspectRatio"), 1.f);
}

TEST_F(ExrFileTest, FailedSaveKeepsThePreviousFile) {
    const std::string name = file("keep.vxr");
    Fixture().write(name);
    const auto before = fs::file_size(name);
    // The size alone would not show a change that keeps the length, so some checks below compare
    // the bytes.
    const std::string bytes = bytesOf(name);

    ChannelImage image = ChannelImage::create({0, 0, 2, 2}, {0, 0, 2, 2}, 1.f);
    image.addFloatChannel(u"R");
    image.fitChannelsToDataWindow();
    // 0xD800 is the first half of a surrogate pair. Alone it has no UTF-8 form, so the attribute
    // cannot be written.
    image.addAttribute(u"bad", String(std::u16string(1, char16_t(0xD800))));
    const Expected<void> saved = ExrSaver().save(image, path(name));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), u"Cannot operate with image file \"" + String::fromUtf8(name) + u"\". String value \"" +
                                 String(std::u16string(1, char16_t(0xD800))) + u"\" cannot be encoded to UTF-8.");
    EXPECT_EQ(fs::file_size(name), before);
    EXPECT_TRUE(ExrLoader().load(path(name)));
    // The folder must hold the target and nothing else, so a failed save has to remove its
    // temporary file too.
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1) << "temporary left";

    // A channel of pixels, but not of the data window's size: its rows would be read at the window's stride, and
    // from a smaller channel past its end.
    ChannelImage missized = ChannelImage::create({0, 0, 2, 2}, {0, 0, 2, 2}, 1.f);
    missized.addFloatChannel(u"R");
    missized.fitChannelsToDataWindow();
    // Resized after the fit to 3 × 2, six values where the window has four. There is enough data,
    // so a check that only asks for too few values would let it through.
    missized.getFloatChannel(u"R").resize(3, 2);
    const Expected<void> refused = ExrSaver().save(missized, path(name));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), u"Cannot operate with image file \"" + String::fromUtf8(name) +
                                   u"\". File channels must cover the whole data window.");
    EXPECT_TRUE(bytesOf(name) == bytes) << "the previous bytes changed";

    ChannelImage unfitted = ChannelImage::create({0, 0, 2, 2}, {0, 0, 2, 2}, 1.f);
    unfitted.addFloatChannel(u"R");
    // This channel was never fitted and has no pixels at all.
    EXPECT_FALSE(ExrSaver().save(unfitted, path(name)));
    EXPECT_EQ(fs::file_size(name), before);

    // OpenEXR refuses an empty display window only once the output stream is open.
    ChannelImage emptyDisplay = ChannelImage::create({0, 0, 0, 0}, {0, 0, 2, 2}, 1.f);
    emptyDisplay.addFloatChannel(u"R");
    emptyDisplay.fitChannelsToDataWindow();
    // The save fails later here than in the cases above, with output already begun, so this covers
    // the clean-up of a half-made file.
    EXPECT_FALSE(ExrSaver().save(emptyDisplay, path(name)));
    EXPECT_TRUE(bytesOf(name) == bytes) << "the previous bytes changed";
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1) << "temporary left";
}

TEST_F(ExrFileTest, SavingReplacesTheFileRatherThanWritingIntoIt) {
    // A second name for the same file: a save into the file in place would change what both names show.
    const std::string name = file("target.vxr");
    Fixture().write(name);
    const std::string bytes = bytesOf(name);
    // Both names now lead to the same file on disk. Replacing one name leaves the other with the
    // old contents, while writing in place would change both.
    fs::create_hard_link(name, file("old.vxr"));

    ChannelImage image = ChannelImage::create({0, 0, 2, 2}, {0, 0, 2, 2}, 1.f);
    for (const char16_t* channel : {u"B", u"G", u"R"}) {
        image.addFloatChannel(channel);
    }
    image.fitChannelsToDataWindow();
    ASSERT_TRUE(ExrSaver().save(image, path(name)));
    // Comparing inside EXPECT_TRUE keeps the binary contents out of a failure message.
    EXPECT_TRUE(bytesOf(file("old.vxr")) == bytes) << "the other name's file was written into";
    EXPECT_FALSE(bytesOf(name) == bytes) << "the target was not replaced";
    EXPECT_TRUE(ExrLoader().load(path(name)));
    // The two entries are the target and its former contents under the other name.
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 2) << "temporary left";
}

/// One part of a test file: its name, data window and FLOAT channels, each filled with its own constant.
struct Part {
    std::string name;
    // Inclusive, as in OpenEXR, and in the same coordinates as DISPLAY.
    Imath::Box2i window;
    std::vector<std::pair<std::string, float>> channels;
    Imf::PixelType type = Imf::FLOAT;
};

// 8 × 6 pixels, 48 samples a channel. It is the display window of all parts and the data window of
// those that can be joined.
const Imath::Box2i DISPLAY({0, 0}, {7, 5});
const Part BEAUTY{"beauty", DISPLAY, {{"R", 0.5f}, {"G", 0.25f}, {"B", 0.125f}}};
const Part DIFFUSE{"diffuse", DISPLAY, {{"diffuse.R", 0.1f}, {"diffuse.G", 0.2f}, {"diffuse.B", 0.3f}}, Imf::HALF};

// A multi-part file needs a name and a type in each part's header, and its parts must agree on the
// display window; so DISPLAY is used even where the part's data window differs.
Imf::Header headerOf(const Part& part) {
    Imf::Header header(DISPLAY, part.window);
    header.setName(part.name);
    header.setType(Imf::SCANLINEIMAGE);
    header.insert("part.only", Imf::IntAttribute(7));
    for (const auto& [name, value] : part.channels) {
        header.channels().insert(name, Imf::Channel(part.type));
    }
    return header;
}

/// Each channel's samples, in the part's own pixel type, and a frame buffer over them (an inner vector keeps its
/// storage when the outer one grows).
struct Samples {
    // The frame buffer points straight into these vectors, so a Samples object has to live until
    // its part has been written.
    std::vector<std::vector<float>> floats;
    std::vector<std::vector<half>> halves;
    Imf::FrameBuffer frameBuffer;

    explicit Samples(const Part& part) {
        const i64 width = part.window.max.x - part.window.min.x + 1;
        const i64 count = width * (part.window.max.y - part.window.min.y + 1);
        // The shift to pixel (0, 0) again: a window from (1, 1) to (7, 5) is 7 wide and gives 7 ·
        // 1 + 1 = 8 samples.
        const ptrdiff_t origin = ptrdiff_t(width * part.window.min.y + part.window.min.x);
        for (const auto& [name, value] : part.channels) {
            char* base;
            size_t size;
            if (part.type == Imf::HALF) {
                // Reserves a buffer of the part's own type, since OpenEXR requires the slice's
                // type to match the file's channel when writing.
                halves.emplace_back(size_t(count), half(value));
                base = reinterpret_cast<char*>(halves.back().data() - origin);
                size = sizeof(half);
            } else {
                floats.emplace_back(size_t(count), value);
                base = reinterpret_cast<char*>(floats.back().data() - origin);
                size = sizeof(float);
            }
            frameBuffer.insert(name, Imf::Slice(part.type, base, size, size * size_t(width)));
        }
    }
};

/// A file of the given parts, several as a multi-part file.
Io::Path writeParts(const std::string& name, const std::vector<Part>& parts) {
    std::vector<Imf::Header> headers;
    for (const Part& part : parts) {
        headers.push_back(headerOf(part));
    }
    // Held by pointer and declared before the writer, so the samples stay in place and outlive the
    // calls that read them.
    std::vector<std::unique_ptr<Samples>> samples;
    for (const Part& part : parts) {
        samples.push_back(std::make_unique<Samples>(part));
    }
    // A single part goes through OutputFile and gives an ordinary single-part file, so both
    // layouts can be compared on the same contents.
    if (parts.size() == 1) {
        Imf::OutputFile out(name.c_str(), headers[0]);
        out.setFrameBuffer(samples[0]->frameBuffer);
        out.writePixels(parts[0].window.max.y - parts[0].window.min.y + 1);
    } else {
        Imf::MultiPartOutputFile out(name.c_str(), headers.data(), i32(headers.size()));
        for (size_t i = 0; i < parts.size(); ++i) {
            // Parts are written one after another through the shared file object. That object
            // finishes the file when it is destroyed at the end of this block, before the path is
            // returned.
            Imf::OutputPart part(out, i32(i));
            part.setFrameBuffer(samples[i]->frameBuffer);
            part.writePixels(parts[i].window.max.y - parts[i].window.min.y + 1);
        }
    }
    return Io::Path::fromNative(name);
}

/// Replaces the first `from` in the file by `to`, of the same length.
void patchFile(const std::string& name, const std::string& from, const std::string& to) {
    std::fstream io(name, std::ios::binary | std::ios::in | std::ios::out);
    std::string bytes((std::istreambuf_iterator<char>(io)), std::istreambuf_iterator<char>());
    // Finds the first match only, so the bytes given must be long enough to single out the place
    // meant. The search uses the string's full length and so copes with zero bytes in it.
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << "no such bytes in " << name;
    // Equal lengths keep the positions in the offset table correct, so that only the patched bytes
    // differ. A failed ASSERT leaves just this function, which is why the caller checks
    // HasFatalFailure().
    ASSERT_EQ(from.size(), to.size());
    io.clear();
    // The seek picks the place and is also what lets a file stream change from reading to writing.
    io.seekp(std::streamoff(at));
    io.write(to.data(), std::streamsize(to.size()));
}

// EXR stores its integers with the lowest byte first, whatever the machine: 0x76000022 becomes 22
// 00 00 76.
std::string littleEndian(const u32 value) {
    return {char(value & 0xff), char((value >> 8) & 0xff), char((value >> 16) & 0xff), char(value >> 24)};
}

TEST_F(ExrFileTest, AHeaderLengthBeyondTheFileIsRefusedBeforeOpenExrReservesIt) {
    // OpenEXR sizes an attribute's value from the length the header gives before it reads the bytes; the first
    // case is a fuzzer's find, a 778-byte file whose string attribute claims 1.9 GB.
    const String beyond = u"File stores an incomplete image.\n\nIts header declares more data than the file holds.";
    struct Case {
        const char* what;
        std::function<void(const std::string&)> write;
        String error;
    };
    const auto withLabel = [](const std::string& name) {
        Fixture fixture;
        fixture.header.insert("label", Imf::StringAttribute("abcdef"));
        fixture.write(name);
    };
    // An attribute is stored as name, zero byte, type name, zero byte, 4-byte length, then the
    // value. The strings get explicit lengths because a plain literal would end at its first zero
    // byte: "label", "string" and their two zeros make 13.
    const Case cases[] = {
        {"string length",
         [&](const std::string& name) {
             withLabel(name);
             patchFile(name, std::string("label\0string\0", 13) + littleEndian(6),
                       std::string("label\0string\0", 13) + littleEndian(0x76000022));
         },
         beyond},
        {"length of an attribute of an unknown type",
         [&](const std::string& name) {
             withLabel(name);
             // "zzzzzz" has as many letters as "string", so nothing after the type name moves.
             patchFile(name, std::string("label\0string\0", 13) + littleEndian(6),
                       std::string("label\0zzzzzz\0", 13) + littleEndian(0x7ffffff0));
         },
         beyond},
        {"name length of a second part",
         [](const std::string& name) {
             writeParts(name, {BEAUTY, DIFFUSE});
             // The value "diffuse" is part of the pattern because the first part has a name
             // attribute too. It is found in the second header, which a check of the first header
             // alone would miss.
             patchFile(name, std::string("name\0string\0", 12) + littleEndian(7) + "diffuse",
                       std::string("name\0string\0", 12) + littleEndian(0x76000000) + "diffuse");
         },
         beyond},
        {"channel list whose length hides the next attribute",
         [](const std::string& name) {
             // OpenEXR reads a channel list up to its end marker (19 bytes here), whatever its length says (40,
             // up to the end of the string that follows), and then that string's length. A fuzzer's find.
             Fixture fixture;
             // The names "aaa" and "aab" sort next to each other, so the string directly follows
             // the list. One entry takes 2 bytes for "X" and its zero, 16 for its fields and 1 for
             // the end marker: 19. Adding the string's 11 bytes of names, 4 of length and 6 of
             // value gives 40.
             Imf::ChannelList list;
             list.insert("X", Imf::Channel(Imf::FLOAT));
             fixture.header.insert("aaa", Imf::ChannelListAttribute(list));
             fixture.header.insert("aab", Imf::StringAttribute("abcdef"));
             fixture.write(name);
             patchFile(name, std::string("aaa\0chlist\0", 11) + littleEndian(19),
                       std::string("aaa\0chlist\0", 11) + littleEndian(40));
             patchFile(name, std::string("aab\0string\0", 11) + littleEndian(6),
                       std::string("aab\0string\0", 11) + littleEndian(0x76000000));
         },
         beyond},
        {"huge length of a fixed-size attribute",
         [&](const std::string& name) {
             // OpenEXR reads an int's four bytes whatever the length says: the file opens.
             Fixture fixture;
             fixture.header.insert("count", Imf::IntAttribute(7));
             fixture.write(name);
             // Too large a length is no reason to refuse a type whose size is fixed, so a check on
             // lengths has to look at the type as well.
             patchFile(name, std::string("count\0int\0", 10) + littleEndian(4),
                       std::string("count\0int\0", 10) + littleEndian(0x7ffffff0));
         },
         String()},
    };
    const std::string name = file("crafted.vxr");
    for (const Case& c : cases) {
        c.write(name);
        // The ASSERTs in patchFile do not stop this test by themselves. Without this line a patch
        // that found nothing would go on to load an undamaged file.
        ASSERT_FALSE(HasFatalFailure()) << c.what;
        // Starts as an error only so that it can be declared outside the block below and still be
        // used after it.
        Expected<ChannelImage> loaded = Unexpected(String());
        {
            // Its scope ends right after the load, so the checks and their messages run without
            // the cap. 512 MiB is far below the lengths of nearly 2 GB that the patched headers
            // claim.
            const AddressSpaceCap cap(512u << 20);
            loaded = ExrLoader().load(path(name));
        }
        // An empty text marks the case that must load.
        if (c.error.isEmpty()) {
            EXPECT_TRUE(loaded) << c.what << ": " << loaded.error().asUtf8();
            continue;
        }
        ASSERT_FALSE(loaded) << c.what;
        EXPECT_EQ(loaded.error(), u"Cannot operate with image file \"" + String::fromUtf8(name) + u"\". " + c.error)
            << c.what;
    }
}

TEST_F(ExrFileTest, PartsOverTheFirstPartsWindowAddTheirChannels) {
    // The same beauty part alone and with a second part, so that the joined image can be compared
    // with the plain one.
    const Expected<ChannelImage> single = ExrLoader(1).load(writeParts(file("single.exr"), {BEAUTY}));
    const Expected<ChannelImage> two = ExrLoader(1).load(writeParts(file("two.exr"), {BEAUTY, DIFFUSE}));
    ASSERT_TRUE(single) << single.error().asUtf8();
    ASSERT_TRUE(two) << two.error().asUtf8();

    EXPECT_EQ(two->floatChannelNames(), (Stack<String>{u"B", u"G", u"R", u"diffuse.B", u"diffuse.G", u"diffuse.R"}));
    // Adding a part must not change the first part's pixels, so these are compared value by value
    // and exactly.
    for (const String& name : single->floatChannelNames()) {
        const FloatChannel& channel = single->getFloatChannel(name);
        const FloatChannel& same = two->getFloatChannel(name);
        EXPECT_EQ(std::vector<float>(same.data(), same.data() + same.getValueCount()),
                  std::vector<float>(channel.data(), channel.data() + channel.getValueCount()))
            << name.asUtf8();
    }
    const FloatChannel& diffuse = two->getFloatChannel(u"diffuse.G");
    EXPECT_EQ(diffuse.getWidth(), 8u);
    EXPECT_EQ(diffuse.getHeight(), 6u);
    // 0.2 has no exact half value, hence the tolerance. Index 47 is the last of 8 · 6 samples.
    EXPECT_NEAR(diffuse[0], 0.2f, 1e-3f); // half widened to float
    EXPECT_NEAR(diffuse[47], 0.2f, 1e-3f);
    // The attributes are the first part's.
    EXPECT_EQ(two->getAttribute<String>(u"name"), String(u"beauty"));
    EXPECT_EQ(two->getAttribute<i32>(u"part.only"), 7);
}

TEST_F(ExrFileTest, PartsThatCannotJoinAreNamed) {
    // The first window lies inside the beauty's. The second has the same 8 × 6 size but sits one
    // row lower, so it is refused for its position alone. DIFFUSE fits and must not be named in
    // the message.
    Part cropped{"cropped", Imath::Box2i({1, 1}, {7, 5}), {{"spec.R", 1.f}}};
    Part shifted{"shifted", Imath::Box2i({0, 1}, {7, 6}), {{"glow.R", 1.f}}};
    const Io::Path refused = writeParts(file("refused.exr"), {BEAUTY, DIFFUSE, cropped, shifted});
    const Expected<ChannelImage> loaded = ExrLoader().load(refused);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), u"Cannot operate with image file \"" + refused.nativeStr() +
                                  u"\". File stores parts that cannot be opened together with its first part.\n\n"
                                  u"These parts hold deep pixels or a data window other than the first part's: "
                                  u"\"cropped\", \"shifted\".");

    // This part has the right window, so it passes that check and fails only because DIFFUSE
    // already holds a "diffuse.G".
    Part again{"again", DISPLAY, {{"diffuse.G", 1.f}}};
    const Expected<ChannelImage> duplicate =
        ExrLoader().load(writeParts(file("duplicate.exr"), {BEAUTY, DIFFUSE, again}));
    ASSERT_FALSE(duplicate);
    EXPECT_TRUE(duplicate.error().endsWith(u"File stores duplicate channels.")) << duplicate.error().asUtf8();
}

TEST_F(ExrFileTest, SavingThroughALinkKeepsTheLinkAndClearsTemporariesOfDeadSaves) {
    const std::string target = file("render.vxr");
    Fixture().write(target);
    fs::create_symlink(target, file("latest.vxr"));
    // What a save that died half way left beside the file.
    std::ofstream(file(".render.vxr.0123456789abcdef.tmp")) << "half an image";

    ChannelImage image = ChannelImage::create({0, 0, 2, 2}, {0, 0, 2, 2}, 1.f);
    for (const char16_t* channel : {u"B", u"G", u"R"}) {
        image.addFloatChannel(channel);
    }
    image.fitChannelsToDataWindow();
    ASSERT_TRUE(ExrSaver().save(image, path(file("latest.vxr"))));
    EXPECT_TRUE(fs::is_symlink(file("latest.vxr")));
    // Loaded by the target's own name. The fixture's window was {1, 2, 4, 4}, so finding {0, 0, 2,
    // 2} proves that the save went through the link.
    const Expected<ChannelImage> back = ExrLoader().load(path(target));
    ASSERT_TRUE(back) << back.error().asUtf8();
    EXPECT_EQ(back->getDataWindow(), Bucket({0, 0, 2, 2}));
    // The two entries are the target and the link; the old temporary and the save's own are both
    // gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 2) << "temporary left";
}

} // namespace
} // namespace Tulmar::Vantor
