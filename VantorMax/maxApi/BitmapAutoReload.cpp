// The renderer's side of the bitmap maps' automatic reload: the scene-objects plug-in's controller, when loaded.

#include "VantorMax/core/RendererServices.h"

#include "VantorMaxShared/BitmapTexReloadController.h"

namespace Tulmar::Vantor {

bool suspendBitmapAutoReload() {
    BitmapTexReloadController* const controller = findBitmapTexReloadController();
    if (controller == nullptr) {
        return false;
    }
    const bool wasOn = controller->isAutoReloadEnabled();
    controller->suspendAutoReload();
    return wasOn;
}

void resumeBitmapAutoReload() {
    if (BitmapTexReloadController* const controller = findBitmapTexReloadController()) {
        controller->resumeAutoReload();
    }
}

} // namespace Tulmar::Vantor
