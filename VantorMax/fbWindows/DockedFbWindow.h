#pragma once

#include "VantorMax/core/RendererServices.h"

#include "vantor/render/FrameBuffer.h"

#include <vector>

namespace Tulmar::Vantor {

/// Where the docked viewport draws the frame buffer: letterboxed, each frame-buffer pixel `k` window pixels wide.
struct DockedPlacement {
    /// The frame buffer fits the window's expected render size, so it is drawn; else the placeholder is.
    bool drawImage = false;
    f32 k = 1.f;
    Pixel frameBuffer;
    i32 x0 = 0;
    i32 y0 = 0;
};

/// The placement in a client area of `client` pixels of a frame buffer of `frameBuffer` (none without one), with
/// the divider `k` (setting 399).
DockedPlacement dockedPlacement(const Pixel& client, const Optional<Pixel>& frameBuffer, f32 k);
/// The frame-buffer pixel under client point `point`; none outside the drawn image.
Optional<Pixel> dockedPixelAt(const DockedPlacement& placement, const Pixel& point);
/// Whether `point` lies on the "Switch viewport" button in the top-right corner of `client`.
bool isSwitchButtonZone(const RECT& client, const Pixel& point);
/// The text over the placeholder.
String dockedPlaceholderText(bool ownRendererActive, bool frameBufferOrRendering);
/// Half the side of the logo's square: a quarter of the smaller client side (0: no logo).
i32 dockedLogoHalfSide(const Pixel& client);
/// Writes the rows as 4-byte pixels blue, green, red (clamped, times 255, rounded; the fourth byte stays) into
/// `buffer`, which grows to the larger of the size needed and 1.5 times its capacity and is never shrunk.
void convertDockedPixels(const PixelRows& rows, std::vector<u8>& buffer);

/// The 3ds Max view window of the "Vantor Interactive" viewport. Its state is process-wide: one docked window
/// at a time.
class DockedWin32Window final : public ViewWindow {
public:
    const MCHAR* GetName() override { return L"Vantor Interactive"; }
    HWND CreateViewWindow(HWND parent, int x, int y, int w, int h) override;
    int DestroyViewWindow(HWND hwnd) override;
    BOOL CanCreate() override;
    int NumberCanCreate() override;
    ULONG GetViewWindowId() override { return 0; }
    Class_ID GetViewWindowClassID() override { return Class_ID(0x389bdc93, 0x398e27ac); }

    /// The client size of the docked window; (0, 0) without one.
    static IPoint2 getClientSize();
};

/// The window that shows an interactive render docked in a viewport.
class DockedFbWindow final : public IFbWindow {
public:
    static SharedPtr<DockedFbWindow> create(IRenderingCore& core, WeakPtr<ISceneLookup> lookup);
    DockedFbWindow(IRenderingCore& core, WeakPtr<ISceneLookup> lookup);
    ~DockedFbWindow() override;

    i32 getType() const override { return 3; }
    void beginRender(Bitmap* output) override;
    void endRender() override;
    bool show(bool) override { return false; }
    void refresh(bool immediate) override;
    i64 getLastRefreshTime() const override { return 0; }
    void updateControlStates() override {}

private:
    IRenderingCore& mCore;
};

/// The docked window's procedure.
LRESULT CALLBACK MyCustomWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace Tulmar::Vantor
