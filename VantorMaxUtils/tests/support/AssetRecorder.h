#pragma once

#include "max.h"

#include <gtest/gtest.h>

#include <filesystem>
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

/// One case of an asset enumeration: the file the object holds, the flags, whether the object was already visited,
/// and how many assets are recorded and declared.
struct AssetEnumCase {
    const char* name;
    std::filesystem::path file;
    DWORD flags;
    bool visited;
    size_t recorded;
    size_t declared;
};

/// Enumerates the assets of `target` under `flags` and checks how many were recorded and declared, and that each
/// declared accessor has `type`.
inline void expectEnumeratedAssets(Animatable& target, const DWORD flags, const size_t recorded, const size_t declared,
                                   const MaxSDK::AssetManagement::AssetType type) {
    AssetRecorder recorder;
    target.EnumAuxFiles(recorder, flags);
    EXPECT_EQ(recorder.recorded.size(), recorded);
    EXPECT_EQ(recorder.declared.size(), declared);
    for (const auto declaredType : recorder.declaredTypes) {
        EXPECT_EQ(declaredType, type);
    }
}

} // namespace Tulmar::Vantor
