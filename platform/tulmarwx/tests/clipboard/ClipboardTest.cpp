#include "WxFixture.h"

#include "tulmarwx/Clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

#include <string>

using namespace Tulmar;
using namespace Tulmar::Wx;

using ClipboardTest = WxFixture;

TEST_F(ClipboardTest, ClipboardTakesAnImageAndReportsFailures) {
    // Rows bottom-up, as the callers prepare them: the last row is the top of the picture.
    BitmapImpl<Rgb> image(4, 3, Rgb(0.5f));
    image(0, 2) = Rgb(1.f, 0.f, 0.f);
    ASSERT_TRUE(setClipboardData(image, CLIPBOARD_BOTTOM_UP));
    ASSERT_TRUE(wxTheClipboard->Open());
    wxBitmapDataObject pasted;
    const bool read = wxTheClipboard->GetData(pasted);
    wxTheClipboard->Close();
    ASSERT_TRUE(read);
    const wxImage upright = pasted.GetBitmap().ConvertToImage();
    EXPECT_EQ(upright.GetRed(0, 0), 255);
    EXPECT_EQ(upright.GetRed(0, 2), 128);

    EXPECT_FALSE(setClipboardData(BitmapImpl<Rgb>(), CLIPBOARD_BOTTOM_UP)) << "nothing to copy";
    Detail::setClipboardUnavailable(true);
    EXPECT_FALSE(setClipboardData(image, CLIPBOARD_BOTTOM_UP));
    Detail::setClipboardUnavailable(false);
}

TEST_F(ClipboardTest, AnotherProgramGetsTheCopiedImageAsPngInAProgramWithoutImageHandlers) {
    // A program that never registered image handlers, as the editor: GTK hands the image over as PNG.
    wxImage::CleanUpHandlers();
    // An assertion would open its dialog and wait; it is counted instead.
    static int assertions = 0;
    assertions = 0;
    const wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++assertions; });
    BitmapImpl<Rgb> image(4, 3, Rgb(0.5f));
    const bool copied = setClipboardData(image, CLIPBOARD_BOTTOM_UP);
    wxCustomDataObject png(wxDataFormat("image/png"));
    bool read = false;
    if (copied && wxTheClipboard->Open()) {
        read = wxTheClipboard->GetData(png);
        wxTheClipboard->Close();
    }
    wxSetAssertHandler(previous);
    wxInitAllImageHandlers();
    EXPECT_EQ(assertions, 0);
    ASSERT_TRUE(copied);
    ASSERT_TRUE(read);
    ASSERT_GT(png.GetSize(), 8u);
    EXPECT_EQ(std::string(static_cast<const char*>(png.GetData()), 4), "\x89PNG");
}
