#pragma once

#include "max.h"

#include "tulmar/core/Types.h"

namespace Tulmar::Vantor {

/// The options of the JPEG format, also its configuration data in 3ds Max (three bytes).
struct JpegOptions {
    u8 quality = 95;
    u8 smoothing = 0;
    /// 1 once the options were saved as configuration.
    u8 configured = 0;
};

/// The extensions the format registers: the usual JPEG ones marked with a zero-width space, so that 3ds Max keeps
/// them apart from its own JPEG format, and two of its own.
inline constexpr const wchar_t* JPEG_EXTENSIONS[] = {L"jpg\u200B", L"jpe\u200B", L"jpeg\u200B", L"vjpg", L"vjp"};

/// Writes render outputs as JPEG files with the renderer's Exif block. Reading is not supported.
class VantorJpeg final : public BitmapIO {
public:
    VantorJpeg();

    int ExtCount() override;
    const MCHAR* Ext(int n) override;
    const MCHAR* LongDesc() override;
    const MCHAR* ShortDesc() override;
    const MCHAR* AuthorName() override;
    const MCHAR* CopyrightMessage() override { return L""; }
    unsigned int Version() override { return 0; }
    int Capability() override;
    void ShowAbout(HWND parent) override;
    /// The options dialog; true when it was confirmed.
    BOOL ShowControl(HWND parent, DWORD flag) override;
    DWORD EvaluateConfigure() override { return 3; }
    BOOL LoadConfigure(void* data, DWORD size) override;
    BOOL SaveConfigure(void* data) override;
    BMMRES GetImageInfo(BitmapInfo*) override { return BMMRES_SUCCESS; }
    /// Stops: the format only writes.
    BitmapStorage* Load(BitmapInfo* info, Bitmap* bitmap, BMMRES* status) override;
    BMMRES OpenOutput(BitmapInfo* info, Bitmap* bitmap) override;
    /// Compresses the output bitmap to its numbered file name; 12 when the file cannot be opened or written.
    BMMRES Write(int frame) override;
    int Close(int) override { return 1; }

    JpegOptions& options() { return mOptions; }

private:
    JpegOptions mOptions;
};

/// The 8-bit value the JPEG stores for a linear float component: clamped, gamma 2.2 and truncated.
u8 jpegComponent(f32 value);

/// The options dialog's procedure; its window procedure parameter is the `VantorJpeg` to edit.
INT_PTR CALLBACK JpegQualityDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace Tulmar::Vantor
