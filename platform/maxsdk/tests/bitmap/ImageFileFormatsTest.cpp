/*
 * Writes small images with OpenImageIO, loads them back through the shared bitmap manager and
 * compares the result with what was written. The fixture adds the image format descriptors to the
 * class directory before a test and takes them out afterwards, clearing the manager's records both
 * times because those outlive a single test. The first test walks a table of formats and checks
 * status, size, storage type, device name, alpha and pixels. The second loads an absent, a
 * non-image and a cut file and checks the error record that each one leaves.
 */
#include "BitmapTestFormat.h"

#include <maxsdk/BitmapManager.h>
#include <maxsdk/DllDir.h>
#include <maxsdk/ImageFileFormats.h>
#include <maxsdk/Interface.h>
#include <maxsdk/SceneText.h>

#include <OpenImageIO/imageio.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Bitmaps are released through DeleteThis, so a plain unique_ptr would use the wrong call.
// unique_ptr skips the deleter for a null pointer, so a failed load needs no special handling.
struct BitmapDeleter {
    void operator()(Bitmap* bm) const { bm->DeleteThis(); }
};
using BitmapPtr = std::unique_ptr<Bitmap, BitmapDeleter>;

/// Writes a width × height image of `channels` channels whose every pixel holds `pixel` (its first `channels`
/// values), in the format the name's extension says.
void writeImage(const std::string& path, const int width, const int height, const std::vector<float>& pixel,
                const OIIO::TypeDesc type) {
    // The channel count comes from the pixel itself: three values give an RGB file, one value a
    // grey one.
    const int channels = int(pixel.size());
    std::vector<float> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    }
    std::unique_ptr<OIIO::ImageOutput> out = OIIO::ImageOutput::create(path);
    // A failed ASSERT returns from this helper only; the calling test carries on to its load.
    ASSERT_TRUE(out) << path;
    OIIO::ImageSpec spec(width, height, channels, type);
    // With two or four channels the last one is alpha: index 1 for grey with alpha, index 3 for
    // RGBA.
    if (channels == 4 || channels == 2) {
        spec.alpha_channel = channels - 1;
    }
    // The values go into the file as given, not divided by their alpha.
    spec.attribute("oiio:UnassociatedAlpha", 1);
    ASSERT_TRUE(out->open(path, spec));
    // FLOAT describes the buffer handed in, not the file; OpenImageIO converts the values to the
    // type given in the spec.
    ASSERT_TRUE(out->write_image(OIIO::TypeDesc::FLOAT, pixels.data()));
    ASSERT_TRUE(out->close());
}

class ImageFileFormats : public ::testing::Test {
protected:
    ImageFileFormats() {
        for (ClassDesc* cd : MaxStandIn::imageFileFormatClasses()) {
            classes().addClass(cd);
        }
        // The tests look at the manager's list of errors, so records left by an earlier test must
        // not be counted.
        TheManager->resetRecords();
    }
    ~ImageFileFormats() override {
        for (ClassDesc* cd : MaxStandIn::imageFileFormatClasses()) {
            classes().removeClass(cd);
        }
        TheManager->resetRecords();
    }
    static ClassDirectory& classes() { return GetCOREInterface()->GetDllDir().ClassDir(); }

    // The error test searches for this exact string in the message, so the path has to keep the
    // same spelling there and in the load.
    std::string file(const std::string& name) const { return MaxStandIn::toUtf8(folder) + "/" + name; }

    /// The file loaded through the bitmap manager, with the load's status.
    BitmapPtr load(const std::string& path, BMMRES& status, BitmapInfo& info) const {
        // The caller owns info, so it can read the storage type and device name after the load.
        info.SetName(MaxStandIn::fromUtf8(path).c_str());
        return BitmapPtr(TheManager->Load(&info, &status));
    }

    // Initialised before the constructor body, once per fixture object, so each test writes to the
    // folder it was given.
    std::wstring folder = BitmapTest::testFolder();
};

TEST_F(ImageFileFormats, filesOfEachFormatLoadWithTheirPixels) {
    struct Case {
        const char* name;
        std::vector<float> pixel;
        OIIO::TypeDesc type;
        // Expected storage type: the 8-bit and 16-bit integer files arrive as BMM_TRUE_64, the
        // half and float ones as BMM_FLOAT_RGBA_32.
        int storage;
        const wchar_t* device;
        // When false, the pixels are still expected to read back with an alpha of 1.
        bool alpha;
        /// How far a read value may be from the written one (8-bit steps, a lossy format).
        float tolerance;
    };
    // The values 0.8, 0.2 and 0.4 fall on whole 8-bit steps (204, 51 and 102). The EXR values are
    // exact in half float, which is why a tolerance of zero can hold there, and 4.5 would expose
    // clamping to 1.
    const Case cases[] = {
        {"colour.png", {0.8f, 0.2f, 0.4f}, OIIO::TypeDesc::UINT8, BMM_TRUE_64, L"PNG Image File", false, 0.5f / 255.f},
        {"alpha.png", {0.2f, 0.6f, 1.f, 0.4f}, OIIO::TypeDesc::UINT8, BMM_TRUE_64, L"PNG Image File", true,
         0.5f / 255.f},
        {"grey.png", {0.6f}, OIIO::TypeDesc::UINT16, BMM_TRUE_64, L"PNG Image File", false, 0.5f / 65535.f},
        {"colour.jpg", {0.8f, 0.2f, 0.4f}, OIIO::TypeDesc::UINT8, BMM_TRUE_64, L"JPEG File", false, 3.f / 255.f},
        {"colour.JPEG", {0.1f, 0.5f, 0.9f}, OIIO::TypeDesc::UINT8, BMM_TRUE_64, L"JPEG File", false, 3.f / 255.f},
        {"bright.exr", {4.5f, 0.25f, 0.125f, 0.5f}, OIIO::TypeDesc::HALF, BMM_FLOAT_RGBA_32, L"OpenEXR Image File",
         true, 0.f},
        {"bright.hdr", {4.f, 0.5f, 0.25f}, OIIO::TypeDesc::FLOAT, BMM_FLOAT_RGBA_32,
         L"Radiance Image File (HDRI)", false, 0.02f},
        {"colour.tga", {0.8f, 0.2f, 0.4f}, OIIO::TypeDesc::UINT8, BMM_TRUE_64, L"Targa Image File", false,
         0.5f / 255.f},
        {"colour.tif", {0.8f, 0.2f, 0.4f}, OIIO::TypeDesc::UINT16, BMM_TRUE_64, L"TIF Image File", false,
         0.5f / 65535.f},
        {"colour.bmp", {0.8f, 0.2f, 0.4f}, OIIO::TypeDesc::UINT8, BMM_TRUE_64, L"BMP Image File", false,
         0.5f / 255.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeImage(file(c.name), 3, 2, c.pixel, c.type);
        // Starts as an error, so a load that leaves the status untouched fails the check below.
        BMMRES status = BMMRES_INTERNALERROR;
        BitmapInfo info;
        const BitmapPtr bm = load(file(c.name), status, info);
        ASSERT_TRUE(bm);
        EXPECT_EQ(status, BMMRES_SUCCESS);
        EXPECT_EQ(bm->Width(), 3);
        EXPECT_EQ(bm->Height(), 2);
        EXPECT_EQ(info.Type(), c.storage);
        EXPECT_STREQ(info.Device(), c.device);
        EXPECT_EQ(bm->HasAlpha(), c.alpha);
        // A grey value is expected in all three colours: 0.6 reads back as 0.6, 0.6, 0.6 with
        // alpha 1.
        const bool grey = c.pixel.size() == 1;
        const float expected[4] = {c.pixel[0], grey ? c.pixel[0] : c.pixel[1], grey ? c.pixel[0] : c.pixel[2],
                                   c.alpha ? c.pixel.back() : 1.f};
        // Walks the 3 × 2 image row by row: p = 4 gives column 1, row 1.
        for (int p = 0; p < 6; ++p) {
            BMM_Color_fl got;
            ASSERT_TRUE(bm->GetPixels(p % 3, p / 3, 1, &got));
            EXPECT_NEAR(got.r, expected[0], c.tolerance);
            EXPECT_NEAR(got.g, expected[1], c.tolerance);
            EXPECT_NEAR(got.b, expected[2], c.tolerance);
            EXPECT_NEAR(got.a, expected[3], c.tolerance);
        }
    }
    EXPECT_TRUE(TheManager->ioErrors().empty());
}

TEST_F(ImageFileFormats, missingAndDamagedFilesAreReportedNamingTheFile) {
    // Large enough that its header is whole when its pixel data is cut.
    writeImage(file("whole.exr"), 256, 256, {0.5f, 0.25f, 0.125f}, OIIO::TypeDesc::FLOAT);
    std::ifstream whole(file("whole.exr"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before it is loaded.
    std::ofstream(file("cut.exr"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(file("text.png"), std::ios::binary) << "this is no image";
    struct Case {
        const char* name;
        // A fragment of the expected message, which tells the three kinds of failure apart.
        const char* says;
    };
    const Case cases[] = {
        {"absent.png", "was not found"},
        {"text.png", "cannot be read"},
        {"cut.exr", "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = TheManager->ioErrors().size();
        // Starts as success, the reverse of the test above, so the load itself has to report the
        // failure.
        BMMRES status = BMMRES_SUCCESS;
        BitmapInfo info;
        EXPECT_FALSE(load(file(c.name), status, info));
        EXPECT_NE(status, BMMRES_SUCCESS);
        // Exactly one new record per failed load; the assertion also guards the call to back()
        // below.
        ASSERT_EQ(TheManager->ioErrors().size(), before + 1);
        const std::string text = MaxStandIn::toUtf8(TheManager->ioErrors().back().text);
        EXPECT_NE(text.find(file(c.name)), std::string::npos) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
}

} // namespace
