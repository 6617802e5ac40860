#include "base/pipeline/OperatorGraph.h"
#include "GraphTestSupport.h"
#include "tulmar/thread/Scheduler.h"
#include "vantor/post/ColorMapping.h"

#include <atomic>
#include <condition_variable>
#include <thread>

namespace Tulmar::Vantor::Pipeline {
namespace {

using Testing::syntheticImage;

constexpr i32 BLOOM_GLARE_ENABLED = 368;
constexpr i32 DENOISE_MODE = 996;

const ElementInfo BEAUTY{u"", ElementInfo::RGBA, 0};
const ElementInfo DEPTH{u"ZDepth", ElementInfo::MONO, 0};
const ElementInfo WEIGHTS{ElementNames::WEIGHT_CHANNEL, ElementInfo::MONO, 0};
constexpr i32 W = 12;
constexpr i32 H = 8;
const Bucket WHOLE{0, 0, W, H};

/// A graph whose load operator reads images made in memory.
struct MemoryGraph {
    explicit MemoryGraph(OperatorGraph::Sources sources = {}) {
        PropertyGroups::build();
        if (!sources.loader) {
            sources.loader = [this](const Io::Path&) -> Expected<ChannelImage> {
                return syntheticImage({BEAUTY, DEPTH, WEIGHTS}, W, H);
            };
        }
        graph = std::make_unique<OperatorGraph>(settings, std::move(sources));
    }
    void open() {
        graph->load.load({}, {Io::Path(u"memory.vxr")});
        ASSERT_TRUE(graph->load.wait());
    }

    Settings settings;
    std::unique_ptr<OperatorGraph> graph;
};

TEST(OperatorGraphTest, TheWiringFollowsTheTable) {
    MemoryGraph memory;
    OperatorGraph& g = *memory.graph;
    struct Edge {
        const char* what;
        IOperator* input;
        IOperator* expected;
    };
    for (const Edge& edge :
         {Edge{"denoise", g.denoise.getInput(0), &g.load},
          Edge{"blend denoised 0", g.blendDenoised.getInput(0), &g.load},
          Edge{"blend denoised 1", g.blendDenoised.getInput(1), &g.denoise},
          Edge{"light mix", g.lightMix.getInput(0), &g.blendDenoised},
          Edge{"bloom", g.bloomGlare.getInput(0), &g.lightMix},
          Edge{"blend bloom 0", g.blendBloomGlare.getInput(0), &g.lightMix},
          Edge{"blend bloom 1", g.blendBloomGlare.getInput(1), &g.bloomGlare},
          Edge{"include alpha", g.includeAlpha.getInput(0), &g.blendBloomGlare},
          Edge{"colour map", g.colorMap.getInput(0), &g.includeAlpha},
          Edge{"sharpen", g.sharpenBlur.getInput(0), &g.colorMap},
          Edge{"mono to colour", g.monoToColor.getInput(0), &g.sharpenBlur},
          Edge{"zoom", g.zoom.getInput(0), &g.monoToColor}, Edge{"save vxr 0", g.saveVxr.getInput(0), &g.load},
          Edge{"save vxr 1", g.saveVxr.getInput(1), &g.denoise}, Edge{"save cli 0", g.saveVxrCli.getInput(0), &g.load},
          Edge{"save cli 1", g.saveVxrCli.getInput(1), &g.denoise},
          Edge{"save separate", g.saveSeparate.getInput(0), &g.zoom}}) {
        EXPECT_EQ(edge.input, edge.expected) << edge.what;
    }
    EXPECT_EQ(g.settings, &memory.settings);
    EXPECT_EQ(Scheduler::highPriorityInstance().workerThreadsPriority(), -2);
}

TEST(OperatorGraphTest, TheDisplayShowsTheMappedImage) {
    MemoryGraph memory;
    OperatorGraph& g = *memory.graph;
    memory.open();
    const Bucket region{2, 2, 8, 6};
    const OptionalColor shown = computeColorWaiting(g.zoom, u"", region, 0.5f, ImageOperatorsFlag::MULTITHREADED);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->size(), Pixel(12, 8));

    // Nothing but the colour mapping is switched on by default.
    const ColorMapping mapping(getPostProcessData(memory.settings, Pixel(W, H)));
    const ChannelImage image = syntheticImage({BEAUTY, DEPTH, WEIGHTS}, W, H);
    const ColorBitmap source = image.rgbaRegion(u"", region, 1.f);
    for (i32 y = 0; y < shown->height(); ++y) {
        for (i32 x = 0; x < shown->width(); ++x) {
            const Rgb want = mapping.map(source(x / 2, y / 2), Pixel(region.x0 + x / 2, region.y0 + y / 2));
            ASSERT_EQ((*shown)(x, y), want) << x << "," << y;
        }
    }

    const OptionalColor depth = g.zoom.computeColor(DEPTH.name, region, 1.f, {});
    ASSERT_TRUE(depth);
    const f32 v = image.monoRegion(DEPTH.name, region, 1.f)(1, 1);
    EXPECT_EQ((*depth)(1, 1), Rgb(v, v, v, v)) << "single channels are data: shown grey, not mapped";
}

TEST(OperatorGraphTest, TheBloomLayerIsAddedToTheBeautyAndShownOnItsOwn) {
    MemoryGraph memory;
    OperatorGraph& g = *memory.graph;
    memory.open();
    memory.settings.setValue(BLOOM_GLARE_ENABLED, Property(true));
    const ImageOperatorsFlags wait = ImageOperatorsFlag::WAIT_FOR_ASYNC;

    g.bloomGlare.setElement(BEAUTY);
    ASSERT_TRUE(g.bloomGlare.wait());
    const OptionalColor layer = g.bloomGlare.computeColor(u"", WHOLE, 1.f, {});
    const OptionalColor plain = g.lightMix.computeColor(u"", WHOLE, 1.f, {});
    const OptionalColor blended = g.blendBloomGlare.computeColor(u"", WHOLE, 1.f, {});
    ASSERT_TRUE(layer && plain && blended);
    f32 glow = 0.f;
    for (i32 i = 0; i < layer->pixels().size(); ++i) {
        glow += layer->pixels()[i].r;
        Testing::expectNear(blended->pixels()[i], plain->pixels()[i] + layer->pixels()[i], 1e-6f, "added");
    }
    EXPECT_GT(glow, 0.f) << "the synthetic image is brighter than the threshold in places";

    const Stack<ElementInfo> shown = g.zoom.getElements();
    EXPECT_EQ(shown.back().name, ElementNames::BLOOM_GLARE_INTERACTIVE);
    const OptionalColor own = g.zoom.computeColor(ElementNames::BLOOM_GLARE_INTERACTIVE, WHOLE, 1.f, wait);
    ASSERT_TRUE(own);
    EXPECT_NE((*own)(5, 5), g.zoom.computeColor(ElementNames::BLOOM_GLARE_INTERACTIVE, WHOLE, 1.f, {})->pixels()[0])
        << "the layer is not black";
}

TEST(OperatorGraphTest, TheSeparateFileSaverReceivesWhatTheDisplayShows) {
    MemoryGraph memory;
    OperatorGraph& g = *memory.graph;
    memory.open();
    memory.settings.setValue(BLOOM_GLARE_ENABLED, Property(true));
    memory.settings.setValue(383, Property(true)); // sharpening and blurring
    for (const ElementInfo& element : g.saveSeparate.getSavableElements()) {
        for (const ImageOperatorsFlags flags :
             {ImageOperatorsFlags(), ImageOperatorsFlags(ImageOperatorsFlag::WAIT_FOR_ASYNC)}) {
            EXPECT_EQ(g.saveSeparate.computeColor(element.name, WHOLE, 1.f, flags),
                      g.zoom.computeColor(element.name, WHOLE, 1.f, flags))
                << element.name;
        }
    }
}

/// A denoiser that keeps working until its operator is told to stop, and notes whether the load operator was still
/// there at that moment.
struct StopWatchingDenoiser : IDenoiser {
    explicit StopWatchingDenoiser(std::atomic<bool>& started, std::atomic<bool>& loadAlive, std::atomic<bool>& sawLoad)
        : mStarted(started)
        , mLoadAlive(loadAlive)
        , mSawLoad(sawLoad) {}
    Optional<BitmapImpl<Rgb>> denoise(const BitmapImpl<Rgb>&, const BitmapImpl<Rgb>&, i32,
                                      const Function<bool(f32)>& progress) override {
        mStarted = true;
        mStarted.notify_all();
        while (!progress(0.5f)) {
            std::this_thread::yield();
        }
        mSawLoad = mLoadAlive.load();
        return NONE;
    }
    std::atomic<bool>& mStarted;
    std::atomic<bool>& mLoadAlive;
    std::atomic<bool>& mSawLoad;
};

/// Clears the flag when the load operator (which owns its loader) goes.
struct AliveFlag {
    explicit AliveFlag(std::atomic<bool>& flag)
        : alive(&flag) {}
    AliveFlag(const AliveFlag& other) = default;
    ~AliveFlag() {
        if (last.use_count() == 1) {
            *alive = false;
        }
    }
    std::atomic<bool>* alive;
    std::shared_ptr<int> last = std::make_shared<int>(0);
};

TEST(OperatorGraphTest, DestroyingTheGraphJoinsARunningDenoiseBeforeTheLoadGoes) {
    std::atomic<bool> started = false;
    std::atomic<bool> loadAlive = true;
    std::atomic<bool> sawLoad = false;
    OperatorGraph::Sources sources;
    sources.loader = [flag = AliveFlag(loadAlive)](const Io::Path&) -> Expected<ChannelImage> {
        return syntheticImage({BEAUTY, DEPTH, WEIGHTS}, W, H);
    };
    sources.denoiserFactory = [&](DenoisingMode, Scheduler&, const SharedPtr<ILogger>&, DenoisingData&&) {
        return AutoPtr<IDenoiser>(new StopWatchingDenoiser(started, loadAlive, sawLoad));
    };
    MemoryGraph memory(std::move(sources));
    memory.open();
    OperatorGraph& g = *memory.graph;
    memory.settings.setValue(DENOISE_MODE, Property(i32(DenoisingMode::FIREFLIES)));
    g.load.setElementFlags(DenoiseOperator::DENOISABLE, {BEAUTY.name});
    g.load.setElementFlags(DenoiseOperator::SELECTED, {BEAUTY.name});
    g.denoise.restart();
    started.wait(false);

    memory.graph.reset();
    EXPECT_TRUE(sawLoad) << "the denoise thread ended while the load operator was still there";
    EXPECT_FALSE(loadAlive);
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
