#pragma once

#include "max.h"

#include <memory>

namespace Tulmar::Vantor {

/// A square 64-bit bitmap of the bitmap manager, deleted with its holder; null when it cannot be made.
using PreviewBitmap = std::unique_ptr<Bitmap, void (*)(Bitmap*)>;
PreviewBitmap makePreviewBitmap(const MCHAR* name, int side);

/// The viewport bitmap of a texmap of the system: its own colour evaluation over one unit square, at least 1024
/// pixels a side (more when the handle maker prefers), rendered in rows of ten on the high-priority scheduler with
/// a shade context per worker, and tiled in u and v. `valid` starts at forever and narrows by the texmap tree's
/// update at `t`. Null when the bitmap cannot be made.
BITMAPINFO* renderViewportPreview(Texmap& texmap, TimeValue t, TexHandleMaker& maker, Interval& valid, int forceW,
                                  int forceH);

} // namespace Tulmar::Vantor
