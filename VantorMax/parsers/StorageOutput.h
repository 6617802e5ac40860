#pragma once

#include "max.h"

#include "vantor/core/IRenderingCore.h"

namespace Tulmar::Vantor {

class DummyStorageIo;

/// Gives the render output bitmap (may be null) its storage output, reusing the one a former parse attached, and
/// fills it with the render core's saver and the scene's current camera. Null when the render has no output.
DummyStorageIo* attachStorageOutput(Bitmap* output, IRenderingCore& core);

} // namespace Tulmar::Vantor
