#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// Binds the camera block's parameters to the controls of its ten rollouts.
void bindCameraControls(ParamBlockDesc2& block);
/// Declares the ten rollouts, in the order the panel shows them.
void addCameraRollouts(ParamBlockDesc2& block);

} // namespace Tulmar::Vantor
