#pragma once

#include "max.h"

namespace Tulmar::Vantor {

class Camera;

/// Upgrades a camera loaded from an older scene (its block's version tells which steps apply) and rebuilds its
/// icon; the loader deletes it after it ran once.
class CameraPostLoad : public PostLoadCallback {
public:
    explicit CameraPostLoad(Camera& camera)
        : mCamera(camera) {}

    void proc(ILoad* iload) override;

private:
    Camera& mCamera;
};

} // namespace Tulmar::Vantor
