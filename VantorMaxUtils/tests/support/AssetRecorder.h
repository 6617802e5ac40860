#pragma once

#include "max.h"

#include <optional>
#include <vector>

namespace Tulmar::Vantor {

/// Records what an asset enumeration reports; with `retarget` set, every declared accessor is re-pointed to it.
class AssetRecorder : public IEnumAuxAssetsCallback {
public:
    void RecordAsset(const MaxSDK::AssetManagement::AssetUser& asset) override { recorded.push_back(asset); }
    void DeclareAsset(MaxSDK::AssetManagement::IAssetAccessor& accessor) override {
        declared.push_back(accessor.GetAsset());
        declaredTypes.push_back(accessor.GetAssetType());
        if (retarget) {
            accessor.SetAsset(*retarget);
        }
    }
    void DeclareGroup(MaxSDK::AssetManagement::IAssetAccessor&) override {}
    void EndGroup() override {}

    std::vector<MaxSDK::AssetManagement::AssetUser> recorded;
    std::vector<MaxSDK::AssetManagement::AssetUser> declared;
    std::vector<MaxSDK::AssetManagement::AssetType> declaredTypes;
    std::optional<MaxSDK::AssetManagement::AssetUser> retarget;
};

} // namespace Tulmar::Vantor
