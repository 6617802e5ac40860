#pragma once

#include "vantor/props/ISettings.h"

namespace Tulmar::Vantor {

/// Gives a material-editor render (`settings`, its own store) the fixed preview settings, with the material
/// editor's own four settings taken from `source`, the renderer's main store.
void applyDerivedRenderSettings(IMaxSettings& settings, const IMaxSettings& source);

} // namespace Tulmar::Vantor
