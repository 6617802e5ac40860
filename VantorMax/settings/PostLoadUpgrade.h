#pragma once

#include "max.h"

namespace Tulmar::Vantor {

class VantorMax;

/// The first scene-block version this renderer upgrades from and the one it saves.
inline constexpr int OLDEST_SCENE_BLOCK_VERSION = 938477;
inline constexpr int SCENE_BLOCK_VERSION = 938506;

/// Registered by the renderer when it loads from a scene file: after the load it reports deprecated portal
/// materials and brings the settings of an older "VantorPb" up to the current version.
class VantorMaxPostLoad final : public PostLoadCallback {
public:
    explicit VantorMaxPostLoad(VantorMax& renderer)
        : mRenderer(renderer) {}
    void proc(ILoad* iload) override;

private:
    VantorMax& mRenderer;
};

/// The upgrade of a scene block saved with `version` (`loadedCount` parameters read from the file).
void upgradeSceneBlock(IParamBlock2& block, int version, int loadedCount);

} // namespace Tulmar::Vantor
