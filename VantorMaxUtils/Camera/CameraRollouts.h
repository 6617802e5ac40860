#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// Binds the camera block's parameters to the controls of its ten rollouts.
void bindCameraControls(ParamBlockDesc2& block);
/// Tells the Tone Mapping rollout that the LUT file changed, so that it lists that file's folder at its next repaint.
void lutFileChanged();
/// Shows the fisheye field of view's new range (in degrees) in an open Projection & VR rollout at once.
void showFisheyeFovRange(IParamBlock2& block, float lowDegrees, float highDegrees);
/// Declares the ten rollouts, in the order the panel shows them.
void addCameraRollouts(ParamBlockDesc2& block);

} // namespace Tulmar::Vantor
