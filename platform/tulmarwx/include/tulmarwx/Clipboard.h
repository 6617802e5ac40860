#pragma once

#include "tulmar/core/Types.h"
#include "tulmar/io/Bitmap.h"
#include "tulmar/math/Rgb.h"

namespace Tulmar::Wx {

/// Flags of `setClipboardData`.
enum ClipboardFlags : i32 {
    /// The rows arrive bottom-up, as callers prepare them for a Windows device-independent bitmap. The X11 clipboard
    /// takes images top-down, so the rows are turned back and the pasted image is upright.
    CLIPBOARD_BOTTOM_UP = 2,
};

/// Puts the image on the system clipboard as a bitmap (display values in 0..1). False when the clipboard cannot be
/// opened or does not take the data, and for an empty image.
bool setClipboardData(const BitmapImpl<Rgb>& image, i32 flags);

namespace Detail {
/// Makes `setClipboardData` fail as if the clipboard were held by another program (for tests of the failure path).
void setClipboardUnavailable(bool unavailable);
} // namespace Detail

} // namespace Tulmar::Wx
