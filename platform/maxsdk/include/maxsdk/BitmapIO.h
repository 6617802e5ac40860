#pragma once

// The image I/O plug-in protocol: one class (super class BMM_IO_CLASS_ID) per file format, whose
// objects load files into bitmaps and write bitmaps to files.

#include "maxsdk/Bitmap.h"

// Capabilities (BitmapIO::Capability).
inline constexpr DWORD BMMIO_NONE = 0;
inline constexpr DWORD BMMIO_READER = 1u << 0;
inline constexpr DWORD BMMIO_WRITER = 1u << 1;
inline constexpr DWORD BMMIO_EXTENSION = 1u << 2;
inline constexpr DWORD BMMIO_MULTIFRAME = 1u << 3;
inline constexpr DWORD BMMIO_CONTROLREAD = 1u << 10;
inline constexpr DWORD BMMIO_CONTROLWRITE = 1u << 11;
inline constexpr DWORD BMMIO_NON_CONCURRENT_ACCESS = 1u << 30;

// Channels an output needs (ChannelsRequired).
inline constexpr DWORD BMM_CHAN_NONE = 0;

/// One image format. Every operation has a neutral default, so a format overrides only what it
/// does. `bi`, `map` and `openMode` are the state OpenOutput and Load set up.
class BitmapIO {
public:
    BitmapIO() = default;
    BitmapIO(const BitmapIO&) = delete;
    BitmapIO& operator=(const BitmapIO&) = delete;
    virtual ~BitmapIO() = default;

    // Description.
    virtual int ExtCount() { return 0; }
    virtual const MCHAR* Ext(int) { return L""; }
    virtual const MCHAR* LongDesc() { return L""; }
    virtual const MCHAR* ShortDesc() { return L""; }
    virtual const MCHAR* AuthorName() { return L""; }
    virtual const MCHAR* CopyrightMessage() { return L""; }
    virtual const MCHAR* OtherMessage1() { return L""; }
    virtual const MCHAR* OtherMessage2() { return L""; }
    virtual unsigned int Version() { return 0; }
    virtual int Capability() { return int(BMMIO_NONE); }
    virtual void ShowAbout(HWND) {}
    virtual BOOL ShowImage(HWND, BitmapInfo*) { return FALSE; }
    virtual BOOL ShowControl(HWND, DWORD) { return FALSE; }

    // Configuration.
    /// The format's configuration file: the plug-in configuration folder, ShortDesc, ".cfg".
    virtual void GetCfgFilename(MCHAR* filename);
    virtual BOOL ReadCfg() { return TRUE; }
    virtual void WriteCfg() {}
    /// Bytes of configuration data that SaveConfigure writes.
    virtual DWORD EvaluateConfigure() { return 0; }
    virtual BOOL LoadConfigure(void*, DWORD) { return FALSE; }
    virtual BOOL SaveConfigure(void*) { return FALSE; }
    virtual BOOL ValidatePiData(BitmapInfo*) { return TRUE; }
    virtual DWORD ChannelsRequired() { return BMM_CHAN_NONE; }

    // Images.
    virtual BMMRES GetImageInfo(BitmapInfo*) { return BMMRES_INVALIDUSAGE; }
    virtual BMMRES GetImageInfoDlg(HWND, BitmapInfo*, const MCHAR* = nullptr) { return BMMRES_INVALIDUSAGE; }
    /// The file name of `bi`.
    virtual BMMRES GetImageName(BitmapInfo* bi, MCHAR* filename);
    virtual BOOL EvalMatch(const MCHAR*) { return FALSE; }
    /// Reads the file of `bi` into a new storage for `map`; null (with `status`) when it cannot.
    virtual BitmapStorage* Load(BitmapInfo*, Bitmap*, BMMRES* status) {
        if (status) {
            *status = BMMRES_INVALIDUSAGE;
        }
        return nullptr;
    }
    /// Prepares to write `map` as described by `info`: copies the description, keeps the bitmap,
    /// sets open mode BMM_OPEN_W.
    virtual BMMRES OpenOutput(BitmapInfo* info, Bitmap* bitmap);
    virtual BMMRES Write(int) { return BMMRES_SUCCESS; }
    virtual int Close(int) { return 1; }

    BitmapInfo bi;
    Bitmap* map = nullptr;
    int openMode = BMM_NOT_OPEN;
};
