#pragma once

#include "tulmar/core/Types.h"
#include "tulmar/math/Flags.h"

namespace Tulmar::Vantor {

/// Options of the image functions (colour mapping, bloom and glare, sharpening, denoising). Callers pass them on
/// unchanged; the functions test the bits that concern them.
enum class ImageOperatorsFlag : u32 {
    /// Rows are processed on the high-priority scheduler's workers; the pixels are the same either way.
    MULTITHREADED = 0x1,
    /// The image editor's own bit: wait for inputs that are computed asynchronously.
    WAIT_FOR_ASYNC = 0x2,
    /// Colour mapping leaves out its curves step.
    SKIP_CURVES = 0x4,
    /// Colour mapping leaves out the display gamma, for colours that stay linear: floating-point files, and the
    /// curves' input.
    SKIP_DISPLAY_GAMMA = 0x8,
};

using ImageOperatorsFlags = Flags<ImageOperatorsFlag>;

} // namespace Tulmar::Vantor
