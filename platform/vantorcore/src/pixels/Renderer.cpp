#include "vantor/pixels/Renderer.h"

#include "CameraRays.h"
#include "ElementFill.h"
#include "RayScene.h"
#include "Shader.h"

#include "tulmar/thread/ParallelFor.h"
#include "tulmar/thread/Scheduler.h"
#include "vantor/scene/IScene.h"

#include <chrono>

namespace Tulmar::Vantor {

namespace {

constexpr i32 TILE_SIZE = 32;

Rgb withAlphaOf(Rgb color, const f32 alpha) {
    color.a = alpha;
    return color;
}

} // namespace

/// The sums of every pass's samples per pixel and channel (the beauty first, then the elements), from which
/// each pass writes the running average.
class PixelAccumulator {
public:
    PixelAccumulator(const Pixel& size, Stack<ElementFill> fills)
        : mSize(size)
        , mFills(std::move(fills)) {
        mSums.resize((mFills.size() + 1) * size.x * size.y);
    }

    const Pixel& size() const { return mSize; }
    const Stack<ElementFill>& fills() const { return mFills; }
    Rgb& sum(const i32 channel, const Pixel& p) {
        return mSums[(channel + 1) * mSize.x * mSize.y + p.y * mSize.x + p.x];
    }

private:
    Pixel mSize;
    Stack<ElementFill> mFills;
    Stack<Rgb> mSums;
};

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
        mRayScene = std::make_unique<RayScene>(context.scene);
        mCamera = std::make_unique<CameraRays>(context.scene.cameraData(), size);
        Stack<ElementFill> fills;
        i32 layerCount = 0;
        for (i32 k = 0; k < frameBuffer.getChannelCount(); ++k) {
            fills.push(ElementFill::of(*frameBuffer.getElement(k), layerCount));
        }
        mShader =
            std::make_unique<Shader>(*mRayScene, *mCamera, size, assignLightLayers(*mRayScene, fills), layerCount);
        mLayerCount = layerCount;
        mAccumulator = std::make_unique<PixelAccumulator>(size, std::move(fills));
        mFirstPass = context.pass;
    }
    const Bucket region = frameBuffer.getOutputRegion();
    const i32 tilesX = (region.width() + TILE_SIZE - 1) / TILE_SIZE;
    const i32 tilesY = (region.height() + TILE_SIZE - 1) / TILE_SIZE;
    const f32 weight = 1.f / f32(context.pass - mFirstPass + 1);
    const Stack<ElementFill>& fills = mAccumulator->fills();
    parallelFor(mScheduler, 0, tilesX * tilesY, 1, 0, true, [&](const i32 tile) {
        const i32 x0 = region.x0 + (tile % tilesX) * TILE_SIZE;
        const i32 y0 = region.y0 + (tile / tilesX) * TILE_SIZE;
        const i32 x1 = std::min(x0 + TILE_SIZE, region.x1);
        const i32 y1 = std::min(y0 + TILE_SIZE, region.y1);
        const i32 tileWidth = x1 - x0;
        const i32 tileArea = tileWidth * (y1 - y0);
        // The tile's averages, channel after channel from the beauty on, go to the frame buffer once the tile is
        // done: one lock per channel and tile, not per pixel.
        Stack<Rgb> averages;
        averages.resize((fills.size() + 1) * tileArea);
        CameraSample sample;
        u64 rays = 0;
        for (i32 y = y0; y < y1; ++y) {
            for (i32 x = x0; x < x1; ++x) {
                PixelRandom random(x, y, context.pass);
                const Vector2 position(f32(x) + random.next(), f32(y) + random.next());
                Vector2 lens;
                if (mCamera->hasLens()) {
                    lens.x = random.next();
                    lens.y = random.next();
                }
                const Optional<CameraRay> ray = mCamera->ray(position.x, position.y, lens);
                if (ray) {
                    mShader->shade(*ray, position, random, sample);
                } else {
                    // Where the projection shows nothing the pixel stays empty: black, transparent.
                    sample = CameraSample();
                    sample.layers.resize(mLayerCount);
                }
                rays += sample.rays;
                const SampleOrigin origin{*mCamera, ray.value_or(CameraRay()), position, size};
                const Pixel pixel{x, y};
                const i32 at = (y - y0) * tileWidth + (x - x0);
                Rgb& beauty = mAccumulator->sum(FrameBufferChannel::BEAUTY, pixel);
                beauty += withAlphaOf(sample.beauty(), sample.alpha);
                averages[at] = beauty * weight;
                for (i32 k = 0; k < fills.size(); ++k) {
                    Rgb& sum = mAccumulator->sum(k, pixel);
                    sum += fills[k].value(sample, origin);
                    averages[(k + 1) * tileArea + at] = sum * weight;
                }
            }
        }
        const Bucket tileRect{x0, y0, x1, y1};
        for (i32 k = FrameBufferChannel::BEAUTY; k < fills.size(); ++k) {
            frameBuffer.setPixels(k, tileRect, averages.data() + (k + 1) * tileArea);
        }
        mRays.fetch_add(rays, std::memory_order_relaxed);
    });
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
