#pragma once

#include "VantorMax/core/RendererServices.h"

#include "tulmar/core/Function.h"

namespace Tulmar::Vantor {

/// Which post-processing controls of the render core's window are enabled, and why the others are not.
struct ControlStates {
    String reasons;
    u32 mask = 0;
    friend bool operator==(const ControlStates&, const ControlStates&) = default;
};

/// The control states for `settings`, where `overridden` tells the ids this render's camera overrides.
ControlStates computeControlStates(const ISettings& settings, const Function<bool(i32)>& overridden);

/// The interactive render size for a render-core window resized to `window` (divided by setting 399 and fitted to
/// the 3ds Max `output` aspect); none when it equals the frame buffer's `current` size.
Optional<Pixel> interactiveResize(const ISettings& settings, const Pixel& window, const Pixel& output,
                                  const Pixel& current);

/// Writes the beauty and then every render element of `frameBuffer` through 3ds Max's bitmap output: the beauty
/// under the chosen name, each element under that name with "_" and its (file-safe) name before the extension.
/// The beauty carries `source`'s dummy device; the elements do not.
void saveAllChannelsToFiles(const IFrameBuffer& frameBuffer, BitmapInfo& chosen, const Bitmap* source);

/// Shows a copy of `channel` of `frameBuffer` in a 3ds Max frame window, carrying `source`'s dummy device (if any).
void showCopyInMax(const IFrameBuffer& frameBuffer, i32 channel, const Bitmap* source);

/// The render core's own frame-buffer window.
class WxCustomFbWindow final : public IFbWindow {
public:
    /// What the render core's window asks of the plug-in when the user works in it.
    class Callbacks final : public IVfbCallbacks {
    public:
        explicit Callbacks(WxCustomFbWindow& window)
            : mWindow(window) {}

        void onVfbClosed() override;
        void saveTabState(const VfbTabState& state) override;
        void onVfbResized(i32 width, i32 height) override;
        void onRenderButton(i32 action) override;
        void onStop(bool cancel) override;
        void resumeFromFile(const Io::Path& path) override;
        void copyToMax(i32 channel) override;
        void saveImage(IFrameBuffer& frameBuffer, i32 channel) override;
        void saveAllChannels() override;
        void saveVxr() override;
        bool applyLightMix(i32 element, const Stack<Rgb>& values, f32 factor) override;
        void selectNodes(const Stack<OpaqueHandle>& nodes, i32 mode) override;

    private:
        WxCustomFbWindow& mWindow;
    };

    /// A window over `core`'s frame-buffer window; picks are resolved through `lookup`.
    static SharedPtr<WxCustomFbWindow> create(IRenderingCore& core, WeakPtr<ISceneLookup> lookup);
    WxCustomFbWindow(IRenderingCore& core, WeakPtr<ISceneLookup> lookup);
    ~WxCustomFbWindow() override;

    i32 getType() const override { return 2; }
    void beginRender(Bitmap* output) override;
    void endRender() override;
    bool show(bool visible) override;
    void refresh(bool immediate) override;
    i64 getLastRefreshTime() const override;
    void updateControlStates() override;

    /// The render core answers a pick of the user's.
    void onPick(const PickObjectResult& result, MouseButton button);

private:
    const ISettings& settings() const { return *mCore.getSettings(); }
    IWxVfb& vfb() const { return *mCore.getVfb(); }
    void restoreTabState();
    /// The output bitmap of the render, or 3ds Max's last rendered image.
    Bitmap* sourceBitmap() const;

    bool mRendering = false;
    bool mFirstShow = true;
    Bitmap* mOutput = nullptr;
    IRenderingCore& mCore;
    WeakPtr<ISceneLookup> mPickLookup;
    WeakPtr<ISceneLookup> mFocusLookup;
    SharedPtr<Callbacks> mCallbacks;
};

} // namespace Tulmar::Vantor
