#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The renderer's layered EXR files ("vxr"). A render of this renderer is written whole by the render core's saver;
/// any other bitmap is written as a plain colour image. Loading gives the colour and alpha of the file.
class VantorExr final : public BitmapIO {
public:
    int ExtCount() override { return 1; }
    const MCHAR* Ext(int) override { return L"vxr"; }
    const MCHAR* LongDesc() override;
    const MCHAR* ShortDesc() override { return LongDesc(); }
    const MCHAR* AuthorName() override;
    const MCHAR* CopyrightMessage() override { return L""; }
    unsigned int Version() override { return 0; }
    int Capability() override;
    void ShowAbout(HWND) override {}
    DWORD EvaluateConfigure() override { return 0; }
    BOOL LoadConfigure(void*, DWORD) override { return TRUE; }
    BOOL SaveConfigure(void*) override { return TRUE; }
    BMMRES GetImageInfo(BitmapInfo*) override { return BMMRES_SUCCESS; }
    BitmapStorage* Load(BitmapInfo* info, Bitmap* bitmap, BMMRES* status) override;
    BMMRES OpenOutput(BitmapInfo* info, Bitmap* bitmap) override;
    BMMRES Write(int frame) override;
    int Close(int) override { return 1; }
};

} // namespace Tulmar::Vantor
