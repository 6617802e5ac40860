/*
 * Creates bitmaps and loads images through the format class that fits a file. FindIoClass walks
 * the class directory and makes a temporary object of each image format to ask what it takes;
 * CreateIo, Load and the file selection build on its answer. File selection opens no window but
 * takes prepared answers from a queue. Titles, errors and displays stay recorded until
 * resetRecords.
 */
#include "maxsdk/BitmapManager.h"

#include "maxsdk/ClassDesc.h"
#include "maxsdk/Interface.h"

#include <cwctype>
#include <memory>

namespace {

bool sameText(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(wint_t(a[i])) != std::towlower(wint_t(b[i]))) {
            return false;
        }
    }
    return true;
}

/// The extension of the file name (after the last dot of its last component); empty when none.
std::wstring extensionOf(const std::wstring& name) {
    // A dot in a folder name does not count: "a.b/img" has no extension, while "a.b/img.tga" has
    // "tga".
    const size_t slash = name.find_last_of(L"/\\");
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) {
        return std::wstring();
    }
    return name.substr(dot + 1);
}

struct IoDeleter {
    void operator()(BitmapIO* io) const { delete io; }
};

// Both descriptions are accepted, so a device that Load set from LongDesc finds the same format
// again.
bool takesDevice(BitmapIO& io, const std::wstring& device) {
    return sameText(io.LongDesc(), device) || sameText(io.ShortDesc(), device);
}

bool takesExtension(BitmapIO& io, const std::wstring& extension) {
    for (int i = 0; i < io.ExtCount(); ++i) {
        if (sameText(io.Ext(i), extension)) {
            return true;
        }
    }
    return false;
}

} // namespace

Bitmap* BitmapManager::Create(BitmapInfo* bi) {
    if (!bi) {
        return nullptr;
    }
    BitmapStorage* storage = BMMCreateStorage(this, UINT(bi->Type() == BMM_NO_TYPE ? BMM_TRUE_64 : bi->Type()));
    if (!storage) {
        return nullptr;
    }
    // No bitmap owns the storage yet, so a failed allocation has to release it here.
    if (!storage->Allocate(bi, this, BMM_OPEN_W)) {
        storage->DeleteThis();
        return nullptr;
    }
    return Create(storage);
}

// The new bitmap takes over the storage, and the caller owns the bitmap.
Bitmap* BitmapManager::Create(BitmapStorage* storage) {
    if (!storage) {
        return nullptr;
    }
    Bitmap* bitmap = NewBitmap();
    bitmap->SetStorage(storage);
    return bitmap;
}

Bitmap* BitmapManager::NewBitmap() {
    return new Bitmap(this);
}

ClassDesc* BitmapManager::FindIoClass(const BitmapInfo& bi) {
    ClassDirectory& classes = GetCOREInterface()->GetDllDir().ClassDir();
    const std::wstring device = bi.Device();
    const std::wstring extension = extensionOf(bi.Name());
    // The device names the format outright; the extension only when no device is chosen.
    for (const bool byDevice : {true, false}) {
        // Just one of the two passes does any work. With a device set, the extension is never
        // tried, so an unknown device gives null even for a name like "a.tga".
        if ((byDevice && device.empty()) || (!byDevice && (extension.empty() || !device.empty()))) {
            continue;
        }
        for (int i = 0; i < classes.Count(); ++i) {
            ClassDesc* cd = classes[i]->CD();
            if (!cd || cd->SuperClassID() != BMM_IO_CLASS_ID) {
                continue;
            }
            // Made only to be asked and deleted at the end of the iteration. The first match in
            // directory order wins.
            const std::unique_ptr<BitmapIO, IoDeleter> io(static_cast<BitmapIO*>(cd->Create(FALSE)));
            if (io && (byDevice ? takesDevice(*io, device) : takesExtension(*io, extension))) {
                return cd;
            }
        }
    }
    return nullptr;
}

// Returns a new object that the caller must delete, or null when no format fits.
BitmapIO* BitmapManager::CreateIo(const BitmapInfo& bi) {
    ClassDesc* cd = FindIoClass(bi);
    return cd ? static_cast<BitmapIO*>(cd->Create(FALSE)) : nullptr;
}

Bitmap* BitmapManager::Load(BitmapInfo* bi, BMMRES* status) {
    BMMRES result = BMMRES_NODRIVER;
    Bitmap* bitmap = nullptr;
    if (!bi) {
        result = BMMRES_INVALIDUSAGE;
    } else if (const std::unique_ptr<BitmapIO, IoDeleter> io{CreateIo(*bi)}) {
        io->bi = *bi;
        bitmap = NewBitmap();
        result = BMMRES_SUCCESS;
        BitmapStorage* storage = io->Load(bi, bitmap, &result);
        if (!storage) {
            // A format may return no storage without setting an error; the status is changed so
            // that null never comes with success.
            if (result == BMMRES_SUCCESS) {
                result = BMMRES_INTERNALERROR;
            }
            delete bitmap;
            bitmap = nullptr;
        } else {
            // The format was given the bitmap and may have set this storage already; SetStorage
            // accepts the same one again without deleting it.
            bitmap->SetStorage(storage);
            storage->Info().SetName(bi->Name());
            storage->Info().SetDevice(io->LongDesc());
            bi->CopyImageInfo(&storage->Info());
            // CopyImageInfo keeps the caller's name and device, so the device that was really used
            // is set separately.
            bi->SetDevice(io->LongDesc());
        }
    }
    if (status) {
        *status = result;
    }
    return bitmap;
}

BOOL BitmapManager::selectFile(BitmapInfo* bi, const MCHAR* title) {
    // The title is recorded even when no answer is waiting.
    mDialogTitles.emplace_back(title ? title : L"");
    if (mDialogAnswers.empty()) {
        return FALSE;
    }
    const DialogAnswer answer = mDialogAnswers.front();
    // Each call uses up one answer, also when `bi` is null. An empty queue or an answer without a
    // path acts like a cancelled dialog.
    mDialogAnswers.pop_front();
    if (!answer.path || !bi) {
        return FALSE;
    }
    bi->SetName(answer.path->c_str());
    if (answer.customGamma) {
        bi->SetCustomGamma(*answer.customGamma);
        bi->SetCustomFlag(BMM_CUSTOM_FILEGAMMA);
    } else {
        // Otherwise a custom gamma from an earlier choice would carry over to the new file.
        bi->ResetCustomFlag(BMM_CUSTOM_FILEGAMMA);
    }
    // Cleared before the search so that the new file's extension decides; a device left from
    // before would take precedence.
    bi->SetDevice(L"");
    if (ClassDesc* cd = FindIoClass(*bi)) {
        const std::unique_ptr<BitmapIO, IoDeleter> io(static_cast<BitmapIO*>(cd->Create(FALSE)));
        bi->SetDevice(io ? io->LongDesc() : L"");
    }
    return TRUE;
}

BOOL BitmapManager::SelectFileOutput(BitmapInfo* bi, HWND, const MCHAR* title) {
    return selectFile(bi, title);
}

BOOL BitmapManager::SelectFileInputEx(BitmapInfo* bi, HWND, const MCHAR* title, BOOL) {
    return selectFile(bi, title);
}

const MCHAR* BitmapManager::GetDir(const int which) {
    return GetCOREInterface()->GetDir(which);
}

void BitmapManager::resetRecords() {
    mDialogAnswers.clear();
    mDialogTitles.clear();
    mErrors.clear();
    mDisplays.clear();
}

namespace {
BitmapManager theBitmapManager;
} // namespace

// Points at a static object, so it must never be deleted.
BitmapManager* TheManager = &theBitmapManager;
