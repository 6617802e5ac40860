/*
 * Copies the render core's beauty channel into a 3ds Max bitmap and has 3ds Max display it.
 * beginRender chooses the bitmap, and refresh fills it on each frame-buffer change and once more
 * from endRender. The listener sets mBitmap to null when the bitmap goes away, so the methods test
 * it before use.
 */
#include "VantorMax/fbWindows/MaxFbWindow.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SlaveMode.h"
#include "VantorMax/core/VfbToMax.h"
#include "VantorMax/fbWindows/MaxFbCallbacks.h"

#include "vantor/core/IRenderingCore.h"

namespace Tulmar::Vantor {

namespace {

int display(Bitmap& bitmap) {
    return bitmap.Display(L"", BMM_CN, FALSE, TRUE);
}

} // namespace

void InvalidateVfbListener::bitmapChanged(const String&) {
    mWindow.forgetBitmap();
}

SharedPtr<MaxFbWindow> MaxFbWindow::create(IRenderingCore& core) {
    auto window = makeShared<MaxFbWindow>(core);
    MaxFbCallbacks::attach(*window, *core.getFrameBuffer());
    return window;
}

MaxFbWindow::MaxFbWindow(IRenderingCore& core)
    : mCore(core) {
    if (!isDrSlaveRequested()) {
        mBitmap = GetCOREInterface()->GetLastRenderedImage();
    }
}

MaxFbWindow::~MaxFbWindow() {
    mCore.getFrameBuffer()->setCallbacks(nullptr);
    if (mBitmap != nullptr) {
        mBitmap->UnDisplay();
    }
}

void MaxFbWindow::beginRender(Bitmap* output) {
    mRendering = true;
    if (output != mBitmap) {
        mBitmap = output;
        if (output != nullptr) {
            mListener = makeShared<InvalidateVfbListener>(*this);
            attachBitmapListener(*output, String(), mListener);
        }
    }
    // Either a VFB_TYPE of 0 or 3ds Max's own switch hides the window; the refresh below still
    // fills the bitmap.
    const bool visible = mCore.getSettings()->getProperty(SettingId::VFB_TYPE).asInt() != 0 &&
                         GetCOREInterface()->GetRendShowVFB();
    if (mBitmap != nullptr) {
        if (visible) {
            display(*mBitmap);
        } else {
            mBitmap->UnDisplay();
        }
    }
    refresh(false);
}

void MaxFbWindow::endRender() {
    mRendering = false;
    refresh(true);
}

bool MaxFbWindow::show(const bool visible) {
    if (mBitmap == nullptr) {
        return false;
    }
    if (visible) {
        return display(*mBitmap) != 0;
    }
    mBitmap->UnDisplay();
    return true;
}

// The flag is ignored: the copy and the repaint happen within this call, whether it is true or
// false.
void MaxFbWindow::refresh(bool) {
    if (mBitmap == nullptr) {
        return;
    }
    const IFrameBuffer& frameBuffer = *mCore.getFrameBuffer();
    // The copy is bounded by the frame buffer's output region, not by the whole image.
    vfbToMax(frameBuffer, FrameBufferChannel::BEAUTY, *mBitmap, frameBuffer.getOutputRegion(),
             VfbToMaxFlag::TONE_MAPPING | VfbToMaxFlag::RENDER_STAMP);
    mBitmap->RefreshWindow(nullptr);
}

} // namespace Tulmar::Vantor
