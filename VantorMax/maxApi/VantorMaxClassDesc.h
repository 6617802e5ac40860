#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The descriptor of the renderer class "VantorRenderer": 3ds Max makes renderer objects through it, and the
/// renderer's MAXScript interfaces are listed with it.
ClassDesc2* vantorMaxClassDesc();

/// Frees the renderer's action table at library shutdown, with its notifications (3ds Max has unregistered the table
/// by then); a later request builds it again.
void releaseRendererActionTable();

} // namespace Tulmar::Vantor
