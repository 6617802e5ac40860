#pragma once

// The bitmap manager: makes bitmaps, loads files through the image I/O classes, runs the file
// selection dialogs (scripted by tests) and keeps the image I/O errors reported to it.

#include "maxsdk/BitmapIO.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class ClassDesc;

/// Lets the user crop or place an image in the display window; the window reads the start values
/// and hands back the chosen ones.
class CropCallback {
public:
    virtual ~CropCallback() = default;
    virtual float GetInitU() = 0;
    virtual float GetInitV() = 0;
    virtual float GetInitW() = 0;
    virtual float GetInitH() = 0;
    virtual BOOL GetInitMode() = 0;
    virtual void SetValues(float u, float v, float w, float h, BOOL md) = 0;
    virtual void OnClose() = 0;
};

class BitmapManager {
public:
    /// A bitmap with a storage for `bi` (its type; BMM_TRUE_64 when unset); null when the size or
    /// type cannot be stored.
    Bitmap* Create(BitmapInfo* bi);
    /// A bitmap holding `storage` (taken over).
    Bitmap* Create(BitmapStorage* storage);
    /// A bitmap without a storage.
    Bitmap* NewBitmap();
    /// Loads the file of `bi` through the image I/O class for its device or extension; `bi`
    /// receives the image's description. Null (with `status`) on failure: BMMRES_NODRIVER when no
    /// class takes the file, else the format's status.
    Bitmap* Load(BitmapInfo* bi, BMMRES* status = nullptr);

    /// The image I/O class for `bi`: the one whose LongDesc or ShortDesc equals the device, else
    /// the one with the name's extension (without case); null when none.
    ClassDesc* FindIoClass(const BitmapInfo& bi);
    /// A new object of FindIoClass; null when there is none.
    BitmapIO* CreateIo(const BitmapInfo& bi);

    /// The output file dialog: takes the next scripted answer. A path fills the name and device of
    /// `bi` and answers TRUE; the answer's gamma choice is applied as in the dialog: a custom gamma
    /// sets it with BMM_CUSTOM_FILEGAMMA, none (automatic) clears that flag. A cancelled answer, or
    /// none scripted, answers FALSE and leaves `bi` as it was.
    BOOL SelectFileOutput(BitmapInfo* bi, HWND parent, const MCHAR* title = nullptr);
    /// The input file dialog, scripted as SelectFileOutput.
    BOOL SelectFileInputEx(BitmapInfo* bi, HWND parent, const MCHAR* title = nullptr, BOOL viewonly = FALSE);
    /// Queues the answer of the next file dialog: the chosen path (nullopt cancels) and the gamma
    /// chosen in it (nullopt: automatic).
    void scriptFileDialog(std::optional<std::wstring> path, std::optional<float> customGamma = std::nullopt) {
        mDialogAnswers.push_back({std::move(path), customGamma});
    }
    /// The titles of the file dialogs shown, in order.
    const std::vector<std::wstring>& fileDialogTitles() const { return mDialogTitles; }

    /// GetCOREInterface()->GetDir(which).
    const MCHAR* GetDir(int which);

    // Image I/O errors (ProcessImageIOError).
    struct IoError {
        std::wstring fileName;
        /// The error code; -1 when a text was reported.
        int code = -1;
        std::wstring text;
    };
    void recordError(IoError error) { mErrors.push_back(std::move(error)); }
    const std::vector<IoError>& ioErrors() const { return mErrors; }

    /// One opening of a bitmap's display window (Bitmap::Display), as 3ds Max's frame window would show it. The
    /// bitmap is the caller's: it may be deleted since.
    struct DisplayRecord {
        Bitmap* bitmap = nullptr;
        std::wstring title;
        int position = 0;
        BOOL autonomous = FALSE;
        BOOL saveButton = FALSE;
    };
    void recordDisplay(DisplayRecord record) { mDisplays.push_back(std::move(record)); }
    const std::vector<DisplayRecord>& displays() const { return mDisplays; }

    /// Forgets scripted answers, dialog titles, errors and displays (between tests).
    void resetRecords();

private:
    BOOL selectFile(BitmapInfo* bi, const MCHAR* title);

    struct DialogAnswer {
        std::optional<std::wstring> path;
        std::optional<float> customGamma;
    };
    std::deque<DialogAnswer> mDialogAnswers;
    std::vector<std::wstring> mDialogTitles;
    std::vector<IoError> mErrors;
    std::vector<DisplayRecord> mDisplays;
};

/// The process's bitmap manager.
extern BitmapManager* TheManager;
