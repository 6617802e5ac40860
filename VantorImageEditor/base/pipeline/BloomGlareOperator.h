#pragma once

#include "base/image/ChannelImage.h"
#include "base/pipeline/AsyncMixin.h"
#include "base/pipeline/OperatorMixins.h"
#include "base/pipeline/ProgressMixin.h"
#include "tulmar/thread/Locks.h"
#include "vantor/post/BloomGlare.h"

namespace Tulmar::Vantor::Pipeline {

/// Computes, on its own thread, the bloom-and-glare layer (the glow alone) of one chosen element over the whole
/// image and keeps it; requests for that element are served from the kept layer while the input's stamp stays.
/// The layer itself is offered as the element "Bloom and Glare Interactive".
class BloomGlareOperator
    : public DependentMixin<1, SettingsMixin<ImageInfoMixin<AsyncMixin<ProgressMixin<IOperator>>>>> {
public:
    /// Replaces the pixels of a packed image by its bloom-and-glare layer.
    using Effect =
        Function<void(ImageOperatorsFlags flags, BitmapImpl<CompressedRgb>& image, const BloomGlareParams& params,
                      const CameraData& camera, BloomGlareProgress& progress)>;

    /// Without an effect, the render core's computation.
    explicit BloomGlareOperator(Effect effect = {});
    ~BloomGlareOperator() override;

    /// The element the effect applies to; starts a new computation.
    void setElement(const ElementInfo& element);
    /// Starts a new computation for the element set last (after a change of a bloom or glare setting).
    void restart();
    /// Where the computation reports its progress (fractions on the computing thread).
    void setProgress(const BloomGlareProgress& progress);

    Stack<ElementInfo> getElements() override;
    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;
    OptionalMono computeMono(const String&, const Bucket&, f32, ImageOperatorsFlags) override { return NONE; }

    /// Whether the effect may process the element.
    static bool accepts(const ElementInfo& element);

protected:
    void run() override;

private:
    /// `report`: this call tells the windows about its progress. A computation for a caller's request does not,
    /// and leaves the reports of a job that runs at the same time alone.
    void computeFor(const ElementInfo& element, bool report);
    void applyEffect(ColorBitmap& pixels, const ElementInfo& element, bool report);
    void storeResult(const ColorBitmap& layer, const ElementInfo& element, i64 stamp);
    void clearResult(bool report);
    bool hasResultFor(const String& element) const;
    template <typename... Args> void tell(bool report, const auto& slot, Args&&... args) {
        if (report) {
            notify(slot, std::forward<Args>(args)...);
        }
    }

    SimpleLock mElementLock;
    ElementInfo mElement{String(), ElementInfo::OTHER, 0};
    BloomGlareProgress mProgress;

    mutable RecursiveLock mResultLock;
    ChannelImage mResult;
    ElementInfo mResultElement{String(), ElementInfo::OTHER, 0};
    i64 mResultStamp = NO_STAMP;

    Effect mEffect;
};

} // namespace Tulmar::Vantor::Pipeline
