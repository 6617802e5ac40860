/*
 * Puts the optional wait for an asynchronous input in front of each request for pixels, so that
 * callers handle a failed wait just like a missing element: as an empty result.
 */
#include "base/pipeline/IOperator.h"

namespace Tulmar::Vantor::Pipeline {
bool waitIfAsked(IOperator& input, const ImageOperatorsFlags flags) {
    if (!flags.has(ImageOperatorsFlag::WAIT_FOR_ASYNC)) {
        return true;
    }
    // An input that is not IAsync has nothing to wait for and counts as ready.
    auto* async = dynamic_cast<IAsync*>(&input);
    return async == nullptr || async->wait();
}

OptionalColor computeColorWaiting(IOperator& input, const String& element, const Bucket& region, const f32 zoom,
                                  const ImageOperatorsFlags flags) {
    if (!waitIfAsked(input, flags)) {
        return NONE;
    }
    return input.computeColor(element, region, zoom, flags);
}

OptionalMono computeMonoWaiting(IOperator& input, const String& element, const Bucket& region, const f32 zoom,
                                const ImageOperatorsFlags flags) {
    if (!waitIfAsked(input, flags)) {
        return NONE;
    }
    return input.computeMono(element, region, zoom, flags);
}

namespace {
// Regions count from the data window's corner: a window from x 100 to 740 gives 0 to 640.
Bucket wholeRegion(IOperator& input) {
    const Bucket window = input.getDataWindow();
    return {0, 0, window.width(), window.height()};
}
} // namespace

OptionalColor computeWholeColor(IOperator& input, const String& element, const ImageOperatorsFlags flags) {
    if (!waitIfAsked(input, flags)) {
        return NONE;
    }
    // The window is read after the wait, so its size belongs to the finished input.
    return input.computeColor(element, wholeRegion(input), 1.f, flags);
}

OptionalMono computeWholeMono(IOperator& input, const String& element, const ImageOperatorsFlags flags) {
    if (!waitIfAsked(input, flags)) {
        return NONE;
    }
    return input.computeMono(element, wholeRegion(input), 1.f, flags);
}

} // namespace Tulmar::Vantor::Pipeline
