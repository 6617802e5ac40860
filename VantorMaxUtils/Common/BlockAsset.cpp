#include "VantorMaxUtils/Common/BlockAsset.h"

#include "VantorMaxShared/ParamBlockHelpers.h"

namespace Tulmar::Vantor {

using namespace MaxSDK::AssetManagement;

AssetUser BlockAssetAccessor::GetAsset() const {
    return IAssetManager::GetInstance()->GetAsset(MSTR(readPbString(&block, id, 0, index).toWide().c_str()), type);
}

bool BlockAssetAccessor::SetAsset(const AssetUser& asset) {
    block.SetValue(id, 0, asset.GetFileName().data(), index);
    return true;
}

void enumBlockAsset(AssetEnumCallback& callback, const DWORD flags, BlockAssetAccessor& accessor) {
    const AssetUser asset = accessor.GetAsset();
    if (asset.GetId().IsNull()) {
        return;
    }
    if ((flags & FILE_ENUM_ACCESSOR_INTERFACE) != 0) {
        static_cast<IEnumAuxAssetsCallback&>(callback).DeclareAsset(accessor);
    } else if ((flags & FILE_ENUM_MISSING_ONLY) == 0 || asset.GetFullFilePath().isNull()) {
        callback.RecordAsset(asset);
    }
}

} // namespace Tulmar::Vantor
