#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The Class_ID of the system's select material, which renders one of its listed materials.
inline const Class_ID VANTOR_SELECT_MTL_CLASS_ID(0xc74e9f94, 0xc319f213);

/// The material that renders in place of `mtl` at `time`: through Shell materials (their render index), the
/// container that renders its sub-material 0, scripted materials (their delegate), XRef materials (their source)
/// and select materials (their selected slot), as deep as they nest. Null when a step leads to no material.
Mtl* resolveRenderedMtl(Mtl* mtl, TimeValue time);

/// The camera object a scripted camera stands for (its delegate, or null when that is not a camera); any other
/// camera unchanged.
CameraObject* resolveScriptedCamera(CameraObject* camera);

} // namespace Tulmar::Vantor
