/*
 * Drives the development rollout: controls are operated and the store is read, or the store and
 * the environment flags are changed and the controls are read. The rules under test tie controls
 * to the engine, the sampling mode, the acceleration structure and the denoiser. Two flags live
 * outside the rollout, the development environment and the running render, so the fixture clears
 * both after each test.
 */
#include "VantorMax/tests/setupRollouts/RolloutFixture.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/settings/dialogRollouts/DevelRollout.h"

#include "tulmar/core/DebugLogger.h"

namespace Tulmar::Vantor::SettingsTest {
namespace {

class DevelRolloutTest : public RolloutFixture {
protected:
    // The flags are cleared before the base tear-down, because SettingsFixture shuts the
    // environment down in its own. Doing it here also covers a test that an ASSERT ends early.
    void TearDown() override {
        setDevelopmentEnviro(false);
        MaxEnvironment::instance()->setRenderInProgress(false);
        RolloutFixture::TearDown();
    }
    Stack<String> comboTexts(const int control) const {
        Stack<String> texts;
        const int count = int(SendMessageW(item(control), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // Zeroed for each item, with room for 255 characters and the terminator.
            wchar_t text[256] = {};
            SendMessageW(item(control), CB_GETLBTEXT, WPARAM(i), LPARAM(text));
            texts.push(String(text));
        }
        return texts;
    }
};

TEST_F(DevelRolloutTest, ControlsWriteTheirProperties) {
    open<DevelRollout>(nullptr);
    set(101, Property(2));
    set(994, Property(true));
    set(996, Property(2));
    // A combo box does not always store its item index: item 3 of 2165 stores 4, item 2 of 2048
    // stores 5 and item 1 of 2173 stores 3. The rows that change 101, 994 and 120 stand near the
    // end, after the controls that those properties can disable.
    expectWiring({
        {Kind::CHECK, 2351, 809, 0, {}},
        {Kind::CHECK, 2352, 810, 0, {}},
        {Kind::SWATCH, 2034, 193, 0.25f, Property(Rgb(0.25f, 0.25f, 0.25f))},
        {Kind::SPIN, 2111, 143, 0.25f, Property(0.25f)},
        {Kind::SPIN, 2119, 973, 0.5f, Property(0.5f)},
        {Kind::SPIN, 2115, 972, 0.75f, Property(0.75f)},
        {Kind::CHECK, 2437, 890, 0, {}},
        {Kind::CHECK, 2014, 173, 0, {}},
        {Kind::CHECK, 2356, 1065, 0, {}},
        {Kind::SPIN, 2088, 802, 500.f, Property(500.f)},
        {Kind::CHECK, 2552, 975, 0, {}},
        {Kind::COMBO, 2165, 174, 3, Property(4)},
        {Kind::CHECK, 2573, 1152, 0, {}},
        {Kind::SPIN, 2521, 992, 0.5f, Property(0.5f)},
        {Kind::SPIN, 2498, 991, 9.f, Property(9)},
        {Kind::COMBO, 2048, 804, 2, Property(5)},
        {Kind::COMBO, 2142, 170, 2, Property(2)},
        {Kind::COMBO, 2488, 822, 4, Property(4)},
        {Kind::CHECK, 13801, 834, 0, {}},
        {Kind::CHECK, 2438, 1105, 0, {}},
        {Kind::CHECK, 2551, 1106, 0, {}},
        {Kind::CHECK, 2439, 1900, 0, {}},
        {Kind::SPIN, 2525, 15, 8.f, Property(8)},
        {Kind::COMBO, 2006, 101, 1, Property(1)},
        {Kind::CHECK, 2493, 994, 0, {}},
        {Kind::COMBO, 2173, 120, 1, Property(3)},
    });
}

TEST_F(DevelRolloutTest, TexmapFilteringStoresItsLevelWithoutAnErrorBox) {
    open<DevelRollout>(nullptr);
    EXPECT_EQ(comboTexts(2090), (Stack<String>{u"None", u"All but opacity", u"All"}));
    // Each choice reaches the control as its selection message; the property takes the level the item stands for.
    for (const i32 level : {2, 0, 1}) {
        // The order 2, 0, 1 never repeats a level, so from the second step on a choice that writes
        // nothing is noticed.
        ASSERT_TRUE(WinApiStandIn_chooseComboBoxItem(item(2090), level));
        EXPECT_EQ(store().getProperty(666), Property(level)) << "item " << level;
    }
    EXPECT_TRUE(Wx::DialogScript::shown().empty());
}

TEST_F(DevelRolloutTest, EngineSamplingAndStructureRules) {
    open<DevelRollout>(nullptr);
    struct Case {
        const char* name;
        i32 engine;
        i32 sampling;
        i32 structure;
        bool solidAlpha;
        bool samplingCombo;
        bool solver;
        bool embree;
        bool adaptivity;
        bool recalculation;
        bool textureBlur;
    };
    // Each later case changes one of engine, sampling and structure against the first. Engine 3
    // disables all the checked controls but 2351 and 2352, sampling 1 only the solver list, and
    // structure 1 only 2351 and 2352.
    const Case cases[] = {
        {"progressive", 2, 2, 2, true, true, true, true, true, true, true},
        {"Bidir/VCM", 3, 2, 2, false, false, false, true, false, false, false},
        {"BSDF only", 2, 1, 2, true, true, false, true, true, true, true},
        {"BVH full SAH", 2, 2, 1, true, true, true, false, true, true, true},
    };
    // Both stay fixed through the loop, so that 2498 and 2521 depend on the engine alone there.
    store().writeProperty(994, Property(true), 0, 0);
    store().writeProperty(996, Property(2), 0, 0);
    for (const Case& c : cases) {
        store().writeProperty(170, Property(c.sampling), 0, 0);
        store().writeProperty(101, Property(c.structure), 0, 0);
        set(120, Property(c.engine));
        EXPECT_EQ(enabled(2014), c.solidAlpha) << c.name;
        EXPECT_EQ(enabled(2142), c.samplingCombo) << c.name;
        EXPECT_EQ(enabled(2048), c.solver) << c.name;
        EXPECT_EQ(enabled(2351), c.embree) << c.name;
        EXPECT_EQ(enabled(2352), c.embree) << c.name;
        EXPECT_EQ(enabled(2493), c.adaptivity) << c.name;
        EXPECT_EQ(enabled(2498), c.recalculation) << c.name;
        EXPECT_EQ(enabled(2521), c.textureBlur) << c.name;
    }
    set(994, Property(false));
    // The last case left engine 2, with which 2498 was enabled, so only the switch just turned off
    // can have disabled it. The check of 2521 below works the same way.
    EXPECT_FALSE(enabled(2498)) << "no adaptivity, nothing to recalculate";
    set(996, Property(1));
    EXPECT_FALSE(enabled(2521)) << "another denoiser blurs no textures";
}

TEST_F(DevelRolloutTest, TheLightSolverListIsShortOutsideTheDevelopmentEnvironment) {
    open<DevelRollout>(nullptr);
    EXPECT_EQ(comboTexts(2048),
              (Stack<String>{u"Select automatically", u"Better Object-based", u"Scalable", u"Adaptive"}));
    setDevelopmentEnviro(true);
    // Opened again after the switch, so that the list is filled with the development environment
    // on.
    open<DevelRollout>(nullptr);
    EXPECT_EQ(comboTexts(2048).size(), 7);
}

TEST_F(DevelRolloutTest, ExportAndRenderWaitsForTheRunningRender) {
    open<DevelRollout>(nullptr);
    EXPECT_TRUE(enabled(2478));
    MaxEnvironment::instance()->setRenderInProgress(true);
    // Changing the flag sends nothing to the panel; the button takes up its state when the panel
    // paints, so a paint message follows each change.
    SendMessageW(panel(), WM_PAINT, 0, 0);
    EXPECT_FALSE(enabled(2478));
    MaxEnvironment::instance()->setRenderInProgress(false);
    SendMessageW(panel(), WM_PAINT, 0, 0);
    EXPECT_TRUE(enabled(2478));
}

} // namespace
} // namespace Tulmar::Vantor::SettingsTest
