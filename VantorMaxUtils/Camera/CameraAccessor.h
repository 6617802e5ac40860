#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The camera block's reactions to stored values: the target follows `targeted` and `targetDistance`, the range
/// pairs stay in order, the field of view and focal length, and the three shutter parameters, stay consistent with
/// each other, a new projection gets its icon, and visibility changes reach the renderer.
class CameraAccessor : public PBAccessor {
public:
    void Set(PB2Value& value, ReferenceMaker* owner, ParamID id, int tab, TimeValue t) override;
    void TabChanged(tab_changes change, Tab<PB2Value>* table, ReferenceMaker* owner, ParamID id, int tab,
                    int count) override;

private:
    /// Set while one user change sets its linked parameters, so that they do not set each other in turn.
    bool mLinking = false;
};

/// The focal length that gives the field of view `fov` (radians) on a film `sensorWidth` wide (both in mm).
float focalLengthOf(float fov, float sensorWidth);
/// The field of view (radians) of the focal length `focalLength` on a film `sensorWidth` wide.
float fovOf(float focalLength, float sensorWidth);

/// The accessor every camera block shares.
CameraAccessor& cameraAccessor();

} // namespace Tulmar::Vantor
