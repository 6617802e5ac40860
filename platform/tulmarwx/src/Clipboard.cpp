#include "tulmarwx/Clipboard.h"

#include "tulmarwx/Convert.h"

#include <wx/clipbrd.h>
#include <wx/image.h>

#include <atomic>

namespace Tulmar::Wx {

namespace {

std::atomic<bool>& unavailable() {
    static std::atomic<bool> flag = false;
    return flag;
}

} // namespace

bool setClipboardData(const BitmapImpl<Rgb>& image, const i32 flags) {
    if (image.isEmpty() || unavailable()) {
        return false;
    }
    // GTK hands a copied bitmap to other programs as PNG, which wx encodes only through its PNG handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    if (!wxTheClipboard->Open()) {
        return false;
    }
    const bool stored =
        wxTheClipboard->SetData(new wxBitmapDataObject(toWxBitmap(image, (flags & CLIPBOARD_BOTTOM_UP) != 0)));
    wxTheClipboard->Close();
    return stored;
}

namespace Detail {

void setClipboardUnavailable(const bool isUnavailable) {
    unavailable() = isUnavailable;
}

} // namespace Detail

} // namespace Tulmar::Wx
