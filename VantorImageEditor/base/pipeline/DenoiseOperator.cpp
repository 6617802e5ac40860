/*
 * Runs a denoising pass over the selected elements on the job thread and serves the results to
 * callers on other threads. run() gathers the feature images and pass weights, hands them to a
 * denoiser from the factory and passes each finished element to store(), which fills mCache.
 * computeColor() and getElements() read that cache, first dropping it when the input's stamp has
 * moved past mCacheStamp. mLock guards the cache and its stamp; it is not held while the denoiser
 * works or while run() fetches pixels.
 */
#include "base/pipeline/DenoiseOperator.h"

#include "base/image/ElementNames.h"
#include "base/pipeline/OperatorUtils.h"
#include "tulmar/core/Exception.h"
#include "tulmar/thread/Scheduler.h"
#include "vantor/render/Logger.h"

#include <algorithm>

namespace Tulmar::Vantor::Pipeline {
namespace {

constexpr i32 DENOISE_MODE = 996;
constexpr i32 DENOISE_SENSITIVITY = 997;
constexpr i32 TEXTURE_BLUR = 992;
const String JOB_NAME = u"Pipeline_DenoiseOperator";

/// Passes the denoiser's messages for the user on; its text lines and events are not for the editor.
class ErrorLogger : public ILogger {
public:
    // An empty function is accepted; messages are then dropped.
    explicit ErrorLogger(Function<void(const String&)> forward)
        : mForward(std::move(forward)) {}
    void logText(const LogLine&) override {}
    void logMessage(const LogMessage& message) override {
        if (mForward) {
            mForward(message.text);
        }
    }
    void notify(i32) override {}

private:
    Function<void(const String&)> mForward;
};

Exception missingElement(const String& name) {
    return Exception(u"The image is missing " + name.quoted() + u" render element.");
}

// Such modes need a squared companion for the feature elements and for every element being
// denoised.
bool needsSquared(const DenoisingMode mode) {
    return getDenoisingModeFlags(mode).has(DenoisingFlag::NEEDS_SQUARED);
}

bool holdsFeature(const Stack<String>& names, const FeatureType type, const bool squared) {
    const String name = getFeatureElementName(type);
    return names.contains(name) && (!squared || names.contains(ElementNames::squaredName(name)));
}

// Passes no flags, so an asynchronous input is not waited for. The exception ends the run and
// reaches the user through the handler in run().
ColorBitmap wholeColorOrThrow(IOperator& input, const String& name) {
    OptionalColor result = computeWholeColor(input, name, {});
    if (!result) {
        throw missingElement(name);
    }
    return std::move(*result);
}

} // namespace

DenoiseOperator::DenoiseOperator(Factory factory)
    : mFactory(factory ? std::move(factory) : Factory(createDenoiser)) {}

// The job uses mFactory, mLock and mCache, which are destroyed right after this body. Left to a
// base class destructor, the shutdown would come after they are gone.
DenoiseOperator::~DenoiseOperator() {
    shutDown();
}

Stack<ElementInfo> DenoiseOperator::colorElements(const bool denoisable, const ElementFilter& extra) {
    Stack<ElementInfo> result;
    for (const ElementInfo& element : input().getElements()) {
        // The DENOISABLE bit must equal the argument: flags 0x18 (DENOISABLE and SELECTED) go into
        // the denoisable list, 0x10 into the other, provided the element is a colour element and
        // not hidden.
        if (isColorElement(element) && (element.flags & EXCLUDED) == 0 &&
            ((element.flags & DENOISABLE) != 0) == denoisable && (!extra || extra(element))) {
            result.push(element);
        }
    }
    return result;
}

Stack<ElementInfo> DenoiseOperator::denoisableElements(const ElementFilter& extra) {
    return colorElements(true, extra);
}

Stack<ElementInfo> DenoiseOperator::nonDenoisableElements(const ElementFilter& extra) {
    return colorElements(false, extra);
}

// The caller must hold mLock. Only a greater stamp empties the cache: one made from stamp 5
// survives while the input reports 5 and goes when it reports 6.
void DenoiseOperator::dropStaleCache() {
    if (!mCache.isEmpty() && input().getStamp() > mCacheStamp) {
        mCache.clear();
        mCacheStamp = NO_STAMP;
    }
}

Stack<ElementInfo> DenoiseOperator::getElements() {
    Stack<ElementInfo> elements =
        denoisableElements([](const ElementInfo& element) { return (element.flags & (SELECTED | DENOISED)) != 0; });
    LockGuard guard(mLock);
    dropStaleCache();
    for (ElementInfo& element : elements) {
        // The list is this call's own, so marking a cached element here leaves the input's flags
        // alone.
        if ((element.flags & DENOISED) == 0 && mCache.hasElement(element)) {
            element.flags |= DENOISED;
        }
    }
    return elements;
}

OptionalColor DenoiseOperator::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                            const ImageOperatorsFlags flags) {
    {
        LockGuard guard(mLock);
        dropStaleCache();
        // Callers ask by the plain name. A denoised name let through would have the denoised
        // naming applied to it a second time in the fallback below.
        if (ElementNames::isDenoised(element)) {
            return NONE;
        }
        // RGBA is tried before RGB so that an element cached with a fourth component does not lose
        // it.
        if (mCache.hasRgba(element)) {
            return mCache.rgbaRegion(element, region, zoom);
        }
        if (mCache.hasRgb(element)) {
            return mCache.rgbRegion(element, region, zoom);
        }
    }
    // Not under the lock: a wait for the input's job must not hold up this operator's other users.
    return computeColorWaiting(input(), ElementNames::denoisedName(element), region, zoom, flags);
}

OptionalMono DenoiseOperator::computeMono(const String&, const Bucket&, f32, ImageOperatorsFlags) {
    return NONE;
}

void DenoiseOperator::restart() {
    AsyncMixin::restart(JOB_NAME);
}

Stack<DenoisingMode> DenoiseOperator::getAvailableModes() {
    const Stack<String> names = ElementNames::namesOf(input().getElements());
    Stack<DenoisingMode> modes;
    for (const DenoisingMode mode :
         {DenoisingMode::FULL, DenoisingMode::FIREFLIES, DenoisingMode::GPU_AI, DenoisingMode::CPU_AI}) {
        // The same test makes run() refuse a mode, so none that would fail there is offered.
        if (!getDenoisingModeFlags(mode).has(DenoisingFlag::DENOISES)) {
            continue;
        }
        const Stack<FeatureType> features = getDenoisingFeatures(mode);
        const bool squared = needsSquared(mode);
        // Hair ids are used when present and never required.
        if (std::all_of(features.begin(), features.end(), [&](const FeatureType type) {
                return type == FeatureType::HAIR_IDS || holdsFeature(names, type, squared);
            })) {
            modes.push(mode);
        }
    }
    return modes;
}

void DenoiseOperator::run() {
    try {
        // Read before any pixels: if the image changes during the run, the input's stamp is then
        // greater than this one and the results count as stale.
        const i64 stamp = input().getStamp();
        {
            // Emptied before the settings are checked, so after a failed run computeColor() falls
            // back to the input's stored element, not to an earlier result.
            LockGuard guard(mLock);
            mCache.clear();
            mCacheStamp = NO_STAMP;
        }
        reportTitle(u"Denoising progress");
        reportProgress(0.f);
        const auto mode = DenoisingMode(setting(DENOISE_MODE).asInt());
        if (!getDenoisingModeFlags(mode).has(DenoisingFlag::DENOISES)) {
            throw Exception(u"Denoising is not enabled. You have to select the denoise mode first.");
        }
        const Stack<ElementInfo> selected =
            denoisableElements([](const ElementInfo& element) { return (element.flags & SELECTED) != 0; });
        if (selected.empty()) {
            throw Exception(u"There are not selected any denoisable render elements to be denoised. You need to select "
                            u"some first.");
        }
        const bool squared = needsSquared(mode);

        DenoisingData data;
        OptionalMono weights = computeWholeMono(input(), ElementNames::WEIGHT_CHANNEL, {});
        if (!weights) {
            throw missingElement(ElementNames::WEIGHT_CHANNEL);
        }
        data.weights = std::move(*weights);
        data.sensitivity = setting(DENOISE_SENSITIVITY).asFloat();
        data.textureBlur = setting(TEXTURE_BLUR).asFloat();
        const Stack<String> names = ElementNames::namesOf(input().getElements());
        for (const FeatureType type : getDenoisingFeatures(mode)) {
            // Only hair ids may be left out, also when just their squared companion is absent. Any
            // other missing feature makes wholeColorOrThrow() end the run.
            if (type == FeatureType::HAIR_IDS && !holdsFeature(names, type, squared)) {
                continue;
            }
            const String name = getFeatureElementName(type);
            DenoisingFeature feature{type, wholeColorOrThrow(input(), name), {}};
            if (squared) {
                feature.squared = wholeColorOrThrow(input(), ElementNames::squaredName(name));
            }
            data.features.push(std::move(feature));
        }
        // The denoiser receives the features by ascending type value, whatever order the mode
        // lists them in.
        std::sort(data.features.begin(), data.features.end(),
                  [](const DenoisingFeature& a, const DenoisingFeature& b) { return a.type < b.type; });

        const i32 required = getRequiredPassCount(mode);
        const Stack<f32>& passes = data.weights.pixels();
        // One pixel with enough passes suffices: with 4 required, a highest weight of 3.5 throws
        // and 4 goes on. The test must precede the factory call, since passes refers into data,
        // which is moved away there.
        if (std::none_of(passes.begin(), passes.end(), [&](const f32 w) { return w >= f32(required); })) {
            throw Exception(u"No part of the image has been rendered with at least " + String::fromInt(required) +
                            (required == 1 ? u" pass" : u" passes"));
        }

        const auto logger = makeShared<ErrorLogger>([this](const String& text) { notify(logMessage, text); });
        AutoPtr<IDenoiser> denoiser =
            mFactory(mode, Scheduler::highPriorityInstance(), SharedPtr<ILogger>(logger), std::move(data));
        if (!denoiser) {
            throw Exception(u"The selected denoise mode cannot run on this machine.");
        }
        const i32 n = selected.size();
        for (i32 i = 0; i < n; ++i) {
            const ElementInfo& element = selected[i];
            const Function<bool(f32)> progress = [this, i, n](const f32 p) {
                // Each element gets an equal share of the bar: halfway through the third of four,
                // (0.5 + 2) / 4 gives 0.625. Returning isStopped() lets a stop request reach the
                // denoiser from within its work.
                reportProgress((p + f32(i)) / f32(n));
                return isStopped();
            };
            const ColorBitmap squaredPixels =
                squared ? wholeColorOrThrow(input(), ElementNames::squaredName(element.name)) : ColorBitmap();
            const ColorBitmap pixels = wholeColorOrThrow(input(), element.name);
            // Without a result nothing is stored for this element; those finished earlier stay
            // cached and can already be served while the run continues.
            if (const Optional<ColorBitmap> denoised = denoiser->denoise(pixels, squaredPixels, -1, progress)) {
                store(element, *denoised, stamp);
            }
        }
        denoiser = nullptr;
        reportProgress(1.f);
        notify(finished, String());
    } catch (const std::exception& e) {
        notify(logMessage, u"Denoising has failed. " + tulmarExceptionToString(e));
    }
}

void DenoiseOperator::store(const ElementInfo& element, const ColorBitmap& pixels, const i64 stamp) {
    LockGuard guard(mLock);
    // True for the first element of a run. If a newer image empties the cache midway, the next
    // element creates it again under the old stamp, and the next reader drops it.
    if (mCache.isEmpty()) {
        mCache = ChannelImage::create(input().getDisplayWindow(), input().getDataWindow(), 1.f);
        // The stamp of the image the run read: an image loaded meanwhile makes the cache stale at once.
        mCacheStamp = stamp;
    }
    // Flags are left at 0, so selection and other input flags do not enter the cache.
    const ElementInfo channels{element.name, element.kind, 0};
    mCache.addElementChannels(channels);
    mCache.fitChannelsToDataWindow();
    mCache.writeElement(channels, pixels);
}

} // namespace Tulmar::Vantor::Pipeline
