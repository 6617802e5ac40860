#pragma once

#include "base/image/ElementInfo.h"
#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/io/Bitmap.h"
#include "tulmar/math/Bucket.h"
#include "tulmar/math/Rgb.h"
#include "vantor/post/ImageOperatorsFlag.h"

#include <limits>

namespace Tulmar::Vantor::Pipeline {

using ColorBitmap = BitmapImpl<Rgb>;
using MonoBitmap = BitmapImpl<f32>;
using OptionalColor = Optional<ColorBitmap>;
using OptionalMono = Optional<MonoBitmap>;

/// The stamp of a pipeline that has shown no image yet; every real stamp is greater.
inline constexpr i64 NO_STAMP = std::numeric_limits<i64>::min();

/// One stage of the editor's post-processing graph. Asked for one render element over one rectangle at one zoom,
/// it returns that rectangle, pulling from its inputs on demand. Any thread may call it.
class IOperator : public Polymorphic {
public:
    /// Changes whenever the image the pipeline shows changes (a new image, or new element flags). Consumers that
    /// keep results compare it with the stamp they computed them from.
    virtual i64 getStamp() = 0;
    /// The render elements this operator can deliver.
    virtual Stack<ElementInfo> getElements() = 0;
    virtual Bucket getDisplayWindow() = 0;
    /// Its width and height are the full image size that whole-image computations use.
    virtual Bucket getDataWindow() = 0;
    /// The region of the named element, sampled at `zoom` source pixels per output pixel (1 or more). Empty when
    /// this operator has no colour data of the element, no image is loaded, or a wait for an input failed.
    virtual OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                                       ImageOperatorsFlags flags) = 0;
    /// The single-channel twin of computeColor (an element such as "VANTOR_FB_WEIGHTS").
    virtual OptionalMono computeMono(const String& element, const Bucket& region, f32 zoom,
                                     ImageOperatorsFlags flags) = 0;
};

/// The second base of operators that compute on their own thread.
class IAsync : public Polymorphic {
public:
    /// Blocks while a run is requested or under way. True once nothing is pending (at once when idle); false when a
    /// cancel ended the wait with a run still requested.
    virtual bool wait() = 0;
};

/// With WAIT_FOR_ASYNC in `flags`, waits for an asynchronous input and answers whether the wait succeeded; true
/// otherwise.
bool waitIfAsked(IOperator& input, ImageOperatorsFlags flags);

/// Calls the input's computeColor; with WAIT_FOR_ASYNC in `flags` an asynchronous input is waited for first, and a
/// failed wait gives an empty result. Every operator calls its inputs through this or computeMonoWaiting.
OptionalColor computeColorWaiting(IOperator& input, const String& element, const Bucket& region, f32 zoom,
                                  ImageOperatorsFlags flags);
OptionalMono computeMonoWaiting(IOperator& input, const String& element, const Bucket& region, f32 zoom,
                                ImageOperatorsFlags flags);

/// The whole element as whole-image computations (denoising, saving) need it: the region (0, 0) to the data
/// window's size at zoom 1, called through computeColorWaiting / computeMonoWaiting.
OptionalColor computeWholeColor(IOperator& input, const String& element, ImageOperatorsFlags flags);
OptionalMono computeWholeMono(IOperator& input, const String& element, ImageOperatorsFlags flags);

} // namespace Tulmar::Vantor::Pipeline
