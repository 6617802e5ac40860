// Neutral answers for the operations of the renderer's subsystems that the renderer object calls and that are not
// part of the library yet. Each is a weak definition: a subsystem that joins the library brings its own, which takes
// precedence at link time, and its entry here should then be deleted.

#include "VantorMax/core/RendererServices.h"

#define VANTOR_PENDING [[gnu::weak]]

namespace Tulmar::Vantor {

VANTOR_PENDING void showListerDialog(HWND, i32) {}

} // namespace Tulmar::Vantor
