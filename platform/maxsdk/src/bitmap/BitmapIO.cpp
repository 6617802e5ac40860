/*
 * Supplies the default behavior of an image format: the paths of its configuration file and image,
 * and the state it keeps once opened for output.
 */
#include "maxsdk/BitmapIO.h"

#include "maxsdk/Interface.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

// Cuts the text to MAX_PATH - 1 characters to leave room for the terminator; `out` must hold
// MAX_PATH.
void copyPath(const std::wstring& text, MCHAR* out) {
    const size_t n = std::min(text.size(), size_t(MAX_PATH - 1));
    text.copy(out, n);
    out[n] = L'\0';
}

} // namespace

void BitmapIO::GetCfgFilename(MCHAR* filename) {
    if (!filename) {
        return;
    }
    std::wstring path = GetCOREInterface()->GetDir(APP_PLUGCFG_DIR);
    if (!path.empty() && path.back() != L'/' && path.back() != L'\\') {
        path += L'/';
    }
    copyPath(path + ShortDesc() + L".cfg", filename);
}

BMMRES BitmapIO::GetImageName(BitmapInfo* info, MCHAR* filename) {
    if (!info || !filename) {
        return BMMRES_INVALIDUSAGE;
    }
    copyPath(info->Name(), filename);
    return BMMRES_SUCCESS;
}

BMMRES BitmapIO::OpenOutput(BitmapInfo* info, Bitmap* bitmap) {
    if (!info || !bitmap) {
        return BMMRES_INVALIDUSAGE;
    }
    // Keeps the name and device already in `bi`, which Bitmap::OpenOutput filled in before this
    // call.
    bi.CopyImageInfo(info);
    map = bitmap;
    openMode = BMM_OPEN_W;
    return BMMRES_SUCCESS;
}
