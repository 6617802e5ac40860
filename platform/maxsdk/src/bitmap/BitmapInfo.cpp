/*
 * Decides which gamma applies to an image, ties its name to the asset table and copies image
 * properties between descriptions.
 */
#include "maxsdk/BitmapInfo.h"

#include "maxsdk/Gamma.h"

bool BitmapInfo::IsHighDynamicRange() const {
    return mType == BMM_FLOAT_RGBA_32 || mType == BMM_FLOAT_GRAY_32 || mType == BMM_FLOAT_RGB_32 ||
           mType == BMM_FLOAT_A_32;
}

float BitmapInfo::GetEffectiveGamma() const {
    // A custom gamma wins over everything, even for float images or with gamma switched off.
    if (mCustomFlags & BMM_CUSTOM_FILEGAMMA) {
        return mCustomGamma;
    }
    if (!gammaMgr.IsEnabled() || IsHighDynamicRange()) {
        return 1.f;
    }
    return gammaMgr.GetFileInGamma();
}

MaxSDK::AssetManagement::AssetUser BitmapInfo::GetAsset() const {
    return MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(mName,
                                                                           MaxSDK::AssetManagement::kBitmapAsset);
}

void BitmapInfo::SetAsset(const MaxSDK::AssetManagement::AssetUser& asset) {
    mName = asset.GetFileName();
}

void BitmapInfo::CopyImageInfo(const BitmapInfo* from) {
    if (!from || from == this) {
        return;
    }
    // The assignment below replaces every member, so the name and device are saved first and put
    // back afterwards.
    const MSTR name = mName;
    const MSTR device = mDevice;
    *this = *from;
    mName = name;
    mDevice = device;
}
