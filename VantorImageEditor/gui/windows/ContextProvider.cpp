/*
 * Connects the curves editor with the main frame and the settings store. Histograms and picked
 * colours are computed on demand from the operator and element the frame shows at that moment,
 * both with the same flags, so they agree with each other. Edited curves go the other way, into
 * the store.
 */
#include "gui/windows/ContextProvider.h"

#include "base/core/Settings.h"
#include "base/pipeline/IOperator.h"
#include "gui/windows/CurvesProperties.h"
#include "gui/windows/HistogramBinning.h"
#include "gui/windows/IMainFrameContext.h"
#include "tulmar/core/DebugLogger.h"
#include "tulmar/thread/Scheduler.h"
#include "tulmarwx/WindowUtils.h"

namespace Tulmar::Vantor::Wx {

namespace {

/// Histogram and pick read the image as it enters the curves step (linear, before the display gamma), once every
/// asynchronous stage is done.
const ImageOperatorsFlags IMAGE_FLAGS = ImageOperatorsFlags(ImageOperatorsFlag::SKIP_CURVES) |
                                        ImageOperatorsFlag::SKIP_DISPLAY_GAMMA | ImageOperatorsFlag::WAIT_FOR_ASYNC;

} // namespace

ContextProvider::ContextProvider(IMainFrameContext& frame, Settings& settings)
    : mFrame(frame)
    , mSettings(settings) {}

Stack<u64> ContextProvider::getHistogram(const Vector2& range, const i32 channel, const i32 binCount) {
    if (isDevelopmentEnviro()) {
        DebugLogger::instance().log(u"trace", u"Tulmar::Vantor::Wx::ContextProvider::getHistogram",
                                    u"PropertyCurvesEditor", 83, {});
    }
    Pipeline::OptionalColor image;
    if (Pipeline::IOperator* shown = mFrame.displayOperator()) {
        const Bucket window = shown->getDataWindow();
        image = Pipeline::computeColorWaiting(*shown, mFrame.shownElement(), {0, 0, window.width(), window.height()},
                                              1.f, IMAGE_FLAGS);
    }
    // Without an operator or a result, an empty bitmap is counted, so the caller still gets
    // `binCount` bins.
    return computeHistogram(image ? *image : Pipeline::ColorBitmap(), range, channel, binCount,
                            Scheduler::highPriorityInstance());
}

Optional<Rgb> ContextProvider::pickColor(const Pixel& position) {
    Pipeline::IOperator* shown = mFrame.displayOperator();
    if (!shown) {
        return NONE;
    }
    // Computes a region of one pixel only, which is why the result is read at (0, 0) and not at
    // `position`.
    const Pipeline::OptionalColor pixel = Pipeline::computeColorWaiting(
        *shown, mFrame.shownElement(), Bucket::fromSize(position, {1, 1}), 1.f, IMAGE_FLAGS);
    // No colour is returned when the computation gave nothing or the region came out empty.
    if (!pixel || pixel->isEmpty()) {
        return NONE;
    }
    return (*pixel)(0, 0);
}

HWND ContextProvider::getParentWindowHandle() {
    return Tulmar::Wx::getWindowNativeHandle(mFrame.parentWindow());
}

void ContextProvider::onCurvesChanged(const Curves& curves, const Stack<i32>& channels) {
    // A channel number indexes both the property table and `curves`, so it must be 0 to 3. The
    // list {2, 0} writes 374, 375, 370 and 371, in that order, and leaves the other channels
    // alone.
    for (const i32 channel : channels) {
        const CurveChannelProperties& ids = CURVE_CHANNEL_PROPERTIES[size_t(channel)];
        const Curve& curve = curves[size_t(channel)];
        mSettings.setValue(ids.pointsId, Property(curve.points));
        mSettings.setValue(ids.interpolationId, Property(i32(curve.interpolation)));
    }
}

} // namespace Tulmar::Vantor::Wx
