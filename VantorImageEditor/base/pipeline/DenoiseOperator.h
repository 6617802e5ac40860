#pragma once

#include "base/image/ChannelImage.h"
#include "base/pipeline/AsyncMixin.h"
#include "base/pipeline/OperatorMixins.h"
#include "base/pipeline/ProgressMixin.h"
#include "tulmar/thread/Locks.h"
#include "vantor/post/Denoising.h"

namespace Tulmar::Vantor::Pipeline {

/// Denoises the selected render elements of the loaded image on its own thread with one of the render core's
/// denoisers and keeps them in a cache image, which it serves under the elements' own names. Without a cached
/// result it serves the "Denoised" element stored in the file.
class DenoiseOperator : public DependentMixin<1, SettingsMixin<AsyncMixin<ProgressMixin<IOperator>>>> {
public:
    using Factory = Function<AutoPtr<IDenoiser>(DenoisingMode mode, Scheduler& scheduler,
                                                const SharedPtr<ILogger>& logger, DenoisingData&& data)>;
    using ElementFilter = Function<bool(const ElementInfo& element)>;

    /// Element flags this operator reads and sets.
    static constexpr u32 EXCLUDED = ElementInfo::HIDDEN;
    static constexpr u32 DENOISABLE = 0x8;
    static constexpr u32 SELECTED = 0x10;
    static constexpr u32 DENOISED = ElementInfo::HAS_DENOISED;

    /// Without a factory, the render core's denoisers.
    explicit DenoiseOperator(Factory factory = {});
    ~DenoiseOperator() override;

    /// The denoisable elements that are selected or have denoised data; those in the cache carry DENOISED.
    Stack<ElementInfo> getElements() override;
    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;
    OptionalMono computeMono(const String& element, const Bucket& region, f32 zoom, ImageOperatorsFlags flags) override;

    /// Denoises again with the current settings.
    void restart();
    /// The modes, in the order 2, 1, 4, 5, that can run here and whose feature elements the image holds.
    Stack<DenoisingMode> getAvailableModes();
    /// The input's colour elements that can be denoised and pass `extra` (no function: all).
    Stack<ElementInfo> denoisableElements(const ElementFilter& extra = {});
    /// The input's colour elements that cannot be denoised and pass `extra`.
    Stack<ElementInfo> nonDenoisableElements(const ElementFilter& extra = {});

protected:
    void run() override;

private:
    Stack<ElementInfo> colorElements(bool denoisable, const ElementFilter& extra);
    void dropStaleCache();
    void store(const ElementInfo& element, const ColorBitmap& pixels, i64 stamp);

    Factory mFactory;
    SimpleLock mLock;
    ChannelImage mCache;
    i64 mCacheStamp = NO_STAMP;
};

} // namespace Tulmar::Vantor::Pipeline
