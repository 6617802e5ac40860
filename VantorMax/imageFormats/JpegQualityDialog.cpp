/*
 * Runs the modal dialog that edits a JPEG format's quality and smoothing. `WM_INITDIALOG` receives
 * the format object through `lParam` and sets the trackbars from its options; scroll messages then
 * keep the quality and file size bars mirrored and the labels current. The options change only on
 * OK, so Cancel leaves them as they were. The edited object is held in a file-wide pointer, which
 * the OK branch relies on.
 */
#include "VantorMax/imageFormats/VantorJpeg.h"

#include "tulmar/string/SimpleTextSerializer.h"
#include "tulmar/win/SliderWrapper.h"

namespace Tulmar::Vantor {

namespace {

constexpr int QUALITY = 2416;
constexpr int QUALITY_LABEL = 2417;
constexpr int FILE_SIZE = 2418;
constexpr int SMOOTHING = 2419;
constexpr int SMOOTHING_LABEL = 2420;

// One dialog at a time: the format being edited and the flag that keeps the two mirrored trackbars from
// answering each other's moves.
VantorJpeg* gEdited = nullptr;
bool gMirroring = false;

WinApi::SliderWrapper slider(const HWND dialog, const int id) {
    return WinApi::SliderWrapper::fromChild(WindowHandle(dialog), id);
}

// Reads the number back from the trackbar, so the label shows the position the control really
// holds.
void setLabel(const HWND dialog, const int label, const int trackbar) {
    SimpleTextSerializer serializer(String(u" "));
    serializer.write(i64(slider(dialog, trackbar).getPosition()));
    SetDlgItemTextW(dialog, label, serializer.getResult().toWide().c_str());
}

void updateJpegLabels(const HWND dialog) {
    setLabel(dialog, QUALITY_LABEL, QUALITY);
    setLabel(dialog, SMOOTHING_LABEL, SMOOTHING);
}

/// Quality and file size are one setting seen from two sides: moving one moves the other to 101 minus it.
INT_PTR mirrorJpegSliders(const HWND dialog, const HWND control) {
    const int id = GetDlgCtrlID(control);
    if (id == QUALITY || id == FILE_SIZE) {
        // A quality or file size message that finds the flag raised only lowers it and moves
        // nothing.
        if (gMirroring) {
            gMirroring = false;
            return 1;
        }
        gMirroring = true;
        const int other = id == QUALITY ? FILE_SIZE : QUALITY;
        // Subtracting from 101 maps the range 1 to 100 onto itself: quality 90 puts file size at
        // 11, and quality 100 puts it at 1.
        slider(dialog, other).setPosition(101 - slider(dialog, id).getPosition());
        updateJpegLabels(dialog);
        return 1;
    }
    if (id == SMOOTHING) {
        updateJpegLabels(dialog);
        return 1;
    }
    return 0;
}

void setUpSlider(const HWND dialog, const int id, const int minimum, const int position) {
    WinApi::SliderWrapper bar = slider(dialog, id);
    // The range comes before the position because a trackbar limits its position to the current
    // range.
    bar.setRange(minimum, 100);
    bar.setTics(5);
    bar.setPosition(position);
}

} // namespace

INT_PTR CALLBACK JpegQualityDlgProc(const HWND dialog, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        gEdited = reinterpret_cast<VantorJpeg*>(lParam);
        gMirroring = false;
        CenterWindow(dialog, GetParent(dialog));
        const JpegOptions& options = gEdited->options();
        setUpSlider(dialog, QUALITY, 1, options.quality);
        setUpSlider(dialog, FILE_SIZE, 1, 101 - options.quality);
        setUpSlider(dialog, SMOOTHING, 0, options.smoothing);
        updateJpegLabels(dialog);
        return 1;
    }
    case WM_HSCROLL:
        return mirrorJpegSliders(dialog, reinterpret_cast<HWND>(lParam));
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // File size is not read, since it only mirrors quality. Both positions are at most 100
            // and fit a byte.
            gEdited->options().quality = u8(slider(dialog, QUALITY).getPosition());
            gEdited->options().smoothing = u8(slider(dialog, SMOOTHING).getPosition());
            // The value given to `EndDialog` is what `DialogBoxParamW` returns, so `ShowControl`
            // reports 1 as accepted and 0 as cancelled.
            EndDialog(dialog, 1);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return 1;
    default:
        return 0;
    }
}

} // namespace Tulmar::Vantor
