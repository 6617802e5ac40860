#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// Watches the camera's node without keeping it alive, so that the camera finds its node (for the focus
/// distance, automatic tilt and the display) without a scene walk.
class CameraRefTarget : public MaxSDK::SingleWeakRefMaker {};

} // namespace Tulmar::Vantor
