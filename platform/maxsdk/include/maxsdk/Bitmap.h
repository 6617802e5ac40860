#pragma once

// A bitmap: an image in memory with its outputs (files it is written to) and its display window.

#include "maxsdk/BitmapStorage.h"

#include <vector>

class BitmapIO;
class CropCallback;

/// Told when a bitmap's pixels change (Bitmap::SetNotify).
class BitmapNotify {
public:
    virtual ~BitmapNotify() = default;
    virtual int Changed(ULONG flags) = 0;
};

// Display window positions (Bitmap::Display).
inline constexpr int BMM_UL = 1;
inline constexpr int BMM_CN = 10;

// Close flags of outputs.
inline constexpr int BMM_CLOSE_COMPLETE = 0;
inline constexpr int BMM_CLOSE_ABANDON = 1;

class Bitmap {
public:
    explicit Bitmap(BitmapManager* manager);
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    /// Deletes the storage and every output (each output's destructor runs).
    virtual ~Bitmap();
    virtual void DeleteThis() { delete this; }

    BitmapManager* Manager() const { return mManager; }
    /// 0 without a storage.
    int Width() const;
    int Height() const;
    float Aspect() const;
    DWORD Flags() const;
    bool HasAlpha() const { return (Flags() & MAP_HAS_ALPHA) != 0; }
    bool IsHighDynamicRange() const;
    BitmapStorage* Storage() const { return mStorage; }
    /// Takes over `storage` (the former one is deleted); FALSE for a null storage.
    BOOL SetStorage(BitmapStorage* storage);

    // Pixels: 1 when all n pixels lie in the image, else 0 and nothing is read or written. Calls
    // on different rows may run on several threads at once.
    int GetPixels(int x, int y, int n, BMM_Color_fl* out) const;
    int PutPixels(int x, int y, int n, const BMM_Color_fl* in);
    int GetPixels(int x, int y, int n, BMM_Color_64* out) const;
    int PutPixels(int x, int y, int n, const BMM_Color_64* in);
    /// The pixels as linear values: integer storages are decoded with the image's effective gamma
    /// (colour channels only), float storages are returned as they are.
    int GetLinearPixels(int x, int y, int n, BMM_Color_fl* out) const;
    int GetLinearPixels(int x, int y, int n, BMM_Color_64* out) const;
    /// Copies the pixels of `from` (same size; else FALSE).
    BOOL CopyImage(Bitmap* from);
    /// Fills every pixel with `color`.
    void Fill(const BMM_Color_fl& color);

    // Outputs.
    /// Finds the image I/O class for `bi` (its device, else the extension of its name), makes an
    /// object of it and opens it for writing this bitmap; it stays an output until Close.
    BMMRES OpenOutput(BitmapInfo* bi);
    /// Writes `frame` to the output opened for `bi` (BMMRES_INVALIDUSAGE when there is none).
    BMMRES Write(BitmapInfo* bi, int frame = BMM_SINGLEFRAME);
    /// Writes `frame` to every output; the first failure is answered, the others still run.
    BMMRES WriteAll(int frame = BMM_SINGLEFRAME);
    /// Closes and deletes the output opened for `bi`; 0 when there is none, else its Close result.
    int Close(BitmapInfo* bi, int flag = BMM_CLOSE_COMPLETE);
    int CloseAll(int flag = BMM_CLOSE_COMPLETE);
    /// Adds an output object the bitmap then owns; FALSE for null or one already added.
    BOOL AddOutput(BitmapIO* output);
    /// Forgets the output; with `deleteIt` it is deleted. FALSE when it is not an output.
    BOOL RemoveOutput(BitmapIO* output, BOOL deleteIt = TRUE);
    /// The first output whose device equals `bi`'s device and, when `bi` has a name, whose name
    /// equals it (without case); null when none.
    BitmapIO* FindOutput(const BitmapInfo* bi) const;
    BitmapIO* FindOutput(const MCHAR* device) const;
    int NumOutputs() const { return int(mOutputs.size()); }
    BitmapIO* GetOutput(int i) const;

    // Display window: recorded.
    int Display(const MCHAR* title = nullptr, int position = BMM_UL, BOOL autonomous = FALSE, BOOL savebutton = TRUE,
                CropCallback* crop = nullptr, Bitmap* cloneMyVFB = nullptr);
    int UnDisplay();
    /// Counts a refresh of the window (nothing when it is not shown); null means all of it.
    void RefreshWindow(RECT* rect = nullptr);
    BOOL IsDisplayed() const { return mDisplayed; }
    const MCHAR* DisplayTitle() const { return mDisplayTitle.data(); }
    int DisplayPosition() const { return mDisplayPosition; }
    CropCallback* DisplayCropCallback() const { return mCrop; }
    int refreshCount() const { return mRefreshCount; }
    RECT lastRefreshRect() const { return mLastRefresh; }

    void SetNotify(BitmapNotify* notify) { mNotify = notify; }
    BitmapNotify* GetNotify() const { return mNotify; }
    /// Tells the notify object, if any.
    void Changed(ULONG flags = 0);

private:
    BitmapManager* mManager;
    BitmapStorage* mStorage = nullptr;
    std::vector<BitmapIO*> mOutputs;
    BitmapNotify* mNotify = nullptr;
    BOOL mDisplayed = FALSE;
    MSTR mDisplayTitle;
    int mDisplayPosition = 0;
    CropCallback* mCrop = nullptr;
    int mRefreshCount = 0;
    RECT mLastRefresh{};
};

/// `name` with `frame` written into it as a number of at least four digits before the extension
/// ("out.png", 5 -> "out0005.png"); BMM_SINGLEFRAME copies the name unchanged. `out` must hold
/// wcslen(name) + 12 characters. FALSE for a null or empty name.
BOOL BMMCreateNumberedFilename(const MCHAR* name, int frame, MCHAR* out);
/// Appends a '/' to `path` unless it is empty or ends in '/' or '\\'; `path` must have room for it.
void BMMAppendSlash(MCHAR* path);
/// Reports an image I/O failure: the manager records the code (or the text) and the file name.
/// Answers BMMRES_ERRORTAKENCARE.
BMMRES ProcessImageIOError(BitmapInfo* bi, int errorCode);
BMMRES ProcessImageIOError(BitmapInfo* bi, const MCHAR* text);
