#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/io/Bitmap.h"
#include "tulmar/math/Rgb.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

namespace Tulmar::Wx {

/// Text crosses into wx here; lone surrogates become U+FFFD because wx holds UTF-32 on this platform.
wxString toWxString(const String& text);
String fromWxString(const wxString& text);

/// Channels in 0..1 map to 0..255, rounded; values outside are clamped. The fourth component is ignored.
wxColour toWxColour(const Rgb& colour);
Rgb fromWxColour(const wxColour& colour);

/// An RGB bitmap of the image (display values in 0..1, clamped). `flipVertically` turns the rows upside down.
wxBitmap toWxBitmap(const BitmapImpl<Rgb>& image, bool flipVertically);

/// Decodes an image file held in memory (any format wx knows with wxBITMAP_TYPE_ANY); an invalid bitmap when the
/// bytes are not an image.
wxBitmap convertMemoryToBitmap(const Stack<u8>& bytes, wxBitmapType type = wxBITMAP_TYPE_ANY);

/// Pixel sizes are not scaled on this platform: the display's scale is left to GTK.
i32 scaleByDpi(i32 pixels);

/// The font at the platform's default point size times `factor`, keeping the other attributes of `font`.
wxFont setDefaultFontSize(const wxFont& font, float factor);

} // namespace Tulmar::Wx
