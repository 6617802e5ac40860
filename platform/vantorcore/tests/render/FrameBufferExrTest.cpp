/*
 * Checks that a frame buffer written as a layered EXR comes back with the same pixels, elements
 * and render statistics, and that bad files and unsuitable frames are refused without side
 * effects. The fixture fills one frame buffer with a computed pattern, and tests save it, load it
 * into a differently prepared target and recompute the pattern to compare. Elements are added and
 * the buffer is sized before pixels are written, since the fill walks the existing channels. Files
 * go to a temporary folder made for each test and removed after it.
 */
#include "vantor/render/FrameBuffer.h"
#include "vantor/render/Statistics.h"

#include "base/image/ExrLoader.h"
#include "base/image/ExrSaver.h"
#include "tulmar/string/ExportString.h"
#include "vantor/scene/RenderElementInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

RenderElementData element(const char16_t* name, const i32 type, const bool antialias, const bool denoise,
                          const bool bloom, const bool glare) {
    RenderElementData data;
    data.set(data.name, String(name));
    data.setElementType(type);
    data.set(data.antialias, antialias);
    data.set(data.denoise, denoise);
    data.set(data.bloom, bloom);
    data.set(data.glare, glare);
    return data;
}

/// Channel `c` (-1 the beauty) of pixel (x, y) holds a value no other pixel or channel holds.
/// Every phase time and counter of `statistics`, in index order.
std::vector<f64> figuresOf(const IStatistics& statistics) {
    // Counters are converted to f64 so that times and counters fit in one vector, which a test can
    // compare with a single EXPECT_EQ before and after a load. The conversion is exact for
    // counters up to 2^53.
    std::vector<f64> figures;
    for (i32 phase = 0; phase < IStatistics::PHASE_COUNT; ++phase) {
        figures.push_back(statistics.getPhaseTime(phase));
    }
    for (i32 index = 0; index < IStatistics::COUNTER_COUNT; ++index) {
        figures.push_back(f64(statistics.getCounter(index)));
    }
    return figures;
}

// The channel picks the hundreds, the row the tens and the column the units: channel 1 at (3, 2)
// gives base 200 + 20 + 3 = 223, while the beauty (c = -1) covers 0 to 23. A swapped channel, row
// or column therefore shows up in red. Blue is negative to prove that signs survive, and alpha
// runs from 0.5 to 0.875 by column. All values are multiples of 1/8, which floats hold exactly, so
// tests may compare with EXPECT_EQ.
Rgb pattern(const i32 c, const i32 x, const i32 y) {
    const f32 base = f32(100 * (c + 1) + 10 * y + x);
    return Rgb(base, base + 0.25f, -base, 0.5f + 0.125f * f32(x));
}

/// A 4 x 3 frame buffer with a beauty and the elements Diffuse and ZDepth filled with `pattern`, the statistics of a
/// render of 5 passes, 96 samples over its 12 pixels in 2 s, and a folder for the files.
class FrameBufferExrTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-fbexr-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and the string names the real folder only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = Io::Path::fromNative(pattern);

        saved.addElement(element(u"Diffuse", 1002, true, true, true, false));
        saved.addElement(element(u"ZDepth", 1003, false, false, false, true));
        saved.resize({4, 3});
        fill(saved);
        statistics.setCounter(StatisticsCounter::PASSES, 5);
        statistics.setCounter(StatisticsCounter::SAMPLES, 60); // five passes over 4 × 3 pixels
        // 480 rays over 60 samples make 8 rays per sample. The whole ratio lets a loader that
        // rebuilds the count from rays per sample arrive at exactly 480 again.
        statistics.setCounter(StatisticsCounter::RAYS, 480);
        statistics.setPhaseTime(i32(RenderPhase::RENDERING), 2000.0);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder.toStd()); }

    Io::Path at(const char16_t* name) const { return mFolder / Io::Path(name); }

    // The beauty is channel -1, so starting there and stopping before the channel count covers the
    // beauty and each element. The 4 x 3 extent is fixed here, so the frame buffer passed in must
    // have that size.
    static void fill(IFrameBuffer& frameBuffer) {
        for (i32 c = FrameBufferChannel::BEAUTY; c < frameBuffer.getChannelCount(); ++c) {
            for (i32 y = 0; y < 3; ++y) {
                for (i32 x = 0; x < 4; ++x) {
                    frameBuffer.setPixel(c, {x, y}, pattern(c, x, y));
                }
            }
        }
    }

    /// Saves `saved` to "image.vxr" and returns the path.
    Io::Path saveFixture() const {
        const Io::Path path = at(u"image.vxr");
        const Expected<void> written = saved.saveLayeredExr(path, statistics);
        // EXPECT is used because the ASSERT macros return without a value and so compile only in
        // void functions. After a failed save the path is still returned, and the caller's own
        // load check then stops the test.
        EXPECT_TRUE(written) << written.error();
        return path;
    }

    IFrameBuffer saved;
    IStatistics statistics;

private:
    Io::Path mFolder;
};

} // namespace

TEST_F(FrameBufferExrTest, savedImageLoadsIntoAFreshFrameBufferWithItsElementsAndStatistics) {
    const Io::Path path = saveFixture();
    // The target has neither a size nor elements, so whatever the checks below find in it came
    // from the file.
    IFrameBuffer loaded;
    IStatistics loadedStatistics;
    const Expected<ExrLoadResult> result = loaded.loadLayeredExr(path, loadedStatistics);
    ASSERT_TRUE(result) << result.error();
    EXPECT_FALSE(result->missingElements);
    EXPECT_FALSE(loaded.lacksRenderElements());

    EXPECT_EQ(loaded.getSize(), (Pixel{4, 3}));
    // This must stop the test on a mismatch, because the loops below index channels 0 and 1 of
    // both frame buffers.
    ASSERT_EQ(loaded.getChannelCount(), 2);
    for (i32 i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded.getChannelName(i), saved.getChannelName(i));
        EXPECT_EQ(loaded.getElementFlag(i), saved.getElementFlag(i)) << i;
        EXPECT_EQ(loaded.getElement(i)->elementType(), saved.getElement(i)->elementType()) << i;
    }
    for (i32 c = FrameBufferChannel::BEAUTY; c < 2; ++c) {
        for (i32 y = 0; y < 3; ++y) {
            for (i32 x = 0; x < 4; ++x) {
                EXPECT_EQ(loaded.getStoredPixel(c, {x, y}), pattern(c, x, y)) << c << " " << x << " " << y;
            }
        }
    }

    EXPECT_EQ(loadedStatistics.getCounter(StatisticsCounter::PASSES), 5u);
    EXPECT_EQ(loadedStatistics.getPhaseTime(i32(RenderPhase::RENDERING)), 2000.0);
    // The samples follow from the passes over the pixels, the rays from the rays per sample.
    for (const i32 counter : {StatisticsCounter::SAMPLES, StatisticsCounter::RAYS}) {
        EXPECT_EQ(loadedStatistics.getCounter(counter), statistics.getCounter(counter)) << counter;
    }
}

TEST_F(FrameBufferExrTest, loadingKeepsTheFrameBuffersElementsAndReportsThoseTheFileLacks) {
    const Io::Path path = saveFixture();
    // A resumed render's frame buffer: same size, its own element order, one element the file does not hold and
    // stale pixels everywhere.
    IFrameBuffer target;
    // The file holds Diffuse as channel 0 and ZDepth as channel 1. Here channel 0 is Velocity, so
    // a load that matched by number instead of name would put Diffuse's pixels into Velocity.
    target.addElement(element(u"Velocity", 1005, true, false, false, false));
    target.addElement(element(u"ZDepth", 1003, false, false, false, true));
    target.resize({4, 3}, Bucket{1, 1, 3, 2});
    fill(target);
    for (i32 c = FrameBufferChannel::BEAUTY; c < 2; ++c) {
        // The fill gave the beauty and ZDepth the same values the file holds, so a load that did
        // nothing would go unnoticed there. The -7 matches no pattern value, which makes pixel (0,
        // 0) prove that the load wrote it.
        target.setPixel(c, {0, 0}, Rgb(-7.f, -7.f, -7.f, -7.f));
    }

    IStatistics loadedStatistics;
    const Expected<ExrLoadResult> result = target.loadLayeredExr(path, loadedStatistics);
    ASSERT_TRUE(result) << result.error();
    EXPECT_TRUE(result->missingElements);
    EXPECT_TRUE(target.lacksRenderElements());
    // The size did not change, so the region the render fills stays.
    EXPECT_EQ(target.getOutputRegion(), (Bucket{1, 1, 3, 2}));

    ASSERT_EQ(target.getChannelCount(), 3);
    EXPECT_EQ(target.getChannelName(0), String(u"Velocity"));
    EXPECT_EQ(target.getChannelName(1), String(u"ZDepth"));
    // An element found only in the file is appended after the target's own, so the existing
    // channel numbers 0 and 1 stay valid.
    EXPECT_EQ(target.getChannelName(2), String(u"Diffuse"));
    EXPECT_EQ(target.getStoredPixel(0, {0, 0}), Rgb()) << "an element the file lacks keeps no stale pixels";
    EXPECT_EQ(target.getStoredPixel(1, {0, 0}), pattern(1, 0, 0));
    // Diffuse moved from channel 0 in the file to channel 2 here, so its expected value uses the
    // file's number: red is 100 + 20 + 3 = 123.
    EXPECT_EQ(target.getStoredPixel(2, {3, 2}), pattern(0, 3, 2));
    EXPECT_EQ(target.getStoredPixel(FrameBufferChannel::BEAUTY, {0, 0}), pattern(-1, 0, 0));
}

TEST_F(FrameBufferExrTest, aCroppedFileFromAnotherWriterFillsItsWindowAndLeavesTheStatisticsAlone) {
    // A 4 x 3 image whose stored pixels cover only (1, 1) to (3, 3), colour without alpha, no renderer figures.
    ChannelImage image = ChannelImage::create({0, 0, 4, 3}, {1, 1, 3, 3}, 1.f);
    for (const char16_t* name : {u"R", u"G", u"B"}) {
        image.addFloatChannel(name);
    }
    // The loop below writes four values per channel, one for each pixel of the 2 x 2 data window,
    // so the channels are fitted to that window first.
    image.fitChannelsToDataWindow();
    for (i32 i = 0; i < 4; ++i) {
        image.getFloatChannel(u"R")[i] = f32(i + 1);
        image.getFloatChannel(u"G")[i] = 0.5f;
        image.getFloatChannel(u"B")[i] = 0.25f;
    }
    const Io::Path path = at(u"plain.exr");
    const Expected<void> written = ExrSaver().save(image, path);
    ASSERT_TRUE(written) << written.error();

    // The load receives the same statistics object that is being checked, so its figures are
    // copied beforehand.
    const std::vector<f64> before = figuresOf(statistics);
    const Expected<ExrLoadResult> result = saved.loadLayeredExr(path, statistics);
    ASSERT_TRUE(result) << result.error();
    EXPECT_TRUE(result->missingElements);
    EXPECT_EQ(figuresOf(statistics), before);

    // The fixture had stored (0, 0.25, 0, 0.5) here. Reading zero shows that pixels outside the
    // file's window are cleared and don't keep their old colour.
    EXPECT_EQ(saved.getStoredPixel(FrameBufferChannel::BEAUTY, {0, 0}), Rgb());
    EXPECT_EQ(saved.getStoredPixel(FrameBufferChannel::BEAUTY, {1, 1}), Rgb(1.f, 0.5f, 0.25f, 1.f));
    // Values are stored row by row through the window, so index 3 is its last pixel, (2, 2), with
    // red 3 + 1 = 4. The window's upper bounds are exclusive, which is why (3, 2) below is
    // outside. Alpha reads 1 inside the window because the file has no alpha channel.
    EXPECT_EQ(saved.getStoredPixel(FrameBufferChannel::BEAUTY, {2, 2}), Rgb(4.f, 0.5f, 0.25f, 1.f));
    EXPECT_EQ(saved.getStoredPixel(FrameBufferChannel::BEAUTY, {3, 2}), Rgb());
}

TEST_F(FrameBufferExrTest, unreadableFilesAreRefusedWithTheReadersTextAndChangeNothing) {
    const Io::Path good = saveFixture();
    std::string bytes;
    {
        std::ifstream in(good.toStd(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Guards the truncated case: half of a tiny or empty file would not be a believable cut-off
    // EXR.
    ASSERT_GT(bytes.size(), 100u);
    const auto write = [&](const char16_t* name, const std::string& content) {
        const Io::Path path = at(name);
        // The stream is a temporary, destroyed at the end of this statement, so the content is
        // flushed and the file closed before the path is returned and read.
        std::ofstream(path.toStd(), std::ios::binary) << content;
        return path;
    };
    const struct {
        const char* what;
        Io::Path path;
    } cases[] = {
        {"missing", at(u"absent.vxr")},
        {"not an EXR file", write(u"text.vxr", "this is not an image\n")},
        {"cut short", write(u"short.vxr", bytes.substr(0, bytes.size() / 2))},
    };
    for (const auto& c : cases) {
        IStatistics loadedStatistics;
        // The target differs from the file on each point checked: 9 passes against 5, a size of 2
        // x 2 against 4 x 3, and one element against two. A load that applied part of a file
        // before failing would therefore be caught.
        loadedStatistics.setCounter(StatisticsCounter::PASSES, 9);
        IFrameBuffer target;
        target.addElement(element(u"Velocity", 1005, true, false, false, false));
        target.resize({2, 2});
        target.setPixel(FrameBufferChannel::BEAUTY, {1, 1}, Rgb(3.f, 3.f, 3.f, 1.f));

        const Expected<ExrLoadResult> result = target.loadLayeredExr(c.path, loadedStatistics);
        ASSERT_FALSE(result) << c.what;
        EXPECT_TRUE(result.error().contains(c.path.nativeStr())) << c.what << ": " << result.error();
        EXPECT_EQ(target.getSize(), (Pixel{2, 2})) << c.what;
        EXPECT_EQ(target.getChannelCount(), 1) << c.what;
        EXPECT_EQ(target.getStoredPixel(FrameBufferChannel::BEAUTY, {1, 1}), Rgb(3.f, 3.f, 3.f, 1.f)) << c.what;
        EXPECT_EQ(loadedStatistics.getCounter(StatisticsCounter::PASSES), 9u) << c.what;
    }
}

TEST_F(FrameBufferExrTest, framesThatCannotBeStoredFaithfullyAreNotSaved) {
    const auto withElements = [](std::initializer_list<const char16_t*> names) {
        auto frameBuffer = std::make_unique<IFrameBuffer>();
        for (const char16_t* name : names) {
            frameBuffer->addElement(element(name, 1002, true, false, false, false));
        }
        // Sizing the buffer gives it an image, so that the name clash is the only thing left to
        // refuse.
        frameBuffer->resize({2, 2});
        return frameBuffer;
    };
    struct Case {
        const char* what;
        std::unique_ptr<IFrameBuffer> frameBuffer;
        const char16_t* error;
    };
    // The beauty's own name is reserved in exactly this spelling: the test below saves an element
    // called "Beauty" without trouble.
    Case cases[] = {
        {"empty image", std::make_unique<IFrameBuffer>(), u"The frame buffer holds no image to save."},
        {"two elements of one name", withElements({u"Diffuse", u"Reflection", u"Diffuse"}),
         u"The render element \"Diffuse\" cannot be saved: another element or the beauty has the same name."},
        {"an element named as the beauty", withElements({u"BEAUTY"}),
         u"The render element \"BEAUTY\" cannot be saved: another element or the beauty has the same name."},
    };
    for (const Case& c : cases) {
        const Io::Path path = at(u"refused.vxr");
        const Expected<void> written = c.frameBuffer->saveLayeredExr(path, statistics);
        ASSERT_FALSE(written) << c.what;
        EXPECT_EQ(written.error(), String(c.error)) << c.what;
        // All cases use one path, so a file left behind by any refused save would be seen here.
        EXPECT_FALSE(std::filesystem::exists(path.toStd())) << c.what;
    }
}

TEST_F(FrameBufferExrTest, theFileDescribesLightElementsAsColourAndDataAsRaw) {
    IFrameBuffer frameBuffer;
    struct Case {
        const char16_t* name;
        i32 code;
        bool bloom;
        bool glare;
        u32 bits;
    };
    // Bit 0 marks light (which the image editor colour maps), bits 4 and 5 the bloom and glare switches.
    const Case cases[] = {
        {u"LightSelect", 1006, true, false, 0x11},
        {u"Beauty", 2000, true, true, 0x31},
        {u"Normals", 1007, false, false, 0x0},
        {u"ZDepth", 1014, false, true, 0x20},
        {u"Albedo", 1004, false, false, 0x0},
    };
    for (const Case& c : cases) {
        frameBuffer.addElement(element(c.name, c.code, false, false, c.bloom, c.glare));
    }
    frameBuffer.resize({2, 2});
    const Io::Path path = at(u"described.vxr");
    ASSERT_TRUE(frameBuffer.saveLayeredExr(path, statistics));

    const Expected<ChannelImage> image = ExrLoader().load(path);
    ASSERT_TRUE(image) << image.error();
    // The element descriptions travel as one string attribute holding an exported string array. It
    // is unpacked in two steps: the array into items, then each item into a RenderElementInfo.
    const auto* list = image->findAttribute<String>(AttributeNames::ELEMENTS);
    ASSERT_NE(list, nullptr);
    std::wistringstream stream(list->value().toWide());
    const Stack<String> items = Str::readExportedStringArray(stream);
    ASSERT_EQ(items.size(), i32(std::size(cases)));
    for (i32 k = 0; k < items.size(); ++k) {
        const Expected<RenderElementInfo> info = RenderElementInfo::deserialize(items[k]);
        ASSERT_TRUE(info) << info.error();
        EXPECT_EQ(info->name(), String(cases[k].name));
        // The mask keeps bits 0, 4 and 5 and ignores the other flags. LightSelect, for instance,
        // is light with bloom but no glare: 0x01 + 0x10 = 0x11. Items are compared by index, so
        // the file must list elements in the order they were added.
        EXPECT_EQ(info->flags().bits() & 0x31u, cases[k].bits) << String(cases[k].name);
    }
}
