#include "vantor/pixels/Renderer.h"

#include "CameraRays.h"
#include "ElementFill.h"
#include "RayScene.h"
#include "Shader.h"
#include "ShadingMath.h"

#include "base/image/ElementNames.h"
#include "tulmar/thread/ParallelFor.h"
#include "tulmar/thread/Scheduler.h"
#include "vantor/post/Denoising.h"
#include "vantor/post/PostProcessData.h"
#include "vantor/props/ISettings.h"
#include "vantor/scene/IScene.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace Tulmar::Vantor {

namespace {

constexpr i32 TILE_SIZE = 32;
/// The denoising mode; any mode but none gathers what a denoiser reads.
constexpr i32 PROP_DENOISING_MODE = 996;

Rgb squared(const Rgb& c) {
    return {c.r * c.r, c.g * c.g, c.b * c.b, c.a};
}

/// A layer no element list shows, averaged like the channels: the squares of a channel's samples (from which a
/// denoiser tells noise from detail), or a denoiser's auxiliary pass.
struct HiddenLayer {
    String name;
    /// What it averages: 0 the beauty, k + 1 element k, then the visible normals and the visible diffuse colour.
    i32 source = 0;
    bool squared = false;
};

/// The hidden layers a render gathers for the denoisers: the squared beauty, the squared layer of every element
/// marked for denoising, and the auxiliary passes of the full filter with their squares.
Stack<HiddenLayer> denoisingLayers(const IFrameBuffer& frameBuffer) {
    Stack<HiddenLayer> layers;
    layers.push({ElementNames::squaredName(ElementNames::BEAUTY_LAYER), 0, true});
    const i32 count = frameBuffer.getChannelCount();
    for (i32 k = 0; k < count; ++k) {
        const RenderElementData element = *frameBuffer.getElement(k);
        if (element.get(element.denoise)) {
            const String layer = ElementNames::toLayerName(element.get(element.name));
            layers.push({ElementNames::squaredName(layer), k + 1, true});
        }
    }
    const FeatureType features[] = {FeatureType::VISIBLE_NORMALS, FeatureType::VISIBLE_DIFFUSE};
    for (i32 f = 0; f < 2; ++f) {
        const String name = getFeatureElementName(features[f]);
        layers.push({name, count + 1 + f, false});
        layers.push({ElementNames::squaredName(name), count + 1 + f, true});
    }
    return layers;
}

/// Where a pixel's sample starts: the jittered image position and the camera ray through it, and the pixel's random
/// sequence after the numbers they took.
struct CameraStart {
    PixelRandom random;
    Vector2 position;
    Optional<CameraRay> ray;

    static CameraStart of(const CameraRays& camera, const i32 x, const i32 y, const i32 pass) {
        PixelRandom random(x, y, pass);
        const Vector2 position(f32(x) + random.next(), f32(y) + random.next());
        Vector2 lens;
        if (camera.hasLens()) {
            lens.x = random.next();
            lens.y = random.next();
        }
        return {random, position, camera.ray(position.x, position.y, lens)};
    }
};

} // namespace

/// The sums of every pass's samples per pixel and channel (the beauty first, then the elements), from which
/// each pass writes the running average.
class PixelAccumulator {
public:
    PixelAccumulator(const Pixel& size, Stack<ElementFill> fills, Stack<HiddenLayer> hidden)
        : mSize(size)
        , mFills(std::move(fills))
        , mHidden(std::move(hidden))
        , mChannels(mFills.size() + 1 + mHidden.size()) {
        mSums.resize(mChannels * size.x * size.y);
    }

    const Pixel& size() const { return mSize; }
    const Stack<ElementFill>& fills() const { return mFills; }
    const Stack<HiddenLayer>& hidden() const { return mHidden; }
    /// Channel -1 is the beauty, 0 and up the elements, then the hidden layers. A pixel's channels lie side by
    /// side: a sample adds to one stretch of memory, not to one place in every channel's image.
    Rgb& sum(const i32 channel, const Pixel& p) { return mSums[(p.y * mSize.x + p.x) * mChannels + channel + 1]; }

private:
    Pixel mSize;
    Stack<ElementFill> mFills;
    Stack<HiddenLayer> mHidden;
    i32 mChannels;
    Stack<Rgb> mSums;
};

namespace {

/// Writes over `region` the bloom-and-glare elements whose effect is on: each the beauty's average so far with the
/// glow of the whole region added, which no tile alone can give.
void writeGlowElements(PixelAccumulator& accumulator, IFrameBuffer& frameBuffer, const Bucket& region,
                       const f32 weight, const RenderPassContext& context) {
    const Stack<ElementFill>& fills = accumulator.fills();
    const bool any = std::any_of(fills.begin(), fills.end(),
                                 [](const ElementFill& fill) { return fill.kind == ElementFill::Kind::BLOOM_GLARE; });
    if (!any || region.area() <= 0) {
        return;
    }
    const CameraData camera = context.scene.cameraData();
    const PostProcessData data = getPostProcessData(context.settings, accumulator.size(), camera);
    Stack<Rgb> averages;
    averages.resizeForOverwrite(region.area());
    for (i32 k = 0; k < fills.size(); ++k) {
        if (fills[k].kind != ElementFill::Kind::BLOOM_GLARE) {
            continue;
        }
        auto image = BitmapImpl<CompressedRgb>::forOverwrite(region.width(), region.height());
        for (i32 y = 0; y < region.height(); ++y) {
            for (i32 x = 0; x < region.width(); ++x) {
                const Rgb average = accumulator.sum(k, Pixel{region.x0 + x, region.y0 + y}) * weight;
                averages[y * region.width() + x] = average;
                image(x, y) = CompressedRgb(average);
            }
        }
        if (!fills[k].addGlow(data, camera, image)) {
            // The tiles wrote the beauty, all this element holds while its effect is off.
            continue;
        }
        for (i32 y = 0; y < region.height(); ++y) {
            for (i32 x = 0; x < region.width(); ++x) {
                Rgb& average = averages[y * region.width() + x];
                const CompressedRgb& glowing = image(x, y);
                average = Rgb(glowing.r, glowing.g, glowing.b, average.a);
            }
        }
        frameBuffer.setPixels(k, region, averages.data());
    }
}

} // namespace

Renderer::Renderer(Scheduler& scheduler)
    : mScheduler(scheduler) {}

Renderer::~Renderer() = default;

void Renderer::renderPass(const RenderPassContext& context) {
    const auto started = std::chrono::steady_clock::now();
    IFrameBuffer& frameBuffer = context.frameBuffer;
    const Pixel size = frameBuffer.getSize();
    if (context.pass == 0 || !mRayScene || !mAccumulator || mAccumulator->size() != size) {
        // A render starts over: the scene is read afresh and the averages begin again.
        mAccumulator.reset();
        mRayScene = std::make_unique<RayScene>(context.scene, context.preview);
        mCamera = std::make_unique<CameraRays>(context.scene.cameraData(), size);
        Stack<ElementFill> fills;
        i32 layerCount = 0;
        for (i32 k = 0; k < frameBuffer.getChannelCount(); ++k) {
            fills.push(ElementFill::of(*frameBuffer.getElement(k), layerCount));
        }
        weighLightMixes(fills, context.settings);
        placeRenderStamps(fills, context.settings, size);
        LightingOptions lighting = LightingOptions::of(context.settings);
        lighting.rawGlossy = std::any_of(fills.begin(), fills.end(), [](const ElementFill& fill) {
            return fill.kind == ElementFill::Kind::RAW_COMPONENT && fill.rawComponent == BsdfComp::REFLECT;
        });
        mShader = std::make_unique<Shader>(*mRayScene, *mCamera, size, assignLightLayers(*mRayScene, fills), layerCount,
                                           lighting);
        mLayerCount = layerCount;
        const bool gather = context.settings.getProperty(PROP_DENOISING_MODE).asInt() != 0;
        mAccumulator = std::make_unique<PixelAccumulator>(size, std::move(fills),
                                                          gather ? denoisingLayers(frameBuffer) : Stack<HiddenLayer>());
        mFirstPass = context.pass;
    }
    const Bucket region = frameBuffer.getOutputRegion();
    const i32 tilesX = (region.width() + TILE_SIZE - 1) / TILE_SIZE;
    const i32 tilesY = (region.height() + TILE_SIZE - 1) / TILE_SIZE;
    // Every pixel of the region has one sample a pass.
    const f32 passes = f32(context.pass - mFirstPass + 1);
    const f32 weight = 1.f / passes;
    const Stack<ElementFill>& fills = mAccumulator->fills();
    const Stack<HiddenLayer>& hidden = mAccumulator->hidden();
    const i32 channelCount = fills.size() + 1 + hidden.size();
    // Each worker takes the next tile until none is left: a task per worker, not per tile, so that the tiles wait
    // in no queue and a worker that the machine's other work holds up keeps none of them from the others.
    const i32 tileCount = tilesX * tilesY;
    std::atomic<i32> nextTile = 0;
    const i32 workers = std::min(mScheduler.maxParallelWorkerThreadsCount(), tileCount);
    parallelFor(mScheduler, 0, workers, 1, 0, true, [&](i32) {
        // A tile's averages, channel after channel from the beauty on, go to the frame buffer once the tile is
        // done: one lock per channel and tile, not per pixel.
        Stack<Rgb> averages;
        Stack<f32> weights;
        // The sample's value for each source of a hidden layer.
        Stack<Rgb> sources;
        sources.resize(hidden.empty() ? 0 : fills.size() + 3);
        CameraSample sample;
        u64 rays = 0;
        // A row's camera rays are made before any of them is shaded: apart from the shading, their arithmetic,
        // independent from pixel to pixel, overlaps.
        std::vector<CameraStart> starts;
        starts.reserve(size_t(TILE_SIZE));
        for (i32 tile; (tile = nextTile.fetch_add(1, std::memory_order_relaxed)) < tileCount;) {
            const i32 x0 = region.x0 + (tile % tilesX) * TILE_SIZE;
            const i32 y0 = region.y0 + (tile / tilesX) * TILE_SIZE;
            const i32 x1 = std::min(x0 + TILE_SIZE, region.x1);
            const i32 y1 = std::min(y0 + TILE_SIZE, region.y1);
            const i32 tileWidth = x1 - x0;
            const i32 tileArea = tileWidth * (y1 - y0);
            averages.resizeForOverwrite(channelCount * tileArea);
            for (i32 y = y0; y < y1; ++y) {
                starts.clear();
                for (i32 x = x0; x < x1; ++x) {
                    starts.push_back(CameraStart::of(*mCamera, x, y, context.pass));
                }
                for (i32 x = x0; x < x1; ++x) {
                    CameraStart& start = starts[size_t(x - x0)];
                    const Vector2& position = start.position;
                    const Optional<CameraRay>& ray = start.ray;
                    if (ray) {
                        mShader->shade(*ray, position, start.random, sample);
                    } else {
                        // Where the projection shows nothing the pixel stays empty: black, transparent.
                        sample.reset(mLayerCount);
                    }
                    rays += sample.rays;
                    const SampleOrigin origin{*mCamera, ray.value_or(CameraRay()), position, size, *mRayScene};
                    const Pixel pixel{x, y};
                    const i32 at = (y - y0) * tileWidth + (x - x0);
                    Rgb& beauty = mAccumulator->sum(FrameBufferChannel::BEAUTY, pixel);
                    beauty += withAlpha(sample.beauty(), sample.alpha);
                    averages[at] = beauty * weight;
                    for (i32 k = 0; k < fills.size(); ++k) {
                        Rgb& sum = mAccumulator->sum(k, pixel);
                        const Rgb value = fills[k].value(sample, origin);
                        sum += value;
                        averages[(k + 1) * tileArea + at] = sum * weight;
                        if (!sources.empty()) {
                            sources[k + 1] = value;
                        }
                    }
                    if (sources.empty()) {
                        continue;
                    }
                    sources[0] = withAlpha(sample.beauty(), sample.alpha);
                    const Dir& normal = sample.surface.shadingNormal;
                    sources[fills.size() + 1] = sample.hit ? Rgb(normal.x, normal.y, normal.z, sample.alpha) : Rgb();
                    sources[fills.size() + 2] = withAlpha(sample.diffuseColor, sample.alpha);
                    for (i32 h = 0; h < hidden.size(); ++h) {
                        const Rgb& value = sources[hidden[h].source];
                        Rgb& sum = mAccumulator->sum(fills.size() + h, pixel);
                        sum += hidden[h].squared ? squared(value) : value;
                        averages[(fills.size() + 1 + h) * tileArea + at] = sum * weight;
                    }
                }
            }
            const Bucket tileRect{x0, y0, x1, y1};
            for (i32 k = FrameBufferChannel::BEAUTY; k < fills.size(); ++k) {
                frameBuffer.setPixels(k, tileRect, averages.data() + (k + 1) * tileArea);
            }
            for (i32 h = 0; h < hidden.size(); ++h) {
                frameBuffer.setHiddenLayerPixels(hidden[h].name, tileRect,
                                                 averages.data() + (fills.size() + 1 + h) * tileArea);
            }
            weights.clear();
            weights.resize(tileArea, passes);
            frameBuffer.setSampleWeights(tileRect, weights.data());
        }
        mRays.fetch_add(rays, std::memory_order_relaxed);
    });
    writeGlowElements(*mAccumulator, frameBuffer, region, weight, context);
    mSamples.fetch_add(u64(region.area()), std::memory_order_relaxed);
    mRenderNs.fetch_add(
        u64(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count()),
        std::memory_order_relaxed);
}

f64 Renderer::raysPerSample() const {
    const u64 samples = mSamples.load(std::memory_order_relaxed);
    return samples == 0 ? 0.0 : f64(rayCount()) / f64(samples);
}

f64 Renderer::raysPerSecond() const {
    const u64 ns = mRenderNs.load(std::memory_order_relaxed);
    return ns == 0 ? 0.0 : f64(rayCount()) * 1e9 / f64(ns);
}

RenderStep makeRenderStep(Scheduler& scheduler) {
    const std::shared_ptr<Renderer> renderer = std::make_shared<Renderer>(scheduler);
    return [renderer](const RenderPassContext& context) { renderer->renderPass(context); };
}

} // namespace Tulmar::Vantor
