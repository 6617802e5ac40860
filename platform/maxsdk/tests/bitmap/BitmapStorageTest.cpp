/*
 * Checks what bitmap storage keeps for each pixel type, which sizes and runs it accepts, and how
 * it decodes pixels to linear light. Pixels go in through PutPixels and come back through
 * GetPixels or GetLinearPixels, with the bitmap choosing its storage from the type in the
 * BitmapInfo. Bitmaps are local to their tests; only the gamma manager is shared, and the fixture
 * that changes it restores the defaults.
 */
#include <maxsdk/BitmapManager.h>
#include <maxsdk/Gamma.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct BitmapDeleter {
    void operator()(Bitmap* bm) const { bm->DeleteThis(); }
};
using BitmapPtr = std::unique_ptr<Bitmap, BitmapDeleter>;

// A refused Create gives an empty pointer, which callers can test directly; unique_ptr does not
// call its deleter on null.
BitmapPtr makeBitmap(const int type, const int width, const int height) {
    BitmapInfo bi;
    bi.SetType(type);
    bi.SetWidth(width);
    bi.SetHeight(height);
    return BitmapPtr(TheManager->Create(&bi));
}

struct StoredCase {
    int type;
    BMM_Color_fl in;
    BMM_Color_fl expected;
    bool hasAlpha;
};

class StoredValues : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredValues, keepWhatThePixelTypeHolds) {
    const StoredCase& c = GetParam();
    // Two pixels wide, with the second one used, so the offset within the row is tested along with
    // the conversion.
    const BitmapPtr bm = makeBitmap(c.type, 2, 1);
    ASSERT_TRUE(bm);
    ASSERT_EQ(bm->PutPixels(1, 0, 1, &c.in), 1);
    BMM_Color_fl out;
    ASSERT_EQ(bm->GetPixels(1, 0, 1, &out), 1);
    // The tolerance is well below one 16-bit step, about 1.5e-5, so a value rounded to the wrong
    // step fails.
    EXPECT_NEAR(out.r, c.expected.r, 1e-6f);
    EXPECT_NEAR(out.g, c.expected.g, 1e-6f);
    EXPECT_NEAR(out.b, c.expected.b, 1e-6f);
    EXPECT_NEAR(out.a, c.expected.a, 1e-6f);
    EXPECT_EQ(bm->HasAlpha(), c.hasAlpha);
}

// Halves round up: 0.3 * 255 = 76.5 is stored as 77, and 0.5 * 65535 = 32767.5 as 32768. The gray
// of pure red is 1/3, which is exactly 85/255.
INSTANTIATE_TEST_SUITE_P(
    PixelTypes, StoredValues,
    ::testing::Values(
        // 8 bits: 0.3 becomes 77/255; out-of-range values clamp.
        StoredCase{BMM_TRUE_32, {0.3f, 1.5f, -0.2f, 0.5f}, {77.f / 255.f, 1.f, 0.f, 128.f / 255.f}, true},
        StoredCase{BMM_TRUE_64, {0.3f, 1.5f, -0.2f, 0.5f}, {19661.f / 65535.f, 1.f, 0.f, 32768.f / 65535.f}, true},
        // Floats keep values outside [0, 1].
        StoredCase{BMM_FLOAT_RGBA_32, {0.3f, 1.5f, -0.2f, 0.5f}, {0.3f, 1.5f, -0.2f, 0.5f}, true},
        // Without an alpha channel, alpha reads as opaque.
        StoredCase{BMM_TRUE_24, {0.f, 0.f, 1.f, 0.25f}, {0.f, 0.f, 1.f, 1.f}, false},
        StoredCase{BMM_FLOAT_RGB_32, {2.f, 0.f, 1.f, 0.25f}, {2.f, 0.f, 1.f, 1.f}, false},
        // Gray keeps the average of the colour channels.
        StoredCase{BMM_FLOAT_GRAY_32, {0.3f, 0.6f, 0.9f, 0.f}, {0.6f, 0.6f, 0.6f, 1.f}, false},
        StoredCase{BMM_GRAY_8, {1.f, 0.f, 0.f, 0.f}, {85.f / 255.f, 85.f / 255.f, 85.f / 255.f, 1.f}, false}));

TEST(BitmapStorage, unknownTypeGivesNoStorageAndNoBitmap) {
    EXPECT_EQ(BMMCreateStorage(TheManager, 99), nullptr);
    EXPECT_FALSE(makeBitmap(99, 4, 4));
}

TEST(BitmapStorage, negativeSizeIsRefusedAndEmptySizeAllocatesNothing) {
    EXPECT_FALSE(makeBitmap(BMM_TRUE_64, -1, 4));
    // Zero by zero is a valid image, unlike a negative size: the bitmap exists but has no pixel to
    // read.
    const BitmapPtr empty = makeBitmap(BMM_FLOAT_RGBA_32, 0, 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Width(), 0);
    BMM_Color_fl pixel;
    EXPECT_EQ(empty->GetPixels(0, 0, 1, &pixel), 0);
}

TEST(BitmapStorage, aBitmapLargerThanTheMachineCanHoldIsRefusedBeforeAnythingIsReserved) {
    // 65535 x 65535 floating-point pixels are 68.7 GB.
    EXPECT_FALSE(makeBitmap(BMM_FLOAT_RGBA_32, 65535, 65535));
    // An ordinary image of the same type, about 4.9 MB, must still pass the size check.
    EXPECT_TRUE(makeBitmap(BMM_FLOAT_RGBA_32, 640, 480));
}

TEST(BitmapStorage, sixteenBitWordsRoundTrip) {
    const BitmapPtr bm = makeBitmap(BMM_TRUE_64, 3, 1);
    // Words written to a 16-bit image must return exactly, including the smallest step and the
    // highest value.
    const BMM_Color_64 in{1, 30000, 65535, 12345};
    ASSERT_EQ(bm->PutPixels(2, 0, 1, &in), 1);
    BMM_Color_64 out;
    ASSERT_EQ(bm->GetPixels(2, 0, 1, &out), 1);
    EXPECT_EQ(out, in);
}

struct RunCase {
    int x, y, n;
    int result;
};

class PixelRuns : public ::testing::TestWithParam<RunCase> {};

// A 4 x 3 image: a run may continue onto the next rows but not past the last pixel.
TEST_P(PixelRuns, touchOnlyRunsInsideTheImage) {
    const RunCase& c = GetParam();
    const BitmapPtr bm = makeBitmap(BMM_FLOAT_RGBA_32, 4, 3);
    // Holds at least one pixel, because a count of -1 cast to size_t would ask for an enormous
    // vector.
    const std::vector<BMM_Color_fl> in(size_t(std::max(c.n, 1)), BMM_Color_fl{1.f, 1.f, 1.f, 1.f});
    EXPECT_EQ(bm->PutPixels(c.x, c.y, c.n, in.data()), c.result);
    std::vector<BMM_Color_fl> all(12);
    ASSERT_EQ(bm->GetPixels(0, 0, 12, all.data()), 1);
    // Counts the pixels that took the value 1. A refused run must leave the image untouched, not
    // write the part that would have fitted.
    int written = 0;
    for (const BMM_Color_fl& p : all) {
        written += p.r == 1.f ? 1 : 0;
    }
    EXPECT_EQ(written, c.result ? c.n : 0);
}

// {3, 0, 2} crosses from the end of row 0 into row 1, and {2, 2, 2} ends on the last pixel while
// {2, 2, 3} goes one past it. {4, 0, 1} is refused although counting on would reach row 1: the
// start itself must lie inside its row.
INSTANTIATE_TEST_SUITE_P(Bounds, PixelRuns,
                         ::testing::Values(RunCase{0, 0, 4, 1}, RunCase{3, 0, 2, 1}, RunCase{2, 2, 2, 1},
                                           RunCase{2, 2, 3, 0}, RunCase{4, 0, 1, 0}, RunCase{0, 3, 1, 0},
                                           RunCase{-1, 0, 1, 0}, RunCase{0, -1, 1, 0}, RunCase{0, 0, -1, 0},
                                           RunCase{0, 0, 13, 0}));

TEST(BitmapStorage, bitmapWithoutStorageAnswersNothing) {
    // NewBitmap, unlike Create, attaches no storage, so the size is zero and every transfer is
    // refused.
    Bitmap* bm = TheManager->NewBitmap();
    BMM_Color_fl pixel;
    EXPECT_EQ(bm->Width(), 0);
    EXPECT_EQ(bm->PutPixels(0, 0, 1, &pixel), 0);
    EXPECT_EQ(bm->GetPixels(0, 0, 1, &pixel), 0);
    EXPECT_FALSE(bm->SetStorage(nullptr));
    bm->DeleteThis();
}

TEST(BitmapStorage, rowsWrittenFromSeveralThreadsAtOnceAllArrive) {
    constexpr int width = 64;
    constexpr int height = 32;
    const BitmapPtr bm = makeBitmap(BMM_FLOAT_RGBA_32, width, height);
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            std::vector<BMM_Color_fl> row(width);
            // Each worker takes every fourth row, so no row is shared, but neighbouring rows are
            // written at the same time.
            for (int y = w; y < height; y += 4) {
                for (int x = 0; x < width; ++x) {
                    row[size_t(x)] = BMM_Color_fl{float(x), float(y), 0.f, 1.f};
                }
                bm->PutPixels(0, y, width, row.data());
            }
        });
    }
    // The workers use the bitmap by reference, so all must finish before it is read or destroyed.
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::vector<BMM_Color_fl> row(width);
    for (int y = 0; y < height; ++y) {
        ASSERT_EQ(bm->GetPixels(0, y, width, row.data()), 1);
        for (int x = 0; x < width; ++x) {
            // The values encode the position, so a lost or misplaced row is noticed.
            ASSERT_EQ(row[size_t(x)].r, float(x));
            ASSERT_EQ(row[size_t(x)].g, float(y));
        }
    }
}

class LinearPixels : public ::testing::Test {
protected:
    void TearDown() override { gammaMgr.ResetDefaults(); }
};

TEST_F(LinearPixels, integerImagesAreDecodedWithTheEffectiveGamma) {
    gammaMgr.fileInGamma = 2.0f;
    const BitmapPtr bm = makeBitmap(BMM_TRUE_64, 1, 1);
    const BMM_Color_fl in{0.5f, 0.25f, 1.f, 0.5f};
    bm->PutPixels(0, 0, 1, &in);
    BMM_Color_fl out;
    ASSERT_EQ(bm->GetLinearPixels(0, 0, 1, &out), 1);
    // Decoding raises the colour to the gamma: 0.5 squared is 0.25, and 0.25 squared is 0.0625.
    // The tolerance leaves room for 16-bit rounding.
    EXPECT_NEAR(out.r, 0.25f, 1e-4f);
    EXPECT_NEAR(out.g, 0.0625f, 1e-4f);
    EXPECT_NEAR(out.b, 1.f, 1e-4f);
    // Alpha is not a colour: it stays.
    EXPECT_NEAR(out.a, 0.5f, 1e-4f);

    // The gamma is looked up at each read and not fixed when the bitmap is made, so the same pixel
    // now comes back undecoded.
    gammaMgr.enable = FALSE;
    ASSERT_EQ(bm->GetLinearPixels(0, 0, 1, &out), 1);
    EXPECT_NEAR(out.r, 0.5f, 1e-4f);
}

TEST_F(LinearPixels, floatImagesAreAlreadyLinear) {
    gammaMgr.fileInGamma = 2.0f;
    const BitmapPtr bm = makeBitmap(BMM_FLOAT_RGBA_32, 1, 1);
    const BMM_Color_fl in{0.5f, 3.f, 0.f, 1.f};
    bm->PutPixels(0, 0, 1, &in);
    BMM_Color_fl out;
    ASSERT_EQ(bm->GetLinearPixels(0, 0, 1, &out), 1);
    // Decoding would have turned 0.5 into 0.25 and 3 into 9.
    EXPECT_EQ(out, in);
}

} // namespace
