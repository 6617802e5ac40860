#pragma once

#include "tulmar/io/Bitmap.h"
#include "tulmar/math/Rgb.h"
#include "vantor/post/ImageOperatorsFlag.h"

namespace Tulmar::Vantor::Detail {

/// The widest kernel reach `gaussianKernel` gives, whatever sigma it is asked for.
inline constexpr i32 MAX_KERNEL_RADIUS = 1 << 14;

/// The normalised Gaussian weights for the offsets -r..r, r = ceil(3 sigma) up to MAX_KERNEL_RADIUS; a sigma of 0
/// or less, or NaN, gives {1}.
Stack<f32> gaussianKernel(f32 sigma);

/// Convolves every row, then every column of `image` with `kernel` (odd length, centred). Outside the image the
/// edge pixel repeats when `clampEdges` is set, else black is read, so that light leaving the image is lost.
/// Defined for Rgb (all four lanes) and CompressedRgb.
template <typename T>
void separableBlur(ImageOperatorsFlags flags, BitmapImpl<T>& image, const Stack<f32>& kernel, bool clampEdges);

} // namespace Tulmar::Vantor::Detail
