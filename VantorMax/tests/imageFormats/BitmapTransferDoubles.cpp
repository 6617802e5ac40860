// Doubles of the renderer-side bitmap transfers, which are not part of the library yet: plain row loops.

#include "VantorMax/core/RendererServices.h"

namespace Tulmar::Vantor {

void copyImageToBitmap(const BitmapImpl<Rgb>& image, Bitmap& bitmap, i32) {
    for (i32 y = 0; y < image.height(); ++y) {
        for (i32 x = 0; x < image.width(); ++x) {
            const Rgb& p = image(x, y);
            const BMM_Color_fl value{p.r, p.g, p.b, p.a};
            bitmap.PutPixels(x, y, 1, &value);
        }
    }
}

BitmapImpl<Rgb> readBitmapToImage(const Bitmap& bitmap, const Bucket&, i32) {
    BitmapImpl<Rgb> image(bitmap.Width(), bitmap.Height());
    for (i32 y = 0; y < image.height(); ++y) {
        for (i32 x = 0; x < image.width(); ++x) {
            BMM_Color_fl value;
            bitmap.GetPixels(x, y, 1, &value);
            image(x, y) = Rgb(value.r, value.g, value.b, value.a);
        }
    }
    return image;
}

} // namespace Tulmar::Vantor
