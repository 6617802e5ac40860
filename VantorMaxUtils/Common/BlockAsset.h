#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// Lets the asset tracking read and re-point the file that a file-name parameter of a block holds (entry `index` of a
/// file-name table).
class BlockAssetAccessor : public MaxSDK::AssetManagement::IAssetAccessor {
public:
    BlockAssetAccessor(IParamBlock2& block, ParamID id, MaxSDK::AssetManagement::AssetType type, int index = 0)
        : block(block)
        , id(id)
        , type(type)
        , index(index) {}
    MaxSDK::AssetManagement::AssetType GetAssetType() const override { return type; }
    /// The asset of the parameter's file at time 0.
    MaxSDK::AssetManagement::AssetUser GetAsset() const override;
    /// Sets the parameter at time 0.
    bool SetAsset(const MaxSDK::AssetManagement::AssetUser& asset) override;

private:
    IParamBlock2& block;
    ParamID id;
    MaxSDK::AssetManagement::AssetType type;
    int index;
};

/// The accessors of the camera's LUT file, the colour-correction map's LUT file, the proxy's file and one file of a
/// volume grid's sequence.
using CameraAssetAccessor = BlockAssetAccessor;
using ColorCorrectTexAssetAccessor = BlockAssetAccessor;
using ProxyAssetAccessor = BlockAssetAccessor;
using SingleFileAssetAccessor = BlockAssetAccessor;

/// Hands the parameter's file to an asset enumeration: as an accessor when the enumeration asks for accessors, else
/// as the asset itself (with `FILE_ENUM_MISSING_ONLY` only when its path does not resolve). Nothing for no file.
void enumBlockAsset(AssetEnumCallback& callback, DWORD flags, BlockAssetAccessor& accessor);

} // namespace Tulmar::Vantor
