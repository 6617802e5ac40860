/*
 * Loads one image or merges several as a background job, then swaps the result in and writes the
 * settings it stores to the settings store. load() leaves the request under mInputLock and
 * restarts the job; run() copies that request, builds a complete Loaded without holding the image
 * lock, and hands it to show(). Everything that describes the shown image sits behind mImageLock,
 * so a reader meets either the old image or the new one, never a mixture. The two locks are never
 * held together.
 */
#include "base/pipeline/LoadOperator.h"

#include "base/image/PropertyAttributes.h"
#include "base/core/PropertyGroups.h"
#include "base/core/RenderElements.h"
#include "base/core/Settings.h"
#include "base/image/ElementNames.h"
#include "base/image/ExrLoader.h"
#include "tulmar/core/Exception.h"
#include "tulmar/thread/ParallelFor.h"
#include "vantor/props/ConfSerialization.h"
#include "vantor/props/PropertyDescriptor.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace Tulmar::Vantor::Pipeline {
namespace {

const String JOB_NAME = u"Pipeline_LoadOperator";

/// Values a task clears at a time: a few hundred kilobytes, so that a large image gives every worker many tasks.
constexpr i64 CLEAR_BLOCK = i64(1) << 16;
constexpr i32 CLEAR_PRIORITY = 4;

// Replaces NaN by 0 in the float channels; infinities are kept. The channels are first cut into
// blocks and put in one list, so that a single parallel loop spreads small and large channels
// alike. A channel of 150000 values gives three blocks: 0 to 65536, 65536 to 131072 and 131072 to
// 150000. An empty channel gives none.
void clearNaNs(ChannelImage& image) {
    struct Block {
        f32* first;
        f32* end;
    };
    Stack<Block> blocks;
    for (const String& name : image.floatChannelNames()) {
        FloatChannel& channel = image.getFloatChannel(name);
        for (i64 i = 0, n = channel.getValueCount(); i < n; i += CLEAR_BLOCK) {
            blocks.push({channel.data() + i, channel.data() + std::min(n, i + CLEAR_BLOCK)});
        }
    }
    // Blocks of a channel do not overlap, so the tasks write without a lock.
    parallelFor(Scheduler::highPriorityInstance(), 0, blocks.size(), 1, CLEAR_PRIORITY, true, [&blocks](const i32 b) {
        for (f32* value = blocks[b].first; value != blocks[b].end; ++value) {
            *value = std::isnan(*value) ? 0.f : *value;
        }
    });
}

// Runs before show(), so a file refused here leaves the previous image on display.
void checkVirtualElements(const Stack<ElementInfo>& elements) {
    for (const ElementInfo& element : elements) {
        if (element.name == ElementNames::LIGHT_MIX_INTERACTIVE ||
            element.name == ElementNames::BLOOM_GLARE_INTERACTIVE) {
            throw Exception(
                u"Render element " + element.name.quoted() +
                u" is expected to be virtual and computed in real time. It shall not be physically stored.");
        }
    }
}

Stack<ElementInfo> checkedElements(const ChannelImage& image) {
    Stack<ElementInfo> elements = RenderElements::getElementInfos(image);
    checkVirtualElements(elements);
    return elements;
}

Expected<ChannelImage> readLayeredExr(const Io::Path& path) {
    return ExrLoader(1).load(path);
}

// Turns the loader's error value into an exception, which ends the job before anything shown has
// changed.
ChannelImage loadOrThrow(const LoadOperator::Loader& loader, const Io::Path& path) {
    Expected<ChannelImage> loaded = loader(path);
    if (!loaded) {
        throw Exception(loaded.error());
    }
    return std::move(loaded).value();
}

// A missing attribute, or one of another type, gives a default-constructed Bucket.
Bucket windowOf(const ChannelImage& image, const String& name) {
    const auto* window = image.findAttribute<Bucket>(name);
    return window ? window->value() : Bucket();
}

/// The value an image attribute stores for `descriptor`; none when it stores none of the descriptor's type.
Optional<Property> storedSetting(const ChannelImage& image, const PropertyDescriptor& descriptor) {
    // Only these types can be read back from an image. A new property type has to be listed here,
    // and handled by the conversions below, before a descriptor uses it.
    switch (descriptor.type) {
    case PropertyType::INT:
    case PropertyType::FLOAT:
    case PropertyType::BOOL:
    case PropertyType::VEC3:
    case PropertyType::STRING:
    case PropertyType::VEC3_ARRAY:
    case PropertyType::FLOAT_ARRAY:
    case PropertyType::VEC2_ARRAY:
    case PropertyType::INT_ARRAY:
    case PropertyType::BOOL_ARRAY:
        break;
    default:
        TULMAR_STOP();
    }
    const auto found = image.attributes().find(getPropertyExrName(descriptor));
    if (found == image.attributes().end()) {
        return {};
    }
    if (!isArrayType(descriptor.type)) {
        return attributeToProperty(*found->second, descriptor.type);
    }
    // Arrays are stored as their settings-file text: the items joined by ",".
    const auto* text = dynamic_cast<const Attribute<String>*>(found->second.get());
    // An attribute that has the right name but holds no text counts as not stored.
    if (!text) {
        return {};
    }
    // Text that does not parse also counts as not stored, so imageSetting() takes the default
    // without adding a reason to `refused`.
    Expected<Property> value = parseConfValue(descriptor.type, text->value());
    return value ? Optional<Property>(std::move(value).value()) : Optional<Property>();
}

/// The setting an image attribute gives for `descriptor`, else the descriptor's default. A stored value is held
/// to the same ranges as a settings file: one that the property registry refuses gives the default, and its
/// reason goes to `refused` when given.
Property imageSetting(const ChannelImage& image, const PropertyDescriptor& descriptor, Stack<String>* refused) {
    Optional<Property> value = storedSetting(image, descriptor);
    if (!value) {
        return descriptor.defaultValue;
    }
    // An empty reason means that the registry accepts the value.
    if (const String reason = Settings::getInvalidity(descriptor.id, *value); !reason.isEmpty()) {
        if (refused) {
            refused->push(u"The setting " + getConfKey(descriptor).quoted() + u" stored in the image is refused: " +
                          reason + u" Its default is used.");
        }
        return descriptor.defaultValue;
    }
    return std::move(*value);
}

} // namespace

// All that show() puts in place in one step. A single file leaves `weights` empty, a merge leaves
// `defaultSavePath` empty, and the swap then clears what the previous image had there.
struct LoadOperator::Loaded {
    ChannelImage image;
    Stack<ElementInfo> elements;
    Stack<Weight> weights;
    Stack<Io::Path> paths;
    String defaultSavePath;
};

// "/r/shot.exr" gives "/r/shot_Post.exr". In "/a.b/shot" the name starts at 5 and the last dot is
// at 2, so there is no extension and the result is "/a.b/shot_Post.vxr". A name that ends in a dot
// also gets "vxr".
String defaultSavePath(const Io::Path& path) {
    const String text = path.nativeStr();
    // Only the file name's last dot starts an extension: a dot in a folder name is part of the folder.
    const i32 nameStart = text.findLast(u"/") + 1;
    const i32 dot = text.findLast(u".");
    const bool hasDot = dot >= nameStart;
    const String stem = hasDot ? text.substring(0, dot) : text;
    String extension = hasDot ? text.substring(dot + 1) : String();
    if (extension.isEmpty()) {
        extension = u"vxr";
    }
    // The stem is empty for an empty path, and also for a bare name such as ".exr".
    return stem.isEmpty() ? String() : stem + u"_Post." + extension;
}

LoadOperator::LoadOperator(Loader loader)
    : mLoader(loader ? std::move(loader) : Loader(readLayeredExr)) {
    PropertyGroups::build();
}

// The job has to stop here rather than in a base destructor: run() uses the locks, image and paths
// of this class, which are gone by the time the bases are destroyed.
LoadOperator::~LoadOperator() {
    shutDown();
}

i64 LoadOperator::getStamp() {
    LockGuard guard(mImageLock);
    return mStamp;
}

Stack<ElementInfo> LoadOperator::getElements() {
    LockGuard guard(mImageLock);
    return mElements;
}

Bucket LoadOperator::getDisplayWindow() {
    LockGuard guard(mImageLock);
    return windowOf(mImage, AttributeNames::DISPLAY_WINDOW);
}

Bucket LoadOperator::getDataWindow() {
    LockGuard guard(mImageLock);
    return windowOf(mImage, AttributeNames::DATA_WINDOW);
}

OptionalColor LoadOperator::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                         ImageOperatorsFlags) {
    LockGuard guard(mImageLock);
    // A region of the image shown before this one (asked for before the news of the swap arrived) has no data.
    if (mImage.isEmpty() || !mImage.holdsRegion(region)) {
        return NONE;
    }
    // RGBA is tried first, so that an element with alpha is returned with it.
    if (mImage.hasRgba(element)) {
        return mImage.rgbaRegion(element, region, zoom);
    }
    if (mImage.hasRgb(element)) {
        return mImage.rgbRegion(element, region, zoom);
    }
    // A single-channel element ends here as well; MonoToColorOperator, further down the graph,
    // answers NONE by asking for the single channel.
    return NONE;
}

// Lends the stored planes without copying them, three per element in the order of `elements`:
// component c of element e is planes[3 * e + c], so the second component of the third element is
// planes[7]. `use` runs with the image lock held, which keeps the pointers valid; it must not keep
// them after it returns, nor ask this operator for anything. On false, `use` has not been called.
bool LoadOperator::withColorPlanes(const Stack<String>& elements, const Bucket& region, const ImageOperatorsFlags flags,
                                   const Use& use) {
    // Any waiting comes before the lock: a running load needs mImageLock in show(), so waiting
    // with it held could never end.
    if (!waitIfAsked(*this, flags)) {
        return false;
    }
    LockGuard guard(mImageLock);
    if (mImage.isEmpty() || !mImage.holdsRegion(region)) {
        return false;
    }
    Stack<const f32*> planes;
    for (const String& element : elements) {
        // One element without colour refuses the whole request, so `use` never gets a partial
        // list.
        if (!mImage.hasRgba(element) && !mImage.hasRgb(element)) {
            return false;
        }
        for (i32 lane = 0; lane < 3; ++lane) {
            planes.push(
                mImage.getFloatChannel(ElementNames::channelName(element, ElementNames::RGBA_COMPONENTS[lane])).data());
        }
    }
    // The planes span the whole data window, so the step from row to row is its width, not the
    // region's.
    use(planes, mImage.getDataWindow().width());
    return true;
}

// Here `element` is looked up directly as the name of a float channel, without a component added.
OptionalMono LoadOperator::computeMono(const String& element, const Bucket& region, const f32 zoom,
                                       ImageOperatorsFlags) {
    LockGuard guard(mImageLock);
    if (!mImage.hasFloatChannel(element) || !mImage.holdsRegion(region)) {
        return NONE;
    }
    return mImage.monoRegion(element, region, zoom);
}

Optional<RenderElementInfo> LoadOperator::getRenderElementInfo(const String& name) {
    LockGuard guard(mImageLock);
    return RenderElements::getRenderElement(mImage, name);
}

ImageCameraData LoadOperator::getCameraData() {
    LockGuard guard(mImageLock);
    return mImage.getCameraData();
}

// An attribute that the shown image lacks is skipped, which leaves the target's own as it was.
void LoadOperator::copyRenderAttributes(ChannelImage& target) {
    using namespace AttributeNames;
    LockGuard guard(mImageLock);
    for (const String& name : {IS_VANTOR_EXR, STATS_PASSES, STATS_TIME, STATS_RAYS_PER_SECOND, STATS_RAYS_PER_SAMPLE,
                               CAMERA_TYPE, CAMERA_VR_ENABLED}) {
        const auto found = mImage.attributes().find(name);
        if (found != mImage.attributes().end()) {
            // The image takes over what it is given: a copy of the shown image's attribute.
            const auto copy = found->second->clone();
            target.addAttribute(*copy);
        }
    }
}

// Weights and paths change under one lock, so run() never pairs the weights of one request with
// the paths of another. The lock is free again before the restart, because run() takes it.
void LoadOperator::load(Stack<Weight> weights, Stack<Io::Path> paths) {
    {
        LockGuard guard(mInputLock);
        std::swap(mWeights, weights);
        std::swap(mPaths, paths);
    }
    restart(JOB_NAME);
}

Stack<Io::Path> LoadOperator::getInputPaths() {
    LockGuard guard(mImageLock);
    return mLoadedPaths;
}

String LoadOperator::getDefaultSavePath() {
    LockGuard guard(mImageLock);
    return mDefaultSavePath;
}

// No list is passed for refused values, so these fall back to their defaults without a warning.
void LoadOperator::reapplySettings(const Stack<i32>& ids) {
    applySettings(imageSettings(ids));
}

// With mask 2, a named element goes from flags 1 to 3 and an unnamed one from 3 to 1. An empty
// list clears the mask everywhere. The flags live only in mElements, so the next load replaces
// them.
void LoadOperator::setElementFlags(const u32 mask, const Stack<String>& names) {
    LockGuard guard(mImageLock);
    for (ElementInfo& element : mElements) {
        if (names.contains(element.name)) {
            element.flags |= mask;
        } else {
            element.flags &= ~mask;
        }
    }
    mStamp = nextStamp();
}

void LoadOperator::run() {
    reportTitle(u"Loading progress");
    reportProgress(0.f);
    Stack<Weight> weights;
    Stack<Io::Path> paths;
    {
        // Copied, not moved out, so the request is still there if the job is restarted.
        LockGuard guard(mInputLock);
        weights = mWeights;
        paths = mPaths;
    }
    const i32 n = paths.size();
    if (n < 1) {
        throw Exception(u"At least one input image path is expected.");
    }
    if (weights.empty()) {
        weights.push(ElementNames::WEIGHT_CHANNEL);
    }
    // Spreads a lone weight, given or default, over the files: one weight and three paths become
    // three equal weights. It is copied first because resizing may move the storage that
    // weights[0] lives in.
    if (weights.size() == 1 && n > 1) {
        const Weight weight = weights[0];
        weights.resize(n, weight);
    }
    // This holds for a single file too: two weights with one path are refused, although
    // loadSingle() uses no weights.
    if (weights.size() != n) {
        throw Exception(u"Number of specified weights is mismatched with number of input images.\n\nYou can either set "
                        u"no weight at all which will lead to a default (%" +
                        ElementNames::WEIGHT_CHANNEL +
                        u") for all input images, or set only one weight to actually change the default, or set same "
                        u"number of weights as the number of input images.");
    }
    // An exception thrown while loading or merging leaves before show(), so the old image and its
    // settings stay.
    show(n == 1 ? loadSingle(paths[0]) : merge(weights, paths));
    // Settings callbacks may pull the graph, which takes the image lock: apply them only once it is free.
    Stack<String> refused;
    applySettings(imageSettings(PropertyGroups::all(), &refused));
    for (const String& text : refused) {
        notify(warning, text);
    }
    reportProgress(1.f);
    notify(finished, String());
}

LoadOperator::Loaded LoadOperator::loadSingle(const Io::Path& path) {
    Loaded loaded;
    loaded.image = loadOrThrow(mLoader, path);
    clearNaNs(loaded.image);
    loaded.elements = checkedElements(loaded.image);
    loaded.paths = {path};
    loaded.defaultSavePath = defaultSavePath(path);
    return loaded;
}

// Adds the files one at a time, so each source image is released before the next is read. The
// first file fixes the windows and gamma of the result, which makes the order of the paths matter.
LoadOperator::Loaded LoadOperator::merge(const Stack<Weight>& weights, const Stack<Io::Path>& paths) {
    Accumulator accumulator(ElementNames::WEIGHT_CHANNEL, [this](const String& text) { notify(warning, text); });
    ChannelImage first;
    const i32 n = paths.size();
    for (i32 i = 0; i < n; ++i) {
        const ChannelImage image = loadOrThrow(mLoader, paths[i]);
        const String quotedPath = paths[i].nativeStr().quoted();
        if (i == 0) {
            first = ChannelImage::create(windowOf(image, AttributeNames::DISPLAY_WINDOW), image.getDataWindow(),
                                         image.getGamma());
        } else if (!ChannelImage::windowsCompatible(image, first)) {
            throw Exception(u"Image " + quotedPath +
                            u" does not fit within the merged output image.\n\nThe first image loaded for merging "
                            u"defines the dimensions of the output image. All other images to be merged have to fit "
                            u"within those dimensions, otherwise they are not compatible for the merging.");
        }
        // Only a weight given as a channel name needs that channel in the file; a constant weight
        // needs none.
        if (const auto* channel = std::get_if<String>(&weights[i]); channel && !image.hasFloatChannel(*channel)) {
            throw Exception(u"Image " + quotedPath + u" is missing channel " + channel->quoted() +
                            u", expected to contain pixel weights.\n\nFor each pixel to be merged its weight is "
                            u"required. For this purpose mergeable images store a special weight channel defining a "
                            u"weight of each pixel of the image. By default Vantor Renderer names this channel " +
                            ElementNames::WEIGHT_CHANNEL.quoted() + u".");
        }
        accumulator.add(weights[i], image);
        // With four files, the third brings the progress to 0.75.
        reportProgress(f32(i + 1) / f32(n));
    }
    accumulator.finish();
    accumulator.averageRaysPerSample();
    Loaded loaded;
    loaded.image = std::move(accumulator.merged());
    // Cleared on the merged result, so that a NaN produced by the merging itself is caught too.
    clearNaNs(loaded.image);
    loaded.elements = checkedElements(loaded.image);
    loaded.weights = weights;
    loaded.paths = paths;
    return loaded;
}

// The swaps leave the previous image in `loaded`, which is destroyed after the lock is released,
// so readers do not wait while its memory is freed. The stamp changes under the same lock as the
// elements.
void LoadOperator::show(Loaded loaded) {
    {
        LockGuard guard(mImageLock);
        std::swap(mImage, loaded.image);
        std::swap(mElements, loaded.elements);
        mStamp = nextStamp();
        std::swap(mUsedWeights, loaded.weights);
        std::swap(mLoadedPaths, loaded.paths);
        std::swap(mDefaultSavePath, loaded.defaultSavePath);
    }
    // Told once the new image is in place, so a window that reacts reads the new elements.
    notify(imageChanged, 0);
}

// Every id must have a descriptor. The result keeps the order of `ids`.
Stack<std::pair<i32, Property>> LoadOperator::imageSettings(const Stack<i32>& ids, Stack<String>* refused) {
    Stack<std::pair<i32, Property>> values;
    LockGuard guard(mImageLock);
    for (const i32 id : ids) {
        const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
        TULMAR_ASSERT(descriptor != nullptr);
        values.push({id, imageSetting(mImage, *descriptor, refused)});
    }
    return values;
}

// Values are written one by one, so a callback may see earlier settings already new and later ones
// still old.
void LoadOperator::applySettings(const Stack<std::pair<i32, Property>>& values) {
    for (const auto& [id, value] : values) {
        settings().setValue(id, value);
    }
}

// The caller holds mImageLock, since mStamp is read here. With a stamp of 1000 and the clock still
// at 1000 the result is 1001; once the clock reads 1005, it is 1005.
i64 LoadOperator::nextStamp() {
    // Strictly growing, so that two images shown within one second still tell dependants that the image changed.
    return std::max<i64>(i64(std::time(nullptr)), mStamp + 1);
}

} // namespace Tulmar::Vantor::Pipeline
