/*
 * Checks the EXR format on both of its ways out and on its way back in. A plain bitmap is written
 * from its own pixels, while a bitmap with a dummy device is written by the saver attached to that
 * device. Results are read with OpenEXR, the exrheader tool, the frame buffer's loader or the
 * host's Load, and failures are followed through the status and the error codes the bitmap manager
 * collects.
 */
#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/imageFormats/ImageFormats.h"
#include "VantorMax/imageFormats/VantorExr.h"
#include "VantorMax/tests/imageFormats/ImageFormatsFixture.h"

#include "vantor/core/Core.h"
#include "vantor/props/SimpleSettings.h"

#include <gmock/gmock.h>

#include <OpenEXR/ImfArray.h>
#include <OpenEXR/ImfRgbaFile.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::Testing;
using ::testing::HasSubstr;

namespace {

class VantorExrTest : public ImageFormatsFixture {
protected:
    // Loads through the host and leaves the outcome in status. A loaded bitmap goes on the
    // fixture's list to be deleted; a null one must stay off it, since TearDown calls DeleteThis
    // on every entry.
    Bitmap* load(const std::wstring& name, BMMRES& status) {
        BitmapInfo info(name.c_str());
        Bitmap* bitmap = TheManager->Load(&info, &status);
        if (bitmap != nullptr) {
            bitmaps.push_back(bitmap);
        }
        return bitmap;
    }
    std::vector<int> errorCodes() const {
        std::vector<int> codes;
        for (const BitmapManager::IoError& error : TheManager->ioErrors()) {
            codes.push_back(error.code);
        }
        return codes;
    }
};

} // namespace

TEST_F(VantorExrTest, PlainBitmapIsAnRgbExrWithOpaqueAlphaThatLoadsBack) {
    Bitmap* bitmap = makeBitmap(3, 2);
    ASSERT_EQ(saveAs(*bitmap, file("plain.vxr")), BMMRES_SUCCESS);
    const std::string path = (folder.root() / "plain.vxr").string();

    // OpenEXR's own reader and tool see a colour image; alpha reads as the default, opaque.
    Imf::RgbaInputFile input(path.c_str());
    EXPECT_EQ(input.channels(), Imf::WRITE_RGB);
    const Imath::Box2i window = input.dataWindow();
    ASSERT_EQ(window.max.x - window.min.x + 1, 3);
    ASSERT_EQ(window.max.y - window.min.y + 1, 2);
    // Array2D takes the height first and is indexed [y][x]. The strides given below, 1 and 3,
    // match this layout, and the base pointer fits a data window that starts at (0, 0).
    Imf::Array2D<Imf::Rgba> pixels(2, 3);
    input.setFrameBuffer(&pixels[0][0], 1, 3);
    input.readPixels(window.min.y, window.max.y);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The Rgba interface delivers 16-bit halves, hence the tolerance; the load through the
            // host further down stays in 32-bit floats and is compared exactly.
            EXPECT_NEAR(float(pixels[y][x].r), pixel(x, y).r, 1e-3f);
            EXPECT_NEAR(float(pixels[y][x].b), pixel(x, y).b, 1e-3f);
            EXPECT_EQ(float(pixels[y][x].a), 1.f);
        }
    }
    const CommandResult header = runCommand("exrheader " + path);
    ASSERT_TRUE(header.ok) << header.output;
    EXPECT_THAT(header.output, HasSubstr("B, 32-bit floating-point"));
    EXPECT_THAT(header.output, ::testing::Not(HasSubstr("A, ")));

    // Starts as a failure, so the success expected below must have been set by the load.
    BMMRES status = BMMRES_INVALIDUSAGE;
    Bitmap* loaded = load(file("plain.vxr"), status);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(status, BMMRES_SUCCESS);
    ASSERT_EQ(loaded->Storage()->Type(), BMM_FLOAT_RGBA_32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            BMM_Color_fl value;
            loaded->GetPixels(x, y, 1, &value);
            EXPECT_EQ(value, pixel(x, y)) << x << ", " << y;
        }
    }
}

TEST_F(VantorExrTest, RenderIsWrittenByTheCoresSaver) {
    const SharedPtr<IRenderingCore> core = Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"Main1");
    core->getFrameBuffer()->resize({2, 2});
    // Green is 5 here but 0.5 in the bitmap's pixel (1, 1), so the value read back tells which of
    // the two was written.
    core->getFrameBuffer()->setPixel(FrameBufferChannel::BEAUTY, {1, 1}, Rgb(4.f, 5.f, 6.f, 1.f));
    SharedPtr<IRenderSaver> saver = IRenderSaver::create(*core);
    Bitmap* bitmap = makeBitmap(2, 2);
    attachDummy(*bitmap, saver, false, 0);

    ASSERT_EQ(saveAs(*bitmap, file("render.vxr")), BMMRES_SUCCESS);
    // The image editor's reader, through the frame buffer, finds the render's own pixels, not the bitmap's.
    IFrameBuffer read;
    IStatistics statistics;
    ASSERT_TRUE(read.loadLayeredExr(folder.path("render.vxr"), statistics));
    EXPECT_EQ(read.getStoredPixel(FrameBufferChannel::BEAUTY, {1, 1}).g, 5.f);

    // The saver fails (an empty frame buffer), then is gone with its render core: both report 14.
    core->getFrameBuffer()->resize({0, 0});
    EXPECT_EQ(saveAs(*bitmap, file("empty.vxr")), BMMRES_ERRORTAKENCARE);
    // The test gives up its own reference, and the save that follows must fail, so the device may
    // not keep the saver alive.
    saver.reset();
    EXPECT_EQ(saveAs(*bitmap, file("gone.vxr")), BMMRES_ERRORTAKENCARE);
    // One entry for each failed save and none for the first, successful one.
    EXPECT_EQ(errorCodes(), (std::vector<int>{BMMRES_CANTSTORAGE, BMMRES_CANTSTORAGE}));
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "gone.vxr"));
}

TEST_F(VantorExrTest, AnOutputThatCannotBeWrittenIsReportedWithTheSaversReason) {
    // The core logs to the plug-in's logger, as a render's core does.
    const SharedPtr<IRenderingCore> core = Core::createInstance(
        makeShared<SimpleSettings>(), MaxEnvironment::instance()->getLogger(), u"Main1");
    core->getFrameBuffer()->resize({2, 2});
    const SharedPtr<IRenderSaver> saver = IRenderSaver::create(*core);
    Bitmap* bitmap = makeBitmap(2, 2);
    attachDummy(*bitmap, saver, false, 0);
    // A folder occupies the output name, and its child keeps it from being removed as an empty
    // folder.
    std::filesystem::create_directories(folder.root() / "in-the-way.vxr" / "child");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"in-the-way.vxr", std::strerror(EISDIR)},
        {"missing/render.vxr", std::strerror(ENOENT)},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(saveAs(*bitmap, file(name)), BMMRES_ERRORTAKENCARE);
        ASSERT_FALSE(TheManager->ioErrors().empty());
        // Errors pile up over the loop, so the last one belongs to the current case.
        EXPECT_THAT(String(TheManager->ioErrors().back().text).asUtf8(), HasSubstr(reason));
    }
}

// The saver double only notes the paths and answers true, so no image is written. One open output
// takes all three frames, unlike saveAs, which opens and closes for each call; frame 12 becomes
// seq0012.vxr.
TEST_F(VantorExrTest, NumberedSequenceGetsOneFilePerFrame) {
    const auto saver = makeShared<SaverDouble>();
    Bitmap* bitmap = makeBitmap(1, 1);
    attachDummy(*bitmap, saver, false, 0);
    BitmapInfo info(file("seq.vxr").c_str());
    ASSERT_EQ(bitmap->OpenOutput(&info), BMMRES_SUCCESS);
    for (const int frame : {0, 1, 12}) {
        EXPECT_EQ(bitmap->Write(&info, frame), BMMRES_SUCCESS);
    }
    bitmap->Close(&info);
    EXPECT_EQ(saver->paths, (std::vector<std::string>{folder.path("seq0000.vxr").nativeUtf8(),
                                                      folder.path("seq0001.vxr").nativeUtf8(),
                                                      folder.path("seq0012.vxr").nativeUtf8()}));
}

TEST_F(VantorExrTest, UnreadableAndOversizedFilesAreRefusedWithCode6) {
    folder.write("junk.vxr", "not an exr file");
    BMMRES status = BMMRES_SUCCESS;
    EXPECT_EQ(load(file("junk.vxr"), status), nullptr);

    // A real file whose header claims a data window of 2^20 x 2^20 pixels.
    ASSERT_EQ(saveAs(*makeBitmap(2, 2), file("huge.vxr")), BMMRES_SUCCESS);
    std::string bytes = folder.read("huge.vxr");
    // The length is given because the text contains zero bytes: 11 for the name and 6 for the
    // type, each with its terminator.
    const std::string attribute("dataWindow\0box2i\0", 17);
    const size_t at = bytes.find(attribute);
    ASSERT_NE(at, std::string::npos);
    // The maximum corner of an EXR window is inclusive, so 2^20 pixels end at 2^20 - 1.
    const int32_t box[4] = {0, 0, (1 << 20) - 1, (1 << 20) - 1};
    // Skips the four bytes of the attribute's size and overwrites its value, four 32-bit integers
    // in the order xMin, yMin, xMax, yMax. EXR stores them little-endian, so the host must be too.
    std::memcpy(bytes.data() + at + attribute.size() + 4, box, sizeof box);
    folder.write("huge.vxr", bytes);
    EXPECT_EQ(load(file("huge.vxr"), status), nullptr);

    EXPECT_EQ(errorCodes(), (std::vector<int>{BMMRES_INVALIDFORMAT, BMMRES_INVALIDFORMAT}));
}

TEST_F(VantorExrTest, DescribesItselfToThreeDsMax) {
    VantorExr exr;
    EXPECT_EQ(exr.ExtCount(), 1);
    // The index lies beyond the one extension and still gives it.
    EXPECT_EQ(std::wstring(exr.Ext(7)), L"vxr");
    EXPECT_EQ(std::wstring(exr.LongDesc()), L"Vantor EXR Image Format");
    EXPECT_EQ(std::wstring(exr.ShortDesc()), L"Vantor EXR Image Format");
    EXPECT_EQ(exr.Capability(), 0x40000006);
    // There are no options to store, so the size is 0 and the two calls below accept a null
    // buffer.
    EXPECT_EQ(exr.EvaluateConfigure(), 0u);
    EXPECT_TRUE(exr.LoadConfigure(nullptr, 0));
    EXPECT_TRUE(exr.SaveConfigure(nullptr));
}
