/*
 * Checks how TexmapToIMapConverter turns a 3ds Max map into a render-core map and how it treats
 * the map on the way. A map holder gives its own map, while other maps, or substituted copies of
 * them, are wrapped in a TexmapToVantorMap. Results are kept, so a later request gets the same
 * object. Recording maps note each update, begin, load and end with its time and thread, and the
 * tests that bind the main thread pump its queue while workers convert. The remaining tests look
 * at parameter block data and at warnings.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/ColorMathMap.h"
#include "VantorMaxShared/maps/IMapHolder.h"
#include "VantorMaxShared/maps/TexmapToVantorMap.h"

#include "maxsdk/StdMaps.h"

#include "tulmar/thread/MainThread.h"

#include <atomic>
#include <barrier>
#include <set>
#include <thread>

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

/// A render-core map that answers nothing in particular.
class PlainMap : public IMap {
public:
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {}; }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {}; }
    void prepareForRendering() const override {}
};

/// One of the system's maps; hands out `map` (which may be empty) and keeps the contexts it was given.
class HolderMap : public RecordingMap, public IMapHolder {
public:
    // The path is stored as a copy, because the context is passed by reference and its path can
    // change once this call has returned.
    SharedPtr<IMap> getMap(const TimeValue t, ConversionContext& context) override {
        times.push_back(t);
        paths.push_back(context.path);
        return map;
    }
    SharedPtr<IMap> map;
    std::vector<TimeValue> times;
    std::vector<Stack<String>> paths;
};

// Sets the time alone and leaves the other options at their defaults, which the tests then change
// one by one.
TexmapToIMapConverter::Options optionsAt(const TimeValue t) {
    TexmapToIMapConverter::Options options;
    options.time = t;
    return options;
}

class ConverterTest : public MapsFixture {};

// The second request differs in its last argument and must still find the first result. Each of
// the three entry points gives null for a null map.
TEST_F(ConverterTest, ConvertingTwiceGivesTheSameMapAndNoMapGivesNothing) {
    TexmapToIMapConverter converter(optionsAt(160));
    RecordingMap map;
    const SharedPtr<IMap> first = converter.convert(&map, nullptr, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(converter.convert(&map, nullptr, false), first);
    EXPECT_EQ(converter.convertSubstituted(&map, nullptr).get(), &map);
    EXPECT_EQ(converter.convert(nullptr, nullptr, true), nullptr);
    EXPECT_EQ(converter.convertSubstituted(nullptr, nullptr), nullptr);
    EXPECT_EQ(converter.convertOwnOrNative(nullptr, nullptr, true), nullptr);

    // Two calls of convert and one of convertSubstituted have run by now, so a count of 1 shows
    // that the later ones reused the prepared map.
    const std::vector<String> updates = map.eventNames();
    EXPECT_EQ(std::count(updates.begin(), updates.end(), String(u"update")), 1) << "the tree is updated once";
}

// A null result from getMap is the sign to fall back on an adapter. The outcome has to be the same
// with and without native standard maps.
TEST_F(ConverterTest, AMapHolderKeepsItsOwnMapAndOnlyAnEmptyOneIsWrapped) {
    for (const bool native : {false, true}) {
        SCOPED_TRACE(native);
        auto options = optionsAt(80);
        options.nativeStandardMaps = native;
        TexmapToIMapConverter converter(options);
        HolderMap holder;
        holder.SetName(L"Holder");
        holder.map = makeShared<PlainMap>();
        EXPECT_EQ(converter.convert(&holder, nullptr, true), holder.map) << "never wrapped";
        // Exactly one call at the conversion time is expected, with a path that starts at the
        // map's own name.
        ASSERT_EQ(holder.times, std::vector<TimeValue>{80});
        EXPECT_EQ(holder.paths[0], Stack<String>{u"Holder"});

        HolderMap empty;
        const SharedPtr<IMap> adapter = converter.convert(&empty, nullptr, true);
        // The type is checked with a fatal assertion first, because the static_cast on the next
        // line relies on it.
        ASSERT_NE(dynamic_cast<TexmapToVantorMap*>(adapter.get()), nullptr);
        EXPECT_EQ(&static_cast<TexmapToVantorMap&>(*adapter).texmap(), &empty);
    }
}

// With substitution off the adapter must refer to the map that was passed in, not to a copy. The
// update comes before any other event, and its time of 320 is the one from the options.
TEST_F(ConverterTest, WithoutSubstitutionTheAdapterEvaluatesTheMapUpdatedAtTheConversionTime) {
    auto options = optionsAt(320);
    options.substituteMaps = false;
    TexmapToIMapConverter converter(options);
    RecordingMap map;
    RecordingMap sub;
    map.subMaps = {&sub};
    const SharedPtr<IMap> adapter = converter.convert(&map, nullptr, true);
    EXPECT_EQ(&static_cast<TexmapToVantorMap&>(*adapter).texmap(), &map);
    const std::vector<RecordingMap::Event> events = map.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].what, String(u"update"));
    EXPECT_EQ(events[0].t, 320);
    const std::vector<RecordingMap::Event> subEvents = sub.events();
    // The sub-map has to be reached by the walk over the tree; its last event must be the loading
    // of files, at the same time as the root's update.
    ASSERT_FALSE(subEvents.empty());
    EXPECT_EQ(subEvents.back().what, String(u"load")) << "the whole tree loads its files";
    EXPECT_EQ(subEvents.back().t, 320);
}

/// A tree for a substitution case: a root over one map of the given class (parameter 10 at `mode`).
struct SubstitutionCase {
    const char* name;
    Class_ID subClass;
    int mode;
    bool interactive;
    bool substituteMaps;
    // The expected outcome: true when the evaluated map is a copy and not the root itself.
    bool substituted;
};

// One unsuitable map anywhere below the root keeps the whole tree from being copied. Substance
// does so in both rendering modes, the multi-texture just with mode 2 and offline: mode 2 when
// interactive and mode 1 when offline are still copied.
TEST_F(ConverterTest, TreesWithMapsKnownToFailAreNotSubstituted) {
    const SubstitutionCase cases[] = {
        {"plain", Class_ID(0x7e57fa4e, 1), 0, true, true, true},
        {"plain, substitution off", Class_ID(0x7e57fa4e, 1), 0, true, false, false},
        {"substance", SUBSTANCE_CLASS_ID, 0, true, true, false},
        {"substance, offline", SUBSTANCE_CLASS_ID, 0, false, true, false},
        {"multi-texture in another mode", MULTI_TEXTURE_CLASS_ID, 1, false, true, true},
        {"bercon tile, interactive", MULTI_TEXTURE_CLASS_ID, 2, true, true, true},
        {"bercon tile, offline", MULTI_TEXTURE_CLASS_ID, 2, false, true, false},
    };
    for (const SubstitutionCase& c : cases) {
        SCOPED_TRACE(c.name);
        MapBlock block;
        block.block->SetValue(10, 0, c.mode);
        auto* root = new SlotMap(Class_ID(0x7e57fa4e, 1), L"Root");
        const Held held(root);
        // The class under test sits one level down, so looking at the root alone would not find
        // it.
        auto* sub = new SlotMap(c.subClass, L"Sub");
        sub->block = block.block;
        root->SetSubTexmap(0, sub);
        int gone = 0;
        // The copy carries this callback as well. The root is still held when the count is read,
        // so a 1 can come from the copy alone.
        root->onDestroyed = [&](bool) { ++gone; };
        auto options = optionsAt(0);
        options.interactive = c.interactive;
        options.substituteMaps = c.substituteMaps;
        {
            // The inner scope ends the converter before the count is read. The evaluated pointer
            // is declared later and so goes first, leaving the converter as the last to let go of
            // the copy.
            TexmapToIMapConverter converter(options);
            const SharedPtr<Texmap> evaluated = converter.convertSubstituted(root, nullptr);
            ASSERT_NE(evaluated, nullptr);
            EXPECT_EQ(evaluated.get() != root, c.substituted);
        }
        EXPECT_EQ(gone, c.substituted ? 1 : 0) << "a copy is handed back when the converter goes";
        // The counter goes out of scope before the guard releases the root, so the callback must
        // not be called any more.
        root->onDestroyed = nullptr;
    }
}

// Conversion and release are both asked for on worker threads, yet the calls into 3ds Max objects
// have to happen on the thread bound here as the main one.
TEST_F(ConverterTest, ASubstitutedCopyIsPreparedAndReleasedOnTheMainThread) {
    const MainThreadBinding binding;
    auto* root = new SlotMap(Class_ID(0x7e57fa4e, 1), L"Root");
    const Held held(root);
    root->SetSubTexmap(1, new SlotMap(Class_ID(0x7e57fa4e, 1), L"Sub"));
    // Atomic, since the callback may run on another thread than the one that reads the counters.
    std::atomic<int> gone = 0;
    std::atomic<int> goneOnMainThread = 0;
    const auto destroyed = [&](const bool onMainThread) {
        goneOnMainThread += onMainThread ? 1 : 0;
        ++gone;
    };
    root->onDestroyed = destroyed;
    static_cast<SlotMap*>(root->GetSubTexmap(1))->onDestroyed = destroyed;
    auto options = optionsAt(480);
    options.inMaterialEditor = true;
    auto converter = std::make_unique<TexmapToIMapConverter>(options);

    SharedPtr<IMap> adapter;
    std::atomic<bool> converted = false;
    std::thread worker([&] {
        adapter = converter->convert(root, nullptr, true);
        converted = true;
    });
    // The conversion hands work to this thread and waits for it. Joining at once would therefore
    // hang, so the queue is pumped until the worker reports that it is done.
    while (!converted) {
        pumpMainThread();
        std::this_thread::yield();
    }
    worker.join();
    // Read after the join, which makes the worker's write to the adapter visible here.
    auto& copy = static_cast<SlotMap&>(static_cast<TexmapToVantorMap&>(*adapter).texmap());
    ASSERT_NE(&copy, root);
    auto& copySub = static_cast<SlotMap&>(*copy.GetSubTexmap(1));
    ASSERT_NE(&copySub, root->GetSubTexmap(1));
    const std::vector<RecordingMap::Event> prepared = copy.events();
    // The size is asserted first because the three events are then read by index. Their order
    // matters too: the map is updated, then told that rendering begins, then loads its files.
    ASSERT_EQ(prepared.size(), 3u);
    EXPECT_EQ(prepared[0].what, String(u"update"));
    EXPECT_EQ(prepared[1].what, String(u"begin(1)")) << "a material-editor conversion";
    EXPECT_EQ(prepared[2].what, String(u"load"));
    for (const RecordingMap::Event& event : prepared) {
        EXPECT_EQ(event.t, 480);
        EXPECT_TRUE(event.onMainThread);
    }
    // The sub-map records no update of its own: update is called on the root of the copy, while
    // begin and load are called on every map of this tree.
    EXPECT_EQ(copySub.eventNames(), (std::vector<String>{u"begin(1)", u"load"}));
    EXPECT_TRUE(root->events().empty()) << "the original is left alone";

    std::vector<String> subEnded;
    // The sub-map's events have to be read while it is being destroyed, since it no longer exists
    // afterwards. The replaced callback is still called, so the counters stay right.
    copySub.onDestroyed = [&](const bool onMainThread) {
        subEnded = copySub.eventNames();
        destroyed(onMainThread);
    };
    // Converter and adapter both hold the copy, so both must go before it can be released. The
    // worker can be joined without pumping, because the release is queued and not waited for.
    std::thread releaser([&] {
        converter.reset();
        adapter.reset();
    });
    releaser.join();
    EXPECT_EQ(gone, 0) << "nothing runs before the main thread's queue is pumped";
    // The copy is still alive at this point, and end has not been called on it: begin and load
    // remain its two events.
    EXPECT_EQ(copySub.eventNames().size(), 2u);
    pumpMainThread();
    EXPECT_EQ(gone, 2) << "the copy and its sub-map";
    EXPECT_EQ(goneOnMainThread, 2);
    ASSERT_EQ(subEnded.size(), 3u);
    EXPECT_EQ(subEnded[2], String(u"end"));
    // Both callbacks refer to locals that end before the guard releases the original tree.
    root->onDestroyed = nullptr;
    static_cast<SlotMap*>(root->GetSubTexmap(1))->onDestroyed = nullptr;
}

// The same rule for a plain map passed to convertSubstituted: the worker asks, and each recorded
// event must come from the bound main thread.
TEST_F(ConverterTest, ATreeUpdateAskedForOnAWorkerRunsOnTheMainThread) {
    const MainThreadBinding binding;
    TexmapToIMapConverter converter(optionsAt(0));
    RecordingMap map;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        converter.convertSubstituted(&map, nullptr);
        done = true;
    });
    while (!done) {
        pumpMainThread();
        std::this_thread::yield();
    }
    worker.join();
    const std::vector<RecordingMap::Event> events = map.events();
    ASSERT_FALSE(events.empty());
    for (const RecordingMap::Event& event : events) {
        EXPECT_TRUE(event.onMainThread) << event.what;
    }
}

// Runs once without a bound main thread, where the workers have to finish without any pumping, and
// once with one, where this thread must serve their requests.
TEST_F(ConverterTest, EightThreadsConvertingOneMapAllGetAMapAndTheFirstInsertionStays) {
    for (const bool mainThreadBound : {false, true}) {
        SCOPED_TRACE(mainThreadBound);
        Optional<MainThreadBinding> binding;
        if (mainThreadBound) {
            binding.emplace();
        }
        TexmapToIMapConverter converter(optionsAt(0));
        RecordingMap map;
        constexpr int THREADS = 8;
        // Lets all eight threads go at the same moment, so that several of them are likely to find
        // no stored result yet.
        std::barrier start(THREADS);
        // Sized before the threads start, so each can write its own element without a lock and
        // without the vector moving.
        std::vector<SharedPtr<IMap>> results(THREADS);
        std::atomic<int> finished = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < THREADS; ++i) {
            // The index is captured by value, because the loop variable has changed or gone by the
            // time the thread reads it.
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                results[size_t(i)] = converter.convert(&map, nullptr, true);
                ++finished;
            });
        }
        while (finished < THREADS) {
            if (mainThreadBound) {
                pumpMainThread();
            }
            std::this_thread::yield();
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        // Threads that race may each build an adapter, so the results need not be equal. What is
        // stored must be one of them and must stay, as the last request below confirms.
        const SharedPtr<IMap> later = converter.convert(&map, nullptr, true);
        EXPECT_NE(std::find(results.begin(), results.end(), later), results.end());
        for (const SharedPtr<IMap>& result : results) {
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(&static_cast<TexmapToVantorMap&>(*result).texmap(), &map) << "one evaluated map for all";
        }
        EXPECT_EQ(converter.convert(&map, nullptr, false), later);
    }
}

// With the option off no data is attached even though the map has a parameter block. With it on,
// parameter 1 set to 0.75 must come back as the property named amount. A map without a block has
// no data either way.
TEST_F(ConverterTest, ParameterBlockDataIsStoredOnlyWithNativeStandardMaps) {
    for (const bool native : {false, true}) {
        SCOPED_TRACE(native);
        auto options = optionsAt(0);
        options.nativeStandardMaps = native;
        TexmapToIMapConverter converter(options);
        MapBlock block;
        block.block->SetValue(1, 0, 0.75f);
        RecordingMap map;
        map.block = block.block;
        const SharedPtr<IMap> adapter = converter.convert(&map, nullptr, true);
        const DataObjects::GroupObject* data = adapter->dataGroup();
        ASSERT_EQ(data != nullptr, native);
        if (data) {
            EXPECT_TRUE(data->definition()->name().startsWith(u"Darvo.MaxParamBlock<"));
            const DataObjects::PropertyDefinition* amount = data->definition()->layout().find(u"amount");
            ASSERT_NE(amount, nullptr);
            EXPECT_FLOAT_EQ(data->value<f32>(*amount), 0.75f);
        }
        RecordingMap withoutBlock;
        EXPECT_EQ(converter.convert(&withoutBlock, nullptr, true)->dataGroup(), nullptr);
    }
}

// The converter returns the holder's map as it is, here a ColorMathMap whose input is an
// exportable adapter. The data must be stored on that adapter, found by looking through the
// wrapper, although the wrapper is what the caller gets.
TEST_F(ConverterTest, TheDataGoesToTheExportableMapUnderTheOutputWrappers) {
    RecordingMap inner;
    auto options = optionsAt(0);
    options.nativeStandardMaps = true;
    TexmapToIMapConverter converter(options);
    MapBlock block;
    HolderMap map;
    map.block = block.block;
    // The deleter does nothing because the inner map is a local of this test and must not be
    // deleted by the pointer.
    const SharedPtr<IMap> exportable = makeShared<TexmapToVantorMap>(
        SharedPtr<Texmap>(&inner, [](Texmap*) {}), TexmapToVantorMap::ShadeContextSettings(), nullptr, 0, false);
    const SharedPtr<ColorMathMap> wrapper = makeShared<ColorMathMap>();
    wrapper->data().set(wrapper->data().input, ColorOrMap(Rgb(), exportable));
    map.map = wrapper;
    EXPECT_EQ(converter.convert(&map, nullptr, true), map.map);
    EXPECT_NE(exportable->dataGroup(), nullptr) << "stored under the wrapper";
}

TEST_F(ConverterTest, TheConversionContextReportsThroughTheWarningCallback) {
    struct Warning {
        i32 kind;
        i32 code;
        void* owner;
        String text;
    };
    std::vector<Warning> warnings;
    for (const bool inMaterialEditor : {false, true}) {
        auto options = optionsAt(0);
        options.inMaterialEditor = inMaterialEditor;
        options.warningCallback = [&](const i32 kind, const i32 code, void* owner, const String& text) {
            warnings.push_back({kind, code, owner, text});
        };
        TexmapToIMapConverter converter(options);
        int owner = 0;
        ConversionContext context(&converter, &owner, {u"Normal"}, true);
        // Suppression follows the material editor option, yet the message logged below is expected
        // to reach the callback in both passes.
        EXPECT_EQ(context.warningsSuppressed(), inMaterialEditor);
        EXPECT_TRUE(context.warningsEnabled());
        // The first argument is not what the callback receives as the kind: 1 goes in and 0
        // arrives, while the code 22 passes unchanged.
        context.logMessage(1, 22, u"text");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].kind, 0);
        EXPECT_EQ(warnings[0].code, 22);
        EXPECT_EQ(warnings[0].owner, &owner);
        // Both passes share the list, so it is emptied for the next one to find exactly one
        // warning again.
        warnings.clear();
    }
}

} // namespace
