#pragma once

#include "VantorMaxShared/ClassDesc.h"

namespace Tulmar::Vantor {

class Camera;

/// The camera's class descriptor ("VantorCam", category "Standard").
RegisteredClassDesc<Camera>& cameraClassDesc();

/// The block descriptor "VantorCameraCd".
ParamBlockDesc2& cameraBlockDesc();

/// Fills `block` with the camera's 99 parameters (the block's flags, version and owner are the caller's).
void addCameraParams(ParamBlockDesc2& block);

} // namespace Tulmar::Vantor
