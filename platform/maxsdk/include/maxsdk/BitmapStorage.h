#pragma once

// The pixels of a bitmap.

#include "maxsdk/BitmapInfo.h"
#include "maxsdk/Point.h"

#include <vector>

class BitmapManager;

using BMMRES = unsigned short;

// Results of the bitmap calls.
inline constexpr BMMRES BMMRES_SUCCESS = 0;
inline constexpr BMMRES BMMRES_ERRORTAKENCARE = 1;
inline constexpr BMMRES BMMRES_FILENOTFOUND = 2;
inline constexpr BMMRES BMMRES_MEMORYERROR = 3;
inline constexpr BMMRES BMMRES_NODRIVER = 4;
inline constexpr BMMRES BMMRES_IOERROR = 5;
inline constexpr BMMRES BMMRES_INVALIDFORMAT = 6;
inline constexpr BMMRES BMMRES_CORRUPTFILE = 7;
inline constexpr BMMRES BMMRES_SINGLEFRAME = 8;
inline constexpr BMMRES BMMRES_INVALIDUSAGE = 9;
inline constexpr BMMRES BMMRES_RETRY = 10;
inline constexpr BMMRES BMMRES_NUMBEREDFILENAMEERROR = 11;
inline constexpr BMMRES BMMRES_INTERNALERROR = 12;
inline constexpr BMMRES BMMRES_BADFILEHEADER = 13;
inline constexpr BMMRES BMMRES_CANTSTORAGE = 14;
inline constexpr BMMRES BMMRES_BADFRAME = 15;

// Open modes of storages and image I/O objects.
inline constexpr int BMM_NOT_OPEN = 0;
inline constexpr int BMM_OPEN_R = 1;
inline constexpr int BMM_OPEN_W = 2;

/// The pixel array of one pixel type. Pixels are addressed from the top-left corner, row by row;
/// a run of pixels may continue onto the next rows but not past the last pixel. Integer types keep
/// what their bits can hold (8 or 16 bits per channel, clamped to [0, 1]); float types keep the
/// values as given. Calls on different pixels may run on several threads at once.
class BitmapStorage {
public:
    explicit BitmapStorage(int type);
    BitmapStorage(const BitmapStorage&) = delete;
    BitmapStorage& operator=(const BitmapStorage&) = delete;
    virtual ~BitmapStorage() = default;
    virtual void DeleteThis() { delete this; }

    /// Makes room for the image of `bi` (its size; its type must be this storage's or unset) and
    /// takes over its description. 0 for a negative size or an image larger than the memory the system has
    /// available, else 1.
    int Allocate(BitmapInfo* bi, BitmapManager* manager, int openMode);
    int Width() const { return mInfo.Width(); }
    int Height() const { return mInfo.Height(); }
    int Type() const { return mType; }
    /// MAP_HAS_ALPHA and the other image flags.
    DWORD GetFlags() const { return mInfo.Flags(); }
    void SetFlags(const DWORD flags) { mInfo.SetFlags(flags); }
    void ClearFlags(const DWORD flags) { mInfo.ResetFlags(flags); }
    int OpenMode() const { return mOpenMode; }
    BitmapInfo& Info() { return mInfo; }
    BitmapManager* Manager() const { return mManager; }
    bool IsHighDynamicRange() const;

    /// Each answers 1 when all n pixels lie in the image, else 0 and nothing is read or written.
    int GetPixels(int x, int y, int n, BMM_Color_fl* out) const;
    int PutPixels(int x, int y, int n, const BMM_Color_fl* in);
    int GetPixels(int x, int y, int n, BMM_Color_64* out) const;
    int PutPixels(int x, int y, int n, const BMM_Color_64* in);

private:
    bool inImage(int x, int y, int n) const;
    BMM_Color_fl stored(const BMM_Color_fl& c) const;

    int mType;
    BitmapInfo mInfo;
    BitmapManager* mManager = nullptr;
    int mOpenMode = BMM_NOT_OPEN;
    std::vector<BMM_Color_fl> mPixels;
};

/// A storage for pixels of `type`; null for a type the stand-in cannot store.
BitmapStorage* BMMCreateStorage(BitmapManager* manager, UINT type);
