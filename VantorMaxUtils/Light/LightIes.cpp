/*
 * Resolves the asset path of a light's IES file and loads it, turning the loader's exceptions into
 * a status and a message for the caller.
 */
#include "VantorMaxUtils/Light/LightIes.h"

#include "VantorMaxUtils/Light/LightParams.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"

namespace Tulmar::Vantor {

IesLoad loadIesProfile(IParamBlock2* block, const bool evenWhenOff) {
    IesLoad result;
    const MaxSDK::AssetManagement::AssetUser asset = MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(
        MSTR(block->GetStr(LIGHT_IES_FILE, 0)), MaxSDK::AssetManagement::kPhotometricAsset);
    // Both an unset file and a profile switched off leave the default status NO_FILE.
    if (asset.GetId() == MaxSDK::AssetManagement::kInvalidId || (!evenWhenOff && block->GetInt(LIGHT_IES_ON, 0) == 0)) {
        return result;
    }
    MSTR fullPath;
    if (!asset.GetFullFilePath(fullPath)) {
        result.status = IesLoadStatus::MISSING;
        return result;
    }
    result.fullPath = String(fullPath.data());
    const Tulmar::Io::Path path(result.fullPath);
    try {
        auto [profile, message] = Io::createIesLightFromFile(path);
        result.status = IesLoadStatus::LOADED;
        result.profile = std::move(profile);
        result.message = std::move(message);
    } catch (const std::exception& e) {
        // The file's existence tells the causes apart: one that is there but fails to load is
        // INVALID, one that is gone is MISSING.
        result.status = Tulmar::Io::fileExists(path) ? IesLoadStatus::INVALID : IesLoadStatus::MISSING;
        result.message = tulmarExceptionToString(e);
    }
    return result;
}

} // namespace Tulmar::Vantor
