/*
 * Implements an image as named attributes plus named channels that share the size of the data
 * window. A new image gets its windows and gamma from `create`, then channels, which start empty
 * and must be sized by `fitChannelsToDataWindow` before pixels are written. Reading goes through
 * the region functions, which check the region, look up the channels once and sample them in
 * parallel. `getElementInfos` works from channel names alone and groups them into elements with
 * flags, while `isValid` checks that windows, gamma and channel sizes agree.
 */
#include "base/image/ChannelImage.h"

#include "base/image/ElementNames.h"
#include "tulmar/thread/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tulmar::Vantor {

namespace {

// The first item of a name wins. A duplicate is left untouched in the caller's hands, while an
// accepted item has its contents moved out and is left empty.
template <typename Map, typename Item> void insertItem(Map& map, Item& item) {
    if (!map.contains(item.getName())) {
        map.emplace(item.getName(), item.moveOut());
    }
}

// Shared edges count as inside, so a window lies inside itself.
bool insideInclusive(const Bucket& inner, const Bucket& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

/// Maps output pixels of a region extraction to source pixels: every f-th source pixel when shrinking, k × k blocks
/// of one source pixel (k = 1/f rounded) when enlarging. Indices stay inside the region for every factor.
class RegionSampler {
public:
    RegionSampler(const Bucket& region, const f32 factor)
        : mRegion(region)
        , mFactor(factor)
        , mBlock(factor < 1.f ? std::max(i32(std::lround(1.0 / factor)), 1) : 1) {
        TULMAR_ASSERT(factor > 0.f && std::isfinite(factor));
    }
    // Sizes round up so that a partial step still gets a pixel: width 10 at factor 3 gives 4
    // pixels, read from offsets 0, 3, 6 and 9.
    Pixel outputSize() const {
        return {i32(std::ceil(f64(mRegion.width()) / mFactor)), i32(std::ceil(f64(mRegion.height()) / mFactor))};
    }
    i32 sourceX(const i32 ox) const { return source(ox, mRegion.x0, mRegion.width()); }
    i32 sourceY(const i32 oy) const { return source(oy, mRegion.y0, mRegion.height()); }

private:
    i32 source(const i32 o, const i32 origin, const i32 extent) const {
        const i64 step = mFactor >= 1.f ? i64(f64(o) * mFactor) : o / mBlock;
        // The clamp is needed because the block size is rounded while the output size is not.
        // Width 10 at factor 0.3 gives 34 pixels in blocks of 3; pixel 33 would read offset 11 and
        // is held at 9.
        return origin + i32(std::min<i64>(step, extent - 1));
    }

    Bucket mRegion;
    f32 mFactor;
    i32 mBlock;
};

/// Output pixels a task of a region extraction fills at least: whole rows, enough of them to outweigh the task.
constexpr i64 EXTRACTION_GRAIN_PIXELS = 16384;
constexpr i32 EXTRACTION_PRIORITY = 4;

/// The region sampled at `factor`, each output pixel made by `pixelAt` from its source pixel's index in the data
/// window; rows in parallel on the high-priority scheduler, so that each page of a large result is first touched by
/// the worker that fills it.
template <typename T, typename PixelAt>
BitmapImpl<T> sampledRegion(const i64 rowLength, const Bucket& region, const f32 factor, const PixelAt& pixelAt) {
    const RegionSampler sampler(region, factor);
    const Pixel size = sampler.outputSize();
    BitmapImpl<T> result = BitmapImpl<T>::forOverwrite(size.x, size.y);
    // A width of 1000 gives 16 rows a task. Rows wider than the grain would give 0, hence the
    // lower limit of 1, and the inner maximum avoids dividing by zero for an empty result.
    const i32 grain = i32(std::max<i64>(1, EXTRACTION_GRAIN_PIXELS / std::max(size.x, 1)));
    parallelFor(Scheduler::highPriorityInstance(), 0, size.y, grain, EXTRACTION_PRIORITY, true, [&](const i32 oy) {
        // Source rows are as long as the data window, not the region, and the offset is worked out
        // once per output row.
        const i64 row = i64(sampler.sourceY(oy)) * rowLength;
        T* out = &result(0, oy);
        for (i32 ox = 0; ox < size.x; ++ox) {
            out[ox] = pixelAt(row + sampler.sourceX(ox));
        }
    });
    return result;
}

// The component set must match exactly, in whatever order: R, G, B with a further Z is `OTHER`,
// and so is a single component that has a name.
i32 elementKind(const Stack<String>& components) {
    const auto has = [&](const char16_t* name) { return components.contains(String(name)); };
    const bool rgb = has(u"R") && has(u"G") && has(u"B");
    if (components.size() == 4 && rgb && has(u"A")) {
        return ElementInfo::RGBA;
    }
    if (components.size() == 3 && rgb) {
        return ElementInfo::RGB;
    }
    if (components.size() == 1 && components[0].isEmpty()) {
        return ElementInfo::MONO;
    }
    return ElementInfo::OTHER;
}

// The kind matters as well as the name: a colour element named like the weight channel is not
// hidden by that name.
bool isHidden(const ElementInfo& element) {
    if (element.kind == ElementInfo::MONO) {
        return element.name == ElementNames::WEIGHT_CHANNEL || element.name == ElementNames::IMPORTANCE_CHANNEL;
    }
    if (element.kind == ElementInfo::RGB || element.kind == ElementInfo::RGBA) {
        return ElementNames::AUXILIARY_PASSES.contains(element.name) || ElementNames::isDenoised(element.name) ||
               ElementNames::isSquared(element.name);
    }
    return false;
}

} // namespace

// These are the three attributes `isValid` asks for; the image still fails that check until it has
// a channel.
ChannelImage ChannelImage::create(const Bucket& displayWindow, const Bucket& dataWindow, const f32 gamma) {
    ChannelImage image;
    image.addAttribute(AttributeNames::DISPLAY_WINDOW, displayWindow);
    image.addAttribute(AttributeNames::DATA_WINDOW, dataWindow);
    image.addAttribute(AttributeNames::GAMMA, gamma);
    return image;
}

void ChannelImage::clear() {
    mAttributes.clear();
    mChannels.clear();
}

void ChannelImage::addAttribute(IAttribute& attribute) {
    insertItem(mAttributes, attribute);
}

void ChannelImage::addChannel(IChannel& channel) {
    insertItem(mChannels, channel);
}

// Null means either that the name is absent or that the channel holds another value type.
const FloatChannel* ChannelImage::findFloatChannel(const String& name) const {
    const auto found = mChannels.find(name);
    return found == mChannels.end() ? nullptr : dynamic_cast<const FloatChannel*>(found->second.get());
}

// For callers that know the channel exists: a missing one trips the assertion, so use
// `findFloatChannel` when absence is normal.
const FloatChannel& ChannelImage::getFloatChannel(const String& name) const {
    const FloatChannel* channel = findFloatChannel(name);
    TULMAR_ASSERT(channel != nullptr);
    return *channel;
}

FloatChannel& ChannelImage::getFloatChannel(const String& name) {
    // Casting const away is legitimate because this overload runs on a non-const image.
    return const_cast<FloatChannel&>(std::as_const(*this).getFloatChannel(name));
}

Stack<String> ChannelImage::floatChannelNames() const {
    Stack<String> names;
    for (const auto& [name, channel] : mChannels) {
        if (dynamic_cast<const FloatChannel*>(channel.get())) {
            names.push(name);
        }
    }
    return names;
}

// The channel starts at 0 × 0. If the name is taken, the existing channel stays as it is and the
// new one is dropped.
void ChannelImage::addFloatChannel(const String& name) {
    FloatChannel channel(name);
    addChannel(channel);
}

// An RGB element is also found when the layer has an alpha channel as well. An element of kind
// `OTHER` has no fixed components and stops.
bool ChannelImage::hasElement(const ElementInfo& element) const {
    switch (element.kind) {
    case ElementInfo::RGB:
    case ElementInfo::RGBA: {
        const Stack<String>& components =
            element.kind == ElementInfo::RGB ? ElementNames::RGB_COMPONENTS : ElementNames::RGBA_COMPONENTS;
        return std::all_of(components.begin(), components.end(), [&](const String& component) {
            return hasFloatChannel(ElementNames::channelName(element.name, component));
        });
    }
    case ElementInfo::MONO:
        return hasFloatChannel(element.name);
    default:
        TULMAR_STOP();
    }
}

// Call `fitChannelsToDataWindow` afterwards: `writeElement` asserts that channel and bitmap sizes
// agree.
void ChannelImage::addElementChannels(const ElementInfo& element) {
    switch (element.kind) {
    case ElementInfo::RGB:
    case ElementInfo::RGBA:
        for (const String& component :
             element.kind == ElementInfo::RGB ? ElementNames::RGB_COMPONENTS : ElementNames::RGBA_COMPONENTS) {
            addFloatChannel(ElementNames::channelName(element.name, component));
        }
        return;
    case ElementInfo::MONO:
        addFloatChannel(element.name);
        return;
    default:
        TULMAR_STOP();
    }
}

void ChannelImage::fitChannelsToDataWindow() {
    const Bucket& window = getDataWindow();
    // An empty window becomes 0 × 0 here, so a negative extent cannot wrap to a huge unsigned
    // size.
    const u32 width = window.isEmpty() ? 0 : u32(window.width());
    const u32 height = window.isEmpty() ? 0 : u32(window.height());
    for (auto& [name, channel] : mChannels) {
        // Resizing keeps values by index, not by position. Index 10 is the start of the second row
        // at width 10 but lies in the first row at width 20, so the pixels must be rewritten after
        // a width change.
        channel->resize(width, height);
    }
}

void ChannelImage::writeElement(const ElementInfo& element, const BitmapImpl<Rgb>& pixels) {
    TULMAR_ASSERT(element.kind == ElementInfo::RGB || element.kind == ElementInfo::RGBA);
    const i32 lanes = element.kind == ElementInfo::RGB ? 3 : 4;
    for (i32 lane = 0; lane < lanes; ++lane) {
        // The lane number indexes `RGBA_COMPONENTS` here and selects the pixel member below, so
        // both must keep the order R, G, B, A. An RGB element uses the first three.
        FloatChannel& channel =
            getFloatChannel(ElementNames::channelName(element.name, ElementNames::RGBA_COMPONENTS[lane]));
        // One index walks both buffers, so equal counts are not enough: the widths must match too.
        TULMAR_ASSERT(channel.getWidth() == u32(pixels.width()) && channel.getHeight() == u32(pixels.height()));
        const Rgb* source = pixels.data();
        f32* target = channel.data();
        for (i64 i = 0; i < channel.getValueCount(); ++i) {
            const Rgb& pixel = source[i];
            target[i] = lane == 0 ? pixel.r : lane == 1 ? pixel.g : lane == 2 ? pixel.b : pixel.a;
        }
    }
}

void ChannelImage::writeMonoElement(const ElementInfo& element, const BitmapImpl<f32>& values) {
    TULMAR_ASSERT(element.kind == ElementInfo::MONO);
    FloatChannel& channel = getFloatChannel(element.name);
    TULMAR_ASSERT(channel.getWidth() == u32(values.width()) && channel.getHeight() == u32(values.height()));
    std::copy_n(values.data(), channel.getValueCount(), channel.data());
}

// Regions are relative to the data window's corner, not to the display window. For a data window
// spanning x from 100 to 300, valid region x values run from 0 to 200. Empty regions are refused.
bool ChannelImage::holdsRegion(const Bucket& region) const {
    const Bucket& window = getDataWindow();
    return !region.isEmpty() && region.x0 >= 0 && region.y0 >= 0 && region.x1 <= window.width() &&
           region.y1 <= window.height();
}

BitmapImpl<Rgb> ChannelImage::colourRegion(const String& layer, const bool withAlpha, const Bucket& region,
                                           const f32 factor) const {
    TULMAR_ASSERT(holdsRegion(region));
    const f32* lanes[4] = {};
    for (i32 lane = 0; lane < (withAlpha ? 4 : 3); ++lane) {
        // Looking the channels up before sampling keeps map searches and type checks out of the
        // per-pixel code.
        lanes[lane] = getFloatChannel(ElementNames::channelName(layer, ElementNames::RGBA_COMPONENTS[lane])).data();
    }
    // Indexing by the data window's width relies on the channels having been fitted to that
    // window.
    return sampledRegion<Rgb>(getDataWindow().width(), region, factor, [&lanes, withAlpha](const i64 i) {
        // Without alpha the fourth pointer stays null and must not be read, so the pixel gets an
        // alpha of 1.
        return Rgb(lanes[0][i], lanes[1][i], lanes[2][i], withAlpha ? lanes[3][i] : 1.f);
    });
}

BitmapImpl<Rgb> ChannelImage::rgbRegion(const String& layer, const Bucket& region, const f32 factor) const {
    return colourRegion(layer, false, region, factor);
}

BitmapImpl<Rgb> ChannelImage::rgbaRegion(const String& layer, const Bucket& region, const f32 factor) const {
    return colourRegion(layer, true, region, factor);
}

BitmapImpl<f32> ChannelImage::monoRegion(const String& channelName, const Bucket& region, const f32 factor) const {
    TULMAR_ASSERT(holdsRegion(region));
    const f32* values = getFloatChannel(channelName).data();
    return sampledRegion<f32>(getDataWindow().width(), region, factor, [values](const i64 i) { return values[i]; });
}

void ChannelImage::fillRegion(BitmapImpl<f32>& bitmap, const Bucket& region, const f32 value) {
    // Clipping lets the region reach past the bitmap: x from -5 to 3 and y from 0 to 2 on a 10 ×
    // 10 bitmap sets 6 pixels.
    const Bucket clipped = region.intersection({0, 0, bitmap.width(), bitmap.height()});
    for (i32 y = clipped.y0; y < clipped.y1; ++y) {
        for (i32 x = clipped.x0; x < clipped.x1; ++x) {
            bitmap(x, y) = value;
        }
    }
}

// Works in three passes: group the float channels into layers and classify them, derive each
// element's flags from its name, its sibling layers and the stored descriptions, then move the
// light selects to the front.
Stack<ElementInfo> ChannelImage::getElementInfos(const ElementDescriptions& descriptions) const {
    // Layers in string order; a std::map of component lists keeps each layer's components in channel order.
    std::map<String, Stack<String>> layers;
    for (const String& name : floatChannelNames()) {
        auto [layer, component] = ElementNames::splitChannelName(name);
        layers[layer].push(component);
    }
    Stack<ElementInfo> elements;
    for (const auto& [layer, components] : layers) {
        elements.push({layer, elementKind(components), 0});
    }
    // Alpha gets a mono entry of its own, even if the loop above counted it as a component of a
    // colour layer.
    if (hasFloatChannel(u"A")) {
        elements.push({u"A", ElementInfo::MONO, 0});
    }

    // Collected before the flag pass, so an element can find its squared and denoised siblings
    // wherever they stand in the list.
    const Stack<String> names = ElementNames::namesOf(elements);
    for (ElementInfo& element : elements) {
        const bool colour = element.kind == ElementInfo::RGB || element.kind == ElementInfo::RGBA;
        // The lookup function is optional; without it every element counts as undescribed.
        const Optional<u32> found = descriptions.flagsOf ? descriptions.flagsOf(element.name) : Optional<u32>();
        const bool described = found.has_value();
        const u32 descriptionFlags = described ? *found : 0u;
        const bool hidden = isHidden(element);
        if (hidden) {
            element.flags |= ElementInfo::HIDDEN;
        }
        if (colour && descriptions.lightSelectNames.contains(element.name)) {
            element.flags |= ElementInfo::LIGHT_SELECT;
        }
        // `HAS_DENOISED` depends on the squared layer: a denoised sibling alone sets neither flag.
        if (colour && !hidden && names.contains(ElementNames::squaredName(element.name))) {
            element.flags |= ElementInfo::HAS_SQUARED;
            if (names.contains(ElementNames::denoisedName(element.name))) {
                element.flags |= ElementInfo::HAS_DENOISED;
            }
        }
        // An undescribed colour element gets no restriction from this and the next two tests. A
        // described one with flags 0x31 gets none either, 0x1 gives `NO_BLOOM` and `NO_GLARE`, and
        // 0x10 gives the full set because bit 0x1 is clear.
        if (!colour || (described && (descriptionFlags & 0x1u) == 0)) {
            element.flags |=
                ElementInfo::SEPARATE_FILE | ElementInfo::NO_BLOOM | ElementInfo::NO_GLARE | ElementInfo::OTHER_POST;
        }
        if (described && (descriptionFlags & 0x10u) == 0) {
            element.flags |= ElementInfo::NO_BLOOM;
        }
        if (described && (descriptionFlags & 0x20u) == 0) {
            element.flags |= ElementInfo::NO_GLARE;
        }
    }

    const Stack<String>& order = descriptions.lightSelectNames;
    const auto position = [&](const ElementInfo& element) {
        const i32 index = order.find(element.name);
        // Names not in the list share the position after the last listed one, and the stable sort
        // keeps their order. With the list "key", "fill", the layers "beauty", "fill", "key"
        // become "key", "fill", "beauty".
        return index < 0 ? order.size() : index;
    };
    std::stable_sort(elements.begin(), elements.end(),
                     [&](const ElementInfo& a, const ElementInfo& b) { return position(a) < position(b); });
    return elements;
}

ImageCameraData ChannelImage::getCameraData() const {
    ImageCameraData camera;
    // Only the type and the VR switch are read from attributes. The other figures stay
    // not-a-number, so they cannot pass for stored zeros.
    std::fill(std::begin(camera.values), std::end(camera.values), std::numeric_limits<f32>::quiet_NaN());
    if (const auto* type = findAttribute<i32>(AttributeNames::CAMERA_TYPE)) {
        camera.type = type->value();
    }
    if (const auto* vr = findAttribute<i32>(AttributeNames::CAMERA_VR_ENABLED)) {
        camera.vrEnabled = vr->value() != 0;
    }
    return camera;
}

bool ChannelImage::isValid() const {
    const auto* display = findAttribute<Bucket>(AttributeNames::DISPLAY_WINDOW);
    const auto* data = findAttribute<Bucket>(AttributeNames::DATA_WINDOW);
    // The null tests come first because the later operands read through these pointers.
    if (!display || !data || !hasAttribute<f32>(AttributeNames::GAMMA) || display->value().isEmpty() ||
        data->value().isEmpty() || mChannels.empty()) {
        return false;
    }
    // Either window may contain the other, as with a cropped render or one that extends past the
    // frame. Windows that overlap only in part are refused.
    if (!insideInclusive(data->value(), display->value()) && !insideInclusive(display->value(), data->value())) {
        return false;
    }
    const Pixel size = data->value().size();
    return std::all_of(mChannels.begin(), mChannels.end(), [&](const auto& entry) {
        return entry.second->getWidth() == u32(size.x) && entry.second->getHeight() == u32(size.y);
    });
}

// The test is one-sided: the windows of `a` must lie inside those of `b`, so swapping the
// arguments can change the answer. Gammas of 2.2 and 2.20005 agree, 2.2 and 2.201 do not.
bool ChannelImage::windowsCompatible(const ChannelImage& a, const ChannelImage& b) {
    using namespace AttributeNames;
    return insideInclusive(a.getAttribute<Bucket>(DISPLAY_WINDOW), b.getAttribute<Bucket>(DISPLAY_WINDOW)) &&
           insideInclusive(a.getDataWindow(), b.getDataWindow()) && std::abs(a.getGamma() - b.getGamma()) <= 0.0001f;
}

bool ChannelImage::hasRenderStats() const {
    using namespace AttributeNames;
    const auto* marker = findAttribute<i32>(IS_VANTOR_EXR);
    // The marker must be exactly 1, and each figure must be present in its own type: three
    // integers and, for rays per sample, a float.
    return marker && marker->value() == 1 && hasAttribute<i32>(STATS_PASSES) && hasAttribute<i32>(STATS_TIME) &&
           hasAttribute<i32>(STATS_RAYS_PER_SECOND) && hasAttribute<f32>(STATS_RAYS_PER_SAMPLE);
}

} // namespace Tulmar::Vantor
