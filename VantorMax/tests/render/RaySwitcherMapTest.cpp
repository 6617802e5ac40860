/*
 * Checks how RaySwitcherMap picks one of four variants for a shaded point, and how the environment
 * export builds such a map. Slot order ties the tests together: normal, reflected, refracted and
 * direct are 0 to 3, both as ray kinds and as indices of the variants. The tests of the map itself
 * fill it with setMaps, and those that need it call ensurePrepared, with CountingMap as a child
 * whose results differ from those of a constant. The export tests write settings or build a
 * background entry, run the parser and read the result back from the core's scene, where index -1
 * holds the main environment.
 */
#include "VantorMax/tests/render/ParserFixture.h"

#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/parsers/EnvironmentExport.h"
#include "VantorMaxShared/maps/RaySwitcherMap.h"

#include "tulmar/data/TypeDatabase.h"
#include "vantor/scene/SettableShadeContext.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace Tulmar::Vantor {

namespace {

/// A map of one colour that counts its preparations.
class CountingMap final : public IMap {
public:
    explicit CountingMap(const Rgb& colour)
        : mColour(colour) {}
    DataObjects::GroupObject* dataGroup() override { return nullptr; }
    // The alpha of 0.5 marks a result as coming from this map, since a constant variant is
    // expected to give alpha 1.
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return RgbAlpha{mColour, 0.5f}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return MonoAlpha{mColour.r, 0.5f}; }
    // Not zero, so a bump passed on from this map can be told from the zero vector expected of a
    // constant variant.
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return Dir(0.f, 0.f, 1.f); }
    void prepareForRendering() const override {
        ++prepares;
        // Stretches each preparation, so that threads starting together overlap here and a
        // repeated preparation shows up in the counter.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // Mutable because prepareForRendering is const, atomic because several threads may reach it at
    // once.
    mutable std::atomic<i32> prepares{0};

private:
    Rgb mColour;
};

SettableShadeContext rayOfKind(const u8 kind) {
    SettableShadeContext context;
    context.setRayKind(kind);
    return context;
}

TEST(RaySwitcherMapTest, TheVariantFollowsTheSelectionValueOrTheRayKind) {
    struct Selection {
        f32 x;
        i32 slot;
    };
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // The finite slots fit four times the value, cut towards zero and wrapped into 0 to 3. So 0.3
    // gives 1.2 and slot 1, and 1.0 gives 4, which wraps to 0. For -1.3 the product -5.2 is cut to
    // -5 and wraps to 3; rounding down to -6 would give 2 instead. NaN and infinity have no such
    // product and must land in slot 0.
    for (const Selection c :
         {Selection{0.3f, 1}, Selection{1.f, 0}, Selection{0.5f, 2}, Selection{-0.25f, 3}, Selection{-1.3f, 3},
          Selection{nan, 0}, Selection{1e30f, 0}, Selection{std::numeric_limits<f32>::infinity(), 0}}) {
        EXPECT_EQ(RaySwitcherMap::stripeOf(c.x), c.slot) << c.x;
    }
    for (const u8 kind : {0, 1, 2, 3}) {
        EXPECT_EQ(RaySwitcherMap::kindAt(rayOfKind(kind)), kind);
    }
    // Every ray the four kinds do not name is an ordinary one (a context that reports kinds of its own).
    struct OtherRay final : SettableShadeContext {
        u8 kind = 0;
        u8 rayKind() const override { return kind; }
    } other;
    for (const u8 kind : {4, 5, 6, 7, 255}) {
        other.kind = kind;
        EXPECT_EQ(RaySwitcherMap::kindAt(other), 0) << int(kind);
    }
    // A selected point goes by its value, any other by its ray kind.
    SettableShadeContext context = rayOfKind(3);
    EXPECT_EQ(RaySwitcherMap::kindAt(context), 3);
    // The context still has ray kind 3, so the expected 1 can come only from the selection value,
    // 0.3, as in the table above.
    context.selections[0] = Dir(0.3f, 0.f, 0.f);
    EXPECT_EQ(RaySwitcherMap::kindAt(context), 1);
}

TEST(RaySwitcherMapTest, EnabledMapsAreEvaluatedAndOtherVariantsGiveTheirColour) {
    const SharedPtr<CountingMap> reflection = makeShared<CountingMap>(Rgb(0.f, 1.f, 0.f, 1.f));
    const SharedPtr<RaySwitcherMap> map = makeShared<RaySwitcherMap>();
    const ColorOrMap plain(Rgb(0.3f, 0.6f, 0.9f, 0.2f));
    // The same child sits in slots 1 and 2, enabled in the first and disabled in the second. One
    // object thus shows both that an enabled map replaces the variant's colour and that a disabled
    // one yields to it.
    map->setMaps({plain, ColorOrMap(Rgb(1.f, 0.f, 0.f, 1.f), reflection, true),
                  ColorOrMap(Rgb(0.f, 0.f, 1.f, 1.f), reflection, false), plain});
    // Comes before the first evaluation. Two variants hold the child, yet it must be prepared
    // once.
    map->ensurePrepared();
    EXPECT_EQ(reflection->prepares, 1);

    const SettableShadeContext reflected = rayOfKind(1);
    EXPECT_EQ(map->evalColorImpl(reflected, nullptr), (RgbAlpha{Rgb(0.f, 1.f, 0.f, 1.f), 0.5f}));
    EXPECT_EQ(map->evalBumpImpl(reflected, nullptr), Dir(0.f, 0.f, 1.f));
    const SettableShadeContext refracted = rayOfKind(2);
    EXPECT_EQ(map->evalColorImpl(refracted, nullptr).color, Rgb(0.f, 0.f, 1.f, 1.f)) << "the flag is off";
    const SettableShadeContext normal = rayOfKind(0);
    const MonoAlpha mono = map->evalMonoImpl(normal, nullptr);
    // (0.3 + 0.6 + 0.9) / 3 = 0.6, with the tolerance taking up float rounding. The variant's own
    // alpha of 0.2 must not come through.
    EXPECT_NEAR(mono.value, 0.6f, 1e-6f) << "the mean of r, g and b";
    EXPECT_EQ(mono.alpha, 1.f);
    EXPECT_EQ(map->evalColorImpl(normal, nullptr).color.a, 1.f) << "constants have alpha 1";
    EXPECT_EQ(map->evalBumpImpl(normal, nullptr), Dir(0.f, 0.f, 0.f));
}

TEST(RaySwitcherMapTest, WritingVariantsThatDifferOnlyInAlphaChangesNothing) {
    RaySwitcherMap map;
    const ColorOrMap red(Rgb(1.f, 0.f, 0.f, 1.f));
    EXPECT_TRUE(map.setMaps({red, red, red, red}));
    const ColorOrMap clearRed(Rgb(1.f, 0.f, 0.f, 0.f));
    // The result tells whether anything changed. Alpha does not count as a change, so the call is
    // expected to store nothing, and the alpha read back below is still the first call's 1, not 0.
    EXPECT_FALSE(map.setMaps({clearRed, clearRed, clearRed, clearRed}));
    EXPECT_EQ(map.data().get(map.data().maps)[0].color.a, 1.f);
    // A difference in a single slot, here 2, is enough for a change.
    EXPECT_TRUE(map.setMaps({red, red, ColorOrMap(Rgb(0.f, 1.f, 0.f, 1.f)), red}));
}

TEST(RaySwitcherMapTest, ASharedMapIsPreparedOnceWhateverManySwitchersPrepareAtOnce) {
    const SharedPtr<CountingMap> shared = makeShared<CountingMap>(Rgb(1.f, 1.f, 1.f, 1.f));
    std::vector<SharedPtr<RaySwitcherMap>> switchers;
    for (i32 i = 0; i < 8; ++i) {
        switchers.push_back(makeShared<RaySwitcherMap>());
        const ColorOrMap variant(Rgb(0.f, 0.f, 0.f, 1.f), shared, true);
        switchers.back()->setMaps({variant, variant, variant, variant});
    }
    std::vector<std::thread> threads;
    // Each switcher is prepared by just one thread, so a guard kept per switcher would not be
    // enough: 8 x 4 = 32 references to the same child must share one preparation.
    for (const SharedPtr<RaySwitcherMap>& switcher : switchers) {
        // The capture copies the shared pointer itself, so the thread has its own hold on the
        // switcher.
        threads.emplace_back([switcher] { switcher->ensurePrepared(); });
    }
    // Joining first means that no preparation is still running when the count is read. A
    // std::thread destroyed while joinable would also end the process.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(shared->prepares, 1);
}

TEST(RaySwitcherMapTest, TheClassIsRegisteredWithTheEntities) {
    const EntityHolder<Entity> made = Entity::create(Entity::registerClass<RaySwitcherMap>());
    EXPECT_NE(dynamic_cast<RaySwitcherMap*>(made.pointer().get()), nullptr);
}

TEST(RaySwitcherMapTest, TheGroupBringsTheRayKindsByName) {
    auto& types = DataObjects::TypeDatabase::instance();
    ASSERT_NE(types.lookupNativeGroupDefinition(typeid(RaySwitcherMap::RaySwitcherMapData)), nullptr);
    const DataObjects::ExtendedEnumDefinition* kinds = types.lookupExtendedEnum(typeid(RaySwitcherMap::RayKind));
    // Stops the test on null, as the checks below read through the pointer.
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(kinds->storageBytes(), 1);
    const String names[] = {u"normal", u"reflected", u"refracted", u"direct"};
    ASSERT_EQ(kinds->items().size(), 4);
    // Looks up both ways: 2 must give "refracted" and "refracted" must give 2, so a reordered enum
    // fails even if its names are complete.
    for (i32 kind = 0; kind < 4; ++kind) {
        EXPECT_EQ(kinds->nameOf(kind), names[kind]);
        EXPECT_EQ(kinds->valueOf(names[kind]), kind);
    }
}

class EnvironmentExportTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        mParser->initMapConverter();
    }
    /// The environment of one entry of colour (0.5, 0.5, 0.5) with `map`.
    Optional<ColorOrMap> exportEntry(Texmap* map) {
        // Without this, a second call in the same test could read back the environment of the
        // first.
        mCore->getScene()->clearEnvironment();
        exportEnvironment(*mParser, BackgroundSource{AColor(0.5f, 0.5f, 0.5f, 1.f), map}, -1);
        return mCore->getScene()->environment(-1);
    }
};

TEST_F(EnvironmentExportTest, OverridesWrapTheEntryIntoASwitcherUnlessTheyShowTheEntrysOwnMap) {
    Optional<ColorOrMap> plain = exportEntry(nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->map, nullptr) << "no override: the entry itself";
    EXPECT_FLOAT_EQ(plain->color.r, 0.5f);

    // The flag switches the override on and the colour is what it shows. Reflection alone is
    // overridden, so slots 0, 2 and 3 must keep the entry's colour.
    settings().setProperty(RenderHandlingId::BG_OVERRIDE_REFLECT, Property(true));
    settings().setProperty(SettingId::BG_COLOR_REFLECT, Property(Rgb(1.f, 0.f, 0.f, 1.f)));
    const Optional<ColorOrMap> switched = exportEntry(nullptr);
    ASSERT_TRUE(switched);
    // A borrowed pointer: `switched` holds the map and has to outlive its use.
    auto* const switcher = dynamic_cast<RaySwitcherMap*>(switched->map.get());
    ASSERT_NE(switcher, nullptr);
    EXPECT_TRUE(switched->enabled);
    const RaySwitcherMap::Variants variants = switcher->data().get(switcher->data().maps);
    EXPECT_FLOAT_EQ(variants[1].color.r, 1.f) << "the reflection override";
    EXPECT_FLOAT_EQ(variants[1].color.g, 0.f);
    // Green tells the two colours apart: 0.5 in the entry, 0 in the override.
    for (const i32 other : {0, 2, 3}) {
        EXPECT_FLOAT_EQ(variants[other].color.g, 0.5f) << other;
    }
}

TEST_F(EnvironmentExportTest, TheFirstBackgroundEntryIsTheMainEnvironmentAndTheMaterialEditorGetsItsColour) {
    settings().setProperty(SettingId::BG_SOURCE, Property(1));
    settings().setProperty(SettingId::BG_COLOR, Property(Rgb(0.25f, 0.5f, 0.75f, 1.f)));
    mParser->exportSceneWideItems();
    Optional<ColorOrMap> main = mCore->getScene()->environment(-1);
    ASSERT_TRUE(main);
    EXPECT_FLOAT_EQ(main->color.b, 0.75f);
    EXPECT_FALSE(mCore->getScene()->environment(0)) << "one entry";

    mParams.inMtlEdit = TRUE;
    // Removes the result of the first export, so the red expected below can come only from the
    // second one.
    mCore->getScene()->clearEnvironment();
    settings().setProperty(RenderHandlingId::MTL_EDITOR_CUSTOM, Property(false));
    settings().setProperty(SettingId::BG_COLOR, Property(Rgb(1.f, 0.f, 0.f, 1.f)));
    mParser->exportSceneWideItems();
    main = mCore->getScene()->environment(-1);
    ASSERT_TRUE(main);
    EXPECT_FLOAT_EQ(main->color.r, 1.f);
    mParams.inMtlEdit = FALSE;
}

/// The scene parser of a render that converts the standard 3ds Max maps natively.
class NativeEnvironmentExportTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        // Set before the parser is built, so the new parser sees it from its constructor on. The
        // assignment destroys the parser that mParser held until then.
        settings().setProperty(SettingId::STANDALONE_MAPS, Property(true));
        mParser = std::make_unique<SceneParser>(*mCore, mParams, *mReferences, nullptr);
    }
};

TEST_F(NativeEnvironmentExportTest, AnEnvironmentMapIsConvertedWithItsUnsupportedParametersReported) {
    Texmap* noise = nullptr;
    for (ClassDesc* const cd : MaxStandIn::mtlAreaClasses()) {
        // The superclass is compared as well, because the cast to Texmap is valid only for texture
        // map classes.
        if (cd->SuperClassID() == TEXMAP_CLASS_ID && cd->ClassID() == Class_ID(0x234, 0)) {
            noise = static_cast<Texmap*>(cd->Create(FALSE));
        }
    }
    ASSERT_NE(noise, nullptr);
    // The name matters: the expected message quotes it.
    noise->SetName(L"Sky noise");
    noise->GetParamBlock(0)->SetValue(7, 0, 0.5f); // the noise phase, which the native noise map has not
    exportEnvironment(*mParser, BackgroundSource{AColor(0.5f, 0.5f, 0.5f, 1.f), noise}, -1);
    const Optional<ColorOrMap> main = mCore->getScene()->environment(-1);
    ASSERT_TRUE(main);
    EXPECT_NE(main->map, nullptr);
    EXPECT_TRUE(main->enabled);
    // The entry keeps its own colour beside the converted map.
    EXPECT_FLOAT_EQ(main->color.g, 0.5f);
    std::vector<std::string> texts;
    for (const auto& [id, text] : shownMessages()) {
        texts.push_back(text);
    }
    // Comparing the whole list also proves that nothing else was reported, so one changed
    // parameter gives exactly one message.
    EXPECT_EQ(texts, std::vector<std::string>{"Parameter \"noise phase\" of map \"Sky noise\" is not supported. The map "
                                              "will be rendered as if this parameter was set to its default value."});
}

} // namespace

} // namespace Tulmar::Vantor
