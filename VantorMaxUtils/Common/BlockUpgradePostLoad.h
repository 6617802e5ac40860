#pragma once

#include "VantorMaxUtils/Common/BlockParams.h"

#include "max.h"

namespace Tulmar::Vantor {

/// Brings the first block of a material or map from an old scene up to date once the whole scene
/// is loaded: `upgrade` gets the block and the version it was saved with. A block loaded without
/// that data is left as it is. The loader deletes the callback after its run.
class BlockUpgradePostLoad : public PostLoadCallback {
public:
    using Upgrade = void (*)(IParamBlock2& block, DWORD savedVersion);

    BlockUpgradePostLoad(MtlBase* owner, const Upgrade upgrade)
        : mOwner(owner)
        , mUpgrade(upgrade) {}

    void proc(ILoad*) override {
        IParamBlock2* block = mOwner->GetParamBlock(0);
        if (IParamBlock2PostLoadInfo* info = postLoadInfo(block)) {
            mUpgrade(*block, DWORD(info->GetVersion()));
        }
    }

private:
    MtlBase* mOwner;
    Upgrade mUpgrade;
};

/// The post-load upgrades of the shadow-catcher and the volume materials.
using ScMtlPostLoad = BlockUpgradePostLoad;
using VolumeMtlPostLoad = BlockUpgradePostLoad;

} // namespace Tulmar::Vantor
