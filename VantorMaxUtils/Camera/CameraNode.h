#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// Watches the camera's node without keeping it alive, so that the camera finds its node (for the focus
/// distance, automatic tilt and the display) without a scene walk. A targeted camera's view follows its node and
/// target, which its block knows nothing of: when only the node's transform changes, the camera tells its own
/// dependents, so that they see the camera change.
class CameraRefTarget : public MaxSDK::SingleWeakRefMaker {
public:
    RefResult NotifyRefChanged(const Interval& interval, RefTargetHandle target, PartID& part, RefMessage message,
                               BOOL propagate) override;
};

} // namespace Tulmar::Vantor
