// Neutral answers for the operations of the renderer's subsystems that the renderer object calls and that are not
// part of the library yet. Each is a weak definition: a subsystem that joins the library brings its own, which takes
// precedence at link time, and its entry here should then be deleted.

#include "VantorMax/core/RendererServices.h"

#define VANTOR_PENDING [[gnu::weak]]

namespace Tulmar::Vantor {

VANTOR_PENDING bool applyLightMixToScene(i32, const Stack<Rgb>&, f32) {
    return false;
}

// Not neutral: a window must hear when 3ds Max deletes a bitmap it keeps, so this attaches the shared layer's
// placeholder output, as the texmap converter's registration does.
VANTOR_PENDING void registerBitmap(Bitmap* bitmap, const String& name, const WeakPtr<IBitmapListener>& listener) {
    if (bitmap != nullptr) {
        bitmap->AddOutput(new HackBitmapIo(listener, name));
    }
}

VANTOR_PENDING Optional<f32> cameraModifierShutterSpeed(INode*, TimeValue) {
    return NONE;
}

} // namespace Tulmar::Vantor
