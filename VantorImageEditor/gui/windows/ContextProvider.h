#pragma once

#include "gui/curves/ICurveInterface.h"

namespace Tulmar::Vantor {
class Settings;
}

namespace Tulmar::Vantor::Wx {

class IMainFrameContext;

/// The image editor's host of the curves editor: edited curves go into the settings store, histograms and picked
/// colours come from the image the main frame shows, computed with the curves step left out and after waiting for
/// the asynchronous stages, so that they never mix old and new results. The main frame and the store outlive it.
class ContextProvider : public ICurveInterface {
public:
    ContextProvider(IMainFrameContext& frame, Settings& settings);

    bool isPickAvailable() override { return true; }
    i32 getRefreshInterval() override { return 0; }
    /// `binCount` zeros while no image is shown.
    Stack<u64> getHistogram(const Vector2& range, i32 channel, i32 binCount) override;
    Optional<Rgb> pickColor(const Pixel& position) override;
    Pixel getInitialPosition(const Pixel&) override { return {0, 0}; }
    HWND getParentWindowHandle() override;
    /// Writes each listed channel's points and interpolation, in the order listed.
    void onCurvesChanged(const Curves& curves, const Stack<i32>& channels) override;
    void registerWindow(wxWindow*) override {}
    void unregisterWindow(wxWindow*) override {}

private:
    IMainFrameContext& mFrame;
    Settings& mSettings;
};

} // namespace Tulmar::Vantor::Wx
