/*
 * Asks 3ds Max for the renderer of a kind and compares class ids before passing it on.
 */
#include "VantorMax/core/ActiveRenderer.h"

namespace Tulmar::Vantor {

Renderer* getActiveVantorRenderer(const RenderSettingID kind) {
    Renderer* const renderer = GetCOREInterface()->GetRenderer(kind, true);
    return renderer != nullptr && renderer->ClassID() == VANTOR_RENDERER_CLASS_ID ? renderer : nullptr;
}

} // namespace Tulmar::Vantor
