#pragma once

// The description of an image: file name and device, size, pixel type, gamma and frames.

#include "maxsdk/Assets.h"
#include "maxsdk/Strings.h"

// Pixel types (BitmapInfo::Type, BMMCreateStorage).
inline constexpr int BMM_NO_TYPE = 0;
inline constexpr int BMM_GRAY_8 = 3;
inline constexpr int BMM_GRAY_16 = 4;
/// 8 bits per channel, RGBA.
inline constexpr int BMM_TRUE_32 = 6;
/// 16 bits per channel, RGBA.
inline constexpr int BMM_TRUE_64 = 7;
inline constexpr int BMM_TRUE_24 = 8;
/// 32-bit float per channel, RGBA.
inline constexpr int BMM_FLOAT_RGBA_32 = 17;
inline constexpr int BMM_FLOAT_GRAY_32 = 18;
inline constexpr int BMM_FLOAT_RGB_32 = 19;
inline constexpr int BMM_FLOAT_A_32 = 20;

// BitmapInfo flags.
inline constexpr DWORD MAP_HAS_ALPHA = 0x2;
inline constexpr DWORD MAP_ALPHA_PREMULTIPLIED = 0x8;
inline constexpr DWORD MAP_DITHERED = 0x20;

// Custom flags: which of the custom values apply.
inline constexpr DWORD BMM_CUSTOM_RESIZE = 0x1;
inline constexpr DWORD BMM_CUSTOM_FILEGAMMA = 0x8;

/// The frame of a single-image file or output.
inline constexpr int BMM_SINGLEFRAME = -2000000;
inline constexpr int BMM_UNDEF_FRAME = 0x7FFF0000;

class BitmapInfo {
public:
    BitmapInfo() = default;
    explicit BitmapInfo(const MCHAR* name)
        : mName(name) {}

    const MCHAR* Name() const { return mName.data(); }
    void SetName(const MCHAR* name) { mName = MSTR(name); }
    /// The image I/O device (format) by its description; empty when not chosen.
    const MCHAR* Device() const { return mDevice.data(); }
    void SetDevice(const MCHAR* device) { mDevice = MSTR(device); }

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    void SetWidth(const int width) { mWidth = width; }
    void SetHeight(const int height) { mHeight = height; }
    /// The size asked for instead of the file's, when BMM_CUSTOM_RESIZE is set.
    int CustomWidth() const { return mCustomWidth; }
    int CustomHeight() const { return mCustomHeight; }
    void SetCustomWidth(const int width) { mCustomWidth = width; }
    void SetCustomHeight(const int height) { mCustomHeight = height; }
    DWORD GetCustomFlags() const { return mCustomFlags; }
    void SetCustomFlag(const DWORD flags) { mCustomFlags |= flags; }
    void ResetCustomFlag(const DWORD flags) { mCustomFlags &= ~flags; }

    int Type() const { return mType; }
    void SetType(const int type) { mType = type; }
    /// True for the float pixel types, which hold linear values.
    bool IsHighDynamicRange() const;
    float Aspect() const { return mAspect; }
    void SetAspect(const float aspect) { mAspect = aspect; }

    DWORD Flags() const { return mFlags; }
    void SetFlags(const DWORD flags) { mFlags |= flags; }
    void ResetFlags(const DWORD flags) { mFlags &= ~flags; }

    /// The gamma the image itself states (a loader sets it); 1.0 until set.
    float Gamma() const { return mGamma; }
    void SetGamma(const float gamma) { mGamma = gamma; }
    float GetCustomGamma() const { return mCustomGamma; }
    /// Sets the custom gamma; it applies once BMM_CUSTOM_FILEGAMMA is set.
    void SetCustomGamma(const float gamma) { mCustomGamma = gamma; }
    /// The gamma to decode the image with: the custom gamma when BMM_CUSTOM_FILEGAMMA is set;
    /// else 1.0 when gamma correction is off or the pixel type is a float type; else the gamma
    /// manager's file-input gamma.
    float GetEffectiveGamma() const;

    int FirstFrame() const { return mFirstFrame; }
    int LastFrame() const { return mLastFrame; }
    int NumberFrames() const { return mLastFrame - mFirstFrame + 1; }
    void SetFirstFrame(const int frame) { mFirstFrame = frame; }
    void SetLastFrame(const int frame) { mLastFrame = frame; }
    int CurrentFrame() const { return mCurrentFrame; }
    void SetCurrentFrame(const int frame) { mCurrentFrame = frame; }

    /// The bitmap asset of the file name.
    MaxSDK::AssetManagement::AssetUser GetAsset() const;
    /// Takes the asset's file name as the name.
    void SetAsset(const MaxSDK::AssetManagement::AssetUser& asset);

    /// Copies what describes the image (size, custom size, type, aspect, flags, gamma, frames)
    /// from `from`; name and device stay.
    void CopyImageInfo(const BitmapInfo* from);

private:
    MSTR mName;
    MSTR mDevice;
    int mWidth = 0;
    int mHeight = 0;
    int mCustomWidth = 0;
    int mCustomHeight = 0;
    DWORD mCustomFlags = 0;
    int mType = BMM_NO_TYPE;
    float mAspect = 1.f;
    DWORD mFlags = 0;
    float mGamma = 1.f;
    float mCustomGamma = 1.f;
    int mFirstFrame = 0;
    int mLastFrame = 0;
    int mCurrentFrame = 0;
};
