/*
 * Stores a render as one beauty channel plus one channel per render element, all of the image's
 * size, and converts them for display or layered EXR files. Writers fill rectangles through
 * copyIn(); getPixels() resolves a channel number, checks the region and passes each pixel through
 * convert(). Element records and their channels are parallel stacks, so an element's index is also
 * its channel number. mLock guards the shared state, and private helpers such as channelAt() and
 * resolveChannel() expect the caller to hold it. resize() and loadLayeredExr() notify the
 * callbacks after releasing it; pixel writes do not notify.
 */
#include "vantor/render/FrameBuffer.h"

#include "base/image/ElementNames.h"
#include "base/image/ExrLoader.h"
#include "base/image/ExrSaver.h"
#include "base/image/PropertyAttributes.h"
#include "tulmar/core/Exception.h"
#include "tulmar/string/ExportString.h"
#include "tulmar/string/Format.h"
#include "tulmar/thread/ParallelFor.h"
#include "tulmar/thread/Scheduler.h"
#include "vantor/render/RenderStamp.h"
#include "vantor/render/Statistics.h"
#include "vantor/scene/RenderElementInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace Tulmar::Vantor {

namespace {

/// Pixels per 64 bytes of a row.
constexpr i32 ROW_ALIGNMENT = 64 / i32(sizeof(Rgb));

String sizeText(const Pixel& size) {
    return String::fromInt(size.x) + u" x " + String::fromInt(size.y);
}

String bucketText(const Bucket& b) {
    return String(u"(") + String::fromInt(b.x0) + u", " + String::fromInt(b.y0) + u") to (" + String::fromInt(b.x1) +
           u", " + String::fromInt(b.y1) + u")";
}

// Maps NaN, both infinities and negative values to 0. NaN needs the isfinite() test, and an
// infinity would otherwise pass the comparison with 0.
f32 sanitized(const f32 value) {
    return std::isfinite(value) && value > 0.f ? value : 0.f;
}

// The stored description: bit 0 marks an element that holds light, which colour mapping and lens effects apply
// to (the image editor shows and saves the others, data such as normals or depth, as they are); bits 4 and 5 the
// bloom and glare switches. The editor reads those three; the antialias and denoise switches ride on bits 2 and 1,
// which it ignores.
constexpr u32 DESCRIPTION_LIGHT = u32(RenderElementFlag::BIT_0);
constexpr u32 DESCRIPTION_DENOISE = 1u << 1;
constexpr u32 DESCRIPTION_ANTIALIAS = 1u << 2;
constexpr u32 DESCRIPTION_BLOOM = u32(RenderElementFlag::BIT_4);
constexpr u32 DESCRIPTION_GLARE = u32(RenderElementFlag::BIT_5);

// Saving and loading both name layers through this function, so elements are matched by layer name
// and not by the raw display name.
String layerOf(const RenderElementData& element) {
    return ElementNames::toLayerName(element.get(element.name));
}

// Packs the element's switches into the stored bits. An element that holds light, with denoise and
// glare on, gets bits 0, 1 and 5: 1 + 2 + 32 = 35. An element without a type code gets a default
// type.
RenderElementInfo describe(const RenderElementData& element) {
    const u32 bits = (element.holdsLight() ? DESCRIPTION_LIGHT : 0u) |
                     (element.get(element.antialias) ? DESCRIPTION_ANTIALIAS : 0u) |
                     (element.get(element.denoise) ? DESCRIPTION_DENOISE : 0u) |
                     (element.get(element.bloom) ? DESCRIPTION_BLOOM : 0u) |
                     (element.get(element.glare) ? DESCRIPTION_GLARE : 0u);
    const Optional<i32> code = element.elementType();
    return RenderElementInfo(code ? ElementTypeWrapper::elementType(*code) : ElementTypeWrapper(),
                             element.get(element.name), Flags<RenderElementFlag>::fromBits(bits));
}

// The way back from describe(). The light bit is not read here: the record answers that question
// itself through holdsLight().
RenderElementData recordOf(const RenderElementInfo& info) {
    RenderElementData element;
    element.set(element.name, info.name());
    const u32 bits = info.flags().bits();
    element.set(element.antialias, (bits & DESCRIPTION_ANTIALIAS) != 0);
    element.set(element.denoise, (bits & DESCRIPTION_DENOISE) != 0);
    element.set(element.bloom, (bits & DESCRIPTION_BLOOM) != 0);
    element.set(element.glare, (bits & DESCRIPTION_GLARE) != 0);
    // Only the first alternative holds the render core's element codes.
    if (info.type().alternative() == 1) {
        element.setElementType(info.type().value());
    }
    return element;
}

/// The descriptions of the image's element list that can be read; like the editor, an unreadable item is skipped.
Stack<RenderElementInfo> storedElements(const ChannelImage& image) {
    Stack<RenderElementInfo> result;
    // A missing or malformed list gives no descriptions rather than an error, so the load goes on
    // with the elements the frame buffer already has.
    const auto* list = image.findAttribute<String>(AttributeNames::ELEMENTS);
    if (!list) {
        return result;
    }
    Stack<String> items;
    try {
        std::wistringstream stream(list->value().toWide());
        items = Str::readExportedStringArray(stream);
    } catch (const Exception&) {
        return result;
    }
    for (const String& item : items) {
        if (Expected<RenderElementInfo> info = RenderElementInfo::deserialize(item)) {
            result.push(*info);
        }
    }
    return result;
}

/// Writes `pixels` (the whole data window, row by row) as the four float channels of `layer`.
void writeLayer(ChannelImage& image, const String& layer, const Stack<Rgb>& pixels, const Pixel& size) {
    const ElementInfo element{layer, ElementInfo::RGBA, 0};
    // The channels have to be added first, as the loop below fetches them by name to fill them.
    image.addElementChannels(element);
    for (i32 lane = 0; lane < 4; ++lane) {
        FloatChannel& channel =
            image.getFloatChannel(ElementNames::channelName(layer, ElementNames::RGBA_COMPONENTS[lane]));
        channel.resize(size);
        for (i32 i = 0; i < pixels.size(); ++i) {
            channel[i] = pixels[i][lane];
        }
    }
}

/// Fills `pixels` (an image of `size`, placed at the display window's origin) from the RGB or RGBA layer `layer`;
/// pixels outside the data window read 0, a missing alpha 1. False, with every pixel 0, when the image has no such
/// layer.
bool readLayer(const ChannelImage& image, const String& layer, Stack<Rgb>& pixels, const Pixel& size) {
    // Clearing comes first because the loops below touch only the part the file covers. The stack
    // must already hold size.x * size.y pixels; it is filled here, not resized.
    std::fill(pixels.begin(), pixels.end(), Rgb());
    if (!image.hasRgb(layer)) {
        return false;
    }
    const f32* lanes[4] = {};
    for (i32 lane = 0; lane < 4; ++lane) {
        const FloatChannel* channel =
            image.findFloatChannel(ElementNames::channelName(layer, ElementNames::RGBA_COMPONENTS[lane]));
        lanes[lane] = channel ? channel->data() : nullptr;
    }
    const Bucket& data = image.getDataWindow();
    const Pixel origin = image.getAttribute<Bucket>(AttributeNames::DISPLAY_WINDOW).from();
    // The file's data window may be smaller than the image or reach beyond it; the intersection
    // keeps both indices below in range.
    const Bucket covered = data.intersection(Bucket::fromSize(origin, size));
    for (i32 y = covered.y0; y < covered.y1; ++y) {
        for (i32 x = covered.x0; x < covered.x1; ++x) {
            // The source is indexed from the data window's corner, the target from the display
            // window's. With a data window starting at (5, 1) and 50 wide, pixel (7, 3) is read
            // from 2 * 50 + 2 = 102; with the display origin at (0, 0) and an image 100 wide it
            // goes to 3 * 100 + 7 = 307.
            const i64 from = i64(y - data.y0) * data.width() + (x - data.x0);
            pixels[(y - origin.y) * size.x + (x - origin.x)] =
                Rgb(lanes[0][from], lanes[1][from], lanes[2][from], lanes[3] ? lanes[3][from] : 1.f);
        }
    }
    return true;
}

// Rounds to the nearest integer and limits the result to 0 up to the largest i32, since the
// attributes are 32-bit while counters can be larger.
i32 toInt(const f64 value) {
    return i32(std::clamp<f64>(std::round(value), 0.0, f64(std::numeric_limits<i32>::max())));
}

void writeStatistics(ChannelImage& image, const IStatistics& statistics) {
    using namespace AttributeNames;
    image.setAttribute(IS_VANTOR_EXR, i32(1));
    image.setAttribute(STATS_PASSES, toInt(f64(statistics.getCounter(StatisticsCounter::PASSES))));
    image.setAttribute(STATS_TIME, toInt(statistics.getPhaseTime(i32(RenderPhase::RENDERING))));
    // The file's throughput is over the rendering phase, the time it stores beside it.
    const f64 renderMs = statistics.getPhaseTime(i32(RenderPhase::RENDERING));
    const f64 rays = f64(statistics.getCounter(StatisticsCounter::RAYS));
    const u64 samples = statistics.getCounter(StatisticsCounter::SAMPLES);
    // The phase time is in milliseconds, hence the factor 1000: 500000 rays in 2000 ms give 250000
    // per second. Below one millisecond 0 is written, which also avoids dividing by zero.
    image.setAttribute(STATS_RAYS_PER_SECOND, toInt(renderMs < 1.0 ? 0.0 : rays * 1000.0 / renderMs));
    // With no samples counted the divisor is 1, so the attribute stays finite.
    image.setAttribute(STATS_RAYS_PER_SAMPLE, f32(rays / f64(std::max<u64>(samples, 1))));
}

/// The file's figures as the statistics count them: the samples follow from the passes over the image's pixels
/// and the rays from the rays per sample, so the rays per second come back from the rays and the time.
void readStatistics(const ChannelImage& image, const Pixel& size, IStatistics& statistics) {
    using namespace AttributeNames;
    // Negative figures in the file count as 0. For example, 10 passes over 100 x 50 pixels give
    // 50000 samples, and 2.5 rays per sample then give 125000 rays.
    const u64 passes = u64(std::max(image.getAttribute<i32>(STATS_PASSES), 0));
    const u64 samples = passes * u64(size.x) * u64(size.y);
    const f64 rays = std::max(0.0, f64(image.getAttribute<f32>(STATS_RAYS_PER_SAMPLE)) * f64(samples));
    // The reset must precede the setters, or it would wipe the restored figures; counters the file
    // does not supply do not survive from an earlier render.
    statistics.reset();
    statistics.setCounter(StatisticsCounter::PASSES, passes);
    statistics.setPhaseTime(i32(RenderPhase::RENDERING), f64(std::max(image.getAttribute<i32>(STATS_TIME), 0)));
    statistics.setCounter(StatisticsCounter::SAMPLES, samples);
    statistics.setCounter(StatisticsCounter::RAYS, u64(std::llround(rays)));
}

} // namespace

void IFrameBuffer::clearElements() {
    LockGuard guard(mLock);
    mElements.clear();
    mElementChannels.clear();
    mHiddenLayers.clear();
}

// Returns the new element's index, which is its channel number as well. The channel starts at the
// current image size with hasContent unset, so an element added after a render makes
// lacksRenderElements() true until it is filled or loaded.
i32 IFrameBuffer::addElement(const RenderElementData& element) {
    LockGuard guard(mLock);
    mElements.push(element);
    Channel channel;
    channel.pixels.resize(mSize.x * mSize.y);
    mElementChannels.push(std::move(channel));
    // Both stacks have grown by one here; code that changes one of them must change the other, as
    // they are indexed together.
    return mElements.size() - 1;
}

// An index out of range gives 0, the same as an element with all four switches off.
i32 IFrameBuffer::getElementFlag(const i32 index) const {
    LockGuard guard(mLock);
    if (index < 0 || index >= mElements.size()) {
        return 0;
    }
    const RenderElementData& element = mElements[index];
    return (element.get(element.antialias) ? ElementFlag::ANTIALIASED : 0) |
           (element.get(element.denoise) ? ElementFlag::DENOISED : 0) |
           (element.get(element.bloom) ? ElementFlag::BLOOM : 0) |
           (element.get(element.glare) ? ElementFlag::GLARE : 0);
}

i32 IFrameBuffer::getChannelCount() const {
    LockGuard guard(mLock);
    return mElements.size();
}

String IFrameBuffer::getChannelName(const i32 index) const {
    LockGuard guard(mLock);
    if (index < 0 || index >= mElements.size()) {
        return {};
    }
    return mElements[index].get(mElements[index].name);
}

Optional<RenderElementData> IFrameBuffer::getElement(const i32 index) const {
    LockGuard guard(mLock);
    if (index < 0 || index >= mElements.size()) {
        return NONE;
    }
    return mElements[index];
}

Pixel IFrameBuffer::getSize() const {
    LockGuard guard(mLock);
    return mSize;
}

Bucket IFrameBuffer::getImageRect() const {
    LockGuard guard(mLock);
    return Bucket::fromSize({}, mSize);
}

// Sets the image size and the output region. Pixels are dropped only when the size really changes;
// a call with the same size just moves the region, so a region render can continue over the
// existing image.
void IFrameBuffer::resize(const Pixel& size, const Optional<Bucket>& region) {
    // Channels are indexed with 32 bits.
    TULMAR_ASSERT(size.x >= 0 && size.y >= 0 && i64(size.x) * size.y <= std::numeric_limits<i32>::max());
    {
        LockGuard guard(mLock);
        const Bucket image = Bucket::fromSize({}, size);
        if (size != mSize) {
            mSize = size;
            const i32 count = size.x * size.y;
            // Assigning a fresh channel before resizing resets hasContent along with the pixels.
            // Elements stay registered; only their contents go.
            mBeauty = Channel();
            mBeauty.pixels.resize(count);
            for (Channel& channel : mElementChannels) {
                channel = Channel();
                channel.pixels.resize(count);
            }
            mHiddenLayers.clear();
            mWeights = Channel();
            mWeights.pixels.resize(count);
            mPickHits.clear();
        }
        // The region is cut to the image; without one, the whole image is the output region.
        mOutputRegion = region ? region->intersection(image) : image;
    }
    // Called after the lock is released, because notifyChanged() takes mLock itself and the
    // callback may want to read the buffer.
    notifyChanged();
}

Bucket IFrameBuffer::getOutputRegion() const {
    LockGuard guard(mLock);
    return mOutputRegion;
}

// Only records the rectangle, which beginRender() consults when it clears. Pixel writes do not
// check it.
void IFrameBuffer::setPreservedRegion(const Bucket& rect, const bool preserve) {
    LockGuard guard(mLock);
    mPreservedRect = rect;
    mPreserve = preserve;
}

// Clears the image for a new render, except for the preserved rectangle when that is switched on.
// Without startFresh nothing changes, and the render adds to what is there.
void IFrameBuffer::beginRender(const bool startFresh) {
    if (!startFresh) {
        return;
    }
    LockGuard guard(mLock);
    const auto clear = [&](Channel& channel) {
        bool kept = false;
        for (i32 y = 0; y < mSize.y; ++y) {
            for (i32 x = 0; x < mSize.x; ++x) {
                if (mPreserve && mPreservedRect.contains(Pixel{x, y})) {
                    kept = true;
                } else {
                    channel.pixels[y * mSize.x + x] = Rgb();
                }
            }
        }
        // A channel still has content only if it had some before and at least one pixel was kept.
        // A preserved rectangle wholly outside the image keeps none, so the channel counts as
        // empty.
        channel.hasContent = channel.hasContent && kept;
    };
    clear(mBeauty);
    for (Channel& channel : mElementChannels) {
        clear(channel);
    }
    // The hidden layers are the next render's to make: those it gathers no more would be left over otherwise.
    if (mPreserve) {
        for (auto& [layer, channel] : mHiddenLayers) {
            clear(channel);
        }
    } else {
        mHiddenLayers.clear();
    }
    clear(mWeights);
    if (!mPreserve) {
        mPickHits.clear();
    }
}

void IFrameBuffer::setDisplayedChannel(const i32 channel) {
    LockGuard guard(mLock);
    mDisplayedChannel = channel;
}

i32 IFrameBuffer::getDisplayedChannel() const {
    LockGuard guard(mLock);
    return mDisplayedChannel;
}

// Turns a position into a row-by-row index: (3, 2) in an image 100 wide is 203. Callers narrow the
// result to i32, which fits because resize() limits the pixel count to that range.
i64 IFrameBuffer::pixelIndex(const Pixel& position) const {
    TULMAR_ASSERT(Bucket::fromSize({}, mSize).contains(position));
    return i64(position.y) * mSize.x + position.x;
}

// Expects a resolved channel number, the beauty or an element index. DISPLAYED has to go through
// resolveChannel() first.
IFrameBuffer::Channel& IFrameBuffer::channelAt(const i32 channel) {
    TULMAR_ASSERT(channel >= FrameBufferChannel::BEAUTY && channel < mElementChannels.size());
    return channel == FrameBufferChannel::BEAUTY ? mBeauty : mElementChannels[channel];
}

const IFrameBuffer::Channel& IFrameBuffer::channelAt(const i32 channel) const {
    // The cast lets both overloads share one lookup; the result is handed out as const again, so
    // nothing is modified through it.
    return const_cast<IFrameBuffer*>(this)->channelAt(channel);
}

void IFrameBuffer::setPixel(const i32 channel, const Pixel& position, const Rgb& value) {
    LockGuard guard(mLock);
    Channel& target = channelAt(channel);
    target.pixels[i32(pixelIndex(position))] = value;
    target.hasContent = true;
}

// Copies a rectangle whose rows lie packed in values, rect.width() pixels apart. The padded rows
// that getPixels() returns have a stride of their own and fit only when it equals the width.
void IFrameBuffer::copyIn(Channel& target, const Bucket& rect, const Rgb* values) const {
    TULMAR_ASSERT(Bucket::fromSize({}, mSize).contains(rect));
    const i32 width = rect.width();
    for (i32 y = rect.y0; y < rect.y1; ++y) {
        std::copy_n(values + i64(y - rect.y0) * width, width, target.pixels.data() + i64(y) * mSize.x + rect.x0);
    }
    // An empty rectangle copies nothing and therefore does not mark the channel as filled.
    target.hasContent = target.hasContent || !rect.isEmpty();
}

void IFrameBuffer::setPixels(const i32 channel, const Bucket& rect, const Rgb* values) {
    LockGuard guard(mLock);
    copyIn(channelAt(channel), rect, values);
}

// Creates the layer on first use. Hidden layers are reached by name only: they have no channel
// number and are not counted by getChannelCount().
void IFrameBuffer::setHiddenLayerPixels(const String& layer, const Bucket& rect, const Rgb* values) {
    LockGuard guard(mLock);
    Channel& target = mHiddenLayers[layer];
    // This allocates the pixels of a new layer. For an existing one it changes nothing, because
    // resize() discards the hidden layers when the image size changes.
    target.pixels.resize(mSize.x * mSize.y);
    copyIn(target, rect, values);
}

// Weights are stored in the red lane of an ordinary channel so that copyIn() and the clearing in
// beginRender() work on them too. The conversion happens before locking, which keeps the locked
// part short.
void IFrameBuffer::setSampleWeights(const Bucket& rect, const f32* values) {
    Stack<Rgb> weights;
    weights.resize(rect.area());
    for (i32 i = 0; i < weights.size(); ++i) {
        weights[i] = Rgb(values[i], 0.f, 0.f, 0.f);
    }
    LockGuard guard(mLock);
    copyIn(mWeights, rect, weights.data());
}

Optional<Rgb> IFrameBuffer::getHiddenLayerPixel(const String& layer, const Pixel& position) const {
    LockGuard guard(mLock);
    const auto found = mHiddenLayers.find(layer);
    if (found == mHiddenLayers.end()) {
        return NONE;
    }
    return found->second.pixels[i32(pixelIndex(position))];
}

f32 IFrameBuffer::getSampleWeight(const Pixel& position) const {
    LockGuard guard(mLock);
    return mWeights.pixels[i32(pixelIndex(position))].r;
}

// Returns the value exactly as stored, with no sanitizing, colour mapping or stamp. A wrong
// channel or position is an assertion here, whereas getPixels() reports it as an error.
Rgb IFrameBuffer::getStoredPixel(const i32 channel, const Pixel& position) const {
    LockGuard guard(mLock);
    return channelAt(channel).pixels[i32(pixelIndex(position))];
}

// Replaces DISPLAYED by the channel chosen for display and checks the range. setDisplayedChannel()
// accepts any number, so a choice that no longer fits, for instance after clearElements(), is
// caught here.
Expected<i32> IFrameBuffer::resolveChannel(const i32 channel) const {
    const i32 resolved = channel == FrameBufferChannel::DISPLAYED ? mDisplayedChannel : channel;
    if (resolved < FrameBufferChannel::BEAUTY || resolved >= mElementChannels.size()) {
        return Unexpected(String(u"The frame buffer has no channel ") + String::fromInt(resolved) +
                          u": it holds the beauty (-1) and " + String::fromInt(mElementChannels.size()) +
                          u" render elements.");
    }
    return resolved;
}

// Applies the fetch flags to one pixel in a fixed order: alpha, sanitizing, colour mapping. When
// both flags are set, the mapper thus receives finite, non-negative light.
Rgb IFrameBuffer::convert(Rgb value, const Pixel& position, const u32 flags, const bool light) const {
    if (!(flags & FetchFlag::WITH_ALPHA)) {
        value.a = 1.f;
    }
    if (flags & FetchFlag::SANITIZE) {
        // Light is never negative; data (normals, velocities, positions) may well be.
        const auto clean = [light](const f32 c) { return light ? sanitized(c) : (std::isfinite(c) ? c : 0.f); };
        value = Rgb(clean(value.r), clean(value.g), clean(value.b), sanitized(value.a));
    }
    if ((flags & FetchFlag::COLOR_MAPPING) && light) {
        // Without a mapper the colours are still clamped to 0 to 1. Alpha comes from the value
        // before mapping, so a mapper cannot change it. The mapper runs while getPixels() holds
        // mLock, possibly on several threads at once, so it must not call methods that take that
        // lock.
        const Rgb mapped = mColorMapping ? mColorMapping(value, position) : value;
        value = Rgb(std::clamp(mapped.r, 0.f, 1.f), std::clamp(mapped.g, 0.f, 1.f), std::clamp(mapped.b, 0.f, 1.f),
                    value.a);
    }
    return value;
}

Expected<PixelRows> IFrameBuffer::getPixels(const i32 channel, const Bucket& region, const u32 flags) const {
    // Unknown bits are refused rather than ignored, and the message names only the offending ones.
    if (flags & ~FetchFlag::ALL) {
        return Unexpected(String(u"Unknown pixel fetch flags ") + Str::toHexadecimal(flags & ~FetchFlag::ALL, true) +
                          u".");
    }
    LockGuard guard(mLock);
    const Expected<i32> resolved = resolveChannel(channel);
    if (!resolved) {
        return Unexpected(resolved.error());
    }
    Bucket rect = region;
    // The flag counts the region's rows from the bottom edge. In an image 100 high, rows 0 to 10
    // become 90 to 100. The rows themselves are not reversed: the first one returned is image row
    // 90.
    if (flags & FetchFlag::REGION_FROM_BOTTOM) {
        rect.y0 = mSize.y - region.y1;
        rect.y1 = mSize.y - region.y0;
    }
    if (region.x1 < region.x0 || region.y1 < region.y0 || !Bucket::fromSize({}, mSize).contains(rect)) {
        return Unexpected(String(u"The region ") + bucketText(region) + u" does not lie in the " + sizeText(mSize) +
                          u" frame buffer.");
    }
    PixelRows rows;
    rows.width = rect.width();
    rows.height = rect.height();
    // Rounds the width up to a whole number of 64-byte blocks. If four pixels fill a block, a
    // width of 5 gives a stride of 8, so readers must step by stride and not by width.
    rows.stride = (rows.width + ROW_ALIGNMENT - 1) / ROW_ALIGNMENT * ROW_ALIGNMENT;
    rows.pixels.resize(rows.stride * rows.height);
    const Channel& source = channelAt(*resolved);
    // The beauty has no element record, so it has to be tested first; mElements must not be
    // indexed with its number, -1.
    const bool light = *resolved == FrameBufferChannel::BEAUTY || mElements[*resolved].holdsLight();
    Optional<RenderStamp> stamp;
    if ((flags & FetchFlag::RENDER_STAMP) && mStampHeight) {
        // The height is limited to the image, so stampTop below cannot become negative through a
        // requested height that is too large.
        stamp.emplace(mStampText, mSize.x, std::clamp(*mStampHeight, 0, mSize.y));
    }
    // Without a stamp the boundary is the image height, which no row reaches, so stamp is not
    // dereferenced. Stamp pixels replace the image and skip convert().
    const i32 stampTop = stamp ? mSize.y - stamp->height() : mSize.y;
    const auto convertRow = [&](const i32 r) {
        const i32 y = rect.y0 + r;
        for (i32 x = 0; x < rows.width; ++x) {
            rows.pixels[r * rows.stride + x] =
                y >= stampTop ? stamp->at(rect.x0 + x, y - stampTop)
                              : convert(source.pixels[y * mSize.x + rect.x0 + x], Pixel{rect.x0 + x, y}, flags, light);
        }
    };
    // Rows can run in parallel because each writes only its own range of rows.pixels. The calling
    // thread holds mLock until they are done, which keeps the source from being resized meanwhile.
    if (flags & FetchFlag::MULTITHREADED) {
        parallelFor(Scheduler::highPriorityInstance(), 0, rows.height, 25, 4, true, convertRow);
    } else {
        for (i32 r = 0; r < rows.height; ++r) {
            convertRow(r);
        }
    }
    return rows;
}

Expected<PixelRows> IFrameBuffer::copyImage(const i32 channel, const u32 options) const {
    // Counting from the bottom makes no difference for the whole image, as rows 0 to height map
    // onto themselves, so the flag is removed.
    return getPixels(channel, getImageRect(), options & ~FetchFlag::REGION_FROM_BOTTOM);
}

// True when the beauty has been filled but some element has not. With an empty beauty the answer
// is false, since there is no image yet that could lack anything.
bool IFrameBuffer::lacksRenderElements() const {
    LockGuard guard(mLock);
    if (!mBeauty.hasContent) {
        return false;
    }
    for (const Channel& channel : mElementChannels) {
        if (!channel.hasContent) {
            return true;
        }
    }
    return false;
}

void IFrameBuffer::setColorMapping(ColorMapper mapping) {
    LockGuard guard(mLock);
    mColorMapping = std::move(mapping);
}

void IFrameBuffer::setPostProcessingSettings(Stack<std::pair<String, Property>> settings) {
    LockGuard guard(mLock);
    mPostProcessing = std::move(settings);
}

// An empty height switches the stamp off. The stamp is drawn only into fetched rows; the stored
// channels and the saved EXR do not contain it.
void IFrameBuffer::setRenderStamp(const Optional<i32> heightPx, const String& text) {
    LockGuard guard(mLock);
    mStampHeight = heightPx;
    mStampText = text;
}

void IFrameBuffer::setPickHit(const Pixel& position, PickHit hit) {
    LockGuard guard(mLock);
    TULMAR_ASSERT(Bucket::fromSize({}, mSize).contains(position));
    mPickHits[{position.x, position.y}] = std::move(hit);
}

// A position outside the image gives NONE, as does one without a recorded hit, while setPickHit()
// asserts its position.
Optional<PickHit> IFrameBuffer::pick(const Pixel& position) const {
    LockGuard guard(mLock);
    if (!Bucket::fromSize({}, mSize).contains(position)) {
        return NONE;
    }
    const auto found = mPickHits.find({position.x, position.y});
    if (found == mPickHits.end()) {
        return NONE;
    }
    return found->second;
}

// Builds a complete copy of the image under the lock, then writes the file after releasing it, so
// a slow disk does not hold up rendering threads.
Expected<void> IFrameBuffer::saveLayeredExr(const Io::Path& path, const IStatistics& statistics) const {
    ChannelImage image;
    {
        LockGuard guard(mLock);
        if (mSize.x <= 0 || mSize.y <= 0) {
            return Unexpected(String(u"The frame buffer holds no image to save."));
        }
        const Bucket window = Bucket::fromSize({}, mSize);
        // Data and display window are the same, so the file covers the full image even when only a
        // region was rendered.
        image = ChannelImage::create(window, window, 1.f);
        writeLayer(image, ElementNames::BEAUTY_LAYER, mBeauty.pixels, mSize);
        Stack<String> layers;
        Stack<String> descriptions;
        for (i32 i = 0; i < mElements.size(); ++i) {
            const String layer = layerOf(mElements[i]);
            // Two elements on one layer would overwrite each other's pixels in the file.
            if (layer == ElementNames::BEAUTY_LAYER || layers.contains(layer)) {
                return Unexpected(String(u"The render element \"") + mElements[i].get(mElements[i].name) +
                                  u"\" cannot be saved: another element or the beauty has the same name.");
            }
            layers.push(layer);
            writeLayer(image, layer, mElementChannels[i].pixels, mSize);
            descriptions.push(describe(mElements[i]).serializeToString());
        }
        for (const auto& [layer, channel] : mHiddenLayers) {
            // When an element already uses the layer's name, the element's pixels win and the
            // hidden layer is left out.
            if (!layers.contains(layer)) {
                writeLayer(image, layer, channel.pixels, mSize);
            }
        }
        // The weights let the editor merge renders of the same scene and tell the denoiser the passes per pixel.
        if (mWeights.hasContent) {
            image.addElementChannels(ElementInfo{ElementNames::WEIGHT_CHANNEL, ElementInfo::MONO, 0});
            FloatChannel& weights = image.getFloatChannel(ElementNames::WEIGHT_CHANNEL);
            weights.resize(mSize);
            for (i32 i = 0; i < mWeights.pixels.size(); ++i) {
                weights[i] = mWeights.pixels[i].r;
            }
        }
        image.setAttribute(AttributeNames::ELEMENTS, Str::getExportStringArray(descriptions));
        for (const auto& [name, value] : mPostProcessing) {
            // Settings without a value are not written.
            if (value.getType() != PropertyType::NONE) {
                writeSettingAttribute(image, name, value);
            }
        }
    }
    writeStatistics(image, statistics);
    return ExrSaver().save(image, path);
}

// Replaces the beauty and the element pixels with those of the file. A file that cannot be loaded
// returns its error before anything has been changed.
Expected<ExrLoadResult> IFrameBuffer::loadLayeredExr(const Io::Path& path, IStatistics& statistics) {
    Expected<ChannelImage> loaded = ExrLoader().load(path);
    if (!loaded) {
        return Unexpected(loaded.error());
    }
    const ChannelImage& image = *loaded;
    const Pixel size = image.getAttribute<Bucket>(AttributeNames::DISPLAY_WINDOW).size();
    // An equal size skips resize(), which would otherwise discard the channels. A different size
    // causes two notifications, one from resize() and one at the end.
    if (size != getSize()) {
        resize(size);
    }
    for (const RenderElementInfo& info : storedElements(image)) {
        const String layer = ElementNames::toLayerName(info.name());
        // The check locks in a scope of its own because addElement() takes mLock as well. Elements
        // already present keep their own settings; only layers not yet known are added from the
        // file's descriptions.
        const bool known = [&] {
            LockGuard guard(mLock);
            return std::any_of(mElements.begin(), mElements.end(),
                               [&](const RenderElementData& element) { return layerOf(element) == layer; });
        }();
        if (!known) {
            addElement(recordOf(info));
        }
    }
    ExrLoadResult result;
    {
        LockGuard guard(mLock);
        mBeauty.hasContent = readLayer(image, ElementNames::BEAUTY_LAYER, mBeauty.pixels, mSize);
        for (i32 i = 0; i < mElements.size(); ++i) {
            Channel& channel = mElementChannels[i];
            // A layer the file lacks leaves its channel at 0 and without content, so old pixels do
            // not remain beside the loaded image. One such element is enough to set
            // missingElements, but the load still succeeds.
            channel.hasContent = readLayer(image, layerOf(mElements[i]), channel.pixels, mSize);
            result.missingElements = result.missingElements || !channel.hasContent;
        }
    }
    // A file without render figures leaves the caller's statistics untouched.
    if (image.hasRenderStats()) {
        readStatistics(image, size, statistics);
    }
    notifyChanged();
    return result;
}

void IFrameBuffer::setCallbacks(SharedPtr<IFrameBufferCallbacks> callbacks) {
    LockGuard guard(mLock);
    mCallbacks = std::move(callbacks);
}

void IFrameBuffer::notifyChanged() const {
    SharedPtr<IFrameBufferCallbacks> callbacks;
    {
        LockGuard guard(mLock);
        // The shared pointer is copied under the lock and called outside it. The callback object
        // thus stays alive if setCallbacks() replaces it meanwhile, and the callback may use this
        // frame buffer.
        callbacks = mCallbacks;
    }
    if (!callbacks) {
        return;
    }
    // An exception from the callback ends here with a line on stderr; otherwise it would make a
    // finished resize or load look failed.
    try {
        callbacks->onFrameBufferChanged();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Frame-buffer callback failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Frame-buffer callback failed.\n");
    }
}

} // namespace Tulmar::Vantor
