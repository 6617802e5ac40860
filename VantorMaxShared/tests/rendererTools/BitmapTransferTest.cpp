/*
 * Checks the copies between a 3ds Max bitmap and an image by writing a pattern with
 * copyImageToBitmap and reading it back with readBitmapToImage. Red and green of each pixel carry
 * its own coordinates, so a shifted or transposed copy shows up as a wrong value. Pixels are
 * compared exactly, which holds because the bitmaps store floats and the pattern consists of small
 * whole numbers. The serial round trip is proved against the source first and then serves as the
 * reference for the parallel one.
 */
#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

std::unique_ptr<Bitmap> newBitmap(const int width, const int height) {
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    // A float format keeps values above 1 as they are; the 1000 pixel wide pattern reaches a red
    // of 999.
    info.SetType(BMM_FLOAT_RGBA_32);
    return std::unique_ptr<Bitmap>(TheManager->Create(&info));
}

/// A pixel that tells its place: (x, y, x * y mod 7, 1).
Rgb patternAt(const i32 x, const i32 y) {
    return Rgb(f32(x), f32(y), f32((x * y) % 7), 1.f);
}

BitmapImpl<Rgb> patternImage(const i32 width, const i32 height) {
    BitmapImpl<Rgb> image(width, height);
    for (i32 y = 0; y < height; ++y) {
        for (i32 x = 0; x < width; ++x) {
            image(x, y) = patternAt(x, y);
        }
    }
    return image;
}

// The sizes are compared first, so that b is not indexed outside its own pixels. Two images of
// size 0 x 0 count as the same.
bool samePixels(const BitmapImpl<Rgb>& a, const BitmapImpl<Rgb>& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return false;
    }
    for (i32 y = 0; y < a.height(); ++y) {
        for (i32 x = 0; x < a.width(); ++x) {
            const Rgb& p = a(x, y);
            const Rgb& q = b(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

TEST(BitmapTransferTest, AnEmptyRectangleReadsTheWholeBitmapAndAPartStartsAtItsCorner) {
    const std::unique_ptr<Bitmap> bitmap = newBitmap(40, 30);
    ASSERT_NE(bitmap->Storage(), nullptr);
    copyImageToBitmap(patternImage(40, 30), *bitmap, 0);

    const BitmapImpl<Rgb> whole = readBitmapToImage(*bitmap, Bucket{0, 0, 0, 0}, 0);
    EXPECT_TRUE(samePixels(whole, patternImage(40, 30)));

    // The right and lower edges are exclusive: 30 - 10 = 20 columns and 25 - 20 = 5 rows, so the
    // last pixel (19, 4) comes from (29, 24).
    const BitmapImpl<Rgb> part = readBitmapToImage(*bitmap, Bucket{10, 20, 30, 25}, 0);
    ASSERT_EQ(part.width(), 20);
    ASSERT_EQ(part.height(), 5);
    EXPECT_EQ(part(0, 0).r, 10.f);
    EXPECT_EQ(part(0, 0).g, 20.f);
    EXPECT_EQ(part(19, 4).r, 29.f);
    EXPECT_EQ(part(19, 4).g, 24.f);
}

TEST(BitmapTransferTest, ABitmapWithoutStorageReadsAsAnEmptyImage) {
    // Built directly from the manager instead of through Create, the bitmap has no storage to
    // read.
    Bitmap bitmap(TheManager);
    ASSERT_EQ(bitmap.Storage(), nullptr);
    const BitmapImpl<Rgb> image = readBitmapToImage(bitmap, Bucket{}, BitmapTransferFlag::PARALLEL);
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
}

TEST(BitmapTransferTest, ParallelAndSerialCopiesGiveTheSamePixelsBothWays) {
    const BitmapImpl<Rgb> source = patternImage(1000, 600);
    const std::unique_ptr<Bitmap> serial = newBitmap(1000, 600);
    const std::unique_ptr<Bitmap> parallel = newBitmap(1000, 600);
    copyImageToBitmap(source, *serial, 0);
    copyImageToBitmap(source, *parallel, BitmapTransferFlag::PARALLEL);

    const BitmapImpl<Rgb> serialRead = readBitmapToImage(*serial, Bucket{}, 0);
    EXPECT_TRUE(samePixels(serialRead, source));
    EXPECT_TRUE(samePixels(readBitmapToImage(*parallel, Bucket{}, BitmapTransferFlag::PARALLEL), serialRead));
    EXPECT_TRUE(samePixels(readBitmapToImage(*parallel, Bucket{}, 0), serialRead));
    // A part that starts away from the origin, 994 pixels wide and 499 high, so the parallel read
    // has to apply the corner's offset in all of its pieces.
    EXPECT_TRUE(samePixels(readBitmapToImage(*serial, Bucket{3, 100, 997, 599}, BitmapTransferFlag::PARALLEL),
                           readBitmapToImage(*serial, Bucket{3, 100, 997, 599}, 0)));
}
