#include "MapsTestSupport.h"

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
    SharedPtr<IMap> getMap(const TimeValue t, ConversionContext& context) override {
        times.push_back(t);
        paths.push_back(context.path);
        return map;
    }
    SharedPtr<IMap> map;
    std::vector<TimeValue> times;
    std::vector<Stack<String>> paths;
};

TexmapToIMapConverter::Options optionsAt(const TimeValue t) {
    TexmapToIMapConverter::Options options;
    options.time = t;
    return options;
}

class ConverterTest : public MapsFixture {};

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

    const std::vector<String> updates = map.eventNames();
    EXPECT_EQ(std::count(updates.begin(), updates.end(), String(u"update")), 1) << "the tree is updated once";
}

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
        ASSERT_EQ(holder.times, std::vector<TimeValue>{80});
        EXPECT_EQ(holder.paths[0], Stack<String>{u"Holder"});

        HolderMap empty;
        const SharedPtr<IMap> adapter = converter.convert(&empty, nullptr, true);
        ASSERT_NE(dynamic_cast<TexmapToVantorMap*>(adapter.get()), nullptr);
        EXPECT_EQ(&static_cast<TexmapToVantorMap&>(*adapter).texmap(), &empty);
    }
}

TEST_F(ConverterTest, TheDispatchIsAskedByClassAndItsConverterSeesTheContext) {
    static SharedPtr<IMap> nativeResult;
    static std::vector<std::pair<TimeValue, void*>> calls;
    nativeResult = makeShared<PlainMap>();
    calls.clear();
    std::vector<std::pair<Class_ID, bool>> asked;
    nativeMapDoubles().findConverter = [&](const NativeMapDispatch& dispatch, const Class_ID& id) {
        asked.emplace_back(id, dispatch.nativeStandardMaps);
        return id == CHECKER_CLASS_ID ? NativeMapConverter([](Texmap*, const TimeValue t, ConversionContext& context) {
            calls.emplace_back(t, context.owner);
            return nativeResult;
        })
                                      : nullptr;
    };
    auto options = optionsAt(40);
    options.nativeStandardMaps = true;
    TexmapToIMapConverter converter(options);
    int owner = 0;
    RecordingMap checker(CHECKER_CLASS_ID);
    EXPECT_EQ(converter.convert(&checker, &owner, true), nativeResult);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(TimeValue(40), static_cast<void*>(&owner)));
    RecordingMap other(NOISE_CLASS_ID);
    EXPECT_NE(dynamic_cast<TexmapToVantorMap*>(converter.convert(&other, &owner, true).get()), nullptr);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], std::make_pair(NOISE_CLASS_ID, true));
}

TEST_F(ConverterTest, WithoutSubstitutionTheAdapterEvaluatesTheMapUpdatedAtTheConversionTime) {
    bool substituteAsked = false;
    nativeMapDoubles().substitute = [&](Texmap*, ConversionContext&) -> Texmap* {
        substituteAsked = true;
        return nullptr;
    };
    auto options = optionsAt(320);
    options.substituteMaps = false;
    TexmapToIMapConverter converter(options);
    RecordingMap map;
    RecordingMap sub;
    map.subMaps = {&sub};
    const SharedPtr<IMap> adapter = converter.convert(&map, nullptr, true);
    EXPECT_FALSE(substituteAsked);
    EXPECT_EQ(&static_cast<TexmapToVantorMap&>(*adapter).texmap(), &map);
    const std::vector<RecordingMap::Event> events = map.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].what, String(u"update"));
    EXPECT_EQ(events[0].t, 320);
    const std::vector<RecordingMap::Event> subEvents = sub.events();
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
    bool substituted;
};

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
        RecordingMap sub(c.subClass, L"Sub");
        sub.block = block.block;
        RecordingMap root(Class_ID(0x7e57fa4e, 1), L"Root");
        root.subMaps = {&sub};
        auto* copy = new RecordingMap(Class_ID(0x7e57fa4e, 1), L"Copy");
        bool copyGone = false;
        copy->onDestroyed = [&](bool) { copyGone = true; };
        std::vector<Stack<String>> paths;
        nativeMapDoubles().substitute = [&](Texmap* texmap, ConversionContext& context) -> Texmap* {
            EXPECT_EQ(texmap, &root);
            EXPECT_TRUE(context.flag);
            paths.push_back(context.path);
            return copy;
        };
        auto options = optionsAt(0);
        options.interactive = c.interactive;
        options.substituteMaps = c.substituteMaps;
        {
            TexmapToIMapConverter converter(options);
            const SharedPtr<Texmap> evaluated = converter.convertSubstituted(&root, nullptr);
            EXPECT_EQ(evaluated.get() == copy, c.substituted);
            EXPECT_EQ(paths.size(), c.substituted ? 1u : 0u);
            if (c.substituted) {
                EXPECT_EQ(paths[0], Stack<String>{u"Root"});
            }
        }
        if (!c.substituted) {
            delete copy;
        }
        EXPECT_TRUE(copyGone) << "a copy is handed back when the converter goes";
    }
}

TEST_F(ConverterTest, ASubstitutedCopyIsPreparedAndReleasedOnTheMainThread) {
    const MainThreadBinding binding;
    auto* copy = new RecordingMap(Class_ID(0x7e57fa4e, 1), L"Copy");
    RecordingMap copySub;
    copy->subMaps = {&copySub};
    std::atomic<bool> copyGone = false;
    bool goneOnMainThread = false;
    copy->onDestroyed = [&](const bool onMainThread) {
        goneOnMainThread = onMainThread;
        copyGone = true;
    };
    bool substitutedOnMainThread = false;
    nativeMapDoubles().substitute = [&](Texmap*, ConversionContext&) -> Texmap* {
        substitutedOnMainThread = isMainThread();
        return copy;
    };
    auto options = optionsAt(480);
    options.inMaterialEditor = true;
    auto converter = std::make_unique<TexmapToIMapConverter>(options);
    RecordingMap root;

    SharedPtr<IMap> adapter;
    std::atomic<bool> converted = false;
    std::thread worker([&] {
        adapter = converter->convert(&root, nullptr, true);
        converted = true;
    });
    while (!converted) {
        pumpMainThread();
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_TRUE(substitutedOnMainThread);
    EXPECT_EQ(&static_cast<TexmapToVantorMap&>(*adapter).texmap(), copy);
    const std::vector<RecordingMap::Event> prepared = copy->events();
    ASSERT_EQ(prepared.size(), 3u);
    EXPECT_EQ(prepared[0].what, String(u"update"));
    EXPECT_EQ(prepared[1].what, String(u"begin(1)")) << "a material-editor conversion";
    EXPECT_EQ(prepared[2].what, String(u"load"));
    for (const RecordingMap::Event& event : prepared) {
        EXPECT_EQ(event.t, 480);
        EXPECT_TRUE(event.onMainThread);
    }
    EXPECT_EQ(copySub.eventNames(), (std::vector<String>{u"begin(1)", u"load"}));
    EXPECT_TRUE(root.events().empty()) << "the original is left alone";

    std::thread releaser([&] {
        converter.reset();
        adapter.reset();
    });
    releaser.join();
    EXPECT_FALSE(copyGone) << "nothing runs before the main thread's queue is pumped";
    EXPECT_TRUE(copySub.eventNames().size() == 2u);
    pumpMainThread();
    EXPECT_TRUE(copyGone);
    EXPECT_TRUE(goneOnMainThread);
    const std::vector<RecordingMap::Event> ended = copySub.events();
    ASSERT_EQ(ended.size(), 3u);
    EXPECT_EQ(ended[2].what, String(u"end"));
    EXPECT_EQ(ended[2].t, 480);
    EXPECT_TRUE(ended[2].onMainThread);
}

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
        std::barrier start(THREADS);
        std::vector<SharedPtr<IMap>> results(THREADS);
        std::atomic<int> finished = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < THREADS; ++i) {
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
        const SharedPtr<IMap> later = converter.convert(&map, nullptr, true);
        EXPECT_NE(std::find(results.begin(), results.end(), later), results.end());
        for (const SharedPtr<IMap>& result : results) {
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(&static_cast<TexmapToVantorMap&>(*result).texmap(), &map) << "one evaluated map for all";
        }
        EXPECT_EQ(converter.convert(&map, nullptr, false), later);
    }
}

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

TEST_F(ConverterTest, TheDataGoesToTheExportableMapUnderTheOutputWrappers) {
    static RecordingMap inner;
    static SharedPtr<IMap> exportable;
    static SharedPtr<IMap> wrapper;
    exportable = makeShared<TexmapToVantorMap>(SharedPtr<Texmap>(&inner, [](Texmap*) {}),
                                               TexmapToVantorMap::ShadeContextSettings(), nullptr, 0, false);
    wrapper = makeShared<PlainMap>();
    nativeMapDoubles().findConverter = [](const NativeMapDispatch&, const Class_ID&) {
        return NativeMapConverter([](Texmap*, TimeValue, ConversionContext&) { return wrapper; });
    };
    nativeMapDoubles().strip = [](const SharedPtr<IMap>& map) { return map == wrapper ? exportable : map; };
    auto options = optionsAt(0);
    options.nativeStandardMaps = true;
    TexmapToIMapConverter converter(options);
    MapBlock block;
    RecordingMap map;
    map.block = block.block;
    EXPECT_EQ(converter.convert(&map, nullptr, true), wrapper);
    EXPECT_NE(exportable->dataGroup(), nullptr) << "stored under the wrapper";
    exportable.reset();
    wrapper.reset();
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
        EXPECT_EQ(context.warningsSuppressed(), inMaterialEditor);
        EXPECT_TRUE(context.warningsEnabled());
        context.logMessage(1, 22, u"text");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].kind, 0);
        EXPECT_EQ(warnings[0].code, 22);
        EXPECT_EQ(warnings[0].owner, &owner);
        warnings.clear();
    }
}

} // namespace
