#pragma once

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/scatter/ControlTooltips.h"

#include "tulmar/core/String.h"

namespace Tulmar::Scatter {

/// The kind of random transform a tooltip speaks of.
enum class TransformKind : i32 { TRANSLATION = 0, ROTATION = 1, SCALE = 2 };

/// `text` localised, with every "{TRANSFORM}" replaced by the localised name of `kind`.
String transformTooltip(const String& englishText, TransformKind kind);


/// Sets the tooltips of the parameters that the rollout of `proc` shows, and those of its buttons and labels.
void applyParamTooltips(Vantor::DlgProcBase& proc, ControlTooltips& controls);

} // namespace Tulmar::Scatter
