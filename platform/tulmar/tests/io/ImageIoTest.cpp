/*
 * Tests saving and loading images through a temporary folder, together with the bitmaps, pixel
 * iterators and file name rules they rest on. Saving draws its pixels from an IImageIterator, and
 * the format comes from the file name unless one is passed. Loading returns separate colour and
 * alpha arrays in column-major order, whereas BitmapImpl is row-major, so comparisons must convert
 * the index. Failures raise an Exception whose text is checked, and a failed save must leave the
 * folder as it was.
 */
#include "tulmar/io/ImageIo.h"

#include "TempFolder.h"
#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>

using namespace Tulmar;
using Io::Path;

namespace {

/// A non-square test image of smooth gradients (which JPEG keeps well) whose values are exact in 8 bits
/// (multiples of 1/255), so the lossless 8-bit format can be compared exactly.
BitmapImpl<Rgb> testBitmap(const i32 width, const i32 height) {
    BitmapImpl<Rgb> bitmap(width, height);
    for (i32 y = 0; y < height; ++y) {
        for (i32 x = 0; x < width; ++x) {
            // Each channel varies differently, so swapped channels or axes show: pixel (2, 1)
            // holds 6, 5, 103 and 2, each over 255. At 17 by 9 the colour channels peak at 48, 40
            // and 124, so the remainder never wraps and the gradients stay smooth.
            bitmap(x, y) = Rgb(f32((x * 3) % 256) / 255.f, f32((y * 5) % 256) / 255.f, f32((x + y + 100) % 256) / 255.f,
                               f32((x * y) % 256) / 255.f);
        }
    }
    return bitmap;
}

// Fails at row 40 of 64, after 40 rows that can be read, so that a save can already be under way
// when the source gives up.
class ThrowingIterator : public IImageIterator {
public:
    Pixel getResolution() const override { return {8, 64}; }
    RgbAlpha getPixel(const i32, const i32 y) const override {
        if (y == 40) {
            throw Exception(u"pixel source failed");
        }
        return {};
    }
    bool hasAlpha() const override { return false; }
};

// Claims any resolution without holding pixels, which lets a test ask for an empty or an enormous
// image at no cost in memory.
class SizeIterator : public IImageIterator {
public:
    explicit SizeIterator(const Pixel size)
        : mSize(size) {}
    Pixel getResolution() const override { return mSize; }
    RgbAlpha getPixel(i32, i32) const override { return {}; }
    bool hasAlpha() const override { return false; }

private:
    Pixel mSize;
};

// Turns the outcome into text that can be searched. The fallback contains none of the fragments
// the tests look for, so an action that unexpectedly succeeds fails its check. Exceptions of other
// types pass through.
String exceptionText(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.message();
    }
    return u"<no exception>";
}

} // namespace

TEST(BitmapImpl, IsRowMajorAndAligned) {
    BitmapImpl<f32> bitmap(3, 2, 0.5f);
    bitmap(2, 1) = 7.f;
    // Row-major means y times width plus x: pixel (2, 1) of a bitmap 3 wide is element 5.
    EXPECT_EQ(bitmap.pixels()[1 * 3 + 2], 7.f);
    EXPECT_EQ(bitmap.size(), (Pixel{3, 2}));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bitmap.data()) % 16, 0u);
    const BitmapImpl<Rgb> colour(5, 3);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(colour.data()) % 16, 0u);
}

TEST(ImageIterators, GiveAlphaFromTheRightPlace) {
    BitmapImpl<Rgb> colour(2, 1);
    colour(1, 0) = Rgb(0.1f, 0.2f, 0.3f, 0.4f);
    BitmapImpl<f32> alpha(2, 1, 0.25f);

    // The colour bitmap carries 0.4 as its own alpha, but this iterator ignores it: it reports 1
    // without a separate alpha bitmap and 0.25 with one. Only RgbaImageIterator takes the 0.4.
    const RgbImageIterator<0> opaque(colour);
    EXPECT_FALSE(opaque.hasAlpha());
    EXPECT_EQ(opaque.getPixel(1, 0).alpha, 1.f);
    const RgbImageIterator<0> withAlpha(colour, &alpha);
    EXPECT_TRUE(withAlpha.hasAlpha());
    EXPECT_EQ(withAlpha.getPixel(1, 0).alpha, 0.25f);
    const RgbaImageIterator<0> rgba(colour);
    EXPECT_TRUE(rgba.hasAlpha());
    EXPECT_EQ(rgba.getPixel(1, 0).alpha, 0.4f);
    EXPECT_EQ(rgba.getPixel(1, 0).color, colour(1, 0));

    const BitmapImpl<f32> wrongSize(1, 1);
    // The sizes are compared on construction, before a pixel outside the smaller bitmap could be
    // asked for.
    EXPECT_THROW(RgbImageIterator<0>(colour, &wrongSize), StopException);
}

TEST(ImageIo, EightBitRule) {
    const struct {
        f32 value;
        int eightBit;
    } cases[] = {
        {0.f, 0},
        {-1.f, 0},
        {1.f, 255},
        {7.f, 255},
        {0.5f, 128},
        {0.498f, 127},
        {1.f / 255.f, 1},
        {std::numeric_limits<f32>::quiet_NaN(), 0},
        {std::numeric_limits<f32>::infinity(), 255},
    };
    // Values are limited to 0..1 and rounded to the nearest step: 0.5 gives 127.5 and so 128,
    // 0.498 gives 126.99 and so 127, where cutting off would give 126. NaN needs its own answer,
    // since converting it to an integer is undefined in C++.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(int(toEightBit(c.value)), c.eightBit);
    }
}

TEST(ImageIo, FormatsFromFileNames) {
    const struct {
        const char16_t* name;
        Optional<ImageFormat> format;
        bool vantorExr;
    } cases[] = {
        {u"a.exr", ImageFormat::EXR, false},
        {u"a.VXR", ImageFormat::EXR, true},
        {u"a.vexr", ImageFormat::EXR, true},
        {u"a.vex", ImageFormat::EXR, true},
        {u"a.jpeg", ImageFormat::JPG, false},
        {u"a.JPG", ImageFormat::JPG, false},
        {u"a.png", ImageFormat::PNG, false},
        {u"a.tif", ImageFormat::TIFF, false},
        {u"a.xyz", NONE, false},
        {u"vxr", NONE, false},
        {u"dir.png/", NONE, false},
    };
    // Letter case does not matter. A name without a dot has no extension, so "vxr" gives no
    // format, and neither does a path ending in a slash. The three Vantor extensions share the EXR
    // format, and only the second function tells them from plain .exr.
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.name));
        EXPECT_EQ(getImageFormatFromFileName(Path(c.name)), c.format);
        EXPECT_EQ(isVantorExrFileName(Path(c.name)), c.vantorExr);
    }
}

TEST(ImageIo, DialogFiltersListTheSupportedFormats) {
    const Stack<Io::FileFilter> plain = getImageFormatsFileDialogFilter(IMAGE_FORMAT_SAVE, 0);
    ASSERT_EQ(plain.size(), 3);
    EXPECT_EQ(plain[0].extensions, (Stack<String>{u"png"}));
    EXPECT_EQ(plain[2].extensions, (Stack<String>{u"exr"}));

    const Stack<Io::FileFilter> full = getImageFormatsFileDialogFilter(IMAGE_FORMAT_SAVE, 9);
    // Two more filters than with 0: the first joins the extensions into one pattern, and the
    // second is the Vantor one.
    ASSERT_EQ(full.size(), 5);
    EXPECT_EQ(full[0].pattern(), String(u"*.vxr;*.vex;*.vexr;*.png;*.jpg;*.jpeg;*.exr"));
    EXPECT_EQ(full[1], getVantorExrFileDialogFilter()[0]);
    EXPECT_EQ(Io::FileFilter::LUT_FILES.pattern(), String(u"*.cube;*.3dl"));
    EXPECT_EQ(Io::FileFilter::ANY.pattern(), String(u"*"));
}

using ImageFiles = TempFolderTest;

TEST_F(ImageFiles, RoundTripsEveryFormat) {
    const struct {
        const char16_t* name;
        bool alpha;
        f32 tolerance;
    } cases[] = {
        {u"plain.exr", false, 0.f},
        {u"alpha.exr", true, 0.f},
        {u"plain.png", false, 0.f},
        {u"alpha.png", true, 0.f},
        {u"parallel.png", true, 0.f},
        {u"photo.jpg", false, 6.f / 255.f}, // lossy: within a few 8-bit steps on smooth gradients
    };
    // Unequal sides reveal a swap of width and height. The 153 alpha values below stay under 256,
    // so each pixel gets its own.
    const BitmapImpl<Rgb> bitmap = testBitmap(17, 9);
    BitmapImpl<f32> alpha(17, 9);
    for (i32 i = 0; i < alpha.pixels().size(); ++i) {
        alpha.pixels()[i] = f32(i % 256) / 255.f;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.name));
        const Path path = at(c.name);
        // Without the alpha bitmap the image counts as opaque, so 1 must be read back even though
        // the test bitmap has other values in its fourth channel.
        const RgbImageIterator<0> iterator(bitmap, c.alpha ? &alpha : nullptr);
        ASSERT_NO_THROW(saveImage(path, iterator, String(c.name).startsWith(u"parallel")));
        const LoadedImage loaded = loadImage(path);
        ASSERT_EQ(loaded.width, 17);
        ASSERT_EQ(loaded.height, 9);
        f32 worst = 0.f;
        for (i32 x = 0; x < 17; ++x) {
            for (i32 y = 0; y < 9; ++y) {
                // Element x times height plus y: pixel (1, 0) is element 9 here but element 1 in
                // the bitmap.
                const Rgb& got = loaded.colour[x * 9 + y]; // column-major
                const Rgb& want = bitmap(x, y);
                worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
                EXPECT_EQ(loaded.alpha[x * 9 + y], c.alpha ? alpha(x, y) : 1.f);
            }
        }
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST_F(ImageFiles, ExrKeepsFloatValuesBeyondEightBits) {
    BitmapImpl<Rgb> bitmap(2, 1);
    // Negative and large values would be lost by limiting to 0..1, and 0.123456789 would lose
    // digits as a half float, so exact equality needs full 32-bit floats in the file. With a
    // height of 1 the loaded index is simply x.
    bitmap(0, 0) = Rgb(12.5f, -0.25f, 1e-6f);
    bitmap(1, 0) = Rgb(0.123456789f, 65504.f, 3.f);
    saveImage(at(u"hdr.exr"), RgbImageIterator<0>(bitmap), false, ImageFormat::EXR, {0, false});
    const LoadedImage loaded = loadImage(at(u"hdr.exr"), ImageFormat::EXR);
    EXPECT_EQ(loaded.colour[0], Rgb(12.5f, -0.25f, 1e-6f));
    EXPECT_EQ(loaded.colour[1], Rgb(0.123456789f, 65504.f, 3.f));
}

TEST_F(ImageFiles, JpegQualitySettingChangesTheFile) {
    const BitmapImpl<Rgb> bitmap = testBitmap(64, 64);
    // Both files hold the same pixels, so only the first option, 10 against 100, can account for
    // the difference in size.
    saveImage(at(u"low.jpg"), RgbImageIterator<0>(bitmap), false, NONE, {10, true});
    saveImage(at(u"high.jpg"), RgbImageIterator<0>(bitmap), false, NONE, {100, true});
    EXPECT_LT(*Io::fileSize(at(u"low.jpg")), *Io::fileSize(at(u"high.jpg")));
}

TEST_F(ImageFiles, DamagedFilesAreRefused) {
    const BitmapImpl<Rgb> bitmap = testBitmap(40, 30);
    for (const char16_t* name : {u"good.exr", u"good.png", u"good.jpg"}) {
        saveImage(at(name), RgbImageIterator<0>(bitmap), false);
    }
    const struct {
        const char16_t* source;
        const char16_t* damaged;
        i64 keep; // bytes kept of the good file; -1: replaced by garbage
    } cases[] = {
        {u"good.exr", u"truncated.exr", 300}, {u"good.exr", u"header.exr", 20},  {u"good.exr", u"garbage.exr", -1},
        {u"good.png", u"truncated.png", 100}, {u"good.png", u"garbage.png", -1}, {u"good.jpg", u"truncated.jpg", 400},
        {u"good.jpg", u"garbage.jpg", -1},    {u"good.png", u"empty.png", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.damaged));
        const std::string good = readBytes(at(c.source));
        // A negative count writes 500 identical bytes, and 0 writes an empty file. Since substr
        // stops at the end of the data, a count must stay below the size of the good file, or the
        // copy would not be damaged at all.
        writeBytes(at(c.damaged), c.keep < 0 ? std::string(500, '\x5A') : good.substr(0, size_t(c.keep)));
        const String message = exceptionText([&] { loadImage(at(c.damaged)); });
        EXPECT_TRUE(message.startsWith(u"Cannot load the image")) << message;
        EXPECT_TRUE(message.contains(c.damaged)) << message;
    }
}

TEST_F(ImageFiles, SaveFailuresAreReportedAndLeaveNoFile) {
    const BitmapImpl<Rgb> bitmap = testBitmap(4, 4);
    const RgbImageIterator<0> iterator(bitmap);
    EXPECT_TRUE(exceptionText([&] { saveImage(at(u"missing/out.png"), iterator, false); }).contains(u"out.png"));
    EXPECT_TRUE(exceptionText([&] { saveImage(at(u"out.bmp"), iterator, false); }).contains(u"BMP"));
    EXPECT_TRUE(exceptionText([&] { saveImage(at(u"out"), iterator, false); }).contains(u"extension"));
    EXPECT_TRUE(exceptionText([&] { loadImage(at(u"missing.exr")); }).contains(u"missing.exr"));

    const String empty = exceptionText([&] { saveImage(at(u"empty.png"), SizeIterator({0, 5}), false); });
    EXPECT_TRUE(empty.contains(u"no pixels")) << empty;
    // The sides multiply to 2^40 pixels, which would wrap to 0 in 32 bits, so the check has to
    // work with a wider product or with the sides themselves.
    const String huge = exceptionText([&] { saveImage(at(u"huge.exr"), SizeIterator({1 << 20, 1 << 20}), false); });
    EXPECT_TRUE(huge.contains(u"too large")) << huge;

    // With parallel saving, too, the iterator's exception must reach the caller with its text
    // intact.
    for (const bool parallel : {false, true}) {
        const String failed = exceptionText([&] { saveImage(at(u"throws.png"), ThrowingIterator(), parallel); });
        EXPECT_TRUE(failed.contains(u"pixel source failed")) << failed;
    }
    // Covers every failed save above at once, including those that broke off partway through the
    // pixels.
    EXPECT_TRUE(Io::getFiles(folder()).empty());
}

TEST_F(ImageFiles, FailedSaveKeepsThePreviousImage) {
    const BitmapImpl<Rgb> bitmap = testBitmap(4, 4);
    saveImage(at(u"keep.png"), RgbImageIterator<0>(bitmap), false);
    const std::string before = readBytes(at(u"keep.png"));
    // The old file must survive byte for byte, so it cannot be opened for overwriting before all
    // pixels have been obtained.
    EXPECT_THROW(saveImage(at(u"keep.png"), ThrowingIterator(), false), Exception);
    EXPECT_EQ(readBytes(at(u"keep.png")), before);
}
