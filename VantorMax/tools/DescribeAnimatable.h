#pragma once

#include "tulmar/core/String.h"

class Animatable;

namespace Tulmar::Vantor {

/// The file of the innermost XRef scene that holds `object`: a node, or a scene object through the first node that
/// instances it. Empty when it lies in no XRef scene.
String xrefSceneFileOfAnimatable(Animatable* object);

} // namespace Tulmar::Vantor
