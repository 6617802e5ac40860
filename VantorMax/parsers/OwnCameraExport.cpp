// Alone in its file: the camera parser's tests bring their own recording definition in its place.

#include "VantorMax/core/RendererServices.h"

#include "VantorMaxShared/PluginClassCast.h"
#include "VantorMaxShared/SettingsOverrides.h"
#include "VantorMaxUtils/Camera/Camera.h"

namespace Tulmar::Vantor {

void exportOwnCamera(::Object* camera, const TimeValue t, const TimeValue shutterOpen, const TimeValue shutterClose,
                     const i32 bokehResolution, IMaxSettings& settings, CameraData& data) {
    Camera* const own = pluginClassCast<Camera>(camera);
    // The camera puts its post-processing overrides into the render's store, which takes overrides.
    auto* const overrides = dynamic_cast<ISettingsOverrides*>(&settings);
    if (own != nullptr && overrides != nullptr) {
        own->fillCameraData(t, Interval(shutterOpen, shutterClose), bokehResolution, *overrides, data);
    }
}

} // namespace Tulmar::Vantor
