/*
 * Runs a glow effect over a whole element and keeps one result, tagged with its element and the
 * input's stamp. setElement and restart request a run on the standby thread, where computeFor
 * fetches the pixels, applies the effect and stores the layer, or clears the old one. computeColor
 * serves the kept layer; with WAIT_FOR_ASYNC it first calls computeFor on the caller's thread if
 * the layer is missing or stale. mElementLock guards the chosen element and the progress target,
 * mResultLock the kept layer with its tag and stamp.
 */
#include "base/pipeline/BloomGlareOperator.h"

#include "base/image/ElementNames.h"
#include "base/pipeline/OperatorUtils.h"
#include "vantor/post/ColorMapping.h"

#include <algorithm>

namespace Tulmar::Vantor::Pipeline {

namespace {

constexpr i32 BLOOM_INTENSITY = 353;
constexpr i32 GLARE_INTENSITY = 354;
constexpr i32 BLOOM_GLARE_ENABLED = 368;

const String JOB_NAME = u"Pipeline_BloomGlare";
const String PROGRESS_TITLE = u"Bloom and Glare progress";
const ElementInfo LAYER{ElementNames::BEAUTY_LAYER, ElementInfo::RGB, 0};

void renderCoreEffect(const ImageOperatorsFlags flags, BitmapImpl<CompressedRgb>& image, const BloomGlareParams& params,
                      const CameraData& camera, BloomGlareProgress& progress) {
    progress.total = getBloomGlareTotalSteps(params, camera);
    progress.done = 0;
    computeBloomAndGlare(flags, image, params, camera, progress);
}

} // namespace

BloomGlareOperator::BloomGlareOperator(Effect effect)
    : mEffect(effect ? std::move(effect) : Effect(renderCoreEffect)) {}

BloomGlareOperator::~BloomGlareOperator() {
    shutDown();
}

void BloomGlareOperator::setElement(const ElementInfo& element) {
    {
        // The element is stored before the restart, so that the requested run, which copies it
        // under this lock, finds the new one.
        LockGuard guard(mElementLock);
        mElement = element;
    }
    restart();
}

void BloomGlareOperator::restart() {
    AsyncMixin::restart(JOB_NAME);
}

void BloomGlareOperator::setProgress(const BloomGlareProgress& progress) {
    LockGuard guard(mElementLock);
    mProgress = progress;
}

bool BloomGlareOperator::accepts(const ElementInfo& element) {
    if (!isColorElement(element)) {
        return false;
    }
    // These flags turn an element down only when both are set; with one of them, applyEffect
    // switches off that half and still computes the other.
    if ((element.flags & ElementInfo::NO_BLOOM) != 0 && (element.flags & ElementInfo::NO_GLARE) != 0) {
        return false;
    }
    return element.name == ElementNames::BLOOM_GLARE_INTERACTIVE || element.name == ElementNames::BEAUTY_LAYER ||
           element.name == ElementNames::LIGHT_MIX_INTERACTIVE || (element.flags & ElementInfo::LIGHT_SELECT) != 0;
}

Stack<ElementInfo> BloomGlareOperator::getElements() {
    Stack<ElementInfo> elements;
    for (const ElementInfo& element : input().getElements()) {
        if (accepts(element)) {
            elements.push(element);
        }
    }
    // Offered even while no layer is kept; computeColor then answers with black.
    elements.push({ElementNames::BLOOM_GLARE_INTERACTIVE, ElementInfo::RGB,
                   virtualElementFlags(*imageInfo(), ElementNames::BLOOM_GLARE_INTERACTIVE)});
    return elements;
}

void BloomGlareOperator::run() {
    ElementInfo element;
    {
        LockGuard guard(mElementLock);
        element = mElement;
    }
    computeFor(element, true);
}

void BloomGlareOperator::computeFor(const ElementInfo& element, const bool report) {
    const bool active = setting(BLOOM_GLARE_ENABLED).asBool() &&
                        (setting(BLOOM_INTENSITY).asFloat() > 0.f || setting(GLARE_INTENSITY).asFloat() > 0.f);
    if (active && accepts(element)) {
        // The glow is this operator's own output, so a request for it is computed from the beauty
        // layer.
        const String source =
            element.name == ElementNames::BLOOM_GLARE_INTERACTIVE ? ElementNames::BEAUTY_LAYER : element.name;
        // The stamp of the image the layer is computed from; an image that arrives meanwhile is newer.
        const i64 stamp = input().getStamp();
        OptionalColor pixels;
        if (!input().getDataWindow().isEmpty()) {
            pixels = computeWholeColor(input(), source, {});
        }
        if (pixels) {
            if (report) {
                reportTitle(PROGRESS_TITLE);
            }
            tell(report, progressValue, 0.f);
            applyEffect(*pixels, element, report);
            storeResult(*pixels, element, stamp);
            tell(report, progressValue, 1.f);
            tell(report, finished, String());
            return;
        }
    }
    clearResult(report);
}

void BloomGlareOperator::applyEffect(ColorBitmap& pixels, const ElementInfo& element, const bool report) {
    PostProcessData data = getPostProcessData(settings());
    BloomGlareParams& params = data.bloomGlare;
    if ((element.flags & ElementInfo::NO_BLOOM) != 0) {
        params.bloomIntensity = 0.f;
    }
    if ((element.flags & ElementInfo::NO_GLARE) != 0) {
        params.glareIntensity = 0.f;
    }
    // The threshold applies to the brightness after exposure and white balance.
    const Rgb multiplier = ColorMapping(data).getOverallMultiplier();
    // Dividing by the mean multiplier moves the threshold to the scale of the unexposed input:
    // with a multiplier of 2 in each channel, a threshold of 1 becomes 0.5, as 0.5 * 2 = 1. The
    // maximum keeps it from going negative.
    params.threshold = std::max(params.threshold / ((multiplier.r + multiplier.g + multiplier.b) / 3.f), 0.f);
    params.rotation = -params.rotation;

    CameraData camera;
    camera.set(camera.type, CameraType(imageInfo()->getCameraData().type));

    // The effect works in place on the packed format, so the pixels are packed before it and its
    // result is unpacked over them afterwards.
    auto packed = BitmapImpl<CompressedRgb>::forOverwrite(pixels.width(), pixels.height());
    forEachPixelBlock(packed.pixels().size(), [&packed, &pixels](const i64 first, const i64 end) {
        for (i64 i = first; i < end; ++i) {
            const Rgb& pixel = pixels.data()[i];
            packed.data()[i] = CompressedRgb(pixel.r, pixel.g, pixel.b);
        }
    });
    BloomGlareProgress progress;
    // The target is copied under the lock and used outside it, so setProgress need not wait for
    // the effect to end.
    if (report) {
        LockGuard guard(mElementLock);
        progress = mProgress;
    }
    mEffect(ImageOperatorsFlag::MULTITHREADED, packed, params, camera, progress);
    forEachPixelBlock(packed.pixels().size(), [&packed, &pixels](const i64 first, const i64 end) {
        for (i64 i = first; i < end; ++i) {
            const CompressedRgb& glow = packed.data()[i];
            pixels.data()[i] = Rgb(glow.r, glow.g, glow.b, 0.f);
        }
    });
}

void BloomGlareOperator::storeResult(const ColorBitmap& layer, const ElementInfo& element, const i64 stamp) {
    LockGuard guard(mResultLock);
    const Bucket window{0, 0, layer.width(), layer.height()};
    const auto* stored = mResult.findAttribute<Bucket>(AttributeNames::DATA_WINDOW);
    // The kept image is reused while the size stays the same and rebuilt after a change of size or
    // a clear. Its window starts at 0,0, wherever the input's data window lies.
    if (!stored || stored->value() != window || !mResult.hasRgb(LAYER.name)) {
        mResult = ChannelImage::create(window, window, 1.f);
        mResult.addElementChannels(LAYER);
        mResult.fitChannelsToDataWindow();
    }
    mResult.writeElement(LAYER, layer);
    mResultElement = element;
    mResultStamp = stamp;
}

void BloomGlareOperator::clearResult(const bool report) {
    LockGuard guard(mResultLock);
    if (!mResult.hasRgb(LAYER.name)) {
        return;
    }
    if (report) {
        reportTitle(String());
    }
    tell(report, progressValue, 0.f);
    mResult.clear();
    mResultStamp = NO_STAMP;
    tell(report, progressValue, 1.f);
    tell(report, finished, String());
}

bool BloomGlareOperator::hasResultFor(const String& element) const {
    // clearResult leaves mResultElement as it is, so the name alone does not prove that a layer is
    // kept.
    return mResultElement.name == element && mResult.hasRgb(LAYER.name);
}

OptionalColor BloomGlareOperator::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                               const ImageOperatorsFlags flags) {
    // The lock has to be recursive: computeFor, called below while it is held, takes it again in
    // storeResult or clearResult.
    LockGuard guard(mResultLock);
    if (flags.has(ImageOperatorsFlag::WAIT_FOR_ASYNC) &&
        (!hasResultFor(element) || input().getStamp() > mResultStamp)) {
        if (const Optional<ElementInfo> info = findElement(getElements(), element)) {
            computeFor(*info, false);
        }
    }
    if (hasResultFor(element)) {
        // A layer with stamp 7 serves an input still at 7; once the input is at 8 the layer is
        // stale, so a new run is requested and none is returned for now.
        if (input().getStamp() <= mResultStamp) {
            return mResult.rgbRegion(LAYER.name, region, zoom);
        }
        restart();
        return NONE;
    }
    // Without a kept layer the glow is answered as black of the sampled size, so adding it changes
    // nothing; other elements give none.
    if (element == ElementNames::BLOOM_GLARE_INTERACTIVE) {
        const Pixel size = sampledSize(region, zoom);
        return ColorBitmap(size.x, size.y, Rgb(0.f, 0.f, 0.f, 0.f));
    }
    return NONE;
}

} // namespace Tulmar::Vantor::Pipeline
