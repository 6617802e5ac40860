/*
 * Drives the environment rollout: the background source, the override colours and maps, the global
 * volume material and the button that opens the background setup. One test goes from the controls
 * to the store. The others change the store and check which controls are enabled or what the setup
 * button says.
 */
#include "VantorMax/tests/setupRollouts/RolloutFixture.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/settings/dialogRollouts/EnvironmentDialog.h"
#include "VantorMax/settings/dialogRollouts/EnvironmentRollout.h"

namespace Tulmar::Vantor::SettingsTest {
namespace {

constexpr int SETUP_BUTTON = 13767;

class EnvironmentRolloutTest : public RolloutFixture {
protected:
    // GetICustButton and ReleaseICustButton have to be paired, so the text is fetched into a local
    // string before the button is released.
    String setupCaption() const {
        ICustButton* const button = GetICustButton(item(SETUP_BUTTON));
        MSTR text;
        button->GetText(text);
        ReleaseICustButton(button);
        return String(text.data());
    }
};

TEST_F(EnvironmentRolloutTest, ControlsWriteTheirProperties) {
    open<EnvironmentRollout>();
    // The override switches and source 1 come first, because the tests below show the swatches and
    // map switches disabled without them. For the same reason the table operates these switches,
    // and the radio buttons that leave source 1, only after the controls that need them.
    for (const i32 on : {151, 153, 172, 1043}) {
        set(on, Property(true));
    }
    set(SettingId::BG_SOURCE, Property(1));
    expectWiring({
        {Kind::SWATCH, 2033, 190, 0.25f, Property(Rgb(0.25f, 0.25f, 0.25f))},
        {Kind::SWATCH, 2035, 191, 0.5f, Property(Rgb(0.5f, 0.5f, 0.5f))},
        {Kind::SWATCH, 2036, 189, 0.75f, Property(Rgb(0.75f, 0.75f, 0.75f))},
        {Kind::CHECK, 2023, 1015, 0, {}},
        {Kind::CHECK, 2025, 1016, 0, {}},
        {Kind::CHECK, 2021, 1014, 0, {}},
        {Kind::CHECK, 2026, 1013, 0, {}},
        {Kind::SWATCH, 2032, 192, 0.5f, Property(Rgb(0.5f, 0.5f, 0.5f))},
        {Kind::RADIO, 2544, SettingId::BG_SOURCE, 0, Property(2)},
        {Kind::RADIO, 2107, SettingId::BG_SOURCE, 0, Property(0)},
        {Kind::CHECK, 2020, 151, 0, {}},
        {Kind::CHECK, 2022, 153, 0, {}},
        {Kind::CHECK, 2024, 172, 0, {}},
        {Kind::CHECK, 2243, 1043, 0, {}},
    });
}

TEST_F(EnvironmentRolloutTest, TheSourceEnablesTheMainColourMapAndSetup) {
    open<EnvironmentRollout>();
    struct Case {
        i32 source;
        bool useMain;
        bool color;
        bool mainMap;
        bool setup;
    };
    // The colour controls need source 1, the main map needs source 1 and its own switch, and setup
    // needs source 2. Sources 0 and 2 run with the map switch on to show that it enables nothing
    // by itself.
    const Case cases[] = {
        {0, true, false, false, false},
        {1, false, true, false, false},
        {1, true, true, true, false},
        {2, true, false, false, true},
    };
    for (const Case& c : cases) {
        store().writeProperty(SettingId::BG_TEXMAP_USE_MAIN, Property(c.useMain), 0, 0);
        set(SettingId::BG_SOURCE, Property(c.source));
        EXPECT_EQ(enabled(2032), c.color) << c.source;
        EXPECT_EQ(enabled(2026), c.color) << c.source;
        EXPECT_EQ(enabled(2237), c.mainMap) << c.source << c.useMain;
        EXPECT_EQ(enabled(SETUP_BUTTON), c.setup) << c.source;
    }
}

TEST_F(EnvironmentRolloutTest, AnOverrideSwitchedOffDisablesItsColourMapAndMapSwitch) {
    open<EnvironmentRollout>();
    struct Override {
        i32 on;
        i32 useMap;
        int swatch;
        int map;
        int mapSwitch;
    };
    const Override overrides[] = {
        {151, 1014, 2033, 2238, 2021},
        {153, 1015, 2035, 2240, 2023},
        {172, 1016, 2036, 2241, 2025},
    };
    for (const Override& o : overrides) {
        for (const bool on : {false, true}) {
            // The swatch and the map switch follow the override alone, whereas the map button
            // needs both: with the override off and the map switch on it stays disabled.
            for (const bool useMap : {false, true}) {
                store().writeProperty(o.useMap, Property(useMap), 0, 0);
                set(o.on, Property(on));
                EXPECT_EQ(enabled(o.swatch), on) << o.on;
                EXPECT_EQ(enabled(o.mapSwitch), on) << o.on;
                EXPECT_EQ(enabled(o.map), on && useMap) << o.on << useMap;
            }
        }
    }
    // This switch has a single dependent control and no map switch, so it is checked outside the
    // table.
    for (const bool on : {false, true}) {
        set(1043, Property(on));
        EXPECT_EQ(enabled(2091), on) << "global volume material";
    }
}

TEST_F(EnvironmentRolloutTest, SetupShowsTheMapCountAfterEveryRefresh) {
    open<EnvironmentRollout>();
    for (const i32 count : {1, 3}) {
        set(SettingId::BG_MAP_COUNT, Property(count));
        EXPECT_EQ(setupCaption(), EnvironmentDialog::getShared(panel(), store())->summaryText()) << count;
        // Matching the dialog's summary is not enough, since both texts could be equally out of
        // date; the count itself has to appear, first 1 and then 3.
        EXPECT_TRUE(setupCaption().contains(String::fromInt(count))) << setupCaption().asUtf8();
    }
}

} // namespace
} // namespace Tulmar::Vantor::SettingsTest
