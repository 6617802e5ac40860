/*
 * Drives the camera rollout in both directions: the first test operates controls and reads the
 * store, the other two change the store and read which controls are visible or enabled. In the
 * latter, the leading values go straight into the store and the last one through set, after which
 * the controls must match.
 */
#include "VantorMax/tests/setupRollouts/RolloutFixture.h"

#include "VantorMax/settings/dialogRollouts/CameraRollout.h"

#include <numbers>

namespace Tulmar::Vantor::SettingsTest {
namespace {

class CameraRolloutTest : public RolloutFixture {};

TEST_F(CameraRolloutTest, ControlsWriteTheirPropertiesWithTheRotationInRadians) {
    // Depth of field, the bladed shape and one motion blur switch come on first, because the tests
    // below show that spinners in the table are disabled without them.
    open<CameraRollout>();
    set(1024, Property(true));
    set(1046, Property(1));
    set(1047, Property(true));
    expectWiring({
        {Kind::SPIN, 2060, 1022, 25.f, Property(25.f)},
        {Kind::SPIN, 2029, 1020, 7.f, Property(7)},
        {Kind::SPIN, 2131, 634, 0.5f, Property(0.5f)},
        {Kind::SPIN, 2129, 632, 4.f, Property(4)},
        {Kind::SPIN, 2127, 636, 3.f, Property(3)},
        {Kind::CHECK, 2133, 1048, 0, {}},
        {Kind::CHECK, 2132, 1047, 0, {}},
        {Kind::COMBO, 2366, 1046, 2, Property(2)},
        {Kind::CHECK, 2064, 1024, 0, {}},
    });
    set(1024, Property(true));
    set(1046, Property(1));
    // The table's rows for 2366 and 2064 write 1046 and 1024, so both are set again before this
    // spinner is used. It shows degrees: 90 is stored as pi / 2, about 1.5708.
    ASSERT_TRUE(MaxStandIn::dragSpinner(item(2031), {90.f}));
    EXPECT_NEAR(store().getProperty(1021).asFloat(), std::numbers::pi / 2, 1e-5);
}

TEST_F(CameraRolloutTest, TheShapeShowsItsControlsAndDepthOfFieldEnablesThem) {
    open<CameraRollout>();
    struct Case {
        const char* name;
        bool dof;
        i32 shape;
        bool bladesShown;
        bool mapShown;
        bool bladesEnabled;
    };
    // Visibility follows the shape alone; the blade controls are enabled only for shape 1 with
    // depth of field on. The bladed case without depth of field therefore shows them greyed out.
    const Case cases[] = {
        {"circular", true, 0, false, false, false},
        {"circular without depth of field", false, 0, false, false, false},
        {"bladed", true, 1, true, false, true},
        {"bladed without depth of field", false, 1, true, false, false},
        {"custom", true, 2, false, true, false},
    };
    for (const Case& c : cases) {
        store().writeProperty(1024, Property(c.dof), 0, 0);
        set(1046, Property(c.shape));
        for (const int control : {2368, 2367, 2028, 2029, 2030, 2031}) {
            EXPECT_EQ(visible(control), c.bladesShown) << c.name << " " << control;
        }
        EXPECT_EQ(visible(2057), c.mapShown) << c.name;
        EXPECT_EQ(enabled(2029), c.bladesEnabled) << c.name;
        EXPECT_EQ(enabled(2031), c.bladesEnabled) << c.name;
        // The shape list and spinner 2060 depend on depth of field only, whatever the shape.
        EXPECT_EQ(enabled(2366), c.dof) << c.name;
        EXPECT_EQ(enabled(2060), c.dof) << c.name;
    }
}

TEST_F(CameraRolloutTest, EitherMotionBlurSwitchEnablesTheMotionBlurSpinners) {
    open<CameraRollout>();
    struct Case {
        bool camera;
        bool geometry;
    };
    // All four combinations are run, so a rule that needs both switches, or looks at just one,
    // fails.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        store().writeProperty(1047, Property(c.camera), 0, 0);
        set(1048, Property(c.geometry));
        for (const int spinner : {2131, 2129, 2127}) {
            EXPECT_EQ(enabled(spinner), c.camera || c.geometry) << c.camera << c.geometry << " " << spinner;
        }
    }
}

} // namespace
} // namespace Tulmar::Vantor::SettingsTest
