/*
 * Merges images into one weighted average. The first added image fixes the merged window and
 * channels. Every addition then sums value times weight per channel and sums the weights in a
 * channel of their own, and the finishing pass divides one by the other. Until that pass the
 * merged channels hold sums, and running it twice would divide twice. Render statistics and
 * metadata travel alongside as attributes, with their own rules.
 */
#include "base/core/Accumulator.h"

#include "base/core/PropertyGroups.h"
#include "vantor/props/PropertyDescriptor.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

using namespace AttributeNames;

// A null `excluded` keeps every name.
Stack<String> namesWithout(const Stack<String>& names, const String* excluded) {
    Stack<String> result;
    for (const String& name : names) {
        if (!excluded || name != *excluded) {
            result.push(name);
        }
    }
    return result;
}

const String* weightChannelOf(const Accumulator::Weight& weight) {
    // Null means a constant weight. Otherwise the pointer refers into `weight` itself and is valid
    // only as long as that is.
    return std::get_if<String>(&weight);
}

template <typename T> void addTo(ChannelImage& merged, const String& name, const ChannelImage& image) {
    merged.setAttribute(name, T(merged.getAttribute<T>(name) + image.getAttribute<T>(name)));
}

} // namespace

Accumulator::Accumulator(String weightName, Warning warning)
    : mWeightName(std::move(weightName))
    , mWarning(std::move(warning)) {}

void Accumulator::initialise(const Weight& weight, const ChannelImage& image) {
    Stack<String> names = namesWithout(image.floatChannelNames(), weightChannelOf(weight));
    // An image may already have a channel of this name, which must not be added twice.
    if (!names.contains(mWeightName)) {
        names.push(mWeightName);
    }
    mMerged = ChannelImage::create(image.getAttribute<Bucket>(DISPLAY_WINDOW), image.getDataWindow(), image.getGamma());
    for (const String& name : names) {
        mMerged.addFloatChannel(name);
    }
    mMerged.fitChannelsToDataWindow();
    // Zeros are needed because even the first image is added with `+=`.
    for (const String& name : names) {
        FloatChannel& channel = mMerged.getFloatChannel(name);
        std::fill_n(channel.data(), channel.getValueCount(), 0.f);
    }
    // The first image decides whether the result carries statistics; without them here, later
    // images' statistics and metadata are ignored. The zeros give the sums a start value of the
    // matching type.
    if (image.hasRenderStats()) {
        mMerged.addAttribute(IS_VANTOR_EXR, 1);
        for (const String* name : {&STATS_PASSES, &STATS_TIME, &STATS_RAYS_PER_SECOND}) {
            mMerged.addAttribute(*name, 0);
        }
        mMerged.addAttribute(STATS_RAYS_PER_SAMPLE, 0.f);
    }
}

void Accumulator::add(const Weight& weight, const ChannelImage& image) {
    if (mCount == -1) {
        initialise(weight, image);
    }
    const Bucket& target = mMerged.getDataWindow();
    const Bucket& source = image.getDataWindow();
    // Writing outside the merged channels would corrupt memory: the caller checks compatibility first.
    TULMAR_ASSERT(target.contains(source) && !source.isEmpty());
    // Position of the source window inside the merged one. With x0 = 12 against 10, ox is 2, so
    // source pixel 0 of a row lands at index 2.
    const i64 ox = source.x0 - target.x0;
    const i64 oy = source.y0 - target.y0;
    const i64 targetWidth = target.width();
    const i64 width = source.width();
    const i64 height = source.height();

    const String* weightChannel = weightChannelOf(weight);
    const f32* perPixel = weightChannel ? image.getFloatChannel(*weightChannel).data() : nullptr;
    const f32 constant = weightChannel ? 0.f : std::get<f32>(weight);
    // With `weighted` false, `values` is not read and the weight itself is added.
    const auto accumulate = [&](f32* into, const f32* values, const bool weighted) {
        for (i64 y = 0; y < height; ++y) {
            f32* row = into + (y + oy) * targetWidth + ox;
            const f32* from = weighted ? values + y * width : nullptr;
            const f32* w = perPixel ? perPixel + y * width : nullptr;
            for (i64 x = 0; x < width; ++x) {
                row[x] += weighted ? from[x] * (w ? w[x] : constant) : (w ? w[x] : constant);
            }
        }
    };

    // The merged weight channel is left out, so that an image's own channel of that name is not
    // summed into it. Channels the first image lacked are skipped.
    const Stack<String> mergedNames = namesWithout(mMerged.floatChannelNames(), &mWeightName);
    for (const String& name : namesWithout(image.floatChannelNames(), weightChannel)) {
        if (mergedNames.contains(name)) {
            accumulate(mMerged.getFloatChannel(name).data(), image.getFloatChannel(name).data(), true);
        }
    }
    // The weight is added where this image has pixels, so a smaller image does not dilute the rest.
    accumulate(mMerged.getFloatChannel(mWeightName).data(), nullptr, false);

    if (mMerged.hasRenderStats()) {
        if (image.hasRenderStats()) {
            mergeMetadata(image);
            addTo<i32>(mMerged, STATS_PASSES, image);
            addTo<i32>(mMerged, STATS_TIME, image);
            addTo<i32>(mMerged, STATS_RAYS_PER_SECOND, image);
            addTo<f32>(mMerged, STATS_RAYS_PER_SAMPLE, image);
        } else {
            warn(u"One or more of the merged images have not been recognized as VXR images. The resulting "
                 u"postprocessing properties and/or render statistics of the merged image may be incorrect.");
        }
    }
    ++mCount;
}

// True only if both images have the attribute and the values differ. One that the merged image
// lacks is copied, so the first image that has it wins.
bool Accumulator::mergeAttribute(const ChannelImage& image, const String& name) {
    const auto theirs = image.attributes().find(name);
    if (theirs == image.attributes().end()) {
        return false;
    }
    const auto ours = mMerged.attributes().find(name);
    if (ours == mMerged.attributes().end()) {
        auto copy = theirs->second->clone();
        mMerged.addAttribute(*copy);
        return false;
    }
    return !ours->second->equals(*theirs->second);
}

void Accumulator::mergeMetadata(const ChannelImage& image) {
    bool differs = false;
    for (const i32 id : PropertyGroups::all()) {
        if (const PropertyDescriptor* descriptor = PropertyDescriptor::get(id)) {
            // The call stands left of `||` so that it still runs, and copies, after a difference
            // was found.
            differs = mergeAttribute(image, getPropertyExrName(*descriptor)) || differs;
        }
    }
    if (differs) {
        warn(u"One or more postprocessing properties differed among the merged images. Using properties from the "
             u"first image.");
    }
    const bool elements = mergeAttribute(image, ELEMENTS);
    if (mergeAttribute(image, LIGHT_MIX_ELEMENTS) || elements) {
        warn(u"Element metadata differed among the merged images. Using element metadata from the first image.");
    }
}

void Accumulator::warn(const String& text) {
    // Each text is reported once per accumulator, however many images cause it.
    if (mReported.insert(text).second && mWarning) {
        mWarning(text);
    }
}

void Accumulator::finish() {
    if (mMerged.isEmpty()) {
        return;
    }
    const FloatChannel& weights = mMerged.getFloatChannel(mWeightName);
    for (const String& name : namesWithout(mMerged.floatChannelNames(), &mWeightName)) {
        FloatChannel& channel = mMerged.getFloatChannel(name);
        for (i64 i = 0; i < channel.getValueCount(); ++i) {
            // Pixels without weight become 0 instead of a division by zero. Values 2 and 4 with
            // weights 1 and 3 sum to 14 over 4, giving 3.5.
            channel[i] = weights[i] == 0.f ? 0.f : channel[i] / weights[i];
        }
    }
}

// Only this statistic is averaged; passes, time and rays per second stay sums. Three images with
// 16, 16 and 64 give 96 / 3 = 32. A second call would divide again.
void Accumulator::averageRaysPerSample() {
    // After n images the count is n - 1: the sum is divided by the number of images.
    if (mCount >= 0 && mMerged.hasRenderStats()) {
        const f32 sum = mMerged.getAttribute<f32>(STATS_RAYS_PER_SAMPLE);
        mMerged.setAttribute(STATS_RAYS_PER_SAMPLE, sum / f32(mCount + 1));
    }
}

} // namespace Tulmar::Vantor
