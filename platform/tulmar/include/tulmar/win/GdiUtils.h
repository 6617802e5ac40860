#pragma once

#include "tulmar/core/String.h"
#include "tulmar/core/Types.h"

#include <windows.h>

namespace Tulmar::WinApi::GdiUtils {

/// A bitmap for the PNG image stored as the module's data resource `id`, composed over `background`. The image's
/// pixels are not decoded here: the bitmap has the image's size (from its header) and shows the background only.
/// Null when the resource is missing or holds no PNG image. The caller deletes the bitmap.
HBITMAP loadBitmapFromResource(HINSTANCE module, i32 id, COLORREF background);

/// A font of that height (negative: the character height in pixels), weight (FW_*) and face. The caller deletes it.
HFONT createFont(i32 height, i32 weight, const String& face);

/// Draws the whole bitmap scaled into `rect` of the context. False when the bitmap or the context is unusable.
bool drawBitmap(HDC dc, HBITMAP bitmap, const RECT& rect);

} // namespace Tulmar::WinApi::GdiUtils
