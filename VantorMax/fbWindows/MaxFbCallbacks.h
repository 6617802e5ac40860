#pragma once

#include "VantorMax/core/RendererServices.h"

#include "vantor/render/FrameBuffer.h"

namespace Tulmar::Vantor {

/// Tells a frame-buffer window that the render core's frame buffer changed. The render core calls it on its
/// render threads; it only posts the window's refresh to the main thread. It holds the window weakly, so a window
/// destroyed before the job runs is not touched.
class MaxFbCallbacks final : public IFrameBufferCallbacks {
public:
    explicit MaxFbCallbacks(WeakPtr<IFbWindow> window)
        : mWindow(std::move(window)) {}

    void onFrameBufferChanged() override;

    /// Registers new callbacks of `window` with `frameBuffer`.
    static void attach(IFbWindow& window, IFrameBuffer& frameBuffer);

private:
    WeakPtr<IFbWindow> mWindow;
};

} // namespace Tulmar::Vantor
