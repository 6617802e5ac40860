/*
 * Loads an image through the frame, copies it to the system clipboard and compares the first pixel
 * of the top and bottom rows with colours computed by the pipeline, so that a bitmap pasted upside
 * down fails.
 */
#include "gui/tests/frame/FrameFixture.h"

#include <wx/clipbrd.h>

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor::Wx::Testing {
namespace {

using Tulmar::Wx::DialogScript;

TEST_F(FrameFixture, TheCopiedImageReadsBackUpright) {
    nextElements = {BEAUTY};
    load(Io::Path(u"a.vxr"));
    DialogScript::clear();
    frame->copyToClipboard(); // a failure would show a message, for which no answer is queued
    ASSERT_TRUE(messages().empty());
    ASSERT_TRUE(wxTheClipboard->Open());
    wxBitmapDataObject data;
    const bool read = wxTheClipboard->GetData(data);
    // The clipboard is closed before `read` is asserted, because a failing ASSERT returns at once
    // and would leave it open.
    wxTheClipboard->Close();
    ASSERT_TRUE(read);
    const wxImage pasted = data.GetBitmap().ConvertToImage();
    ASSERT_EQ(pasted.GetHeight(), imageHeight);
    const Pipeline::OptionalColor top = Pipeline::computeColorWaiting(
        graph->zoom, String(), Bucket{0, 0, 1, 1}, 1.f, ImageOperatorsFlags(ImageOperatorsFlag::WAIT_FOR_ASYNC));
    ASSERT_TRUE(top && !top->isEmpty());
    // The float colour is clamped and scaled to 8 bits: 0.5 gives 127.5, rounded to 128. The
    // tolerance of 1 also accepts a conversion that truncates to 127.
    EXPECT_NEAR(pasted.GetRed(0, 0), std::lround(std::clamp((*top)(0, 0).r, 0.f, 1.f) * 255.f), 1);
    const Pipeline::OptionalColor bottom =
        Pipeline::computeColorWaiting(graph->zoom, String(), Bucket{0, imageHeight - 1, 1, imageHeight}, 1.f,
                                      ImageOperatorsFlags(ImageOperatorsFlag::WAIT_FOR_ASYNC));
    EXPECT_NEAR(pasted.GetRed(0, imageHeight - 1), std::lround(std::clamp((*bottom)(0, 0).r, 0.f, 1.f) * 255.f), 1);
}

} // namespace
} // namespace Tulmar::Vantor::Wx::Testing
