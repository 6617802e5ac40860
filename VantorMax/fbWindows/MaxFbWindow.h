#pragma once

#include "VantorMax/core/RendererServices.h"

namespace Tulmar::Vantor {

class MaxFbWindow;

/// Forgets the window's bitmap when 3ds Max deletes it.
class InvalidateVfbListener final : public IBitmapListener {
public:
    explicit InvalidateVfbListener(MaxFbWindow& window)
        : mWindow(window) {}
    void bitmapChanged(const String& fileName) override;

private:
    MaxFbWindow& mWindow;
};

/// Shows the render in 3ds Max's own rendered-frame window: the frame buffer is copied into 3ds Max's output bitmap,
/// which 3ds Max displays.
class MaxFbWindow final : public IFbWindow {
public:
    /// A window over `core`'s frame buffer, registered for its changes.
    static SharedPtr<MaxFbWindow> create(IRenderingCore& core);
    explicit MaxFbWindow(IRenderingCore& core);
    ~MaxFbWindow() override;

    i32 getType() const override { return 1; }
    void beginRender(Bitmap* output) override;
    void endRender() override;
    bool show(bool visible) override;
    void refresh(bool immediate) override;
    i64 getLastRefreshTime() const override { return 0; }
    void updateControlStates() override {}

    Bitmap* displayBitmap() const { return mBitmap; }
    void forgetBitmap() { mBitmap = nullptr; }
    bool isRendering() const { return mRendering; }

private:
    Bitmap* mBitmap = nullptr;
    IRenderingCore& mCore;
    SharedPtr<InvalidateVfbListener> mListener;
    bool mRendering = false;
};

} // namespace Tulmar::Vantor
