#include "vantor/render/FrameBuffer.h"

#include "tulmar/core/Exception.h"
#include "tulmar/string/Format.h"
#include "tulmar/thread/ParallelFor.h"
#include "tulmar/thread/Scheduler.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Tulmar::Vantor {

namespace {

/// Pixels per 64 bytes of a row.
constexpr i32 ROW_ALIGNMENT = 64 / i32(sizeof(Rgb));
constexpr Rgb STAMP_COLOR{0.f, 0.f, 0.f, 1.f};

String sizeText(const Pixel& size) {
    return String::fromInt(size.x) + u" x " + String::fromInt(size.y);
}

String bucketText(const Bucket& b) {
    return String(u"(") + String::fromInt(b.x0) + u", " + String::fromInt(b.y0) + u") to (" + String::fromInt(b.x1) +
           u", " + String::fromInt(b.y1) + u")";
}

f32 sanitized(const f32 value) {
    return std::isfinite(value) && value > 0.f ? value : 0.f;
}

String exrNotAvailable(const char16_t* what) {
    return String(what) + u" layered EXR files is not available: the image editor core, whose EXR writer and reader "
                          u"do it, is not part of this build.";
}

} // namespace

void IFrameBuffer::clearElements() {
    LockGuard guard(mLock);
    mElements.clear();
    mElementChannels.clear();
}

i32 IFrameBuffer::addElement(const RenderElementData& element) {
    LockGuard guard(mLock);
    mElements.push(element);
    Channel channel;
    channel.pixels.resize(mSize.x * mSize.y);
    mElementChannels.push(std::move(channel));
    return mElements.size() - 1;
}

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

void IFrameBuffer::resize(const Pixel& size, const Optional<Bucket>& region) {
    // Channels are indexed with 32 bits.
    TULMAR_ASSERT(size.x >= 0 && size.y >= 0 && i64(size.x) * size.y <= std::numeric_limits<i32>::max());
    {
        LockGuard guard(mLock);
        const Bucket image = Bucket::fromSize({}, size);
        if (size != mSize) {
            mSize = size;
            const i32 count = size.x * size.y;
            mBeauty = Channel();
            mBeauty.pixels.resize(count);
            for (Channel& channel : mElementChannels) {
                channel = Channel();
                channel.pixels.resize(count);
            }
            mPickHits.clear();
        }
        mOutputRegion = region ? region->intersection(image) : image;
    }
    notifyChanged();
}

Bucket IFrameBuffer::getOutputRegion() const {
    LockGuard guard(mLock);
    return mOutputRegion;
}

void IFrameBuffer::setPreservedRegion(const Bucket& rect, const bool preserve) {
    LockGuard guard(mLock);
    mPreservedRect = rect;
    mPreserve = preserve;
}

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
        channel.hasContent = channel.hasContent && kept;
    };
    clear(mBeauty);
    for (Channel& channel : mElementChannels) {
        clear(channel);
    }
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

i64 IFrameBuffer::pixelIndex(const Pixel& position) const {
    TULMAR_ASSERT(Bucket::fromSize({}, mSize).contains(position));
    return i64(position.y) * mSize.x + position.x;
}

IFrameBuffer::Channel& IFrameBuffer::channelAt(const i32 channel) {
    TULMAR_ASSERT(channel >= FrameBufferChannel::BEAUTY && channel < mElementChannels.size());
    return channel == FrameBufferChannel::BEAUTY ? mBeauty : mElementChannels[channel];
}

const IFrameBuffer::Channel& IFrameBuffer::channelAt(const i32 channel) const {
    return const_cast<IFrameBuffer*>(this)->channelAt(channel);
}

void IFrameBuffer::setPixel(const i32 channel, const Pixel& position, const Rgb& value) {
    LockGuard guard(mLock);
    Channel& target = channelAt(channel);
    target.pixels[i32(pixelIndex(position))] = value;
    target.hasContent = true;
}

Rgb IFrameBuffer::getStoredPixel(const i32 channel, const Pixel& position) const {
    LockGuard guard(mLock);
    return channelAt(channel).pixels[i32(pixelIndex(position))];
}

Expected<i32> IFrameBuffer::resolveChannel(const i32 channel) const {
    const i32 resolved = channel == FrameBufferChannel::DISPLAYED ? mDisplayedChannel : channel;
    if (resolved < FrameBufferChannel::BEAUTY || resolved >= mElementChannels.size()) {
        return Unexpected(String(u"The frame buffer has no channel ") + String::fromInt(resolved) +
                          u": it holds the beauty (-1) and " + String::fromInt(mElementChannels.size()) +
                          u" render elements.");
    }
    return resolved;
}

Rgb IFrameBuffer::convert(Rgb value, const i32 y, const u32 flags) const {
    if (!(flags & FetchFlag::WITH_ALPHA)) {
        value.a = 1.f;
    }
    if (flags & FetchFlag::SANITIZE) {
        value = Rgb(sanitized(value.r), sanitized(value.g), sanitized(value.b), sanitized(value.a));
    }
    if (flags & FetchFlag::COLOR_MAPPING) {
        const auto map = [&](const f32 c) { return std::clamp(c * mExposureMultiplier, 0.f, 1.f); };
        value = Rgb(map(value.r), map(value.g), map(value.b), value.a);
    }
    if ((flags & FetchFlag::RENDER_STAMP) && mStampHeight && y >= mSize.y - *mStampHeight) {
        value = STAMP_COLOR;
    }
    return value;
}

Expected<PixelRows> IFrameBuffer::getPixels(const i32 channel, const Bucket& region, const u32 flags) const {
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
    rows.stride = (rows.width + ROW_ALIGNMENT - 1) / ROW_ALIGNMENT * ROW_ALIGNMENT;
    rows.pixels.resize(rows.stride * rows.height);
    const Channel& source = channelAt(*resolved);
    const auto convertRow = [&](const i32 r) {
        const i32 y = rect.y0 + r;
        for (i32 x = 0; x < rows.width; ++x) {
            rows.pixels[r * rows.stride + x] = convert(source.pixels[y * mSize.x + rect.x0 + x], y, flags);
        }
    };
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
    return getPixels(channel, getImageRect(), options & ~FetchFlag::REGION_FROM_BOTTOM);
}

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

void IFrameBuffer::setExposureMultiplier(const f32 multiplier) {
    LockGuard guard(mLock);
    mExposureMultiplier = multiplier;
}

void IFrameBuffer::setRenderStamp(const Optional<i32> heightPx) {
    LockGuard guard(mLock);
    mStampHeight = heightPx;
}

void IFrameBuffer::setPickHit(const Pixel& position, PickHit hit) {
    LockGuard guard(mLock);
    TULMAR_ASSERT(Bucket::fromSize({}, mSize).contains(position));
    mPickHits[{position.x, position.y}] = std::move(hit);
}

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

Expected<void> IFrameBuffer::saveLayeredExr(const Io::Path& /*path*/) const {
    return Unexpected(exrNotAvailable(u"Saving"));
}

Expected<ExrLoadResult> IFrameBuffer::loadLayeredExr(const Io::Path& /*path*/, IStatistics& /*statistics*/) {
    return Unexpected(exrNotAvailable(u"Loading"));
}

void IFrameBuffer::setCallbacks(SharedPtr<IFrameBufferCallbacks> callbacks) {
    LockGuard guard(mLock);
    mCallbacks = std::move(callbacks);
}

void IFrameBuffer::notifyChanged() const {
    SharedPtr<IFrameBufferCallbacks> callbacks;
    {
        LockGuard guard(mLock);
        callbacks = mCallbacks;
    }
    if (!callbacks) {
        return;
    }
    try {
        callbacks->onFrameBufferChanged();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Frame-buffer callback failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Frame-buffer callback failed.\n");
    }
}

} // namespace Tulmar::Vantor
