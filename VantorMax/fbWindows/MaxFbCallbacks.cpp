/*
 * Turns frame-buffer change notifications into main-thread refreshes of one window.
 */
#include "VantorMax/fbWindows/MaxFbCallbacks.h"

#include "tulmar/thread/MainThread.h"

namespace Tulmar::Vantor {

void MaxFbCallbacks::onFrameBufferChanged() {
    if (!mWindow.lock()) {
        return;
    }
    executeInMainThread([window = mWindow] {
        if (const SharedPtr<IFbWindow> live = window.lock()) {
            live->refresh(false);
        }
    });
}

void MaxFbCallbacks::attach(IFbWindow& window, IFrameBuffer& frameBuffer) {
    // weakFromThis needs a window that a shared pointer already owns, so this cannot run from its
    // constructor.
    frameBuffer.setCallbacks(makeShared<MaxFbCallbacks>(window.weakFromThis()));
}

} // namespace Tulmar::Vantor
