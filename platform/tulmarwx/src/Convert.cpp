/*
 * Converts strings, colours, bitmaps and fonts between the program's types and those of wx. Colour
 * components are floats with 1 as full intensity on one side and bytes on the other, so converting
 * to wx clamps and rounds them.
 */
#include "tulmarwx/Convert.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

namespace Tulmar::Wx {

namespace {

u8 toByte(const f32 value) {
    if (!(value > 0.f)) {
        return 0; // NaN counts as black
    }
    // Clamping comes before the scaling, so 2.0 gives 255 and cannot overflow the byte. 0.5
    // becomes 127.5 and rounds to 128.
    return u8(std::lround(std::min(value, 1.f) * 255.f));
}

} // namespace

wxString toWxString(const String& text) {
    return wxString(text.toWide());
}

String fromWxString(const wxString& text) {
    return String(text.ToStdWstring());
}

wxColour toWxColour(const Rgb& colour) {
    return wxColour(toByte(colour.r), toByte(colour.g), toByte(colour.b));
}

// Alpha is dropped. A byte survives the trip through toWxColour(), as 128 / 255 times 255 rounds
// to 128 again.
Rgb fromWxColour(const wxColour& colour) {
    return Rgb(colour.Red() / 255.f, colour.Green() / 255.f, colour.Blue() / 255.f);
}

wxBitmap toWxBitmap(const BitmapImpl<Rgb>& image, const bool flipVertically) {
    if (image.isEmpty()) {
        return wxBitmap();
    }
    // The buffer is not cleared, because the loops write every pixel in the order wxImage stores
    // them: row by row, three bytes each.
    wxImage converted(image.width(), image.height(), false);
    unsigned char* out = converted.GetData();
    for (i32 y = 0; y < image.height(); ++y) {
        // With a height of 4, flipping reads row 3 for output row 0 and row 0 for output row 3.
        const i32 sourceRow = flipVertically ? image.height() - 1 - y : y;
        for (i32 x = 0; x < image.width(); ++x) {
            const Rgb& pixel = image(x, sourceRow);
            *out++ = toByte(pixel.r);
            *out++ = toByte(pixel.g);
            *out++ = toByte(pixel.b);
        }
    }
    return wxBitmap(converted);
}

wxBitmap convertMemoryToBitmap(const Stack<u8>& bytes, const wxBitmapType type) {
    if (bytes.empty()) {
        return wxBitmap();
    }
    // The static initialiser registers the image handlers once, on the first call that has data.
    static const bool handlersReady = (wxInitAllImageHandlers(), true);
    (void)handlersReady;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxLogNull quiet; // a damaged image answers an invalid bitmap, not a log window
    wxImage image;
    if (!image.LoadFile(stream, type)) {
        return wxBitmap();
    }
    return wxBitmap(image);
}

i32 scaleByDpi(const i32 pixels) {
    return pixels;
}

wxFont setDefaultFontSize(const wxFont& font, const float factor) {
    wxFont result = font.IsOk() ? font : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // The size starts from the system font and not from the font passed in, so repeated calls do
    // not add up: a 10 point default with factor 1.5 gives 15 each time.
    const double base = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFractionalPointSize();
    result.SetFractionalPointSize(std::max(1.0, base * factor));
    return result;
}

} // namespace Tulmar::Wx
