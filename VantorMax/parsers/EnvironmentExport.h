#pragma once

#include "VantorMaxShared/RendererBackground.h"

namespace Tulmar::Vantor {

class SceneParser;

/// Sets the scene's environment at `position` from one background entry: the entry itself, or, when the render
/// settings give direct rays, reflections or refractions a background of their own, a ray-switcher map of the
/// entry and those overrides.
void exportEnvironment(SceneParser& parser, const BackgroundSource& entry, i32 position);

} // namespace Tulmar::Vantor
