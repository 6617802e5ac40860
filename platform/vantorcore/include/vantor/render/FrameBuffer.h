#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/Bucket.h"
#include "tulmar/math/OpaqueHandle.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/thread/Locks.h"
#include "vantor/props/Property.h"
#include "vantor/scene/RenderElementData.h"
#include "vantor/scene/WxVfb.h"

#include <map>

namespace Tulmar::Vantor {

class IStatistics;

/// Bits of the flags of `IFrameBuffer::getPixels`; the same bits serve as the options of `copyImage`.
namespace FetchFlag {
/// Rows are converted on the high-priority scheduler's workers; the pixels are the same either way.
constexpr u32 MULTITHREADED = 0x1;
/// Display colour mapping: red, green and blue go through the render's colour mapping (`setColorMapping`), then
/// are clamped to 0..1; alpha stays. Only channels that hold light (the beauty and the light elements) are mapped;
/// data elements and alpha read as they are.
constexpr u32 COLOR_MAPPING = 0x2;
/// The render stamp band (`RenderStamp`), when one is set, is drawn over the bottom rows.
constexpr u32 RENDER_STAMP = 0x4;
/// The region's rows count from the image's bottom edge (the host's bitmaps run bottom-up); the rows still come
/// top row first.
constexpr u32 REGION_FROM_BOTTOM = 0x8;
/// The fourth lane carries the stored alpha; without this bit it reads 1.
constexpr u32 WITH_ALPHA = 0x10;
/// Components that are not finite read 0, and so do negative ones of light and alpha.
constexpr u32 SANITIZE = 0x20;
/// Ask for the denoised and the lens-effect layers. This frame buffer keeps neither, so both read the plain image.
constexpr u32 DENOISED = 0x40;
constexpr u32 LENS_EFFECTS = 0x100;
constexpr u32 ALL =
    MULTITHREADED | COLOR_MAPPING | RENDER_STAMP | REGION_FROM_BOTTOM | WITH_ALPHA | SANITIZE | DENOISED | LENS_EFFECTS;
} // namespace FetchFlag

/// Channel numbers besides the render elements' own (0 and up).
namespace FrameBufferChannel {
constexpr i32 BEAUTY = -1;
/// Whichever channel the frame-buffer window shows.
constexpr i32 DISPLAYED = -2;
} // namespace FrameBufferChannel

/// Bits of the per-element flag that `IFrameBuffer::getElementFlag` answers.
namespace ElementFlag {
constexpr i32 ANTIALIASED = 0x1;
constexpr i32 DENOISED = 0x2;
constexpr i32 BLOOM = 0x4;
constexpr i32 GLARE = 0x8;
} // namespace ElementFlag

/// Fetched pixels: `height` rows of `width` pixels, each row `stride` pixels apart (rows start on 64-byte
/// boundaries; the padding reads 0). Each pixel is four floats: red, green, blue, alpha.
struct PixelRows {
    i32 width = 0;
    i32 height = 0;
    i32 stride = 0;
    Stack<Rgb> pixels;

    const Rgb& at(const i32 x, const i32 y) const { return pixels[y * stride + x]; }
    const Rgb* row(const i32 y) const { return pixels.data() + y * stride; }
    /// The rows as plain floats, four per pixel.
    const f32* floats() const { return reinterpret_cast<const f32*>(pixels.data()); }
};

/// What the renderer knows about the object seen at a pixel: the answer its window hands to a pick function there.
using PickHit = PickObjectResult;

/// Told when the frame buffer's pixels or size change. Called on the render thread.
class IFrameBufferCallbacks : public Polymorphic {
public:
    virtual void onFrameBufferChanged() = 0;
};

struct ExrLoadResult {
    /// The file held fewer render elements than the frame buffer has.
    bool missingElements = false;
};

/// The image of a rendering-core instance: the beauty and one channel per render element, all of one size, with
/// the region the render fills. Safe to read from any thread while the render thread writes.
class IFrameBuffer : public Noncopyable {
public:
    IFrameBuffer() = default;

    // Render elements: each added element gets the next channel number, from 0.
    void clearElements();
    i32 addElement(const RenderElementData& element);
    /// ElementFlag bits of element `index`; 0 for an index that names no element.
    i32 getElementFlag(i32 index) const;
    /// The number of render-element channels (the beauty is not counted).
    i32 getChannelCount() const;
    /// The element's name; empty for an index that names no element.
    String getChannelName(i32 index) const;
    /// The element record of channel `index` (what the renderer fills it with); none for an index that names no
    /// element.
    Optional<RenderElementData> getElement(i32 index) const;

    // Geometry.
    Pixel getSize() const;
    /// The whole image, (0, 0) to the size.
    Bucket getImageRect() const;
    /// A new size empties every channel; the same size keeps the pixels. `region` (clipped to the image) is what
    /// the render fills; without one it fills the whole image.
    void resize(const Pixel& size, const Optional<Bucket>& region = NONE);
    Bucket getOutputRegion() const;
    /// Chooses what a render that starts fresh keeps of the current image: the pixels inside `rect` when
    /// `preserve` is true, nothing when it is false.
    void setPreservedRegion(const Bucket& rect, bool preserve);
    /// Called as a render starts: a fresh start clears every pixel that is not preserved.
    void beginRender(bool startFresh);
    void setDisplayedChannel(i32 channel);
    i32 getDisplayedChannel() const;

    // Pixels.
    /// Writes one pixel of `channel` (BEAUTY or an element); the position must lie in the image.
    void setPixel(i32 channel, const Pixel& position, const Rgb& value);
    /// Writes the pixels of `channel` inside `rect` (which must lie in the image) under one lock: `values` holds
    /// them row by row, `rect.width()` to a row.
    void setPixels(i32 channel, const Bucket& rect, const Rgb* values);
    Rgb getStoredPixel(i32 channel, const Pixel& position) const;
    /// The pixels of `channel` (BEAUTY, DISPLAYED or an element) inside `region`, converted as `flags`
    /// (FetchFlag bits) say. Fails on an unknown channel or flag, or a region that leaves the image.
    Expected<PixelRows> getPixels(i32 channel, const Bucket& region, u32 flags) const;
    /// The whole image of `channel` with `options` (FetchFlag bits).
    Expected<PixelRows> copyImage(i32 channel, u32 options) const;
    /// Some render element has no pixels yet while the beauty has (a resumed image lacks them).
    bool lacksRenderElements() const;

    // Data for denoising and merging, which no element list shows: kept beside the channels, cleared with them and
    // written into layered files.
    /// Writes the pixels of the hidden colour layer `layer` (a squared layer "Sqr..." or a denoiser's auxiliary
    /// pass) inside `rect`, as setPixels does; the layer exists from its first write on.
    void setHiddenLayerPixels(const String& layer, const Bucket& rect, const Rgb* values);
    /// Writes the per-pixel sample weights (the passes rendered there) inside `rect`, row by row.
    void setSampleWeights(const Bucket& rect, const f32* values);
    /// The hidden layer's stored pixel, or none while the layer does not exist.
    Optional<Rgb> getHiddenLayerPixel(const String& layer, const Pixel& position) const;
    f32 getSampleWeight(const Pixel& position) const;

    // Display.
    /// What COLOR_MAPPING does to a pixel's colour at its image position: the render's display colour mapping
    /// without the display gamma (the host's bitmap holds linear values). None leaves the colour as it is.
    using ColorMapper = Function<Rgb(const Rgb& color, const Pixel& position)>;
    void setColorMapping(ColorMapper mapping);
    /// The post-processing settings of the render, each under its attribute name, which layered files carry so
    /// that the image shows as it did here wherever it is opened.
    void setPostProcessingSettings(Stack<std::pair<String, Property>> settings);
    /// The height in pixels of the render stamp band, or none, and the text it shows.
    void setRenderStamp(Optional<i32> heightPx, const String& text);

    // Pick.
    void setPickHit(const Pixel& position, PickHit hit);
    /// The hit recorded at `position`; none outside the image or where nothing was recorded.
    Optional<PickHit> pick(const Pixel& position) const;

    // Layered EXR files, written and read by the image editor core's EXR writer and reader.
    /// Writes the beauty and every element as RGBA layers, the element list and the render figures of
    /// `statistics`. Refuses an empty image and elements whose names would share a layer.
    Expected<void> saveLayeredExr(const Io::Path& path, const IStatistics& statistics) const;
    /// Takes the file's size, beauty and element layers. Elements of the file's list that the frame buffer lacks are
    /// added; an element the file holds no layer for is cleared and reported in the result. A file written by the
    /// renderer replaces the values of `statistics` with its figures; any other file leaves them alone. On failure
    /// nothing changes and the error is the reader's text.
    Expected<ExrLoadResult> loadLayeredExr(const Io::Path& path, IStatistics& statistics);

    void setCallbacks(SharedPtr<IFrameBufferCallbacks> callbacks);
    /// Tells the callbacks that the image changed; an exception they throw is swallowed, since the render thread
    /// must go on.
    void notifyChanged() const;

private:
    struct Channel {
        Stack<Rgb> pixels;
        bool hasContent = false;
    };

    Expected<i32> resolveChannel(i32 channel) const;
    Channel& channelAt(i32 channel);
    const Channel& channelAt(i32 channel) const;
    i64 pixelIndex(const Pixel& position) const;
    /// Copies `values` (rows of `rect`, which must lie in the image) into `target`; the caller holds the lock.
    void copyIn(Channel& target, const Bucket& rect, const Rgb* values) const;
    /// `light`: the channel holds light (the beauty or a light element), which alone is colour mapped.
    Rgb convert(Rgb value, const Pixel& position, u32 flags, bool light) const;

    mutable SimpleLock mLock;
    Pixel mSize;
    Bucket mOutputRegion;
    Bucket mPreservedRect;
    bool mPreserve = false;
    i32 mDisplayedChannel = FrameBufferChannel::BEAUTY;
    ColorMapper mColorMapping;
    Stack<std::pair<String, Property>> mPostProcessing;
    Optional<i32> mStampHeight;
    String mStampText;
    Channel mBeauty;
    Stack<Channel> mElementChannels;
    std::map<String, Channel> mHiddenLayers;
    /// The weights in the first component.
    Channel mWeights;
    Stack<RenderElementData> mElements;
    std::map<std::pair<i32, i32>, PickHit> mPickHits;
    SharedPtr<IFrameBufferCallbacks> mCallbacks;
};

} // namespace Tulmar::Vantor
