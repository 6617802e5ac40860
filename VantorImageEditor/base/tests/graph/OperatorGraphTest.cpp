/*
 * Tests the operator graph as a whole: how its operators are connected, what reaches the display
 * and the savers, and how it is taken down. A small harness builds the graph over its own
 * settings, with a loader that makes images in memory. Tests open the image first and change
 * settings afterwards, since a load writes into the same store. Some steps run on other threads,
 * so their results are read only after a wait or with a flag that asks for waiting.
 */
#include "base/pipeline/OperatorGraph.h"
#include "GraphTestSupport.h"
#include "base/core/RenderElements.h"
#include "tulmar/thread/Scheduler.h"
#include "vantor/post/ColorMapping.h"

#include <atomic>
#include <condition_variable>
#include <thread>

namespace Tulmar::Vantor::Pipeline {
namespace {

using Testing::Recorder;
using Testing::syntheticImage;
using Testing::TempFolder;

constexpr i32 BLOOM_GLARE_ENABLED = 368;
constexpr i32 DENOISE_MODE = 996;
constexpr i32 LIGHT_INTENSITIES = 363;

const ElementInfo BEAUTY{u"", ElementInfo::RGBA, 0};
const ElementInfo DEPTH{u"ZDepth", ElementInfo::MONO, 0};
const ElementInfo WEIGHTS{ElementNames::WEIGHT_CHANNEL, ElementInfo::MONO, 0};
constexpr i32 W = 12;
constexpr i32 H = 8;
const Bucket WHOLE{0, 0, W, H};

/// A graph whose load operator reads images made in memory.
struct MemoryGraph {
    // Either source can be replaced alone: a test may hand in its own loader, and without one the
    // synthetic image is used. The property groups are built before the graph.
    explicit MemoryGraph(OperatorGraph::Sources sources = {}) {
        PropertyGroups::build();
        if (!sources.loader) {
            sources.loader = [this](const Io::Path&) -> Expected<ChannelImage> {
                return syntheticImage({BEAUTY, DEPTH, WEIGHTS}, W, H);
            };
        }
        graph = std::make_unique<OperatorGraph>(settings, std::move(sources));
    }
    // Returns nothing because ASSERT_TRUE leaves the function on failure, which needs a void
    // return type.
    void open() {
        graph->load.load({}, {Io::Path(u"memory.vxr")});
        ASSERT_TRUE(graph->load.wait());
    }

    // Declared before the graph, which refers to it, so the settings are still there while the
    // graph is destroyed.
    Settings settings;
    // Held by pointer so that a test can destroy the graph at a chosen moment while the settings
    // live on.
    std::unique_ptr<OperatorGraph> graph;
};

TEST(OperatorGraphTest, TheWiringFollowsTheTable) {
    MemoryGraph memory;
    OperatorGraph& g = *memory.graph;
    // One connection: the input found in the graph beside the operator that should be there.
    // Pointers are compared, so another operator of the same type would not pass.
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
    // 6 by 4 pixels, which zoom 0.5 doubles to 12 by 8.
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
            // Each source pixel fills a 2 by 2 block: the shown pixel (11, 7) comes from (5, 3) of
            // the region, which is (7, 5) in the image. The mapping needs the latter as its
            // position.
            const Rgb want = mapping.map(source(x / 2, y / 2), Pixel(region.x0 + x / 2, region.y0 + y / 2));
            ASSERT_EQ((*shown)(x, y), want) << x << "," << y;
        }
    }

    const OptionalColor depth = g.zoom.computeColor(DEPTH.name, region, 1.f, {});
    ASSERT_TRUE(depth);
    // Pixel (1, 1) of the region is (3, 3) in the image; the depth layer holds 1 + 0.03 + 0.3 =
    // 1.33 there.
    const f32 v = image.monoRegion(DEPTH.name, region, 1.f)(1, 1);
    EXPECT_EQ((*depth)(1, 1), Rgb(v, v, v, v)) << "single channels are data: shown grey, not mapped";
}

TEST(OperatorGraphTest, TheBloomLayerIsAddedToTheBeautyAndShownOnItsOwn) {
    MemoryGraph memory;
    OperatorGraph& g = *memory.graph;
    memory.open();
    memory.settings.setValue(BLOOM_GLARE_ENABLED, Property(true));
    const ImageOperatorsFlags wait = ImageOperatorsFlag::WAIT_FOR_ASYNC;

    // The layer is computed in the background. The requests below carry no waiting flag, so it has
    // to be finished first.
    g.bloomGlare.setElement(BEAUTY);
    ASSERT_TRUE(g.bloomGlare.wait());
    const OptionalColor layer = g.bloomGlare.computeColor(u"", WHOLE, 1.f, {});
    // The light mix is the blend's first input, so this is the beauty before the layer is added.
    const OptionalColor plain = g.lightMix.computeColor(u"", WHOLE, 1.f, {});
    const OptionalColor blended = g.blendBloomGlare.computeColor(u"", WHOLE, 1.f, {});
    ASSERT_TRUE(layer && plain && blended);
    f32 glow = 0.f;
    for (i32 i = 0; i < layer->pixels().size(); ++i) {
        glow += layer->pixels()[i].r;
        Testing::expectNear(blended->pixels()[i], plain->pixels()[i] + layer->pixels()[i], 1e-6f, "added");
    }
    // The sum above would also hold for an empty layer. Red runs from 0.5 to 0.5 + 0.11 + 0.7 =
    // 1.31 in the beauty, which leaves something to glow.
    EXPECT_GT(glow, 0.f) << "the synthetic image is brighter than the threshold in places";

    const Stack<ElementInfo> shown = g.zoom.getElements();
    EXPECT_EQ(shown.back().name, ElementNames::BLOOM_GLARE_INTERACTIVE);
    const OptionalColor own = g.zoom.computeColor(ElementNames::BLOOM_GLARE_INTERACTIVE, WHOLE, 1.f, wait);
    ASSERT_TRUE(own);
    // The second request does not wait and its result is used directly, so it relies on the layer
    // computed by the call above. Pixel (5, 5) is compared with the first pixel: a layer of one
    // even colour fails.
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
        // Both ways of asking are compared, so the saver has to pass the flags on as well as the
        // region and zoom.
        for (const ImageOperatorsFlags flags :
             {ImageOperatorsFlags(), ImageOperatorsFlags(ImageOperatorsFlag::WAIT_FOR_ASYNC)}) {
            EXPECT_EQ(g.saveSeparate.computeColor(element.name, WHOLE, 1.f, flags),
                      g.zoom.computeColor(element.name, WHOLE, 1.f, flags))
                << element.name;
        }
    }
}

TEST(OperatorGraphTest, TheLightMixAndTheLayeredSaversGetTheSettingsAndTheImagesDescriptions) {
    const ElementInfo key{u"Key", ElementInfo::RGB, 0};
    // Bits 4 and 5 are set in 0x31, unlike in the mix's description below, so taking the light's
    // flags for the mix would be noticed.
    const RenderElementInfo keyInfo(ElementTypeWrapper::elementType(RenderElements::LIGHT_SELECT_TYPE), key.name,
                                    Flags<RenderElementFlag>::fromBits(0x31));
    // Bloom and glare not allowed (bits 4 and 5 clear): the mix's flags show whether its description was found.
    const RenderElementInfo mixInfo(ElementTypeWrapper::elementType(RenderElements::LIGHT_MIX_INTERACTIVE_TYPE),
                                    ElementNames::LIGHT_MIX_INTERACTIVE, {});
    OperatorGraph::Sources sources;
    // Captures the descriptions by reference. They are declared before the graph that keeps the
    // loader, and so outlive it.
    sources.loader = [&](const Io::Path&) -> Expected<ChannelImage> {
        ChannelImage image = syntheticImage({BEAUTY, key, WEIGHTS}, W, H);
        // The descriptions travel inside the image; this test sets no element flags by hand to
        // make the light known.
        RenderElements::setRenderElements(image, {keyInfo, mixInfo});
        return image;
    };
    MemoryGraph memory(std::move(sources));
    memory.open();
    OperatorGraph& g = *memory.graph;
    // One entry for the one light, set after opening so that the load does not replace it.
    memory.settings.setValue(LIGHT_INTENSITIES, Property(Stack<f32>{2.f}));

    const Stack<ElementInfo> mixElements = g.lightMix.getElements();
    ASSERT_FALSE(mixElements.empty());
    // NO_BLOOM and NO_GLARE can only be right if the mix's own description, with its empty flags,
    // was found.
    EXPECT_EQ(mixElements.back(), (ElementInfo{ElementNames::LIGHT_MIX_INTERACTIVE, ElementInfo::RGB,
                                               VIRTUAL_ELEMENT | ElementInfo::NO_BLOOM | ElementInfo::NO_GLARE}));
    const Stack<String> shown = ElementNames::namesOf(g.zoom.getElements());
    ASSERT_GE(shown.size(), 2);
    // The size was checked above because size - 2 is used as an index.
    EXPECT_EQ(shown[shown.size() - 2], ElementNames::LIGHT_MIX_INTERACTIVE) << "followed only by the bloom layer";
    const OptionalColor mixed = g.lightMix.computeColor(ElementNames::LIGHT_MIX_INTERACTIVE, WHOLE, 1.f, {});
    const OptionalColor light = g.load.computeColor(key.name, WHOLE, 1.f, {});
    ASSERT_TRUE(mixed && light);
    ASSERT_EQ(mixed->size(), light->size());
    for (i32 i = 0; i < mixed->pixels().size(); ++i) {
        // The light's first red value is 1, being layer 1, so the mix should show 2 there.
        Testing::expectNear(mixed->pixels()[i], 2.f * light->pixels()[i], 1e-5f, "twice the one white light");
    }

    TempFolder folder;
    // One recorder serves both savers; an empty list means that neither reported anything.
    Recorder<const String&> logged;
    g.saveVxr.logMessage = logged.slot();
    g.saveVxrCli.logMessage = logged.slot();
    struct Case {
        const char* what;
        Io::Path path;
        Function<void(const Io::Path&)> save;
    };
    const Case cases[] = {
        {"saver", folder.file("edited.vxr"), [&](const Io::Path& path) { g.saveVxr.save(path); }},
        {"command-line saver", folder.file("all.vxr"), [&](const Io::Path& path) { g.saveVxrCli.save(u"*", path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.save(c.path);
        // Saving runs in the background, so the file may be opened only after this. Both savers
        // are waited for whichever one was used.
        ASSERT_TRUE(g.saveVxr.wait() && g.saveVxrCli.wait());
        ASSERT_TRUE(logged.taken().empty()) << logged.taken()[0];

        // A new store and a new load operator for each file: what is found in them cannot be left
        // over from the graph or from the previous case. No loader is handed in, so the file
        // itself is read.
        Settings restored;
        LoadOperator reopened;
        reopened.setSettings(&restored);
        reopened.load({}, {c.path});
        ASSERT_TRUE(reopened.wait());
        EXPECT_EQ(reopened.getRenderElementInfo(key.name), keyInfo);
        EXPECT_EQ(reopened.getRenderElementInfo(ElementNames::LIGHT_MIX_INTERACTIVE), mixInfo);
        EXPECT_EQ(restored.getValue(LIGHT_INTENSITIES).asFloatArray(), (Stack<f32>{2.f}));
        // Goes through the whole list of properties, so values the test never touched have to
        // survive the round trip too.
        for (const i32 id : PropertyGroups::all()) {
            EXPECT_TRUE(Settings::propertyValuesEqual(restored.getValue(id), memory.settings.getValue(id))) << id;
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
    // Ignores the images and gives no result; the test is interested only in when it ends.
    Optional<BitmapImpl<Rgb>> denoise(const BitmapImpl<Rgb>&, const BitmapImpl<Rgb>&, i32,
                                      const Function<bool(f32)>& progress) override {
        // Tells the waiting test that the denoise is running, so the graph is not destroyed before
        // there is anything to join.
        mStarted = true;
        mStarted.notify_all();
        // Progress returning true is the request to stop. Until then the loop goes on, so a graph
        // that never asks would hang here.
        while (!progress(0.5f)) {
            std::this_thread::yield();
        }
        // Read after the stop request and before returning, while the graph's destruction should
        // still be waiting for this thread.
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
    // Declaring the copy constructor leaves no implicit move, so a moved loader copies its flag
    // and every copy shares the same count.
    AliveFlag(const AliveFlag& other) = default;
    ~AliveFlag() {
        // The member still counts itself here, so 1 means the last copy. When a temporary loader
        // goes after being stored, the count is 2 and the flag stays set.
        if (last.use_count() == 1) {
            *alive = false;
        }
    }
    std::atomic<bool>* alive;
    std::shared_ptr<int> last = std::make_shared<int>(0);
};

TEST(OperatorGraphTest, DestroyingTheGraphJoinsARunningDenoiseBeforeTheLoadGoes) {
    // The flags are declared before the graph, as the denoise thread and the loader write to them
    // while it is being destroyed.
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
    // Moved, not copied: a loader kept in this function would hold a copy of the flag, and it
    // would not be cleared with the graph.
    MemoryGraph memory(std::move(sources));
    memory.open();
    OperatorGraph& g = *memory.graph;
    memory.settings.setValue(DENOISE_MODE, Property(i32(DenoisingMode::FIREFLIES)));
    // Element flags are set once the image is open, when its elements exist; the beauty has to be
    // both denoisable and selected.
    g.load.setElementFlags(DenoiseOperator::DENOISABLE, {BEAUTY.name});
    g.load.setElementFlags(DenoiseOperator::SELECTED, {BEAUTY.name});
    g.denoise.restart();
    // Blocks while the value is false, that is until the denoiser has started. Without it the
    // graph could go first and sawLoad would stay false.
    started.wait(false);

    // Has to stop the denoiser, join its thread and only then let the load operator go; the other
    // order would clear loadAlive before the denoiser reads it.
    memory.graph.reset();
    EXPECT_TRUE(sawLoad) << "the denoise thread ended while the load operator was still there";
    // Confirms that the flag does follow the load operator; if it were never cleared, the check
    // above would pass in any order.
    EXPECT_FALSE(loadAlive);
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
