/*
 * Builds file names and paths in buffers of the caller, and passes image errors to the bitmap
 * manager's records.
 */
#include "maxsdk/Bitmap.h"
#include "maxsdk/BitmapManager.h"

#include <cstdio>
#include <cwchar>
#include <string>

// `out` must have room for the name, the number and the terminator. Frame 7 turns "img.tga" into
// "img0007.tga" and "a.b/img" into "a.b/img0007"; BMM_SINGLEFRAME copies the name unchanged.
BOOL BMMCreateNumberedFilename(const MCHAR* name, const int frame, MCHAR* out) {
    if (!name || !*name || !out) {
        return FALSE;
    }
    std::wstring text(name);
    if (frame != BMM_SINGLEFRAME) {
        // The number goes before the extension of the file name, not of a folder.
        const size_t slash = text.find_last_of(L"/\\");
        const size_t dot = text.rfind(L'.');
        const size_t at = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash) ? dot : text.size();
        wchar_t digits[16];
        std::swprintf(digits, 16, L"%04d", frame);
        text.insert(at, digits);
    }
    text.copy(out, text.size());
    out[text.size()] = L'\0';
    return TRUE;
}

void BMMAppendSlash(MCHAR* path) {
    if (!path) {
        return;
    }
    const size_t n = std::wcslen(path);
    if (n == 0 || path[n - 1] == L'/' || path[n - 1] == L'\\') {
        return;
    }
    // Overwrites the old terminator, so the buffer needs room for one more character.
    path[n] = L'/';
    path[n + 1] = L'\0';
}

BMMRES ProcessImageIOError(BitmapInfo* bi, const int errorCode) {
    TheManager->recordError({bi ? bi->Name() : L"", errorCode, L""});
    return BMMRES_ERRORTAKENCARE;
}

BMMRES ProcessImageIOError(BitmapInfo* bi, const MCHAR* text) {
    // There is no numeric code for a text error, so -1 is recorded in its place.
    TheManager->recordError({bi ? bi->Name() : L"", -1, text ? text : L""});
    return BMMRES_ERRORTAKENCARE;
}
